#include "playfield/gun.h"

#include <array>
#include <charconv>
#include <glm/glm.hpp>
#include <string>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/node.h"
#include "playfield/lane_positions.h"

namespace sky {
namespace {

// The shortest text that reads back as the same float, as the log has always shown them.
std::string FloatText(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

void Gun::EndAnimations() {
  Node& node = GetNode();
  Animator& animator = node.RequireComponent<Animator>();
  animator.SetInteger("state", 0);
  node.Child(0).RequireComponent<Animator>().SetInteger("state", 0);
  // Root motion off while the gun is put in place, so the animation does not fight it.
  animator.apply_root_motion = false;
  if (location >= 1 && location <= static_cast<int32_t>(kGunRest.size())) {
    node.SetLocalPosition(kGunRest[location - 1]);
  }
  animator.apply_root_motion = true;
  const glm::vec3 at = node.LocalPosition();
  Log::Write("gunname=" + node.Name() + "  tra=(" + FloatText(at.x) + " , " + FloatText(at.y) +
             " , " + FloatText(at.z) + ")");
  inAnimation = false;
}

void Gun::applyroottrue() {
  GetNode().RequireComponent<Animator>().apply_root_motion = true;
}

OperationTable Gun::Operations() const {
  static constexpr Operation kOperations[] = {SKY_OPERATION(Gun, EndAnimations),
                                              SKY_OPERATION(Gun, applyroottrue)};
  return kOperations;
}

}  // namespace sky
