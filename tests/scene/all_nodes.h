#pragma once
// Every node of a world's scene, hidden ones too, roots first.

#include <vector>

#include "platform/node.h"
#include "platform/world.h"

namespace sky::test {

inline std::vector<Node*> AllNodes(const World& world) {
  std::vector<Node*> nodes;
  for (int r = 0; r < world.RootCount(); ++r) nodes.push_back(&world.Root(r));
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (int c = 0; c < nodes[i]->ChildCount(); ++c) nodes.push_back(&nodes[i]->Child(c));
  }
  return nodes;
}

}  // namespace sky::test
