#pragma once
// The help page: how to play with the mouse, a touch screen, the keyboard and a game
// controller. Opened from the main menu and the pause panel, where play stands still, and
// closed back to them.

#include "platform/component.h"

namespace sky {

class Node;

class HelpPage : public Component {
 public:
  Node* helpPanel = nullptr;

  void ShowHelp();
  void HideHelp();

  OperationTable Operations() const override;
};

}  // namespace sky
