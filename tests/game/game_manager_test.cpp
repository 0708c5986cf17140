/*
 * Checks the game manager on the real scene: what start-up reads from and writes to the preference
 * store, and how score, coins, rank, sound and the single-instance rule behave afterwards. A test
 * that needs saved progress fills the store before Launch, because the load and its first frame
 * are what turn stored values into manager state and on-screen text. From there tests set manager
 * fields or call operations directly, then compare the texts, the playing music and the store.
 * Scores are held and stored in full, while the texts show a fifth of them.
 */
#include "game/game_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "game/game_scene_fixture.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"
#include "platform/node.h"

namespace sky {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class GameManagerTest : public test::GameSceneTest {
 protected:
  // Loads the scene and runs the first frame: the start-up, behind the main menu.
  void Launch() {
    LoadGame();
    Step();
  }

  const std::string& ScoreText() const { return gm().ScoreTxt->text; }
  // Found by child index from the level bar's parent, so reordering those children in the scene
  // makes this helper read another node.
  const std::string& CoinText() const {
    return gm().LevelBarUI->Parent()->Child(2).Child(0).RequireComponent<Text>().text;
  }
  const std::string& RankText() const {
    return gm().ScoreTxt->GetNode().Parent()->Child(1).Child(0).RequireComponent<Text>().text;
  }
  glm::vec4 SoundButtonColour() const {
    return gm().LevelBarUI->Parent()->Child(5).RequireComponent<Image>().color;
  }
  bool Playing(AudioSource* source) const { return Require(source, "sound").IsPlaying(); }
};

TEST_F(GameManagerTest, FirstLaunchStoresEveryKeyAndShowsTheRecord) {
  Launch();
  // The whole store is compared, so a key written in addition fails the test just as a missing one
  // does.
  const std::map<std::string, int32_t> expected = {{"BulletPowerLevel", 1},
                                                   {"BulletSpeedLevel", 1},
                                                   {"Coin", 0},
                                                   {"LaserLevel", 1},
                                                   {"Level", 0},
                                                   {"ScoreLast", 0},
                                                   {"ScoreRecord", 0},
                                                   {"TutoVars", 0},
                                                   {"Zu4Sound", 1}};
  EXPECT_EQ(prefs.All(), expected);
  EXPECT_EQ(ScoreText(), "Record 0");
  EXPECT_EQ(CoinText(), "0");
  EXPECT_TRUE(Playing(gm().sound_menu));
  EXPECT_EQ(SoundButtonColour(), glm::vec4(0.2352f, 0.2352f, 0.2352f, 1.0f));
  EXPECT_EQ(gm().bulletDamage, 1);
  EXPECT_EQ(gm().bulletSpeed, 250);
  EXPECT_EQ(gm().laserDamage, 2);
  EXPECT_EQ(gm().Score, 0);
}

TEST_F(GameManagerTest, StartUpLoadsTheStoredProgressAsItIs) {
  // The last score is above the record on purpose: loading resumes it as the running score but
  // does not raise the record, which stays 12 and shows as 12 / 5 = 2.
  prefs.SetInt("ScoreLast", 35);
  prefs.SetInt("ScoreRecord", 12);
  prefs.SetInt("Level", 4);
  prefs.SetInt("Coin", 730);
  prefs.SetInt("BulletPowerLevel", 3);
  prefs.SetInt("BulletSpeedLevel", 5);
  prefs.SetInt("LaserLevel", 4);
  Launch();
  EXPECT_EQ(gm().ScoreLastValue(), 35);
  EXPECT_EQ(gm().Score, 35);
  EXPECT_EQ(gm().ScoreRecordValue(), 12);
  EXPECT_EQ(ScoreText(), "Record 2");
  EXPECT_EQ(gm().Level, 4);
  EXPECT_EQ(gm().coin, 730);
  EXPECT_EQ(CoinText(), "730");
  EXPECT_EQ(gm().bulletDamage, 3);
  // 200 + 50 x level: level 5 gives 450, and level 1 of a first launch gives 250.
  EXPECT_EQ(gm().bulletSpeed, 450);
  EXPECT_EQ(gm().laserDamage, 30);
  // Nothing that was stored is written back differently.
  EXPECT_EQ(prefs.GetInt("Level"), 4);
  EXPECT_EQ(prefs.GetInt("Coin"), 730);
}

TEST_F(GameManagerTest, ExtremeStoredValuesLoadWithoutFault) {
  prefs.SetInt("ScoreLast", kMin);
  prefs.SetInt("ScoreRecord", kMin);
  prefs.SetInt("Level", kMin);
  prefs.SetInt("Coin", kMax);
  prefs.SetInt("BulletPowerLevel", kMax);
  prefs.SetInt("BulletSpeedLevel", kMin);
  prefs.SetInt("LaserLevel", kMax);
  // In two's complement -1 has every bit set, so all four tutorial flags load as done.
  prefs.SetInt("TutoVars", -1);
  prefs.SetInt("Zu4Sound", kMin);
  Launch();
  // Extra frames give the extreme values time to pass through per-frame code, not just through
  // loading.
  Step(30);
  EXPECT_EQ(gm().Level, kMin);
  EXPECT_EQ(gm().coin, kMax);
  EXPECT_EQ(CoinText(), std::to_string(kMax));
  EXPECT_EQ(ScoreText(), "Record " + std::to_string(kMin / 5));
  EXPECT_EQ(gm().bulletDamage, kMax);
  EXPECT_EQ(gm().bulletSpeed, 200);  // 50 x -2^31 wraps to 0
  EXPECT_TRUE(gm().tuto_1_move && gm().tuto_2_bomb && gm().tuto_3_time && gm().tuto_4_rocket);
  EXPECT_FALSE(Playing(gm().sound_menu));
}

TEST_F(GameManagerTest, ScoreAndRecordTextsShowAFifthTruncatedTowardZero) {
  // Starts the record at the lowest value. With the default 0, a score of -7 would not become the
  // record and the second text would stay "Record 0".
  prefs.SetInt("ScoreRecord", kMin);
  Launch();
  struct Case {
    int32_t score;
    std::string inGame;
  };
  // In rising order, so that each save makes the score the record.
  for (const Case& c : {Case{kMin, std::to_string(kMin / 5)}, Case{-7, "-1"}, Case{4, "0"},
                        Case{5, "1"}, Case{12, "2"}}) {
    SCOPED_TRACE(c.score);
    gm().Score = c.score;
    // True shows the running score and false the record. -7 / 5 gives -1 here, where rounding down
    // would give -2.
    gm().SetScoreText(true);
    EXPECT_EQ(ScoreText(), c.inGame);
    // Has to precede the record text, since saving is what carries the score into the record.
    gm().SavePlayerPref();
    gm().SetScoreText(false);
    EXPECT_EQ(ScoreText(), "Record " + c.inGame);
  }
}

TEST_F(GameManagerTest, SavePlayerPrefStoresProgressAndKeepsTheBestRecord) {
  prefs.SetInt("ScoreRecord", 500);
  prefs.SetInt("ScoreLast", 20);
  Launch();
  gm().coin = 77;
  gm().Level = 6;
  gm().tuto_1_move = true;
  gm().tuto_3_time = true;
  struct Case {
    int32_t score;
    int32_t record;
  };
  // A worse run keeps the record, an equal one changes nothing, a better one raises it.
  for (const Case& c : {Case{120, 500}, Case{500, 500}, Case{501, 501}, Case{-3, 501}}) {
    SCOPED_TRACE(c.score);
    // The record carries over between cases, so -3 is measured against 501, not against the 500
    // stored at the start.
    gm().Score = c.score;
    gm().SavePlayerPref();
    EXPECT_EQ(gm().ScoreRecordValue(), c.record);
    EXPECT_EQ(prefs.GetInt("ScoreRecord"), c.record);
  }
  // Saving leaves the last score alone: it is still 20 although the score has changed four times.
  EXPECT_EQ(prefs.GetInt("ScoreLast"), 20);
  EXPECT_EQ(prefs.GetInt("Coin"), 77);
  EXPECT_EQ(prefs.GetInt("Level"), 6);
  // The flags are packed as bits: the first counts 1 and the third 4, so the two together store 5.
  EXPECT_EQ(prefs.GetInt("TutoVars"), 5);
}

TEST_F(GameManagerTest, SetRecordOnlyRaisesTheRecord) {
  prefs.SetInt("ScoreRecord", 100);
  Launch();
  TapButton("StartGame");
  gm().Score = 55;
  // The text now reads 55 / 5 = 11 and serves as a marker: a needless refresh by SetRecord(100)
  // would turn it into "Record 20".
  gm().SetScoreText(true);

  gm().SetRecord(100);  // equal: nothing happens, the in-game score stays
  EXPECT_EQ(ScoreText(), "11");
  EXPECT_EQ(gm().ScoreRecordValue(), 100);

  gm().SetRecord(99);
  EXPECT_EQ(ScoreText(), "11");
  EXPECT_EQ(prefs.GetInt("ScoreRecord"), 100);

  gm().SetRecord(250);  // larger: the record text replaces the score until the next hit
  EXPECT_EQ(gm().ScoreRecordValue(), 250);
  // A raised record reaches the store at once, without a call to SavePlayerPref.
  EXPECT_EQ(prefs.GetInt("ScoreRecord"), 250);
  EXPECT_EQ(ScoreText(), "Record 50");
}

TEST_F(GameManagerTest, SetRankShowsTheRank) {
  Launch();
  gm().SetRank(42);
  EXPECT_EQ(RankText(), "42");
  gm().SetRank(-3);
  EXPECT_EQ(RankText(), "-3");
}

TEST_F(GameManagerTest, SoundTriggerTogglesAndChoosesTheMusicByTheMenu) {
  Launch();
  // Goes through the lookup by name first; the direct calls below then continue from the state it
  // left.
  ASSERT_TRUE(gm().Call("SoundTrigger"));
  EXPECT_EQ(gm().soundV, 0);
  EXPECT_EQ(prefs.GetInt("Zu4Sound"), 0);
  EXPECT_FALSE(Playing(gm().sound_menu));
  EXPECT_FLOAT_EQ(SoundButtonColour().a, 0.4f);

  gm().SoundTrigger();  // back on behind the main menu: the menu music
  EXPECT_EQ(gm().soundV, 1);
  EXPECT_EQ(prefs.GetInt("Zu4Sound"), 1);
  EXPECT_TRUE(Playing(gm().sound_menu));
  EXPECT_FALSE(Playing(gm().sound_bg));
  EXPECT_FLOAT_EQ(SoundButtonColour().a, 1.0f);

  TapButton("StartGame");
  EXPECT_TRUE(Playing(gm().sound_bg));
  gm().SoundTrigger();
  EXPECT_FALSE(Playing(gm().sound_bg));
  EXPECT_FALSE(Playing(gm().sound_menu));
  gm().SoundTrigger();  // on during play: the in-run music, not the menu music
  EXPECT_TRUE(Playing(gm().sound_bg));
  EXPECT_FALSE(Playing(gm().sound_menu));
}

TEST_F(GameManagerTest, StoredSoundSwitchOtherThanOneIsOff) {
  struct Case {
    int32_t stored;
    bool menuMusic;
    float alpha;
  };
  for (const Case& c : {Case{1, true, 1.0f}, Case{0, false, 0.4f}, Case{2, false, 0.4f}}) {
    SCOPED_TRACE(c.stored);
    prefs.SetInt("Zu4Sound", c.stored);
    Launch();
    // The stored number is kept as it is, not reduced to 0 or 1, so a 2 stays 2 while the music is
    // off.
    EXPECT_EQ(gm().soundV, c.stored);
    EXPECT_EQ(Playing(gm().sound_menu), c.menuMusic);
    EXPECT_EQ(SoundButtonColour(), glm::vec4(0.2352f, 0.2352f, 0.2352f, c.alpha));
    gm().SoundTrigger();
    EXPECT_EQ(gm().soundV, c.stored == 1 ? 0 : 1);  // a stored 2 switches on at once
    // The manager's node survives scene loads. Left alive, it would make the next manager destroy
    // itself, and gm() would still return the old one with the previous case's switch.
    gm().GetNode().Destroy();
    Step();
  }
}

TEST_F(GameManagerTest, ASecondGameManagerDestroysItsOwnNode) {
  Launch();
  GameManager* first = &gm();
  Node& second = world.CreateNode("GameManager2");
  second.AddComponent<GameManager>();
  // No frame has run yet: the duplicate is turned away while its component is being added.
  EXPECT_FALSE(second.IsAlive());
  EXPECT_TRUE(second.KeptAcrossLoads());
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_TRUE(first->GetNode().KeptAcrossLoads());
  // Runs a frame after the duplicate's destruction, to show that its removal does not clear or
  // replace the registered instance.
  Step();
  EXPECT_EQ(GameManager::Instance(), first);
}

TEST_F(GameManagerTest, AllArgumentlessOperationsAreCallableByName) {
  Launch();
  for (const char* name :
       {"SoundTrigger", "LvlUpDisable", "BtnTest", "SavePlayerPref", "SetCoinUI", "TutoDisable",
        "UfoDestroyFunction", "SetSignMin", "SetSignMax", "SetBulletPower", "SetBulletSpeed",
        "SetLaserPower", "SoundGet", "SoundSet", "GetTuto", "SetTuto"}) {
    // The operations are only looked up, not run. Names are plain strings that the compiler does
    // not check, so a renamed or unregistered operation shows up here.
    EXPECT_NE(gm().FindOperation(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace sky
