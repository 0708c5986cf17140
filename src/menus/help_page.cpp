/*
 * Shows and hides one panel; both methods are listed as operations, and neither touches the time
 * scale, so play stays as it was.
 */
#include "menus/help_page.h"

#include "platform/node.h"
#include "platform/scene_error.h"

namespace sky {

void HelpPage::ShowHelp() { Require(helpPanel, "helpPanel").SetActive(true); }

void HelpPage::HideHelp() { Require(helpPanel, "helpPanel").SetActive(false); }

OperationTable HelpPage::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(HelpPage, ShowHelp),
      SKY_OPERATION(HelpPage, HideHelp),
  };
  return kOperations;
}

}  // namespace sky
