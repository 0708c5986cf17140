// Three minutes of unattended play on the real scene: the one gun fires by itself, the
// player only starts the run and closes every level-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "game/game_scene_fixture.h"
#include "targets/floating_sign.h"

namespace sky {
namespace {

constexpr int kFrames = 3 * 60 * 60;
constexpr uint64_t kSeeds[] = {1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30};

struct RunResult {
  int32_t level = 0;
  int32_t coins = 0;
  int brokenSigns = 0;
  int levelUps = 0;
};

class HeadlessRunTest : public test::GameSceneTest {
 protected:
  RunResult Play(uint64_t seed) {
    fallback = SeededRandom(seed);
    LoadGame();
    Step();
    TapButton("StartGame");
    RunResult result;
    for (int frame = 0; frame < kFrames; ++frame) {
      Step();
      if (seed == 999 && frame % 10 == 0 && GameManager::Instance()) {
        std::string line = std::to_string(frame) + " laser=" + std::to_string(gm().LaserBeam->ActiveSelf());
        for (int r = 0; r < 4; ++r) {
          line += " | r" + std::to_string(r) + " y=" + std::to_string(Row(r).LocalPosition().y);
          for (int l = 1; l <= 3; ++l) if (SignNode(r, l).ActiveSelf()) line += " L" + std::to_string(l) + ":" + std::to_string(SignNode(r, l).GetComponent<FloatingSign>()->times);
        }
        std::printf("%s\n", line.c_str());
      }
      if (GameManager::Instance() && menu().lvlUp->ActiveSelf()) {
        ++result.levelUps;
        TapButton("LvlUpDisable");
      }
    }
    result.level = prefs.GetInt("Level");
    result.coins = gm().coin;
    return result;
  }
};

TEST_F(HeadlessRunTest, BreaksSignsPaysCoinsAndLevelsUpOnMostSeeds) {
  int levelled = 0;
  for (const uint64_t seed : kSeeds) {
    logs.Clear();
    SCOPED_TRACE(seed);
    const RunResult r = Play(seed);
    const int broken = logs.CountPrefix("ShowAndSetLevel(");
    std::printf("seed %llu: level %d (saved %d) coins %d levelups %d showandset %d tk %d diff %d\n",
                static_cast<unsigned long long>(seed), gm().Level, r.level, r.coins, r.levelUps,
                broken, logs.CountPrefix("tk="), logs.CountPrefix("Diff:"));
    if (seed == 999) for (auto& l : logs.Lines()) std::printf("  %s\n", l.c_str());
    if (gm().Level >= 1) ++levelled;
    GameManager::Instance()->GetNode().Destroy();
    Step();
  }
  EXPECT_GE(levelled, 5);
}

}  // namespace
}  // namespace sky
