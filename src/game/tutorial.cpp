#include <array>
#include <glm/glm.hpp>
#include <string>

#include "game/game_manager.h"
#include "game/tutorial_step.h"
#include "menus/menu_manager.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/scene_error.h"
#include "platform/ui_rect.h"
#include "platform/world.h"
#include "playfield/board_layout.h"
#include "targets/rocket_code.h"

namespace sky {
namespace {

// The flags' bits in "TutoVars".
constexpr int32_t kMoveBit = 1;
constexpr int32_t kBombBit = 2;
constexpr int32_t kTimeBit = 4;
constexpr int32_t kRocketBit = 8;

constexpr float kNoPickupHeight = 1000.0f;     // above any row
constexpr float kPointerBelowPickup = 100.0f;  // screen pixels, so the pointer leaves it visible

// The rocket page points at the strike lane, lanes 1 to 3.
constexpr std::array<glm::vec3, kLaneCount> kRocketPointer{
    {{-205.0f, -576.0f, 0.0f}, {0.0f, -476.0f, 0.0f}, {205.0f, -576.0f, 0.0f}}};

Node& Page(Node* tutorialPanel, int32_t step) {
  return Require(tutorialPanel, "tutorialPanel").Child(step);
}

UiRect& PagePointer(Node* tutorialPanel, int32_t step) {
  return Page(tutorialPanel, step).Child(0).RequireComponent<UiRect>();
}

// Puts the page's pointer just below the lowest active pickup of that slot; the first of
// several equally low ones wins, and without any the pointer stays where it was.
void PointAtLowestPickup(GameManager& gm, RowSlot slot, int32_t step) {
  Node& rows = Require(gm.SignsParent, "SignsParent");
  float lowest = kNoPickupHeight;
  for (int i = 0; i < rows.ChildCount(); ++i) {
    const Node& pickup = rows.Child(i).Child(Index(slot));
    if (!pickup.ActiveSelf()) continue;
    const glm::vec3 where = pickup.WorldPosition();
    if (!(where.y < lowest)) continue;
    lowest = where.y;
    const Camera& camera = Require(gm.GetWorld().MainCamera(), "main camera");
    const glm::vec3 screen = camera.WorldToScreenPoint(where);
    PagePointer(gm.tutorialPanel, step)
        .SetScreenPosition({screen.x, screen.y - kPointerBelowPickup});
  }
}

}  // namespace

void GameManager::GetTuto() {
  tuto_1_move = tuto_2_bomb = tuto_3_time = tuto_4_rocket = false;
  PreferenceStore& prefs = Prefs();
  if (!prefs.HasKey("TutoVars")) {
    prefs.SetInt("TutoVars", 0);
    return;
  }
  // Bits above the four are dropped here and so vanish at the next save.
  const int32_t bits = prefs.GetInt("TutoVars");
  tuto_1_move = (bits & kMoveBit) != 0;
  tuto_2_bomb = (bits & kBombBit) != 0;
  tuto_3_time = (bits & kTimeBit) != 0;
  tuto_4_rocket = (bits & kRocketBit) != 0;
}

void GameManager::SetTuto() {
  const int32_t bits = (tuto_1_move ? kMoveBit : 0) | (tuto_2_bomb ? kBombBit : 0) |
                       (tuto_3_time ? kTimeBit : 0) | (tuto_4_rocket ? kRocketBit : 0);
  Prefs().SetInt("TutoVars", bits);
}

// The flag is not looked at here: TutoEnable does that for the pages that freeze play, so
// of several requests for one pickup page only the first to finish shows it. A page never
// comes up over the pause menu, whose taps it would take: a delay can end as the run pauses
// (the pause button acts before the frame's sequences), and a delay of 0 ends at the next
// frame even while play stands still. Such a page waits for RESUME.
Sequence GameManager::TutoEnableCo(int32_t step, int32_t delay) {
  Log::Write("TutoEnableCo(" + std::to_string(step) + "," + std::to_string(delay) + ")");
  co_await WaitSeconds{static_cast<float>(delay)};
  if (const MenuManager& menus = Require(mManager, "mManager"); menus.IsPaused()) {
    co_await menus.UntilResumed();
  }
  TutoEnable(step);
}

void GameManager::TutoEnable(int32_t step) {
  const auto page = static_cast<TutorialStep>(step);
  switch (page) {
    case TutorialStep::kMove:
      tuto_1_move = true;
      break;
    case TutorialStep::kBomb:
    case TutorialStep::kTime: {
      bool& seen = page == TutorialStep::kBomb ? tuto_2_bomb : tuto_3_time;
      if (seen) return;
      // Only play at full speed is frozen: over the game-over slow motion or a level-up's
      // slow-down nothing would ever unfreeze the board. The flag stays clear, so the page
      // comes with the next pickup.
      if (GetTime().time_scale < 1.0f) return;
      // The pickup pages hold the board still until the player taps the pickup.
      GetTime().time_scale = 0.0f;
      PointAtLowestPickup(*this, page == TutorialStep::kBomb ? RowSlot::kBomb : RowSlot::kWormhole,
                          step);
      seen = true;
      break;
    }
    case TutorialStep::kRocket: {
      tuto_4_rocket = true;
      const int32_t lane = Require(mRocket, "mRocket").target;
      if (lane >= 1 && lane <= static_cast<int32_t>(kRocketPointer.size())) {
        Page(tutorialPanel, step).Child(0).SetLocalPosition(kRocketPointer[lane - 1]);
      }
      break;
    }
    default:
      return;
  }
  Page(tutorialPanel, step).SetActive(true);
}

void GameManager::TutoDisable() {
  Node& panel = Require(tutorialPanel, "tutorialPanel");
  for (int i = 0; i < panel.ChildCount(); ++i) panel.Child(i).SetActive(false);
}

}  // namespace sky
