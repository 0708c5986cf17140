#pragma once

#include "platform/component.h"

namespace sky {

// On a tutorial page: closes the tutorial.
class TutoPart : public Component {
 public:
  void DisableThis();
  OperationTable Operations() const override;
};

}  // namespace sky
