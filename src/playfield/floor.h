#pragma once
// The floor: turns the primary pointer into gun moves and sets off the pickups.
// Driven by its own Update, on the pointer the world latched (pickups: bomb_and_wormhole.cpp).

#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/sequence.h"
#include "platform/visuals.h"

namespace sky {

class Gun;
class Node;

class Floor : public Component {
 public:
  int32_t startingPoint = 0;
  int32_t destinationPoint = 0;
  Node* floorBtnsP = nullptr;
  Node* gunsP = nullptr;
  MaterialRef FBtnNormalMat;
  MaterialRef FBtnSelectedMat;
  int32_t timerAN = 0;

  void Update() override;

  void ResetValues();
  void PointerEnter(int32_t point);
  void PointerUp();
  void PointerExit();

  // The pickups' effects (bomb_and_wormhole.cpp).
  Sequence BombExplode(Node* bomb);
  Sequence WormHoleFunction(int32_t anum);

  OperationTable Operations() const override;

 private:
  // The first two guns under gunsP, which Update looks at every frame; looked up again only
  // when gunsP changes.
  const std::array<const Gun*, 2>& WatchedGuns();

  const Node* watched_parent_ = nullptr;
  std::array<const Gun*, 2> watched_guns_{};
};

}  // namespace sky
