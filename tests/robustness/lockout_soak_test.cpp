// A restless player over many seeds: at random moments it presses every game key and taps
// random points, through the same door the desktop's keyboard and mouse use. Whatever it
// does, the game is never stuck: each frame it is playing (time running, with no pause,
// menu or level-up panel over it), or an ad is up, or a panel or a pickup's page shows
// why play stands and a control that a tap can reach leads on (after half a second of
// transition at most); and it never stands for
// more than a minute (an ad included) while the player keeps pressing keys. The log
// holds no failure beyond the reload window's.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "helpers/failure_lines.h"
#include "helpers/keyboard_game.h"
#include "menus/menu_manager.h"
#include "platform/button.h"
#include "platform/interface_system.h"
#include "platform/node.h"
#include "robustness/reload_window.h"

namespace sky {
namespace {

constexpr int64_t kFrames = 12000;       // 200 game seconds a seed
constexpr int64_t kLongFrames = 200000;  // about an hour
constexpr int kStillBound = 3600;        // a minute without time running
constexpr int kTransitionFrames = 30;    // a level-up's last slow-down step comes first
constexpr int kActionOneIn = 20;         // frames between actions, on average
constexpr int kLevels = 13;              // the seeds start at levels 0 to 12
constexpr std::array<GameKey, 9> kAllKeys{GameKey::kLane1,   GameKey::kLane2, GameKey::kLane3,
                                          GameKey::kLeft,    GameKey::kRight, GameKey::kNextGun,
                                          GameKey::kConfirm, GameKey::kBack,  GameKey::kSound};

class RestlessPlayer {
 public:
  explicit RestlessPlayer(uint64_t seed) : rng_(seed) {}

  // Before a frame: now and then a key, or a finger's tap at a random point.
  void Act(test::KeyboardGame& game) {
    if (tap_) {
      game.Finger().Release(*tap_);
      tap_.reset();
    }
    if (Draw(kActionOneIn) != 0) return;
    if (Draw(5) < 3) {
      game.Keys().Press(kAllKeys[static_cast<size_t>(Draw(static_cast<int>(kAllKeys.size())))]);
      return;
    }
    const Screen& screen = game.GetWorld().GetScreen();
    tap_ =
        glm::vec2(static_cast<float>(Draw(screen.width)), static_cast<float>(Draw(screen.height)));
    game.Finger().Press(*tap_);
  }

 private:
  int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }

  std::mt19937_64 rng_;
  std::optional<glm::vec2> tap_;
};

// What is on screen, for a failure's message.
std::string Shown(test::KeyboardGame& game) {
  std::string text = game.GetWorld().IsSuspended() ? "an ad;" : "";
  for (const char* path :
       {"Canvas/MenuPanel", "Canvas/PausePanel", "Canvas/GameOverPanel", "Canvas/LevelUpPanel",
        "Canvas/HelpPanel", "Canvas/SettingsPanel", "Canvas/HUD/PauseButton",
        "Canvas/TutorialPanel/MovePage", "Canvas/TutorialPanel/BombPage",
        "Canvas/TutorialPanel/WormholePage", "Canvas/TutorialPanel/RocketPage"}) {
    const Node* node = game.GetWorld().Find(path);
    if (node && node->ActiveSelf()) text += std::string(" ") + path;
  }
  return text;
}

bool AnyReachableControl(World& world) {
  return TopmostReachableButton(world, [](const Button&) { return true; }) != nullptr;
}

bool Shows(const Node* node) { return node && node->ActiveSelf(); }

// A screen that stands for the stop: a panel (menu, pause, level-up, help, settings) or a
// pickup's tutorial page, which says what to tap.
bool ShowsWhyPlayStands(test::KeyboardGame& game) {
  const MenuManager& menus = *game.Menus();
  const Node& pages = *game.Game()->tutorialPanel;
  return Shows(menus.menuPanel) || Shows(menus.pausePanel) || Shows(menus.lvlUp) ||
         Shows(menus.settingsPanel) || Shows(game.GetWorld().Find("Canvas/HelpPanel")) ||
         Shows(&pages.Child(1)) || Shows(&pages.Child(2));
}

// While time runs at full speed no panel claims that play stands.
bool ShowsAStopWhilePlaying(test::KeyboardGame& game) {
  const MenuManager& menus = *game.Menus();
  return Shows(menus.menuPanel) || Shows(menus.pausePanel) || Shows(menus.lvlUp);
}

void PlayRestlessly(uint64_t seed, int64_t frames) {
  test::FailureLog failures(test::IsReloadWindowFailure);
  test::KeyboardGame game(seed);
  game.Prefs().SetInt("Level", static_cast<int32_t>(seed % kLevels));
  game.Prefs().SetInt("Coin", static_cast<int32_t>(seed * 37 % 1000));
  game.Launch();
  RestlessPlayer player(seed);
  int still = 0;
  int stop_over_play = 0;
  int no_way_on = 0;
  for (int64_t frame = 0; frame < frames; ++frame) {
    player.Act(game);
    game.Step();
    World& world = game.GetWorld();
    if (!game.Game()) continue;
    if (world.IsSuspended()) {
      ASSERT_LT(++still, kStillBound)
          << "seed " << seed << ", frame " << frame << ": an ad for a minute";
      continue;
    }
    const float time_scale = world.GetTime().time_scale;
    // A scene load shows its menu a frame before the menu freezes play.
    stop_over_play = time_scale == 1.0f && ShowsAStopWhilePlaying(game) ? stop_over_play + 1 : 0;
    ASSERT_LE(stop_over_play, 1) << "seed " << seed << ", frame " << frame
                                 << ": a stop shown over play;" << Shown(game);
    if (time_scale > 0.0f) {
      still = 0;
      continue;
    }
    no_way_on = ShowsWhyPlayStands(game) && AnyReachableControl(world) ? 0 : no_way_on + 1;
    ASSERT_LE(no_way_on, kTransitionFrames)
        << "seed " << seed << ", frame " << frame << ": play stands with no way on;" << Shown(game);
    ASSERT_LT(++still, kStillBound)
        << "seed " << seed << ", frame " << frame
        << ": still for a minute of restless keys and taps;" << Shown(game);
  }
  EXPECT_EQ(failures.Count(), 0) << "seed " << seed << ":\n" << failures.Report();
}

class LockoutSoak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(LockoutSoak, KeysAndTapsAtRandomNeverLeaveTheGameStuck) {
  PlayRestlessly(GetParam(), kFrames);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LockoutSoak, ::testing::Range<uint64_t>(1, 41));

TEST(LockoutSoakLong, AnHourOfRestlessPlayOverTenSeeds) {
  for (uint64_t seed = 101; seed <= 110; ++seed) PlayRestlessly(seed, kLongFrames);
}

}  // namespace
}  // namespace sky
