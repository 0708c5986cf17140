#pragma once
// A debug control's button: buttons call operations without arguments, so this hands the
// input field it holds to the game manager's setter of the same name.

#include "platform/component.h"

namespace sky {

class Node;

class DebugSetter : public Component {
 public:
  Node* field = nullptr;  // the node carrying the InputField

  void BulletSpeed();
  void BtnSpeedSet();
  void BtnMinSet();
  void BtnMaxSet();

  OperationTable Operations() const override;
};

}  // namespace sky
