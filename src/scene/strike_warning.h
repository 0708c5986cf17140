#pragma once
// A pulsing red pad on the floor of the lane a rocket is about to strike, from its launch to
// its impact, where the falling rocket alone is a small grey shape that is easy to miss.

#include <glm/glm.hpp>

#include "platform/component.h"

namespace sky {
class Node;
}  // namespace sky

namespace sky::scene {

class StrikeWarning : public Component {
 public:
  Node* pad = nullptr;                // a flat mesh, child of this node, hidden between strikes
  glm::vec3 size{1.9f, 0.04f, 2.5f};  // a little larger than a floor pad

  void Update() override;
};

}  // namespace sky::scene
