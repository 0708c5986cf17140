#pragma once
// A flash that grows and fades where a sign breaks, in front of the break's sparks, so that
// a break reads at a glance. It lives under the sign's break effect and plays each time that
// is shown; it follows the scaled clock, so a paused board holds it.

#include "platform/component.h"

namespace sky {
class SpriteRenderer;
}  // namespace sky

namespace sky::scene {

class BreakBurst : public Component {
 public:
  SpriteRenderer* flash = nullptr;  // on this node
  float seconds = 0.35f;
  float size = 1.4f;  // world units at the start
  float grow = 1.6f;  // how many times larger it ends

  void OnEnable() override { age_ = 0.0f; }
  void Update() override;

 private:
  float age_ = 0.0f;
};

}  // namespace sky::scene
