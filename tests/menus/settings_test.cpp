// The settings: stored under keys of their own, applied at every load and at once when
// changed, kept over a restart of the program; and the progress reset behind its question.

#include "menus/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/game_scene_fixture.h"
#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"

namespace sky {
namespace {

// Preferences a test wants applied must be set before Launch, since the stored settings take
// effect while the scene loads; settings() and Volume() read the loaded scene, so they are for use
// after it.
class SettingsTest : public test::GameSceneTest {
 protected:
  void Launch() {
    LoadGame();
    Step();
  }
  Settings& settings() const { return *menu().settings; }
  float Volume(AudioSource* source) const { return Require(source, "sound").Volume(); }
};

// A stored percentage becomes a source volume divided by 100, so 30 is heard as 0.3. The music
// value reaches both the menu and the background source, the effects value the shoot and rocket
// sources. FullScreen is left unset here, so its OFF is the default.
TEST_F(SettingsTest, StoredSettingsApplyAtLoadAndShowOnThePanel) {
  prefs.SetInt("MusicVolume", 30);
  prefs.SetInt("EffectsVolume", 0);
  prefs.SetInt("AdsOn", 0);
  Launch();
  EXPECT_FLOAT_EQ(Volume(gm().sound_menu), 0.3f);
  EXPECT_FLOAT_EQ(Volume(gm().sound_bg), 0.3f);
  EXPECT_FLOAT_EQ(Volume(gm().sound_shoot), 0.0f);
  EXPECT_FLOAT_EQ(Volume(gm().sound_rocket), 0.0f);
  TapButton("OpenSettings");
  EXPECT_EQ(settings().musicTxt->text, "30");
  EXPECT_EQ(settings().effectsTxt->text, "0");
  EXPECT_EQ(settings().adsTxt->text, "OFF");
  EXPECT_EQ(settings().fullScreenTxt->text, "OFF");
}

// One press moves a volume by ten and stops at the ends: music goes 20, 10, 0 and stays 0 on the
// third press, and effects go from 95 to 100 instead of 105.
TEST_F(SettingsTest, VolumesStepWithinZeroToAHundredAndAreHeardAtOnce) {
  prefs.SetInt("MusicVolume", 20);
  prefs.SetInt("EffectsVolume", 95);
  Launch();
  TapButton("OpenSettings");
  for (int i = 0; i < 3; ++i) TapButton("MusicDown");
  TapButton("EffectsUp");
  EXPECT_EQ(prefs.GetInt("MusicVolume"), 0);
  EXPECT_EQ(prefs.GetInt("EffectsVolume"), 100);
  EXPECT_FLOAT_EQ(Volume(gm().sound_menu), 0.0f);
  EXPECT_EQ(settings().musicTxt->text, "0");
  // Stepping up from the clamped 0 gives 10, so the press that was stopped at the end left no
  // hidden negative value behind.
  TapButton("MusicUp");
  EXPECT_FLOAT_EQ(Volume(gm().sound_menu), 0.1f);
  // The sound switch keeps its own key and rules beside the volumes.
  EXPECT_EQ(prefs.GetInt("Zu4Sound"), 1);
}

// Out-of-range stored volumes read as the nearest volume there is.
TEST_F(SettingsTest, StoredVolumesOutOfRangeAreClamped) {
  prefs.SetInt("MusicVolume", -5);
  prefs.SetInt("EffectsVolume", 1000);
  // Reads the store directly, with no scene loaded, so the clamping is shown to belong to
  // LoadSettings and not to the panel.
  const SettingsValues values = LoadSettings(prefs);
  EXPECT_EQ(values.music, 0);
  EXPECT_EQ(values.effects, 100);
}

TEST_F(SettingsTest, FullScreenAndAdsSwitchAndAreKept) {
  Launch();
  TapButton("OpenSettings");
  TapButton("FullScreenSwitch");
  EXPECT_TRUE(world.GetScreen().full_screen);
  EXPECT_EQ(prefs.GetInt("FullScreen"), 1);
  EXPECT_EQ(settings().fullScreenTxt->text, "ON");
  // The panel's button and this call act on one state: the button turned full screen on, so this
  // turns it off again and stores that too.
  ToggleFullScreen(world);  // the F11 key
  EXPECT_FALSE(world.GetScreen().full_screen);
  EXPECT_EQ(prefs.GetInt("FullScreen"), 0);

  // Nothing was stored for ads, so a single press giving 0 also shows that they start switched on.
  TapButton("AdsSwitch");
  EXPECT_EQ(prefs.GetInt("AdsOn"), 0);
  EXPECT_EQ(settings().adsTxt->text, "OFF");
}

TEST_F(SettingsTest, ResetProgressAsksFirstAndKeepsTheSettings) {
  prefs.SetInt("Level", 7);
  prefs.SetInt("Coin", 500);
  prefs.SetInt("BulletPowerLevel", 4);
  prefs.SetInt("ScoreRecord", 900);
  prefs.SetInt("TutoVars", 15);
  // Both settings differ from their defaults of 100 and 1, so a reset that wiped them would show
  // in the checks at the end.
  prefs.SetInt("MusicVolume", 40);
  prefs.SetInt("Zu4Sound", 0);
  Launch();
  TapButton("OpenSettings");
  TapButton("AskResetProgress");
  ASSERT_TRUE(settings().confirmPanel->ActiveSelf());
  // Looks up what lies on top at the switch's own position; were it still the switch, a tap could
  // reach the panel through the open question.
  const Node& ads = FindButton(world, "AdsSwitch")->GetNode();
  EXPECT_NE(world.Interface().ElementAt(ads.RequireComponent<UiRect>().ScreenPosition()), &ads)
      << "the question covers the panel";
  TapButton("KeepProgress");
  EXPECT_FALSE(settings().confirmPanel->ActiveSelf());
  EXPECT_EQ(prefs.GetInt("Level"), 7);

  TapButton("AskResetProgress");
  TapButton("ResetProgress");
  // The new game is read only after these frames, through gm(), which fetches the manager afresh.
  Step(2);
  EXPECT_EQ(gm().Level, 0);
  EXPECT_EQ(gm().coin, 0);
  // Upgrade levels start at 1, unlike Level and the coins, which go back to 0.
  EXPECT_EQ(gm().bulletPowerLevel, 1);
  EXPECT_FALSE(gm().tuto_1_move);
  EXPECT_EQ(prefs.GetInt("ScoreRecord"), 0);
  EXPECT_EQ(prefs.GetInt("MusicVolume"), 40);
  EXPECT_EQ(prefs.GetInt("Zu4Sound"), 0);
  EXPECT_TRUE(menu().menuPanel->ActiveSelf());
}

// Two launches of the program on one data folder: what the first sets, the second finds.
TEST(SettingsRestart, SettingsSurviveARestartOfTheProgram) {
  test::TempDir dir;
  const std::filesystem::path data = dir.path() / "D";
  const std::filesystem::path script = dir.path() / "settings.txt";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the program starts. Each line begins with the frame of its tap, and 14 frames cover the
  // last one at 10.
  std::ofstream(script) << "0 tap button OpenSettings\n"
                           "2 tap button MusicDown\n"
                           "4 tap button MusicDown\n"
                           "6 tap button EffectsDown\n"
                           "8 tap button AdsSwitch\n"
                           "10 tap button FullScreenSwitch\n";
  const std::string common = "--headless --seed 1 --data-dir " + data.string();
  const test::ProcessResult first =
      test::RunSkylanes(common + " --frames 14 --input " + script.string());
  ASSERT_EQ(first.exit_code, 0) << first.output;

  const std::filesystem::path state = dir.path() / "S.json";
  // This launch gets no input script, so what it reports can only come from the data folder.
  const test::ProcessResult second =
      test::RunSkylanes(common + " --frames 2 --state " + state.string());
  ASSERT_EQ(second.exit_code, 0) << second.output;
  const nlohmann::json prefs = nlohmann::json::parse(std::ifstream(state))["prefs"];
  // Two presses down from the default 100 give 80, and one on the effects gives 90.
  EXPECT_EQ(prefs["MusicVolume"], 80);
  EXPECT_EQ(prefs["EffectsVolume"], 90);
  EXPECT_EQ(prefs["AdsOn"], 0);
  EXPECT_EQ(prefs["FullScreen"], 1);
}

}  // namespace
}  // namespace sky
