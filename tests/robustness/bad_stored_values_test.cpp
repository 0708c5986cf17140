// Saved progress that no run of the game writes: each preference key at 0, -1, the int32
// limits or absent, beside plausible values for the others. The game starts from it, plays
// a restless player's script for a while, ends the run and reloads from what the reset
// saved, and plays on: nothing throws out of the frame, the sanitizer build finds no
// undefined behaviour, and the log has no failure but those of the reload window.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "helpers/failure_lines.h"
#include "helpers/headless_game.h"
#include "helpers/play_script.h"
#include "menus/menu_manager.h"
#include "platform/handle.h"
#include "platform/no_server_http_client.h"
#include "platform/preference_store.h"
#include "robustness/reload_window.h"

namespace sky {
namespace {

constexpr int64_t kPlayFrames = 20 * 60;
constexpr int64_t kFramesToReload = 30 * 60;  // the game-over slow motion, an ad, the reload
constexpr int64_t kFramesAfterReload = 10 * 60;

// A player some way into the game, who has seen every tutorial page.
const std::map<std::string, int32_t> kSavedProgress{
    {"ScoreLast", 500},      {"ScoreRecord", 800},    {"Level", 3},      {"Coin", 250},
    {"BulletPowerLevel", 2}, {"BulletSpeedLevel", 2}, {"LaserLevel", 2}, {"Zu4Sound", 1},
    {"TutoVars", 15},        {"interitt", 3}};

struct StoredValue {
  const char* name;
  std::optional<int32_t> value;  // none: the key is absent
};

constexpr StoredValue kBadValues[] = {{"0", 0},
                                      {"Minus1", -1},
                                      {"Int32Min", std::numeric_limits<int32_t>::min()},
                                      {"Int32Max", std::numeric_limits<int32_t>::max()},
                                      {"Absent", std::nullopt}};

struct BadValue {
  std::string key;
  StoredValue stored;
  uint64_t seed;  // of the game and of the player's script, one per case
};

void PrintTo(const BadValue& bad, std::ostream* out) {
  *out << bad.key << " " << bad.stored.name << ", seed " << bad.seed;
}

std::vector<BadValue> AllBadValues() {
  std::vector<BadValue> cases;
  for (const auto& [key, ignored] : kSavedProgress) {
    for (const StoredValue& stored : kBadValues) cases.push_back({key, stored, cases.size() + 1});
  }
  return cases;
}

std::string Name(const testing::TestParamInfo<BadValue>& info) {
  return info.param.key + "_" + info.param.stored.name;
}

// Plays until `frames` more frames have passed or `done` holds after a frame.
template <class Done>
void PlayUntil(test::HeadlessGame& game, int64_t frames, Done done) {
  for (const int64_t end = game.FrameCount() + frames; game.FrameCount() < end && !done();) {
    game.Frame();
  }
}

using BadStoredValues = testing::TestWithParam<BadValue>;

TEST_P(BadStoredValues, StartPlayResetAndPlayOn) {
  MemoryPreferenceStore prefs;
  for (const auto& [key, value] : kSavedProgress) {
    if (key != GetParam().key) prefs.SetInt(key, value);
  }
  if (const std::optional<int32_t> value = GetParam().stored.value) {
    prefs.SetInt(GetParam().key, *value);
  }
  test::FailureLog failures(test::IsReloadWindowFailure);
  NoServerHttpClient http;
  const uint64_t seed = GetParam().seed;
  test::HeadlessGame game(
      test::PlayScript(seed, kPlayFrames + kFramesToReload + kFramesAfterReload), seed, prefs,
      http);
  game.Frame();
  const Weak<GameManager> first = GameManager::Instance();
  ASSERT_TRUE(first) << "the game started";
  PlayUntil(game, kPlayFrames, [&] { return !first; });
  // A run that the hazards have not ended yet ends now, as a lost run does.
  if (first) first->mManager->GameOver();
  PlayUntil(game, kFramesToReload, [&] { return GameManager::Instance() && !first; });
  ASSERT_NE(GameManager::Instance(), nullptr) << "the game reloaded";
  PlayUntil(game, kFramesAfterReload, [] { return false; });
  EXPECT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

INSTANTIATE_TEST_SUITE_P(EveryKey, BadStoredValues, testing::ValuesIn(AllBadValues()), Name);

}  // namespace
}  // namespace sky
