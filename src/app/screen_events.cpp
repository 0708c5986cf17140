/*
 * Takes a snapshot of which screens are up, without remembering the one before.
 * ScriptPlayer::AfterFrame() compares two snapshots to find the screens that came up.
 */
#include "app/screen_events.h"

#include "game/game_manager.h"
#include "game/tutorial_step.h"
#include "menus/menu_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/node.h"

namespace sky {
namespace {

// An active node under an inactive parent does not count as shown, nor does a null one.
bool Shows(const Node* node) { return node && node->ActiveInHierarchy(); }

bool AnyTutorialPage(const Node* panel) {
  if (!panel) return false;
  // Both bounds are needed: children past kTutorialSteps are not looked at, and a panel may have
  // fewer.
  for (int page = 0; page < kTutorialSteps && page < panel->ChildCount(); ++page) {
    if (Shows(&panel->Child(page))) return true;
  }
  return false;
}

size_t Index(ScriptEvent event) { return static_cast<size_t>(event); }

}  // namespace

ScreensShown ObserveScreens(const AdNetwork* ads) {
  ScreensShown shown{};
  // The ad does not depend on the game manager, so it is observed before the early return below.
  shown[Index(ScriptEvent::kAd)] = ads && ads->Overlay().visible;
  const GameManager* gm = GameManager::Instance();
  if (!gm) return shown;  // between a run's end and the next load
  shown[Index(ScriptEvent::kTutorial)] = AnyTutorialPage(gm->tutorialPanel);
  if (const MenuManager* menu = gm->mManager) {
    shown[Index(ScriptEvent::kMenu)] = Shows(menu->menuPanel);
    shown[Index(ScriptEvent::kLevelUp)] = Shows(menu->lvlUp);
    shown[Index(ScriptEvent::kGameOver)] = Shows(menu->gameOverPanel);
  }
  return shown;
}

}  // namespace sky
