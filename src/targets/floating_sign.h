#pragma once
// A numbered sign: dressed anew when its row is recycled, counted down by bullets, the
// laser and bombs, broken when its count runs out.
// Driven by the row pass in game/sign_rows.cpp and by its own trigger entries.

#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/sequence.h"
#include "playfield/board_layout.h"

namespace sky {

class FloatingSign : public Component {
 public:
  // The sign on a node, as RequireComponent finds it. The board gives a sign's node its
  // FloatingSign first, and there it is found without the general search, which the row
  // passes would otherwise run on every sign every frame.
  static FloatingSign& Of(const Node& node);

  int32_t type = 0;
  int32_t times = 0;
  int32_t coin = 0;

  Node& Part(SignPart part) const;
  // In play with its armed marker showing: the row pass may fire its beam.
  bool Armed() const;
  // Its break effect shows: it is on its way out and fires no more.
  bool Breaking() const;

  void Reset();
  void OnTriggerEnter(Collider& other) override;
  void SignHit(int32_t Damage);
  // Kept on purpose: `diff` is part of the game's signature and is not used.
  Sequence TimesDecreasement(int32_t firstValue, int32_t diff);
  Sequence DestroyObj();
  Sequence LaserBeamOnOfff();
  // Kept on purpose: no code calls it; it is an operation the scene may call by name.
  void LaserBeamChildOff();

  OperationTable Operations() const override;

 private:
  void FindParts() const;
  // The beam's marker that shows while the sign can fire.
  Node& ArmedMarker() const;

  // The parts, looked up once at the first use (the scene adds them after the component):
  // the row pass asks for them every frame.
  mutable std::array<Node*, kSignParts> parts_{};
  mutable Node* armed_marker_ = nullptr;
};

}  // namespace sky
