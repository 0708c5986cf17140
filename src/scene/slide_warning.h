#pragma once
// An arrow beside each sign that is about to slide over into a gun's lane, pointing where it
// will go, from a little above the firing height until its row gets there (draw_over.h).

#include <array>

#include "platform/component.h"
#include "playfield/board_layout.h"

namespace sky {
class Node;
}  // namespace sky

namespace sky::scene {

class SlideWarning : public Component {
 public:
  // One per lane a sign may slide to, children of this node (which stands at the origin),
  // each with a TextMesh; hidden while nothing is about to slide there.
  std::array<Node*, kLaneCount> arrows{};
  float band = 1.2f;  // row heights above kFiringHeight that are warned of

  void Update() override;

 private:
  void Point(int lane, const Node& sign);
};

}  // namespace sky::scene
