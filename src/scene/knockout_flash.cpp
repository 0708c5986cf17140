/*
 * Compares each gun's state with the last frame's and drives the flash image's alpha from the time
 * left.
 */
#include "scene/knockout_flash.h"

#include <algorithm>

#include "game/game_manager.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/time.h"
#include "playfield/gun.h"

namespace sky::scene {

void KnockoutFlash::Update() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (size_t i = 0; i < standing_.size(); ++i) {
    const Gun* gun = gm->guns[i];
    const bool standing = gun && gun->GetNode().ActiveSelf();
    // Only a change from standing to not standing restarts the flash, so a gun absent from the
    // first frame causes none.
    if (standing_[i] && !standing) left_ = seconds;
    standing_[i] = standing;
  }
  left_ = std::max(0.0f, left_ - GetTime().unscaled_delta_time);
  Require(flash, "flash").color.a = peak * left_ / seconds;
}

}  // namespace sky::scene
