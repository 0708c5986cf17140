#include "menus/menu_manager.h"

#include "ads/google_interstitial_ads.h"
#include "game/game_manager.h"
#include "game/tutorial_step.h"
#include "menus/game_over_card.h"
#include "menus/scene_indices.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/int32.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/scene_error.h"
#include "platform/sequence.h"
#include "platform/world.h"

namespace sky {
namespace {

constexpr float kGameOverTimeScale = 0.1f;  // the slow motion of a lost run
constexpr float kResetDelay = 0.3f;         // scaled seconds: 3 real seconds at 0.1

void Show(Node* node, const char* name, bool shown) { Require(node, name).SetActive(shown); }

}  // namespace

void MenuManager::Start() {
  GetTime().time_scale = 0.0f;
  if (playOnLoad) Invoke("StartGame", 0.0f);
}

void MenuManager::StartGame() {
  GameManager& gm = GameManager::Current();
  GetTime().time_scale = 1.0f;
  Node& upgrades =
      Require(Require(gm.upgradePanel, "upgradePanel").Parent(), "upgradePanel's parent");
  upgrades.RequireComponent<Animator>().SetInteger("state", 0);
  Require(gm.sound_menu, "sound_menu").Pause();
  if (gm.soundV == 1) {
    Require(gm.sound_bg, "sound_bg").Play();
    Require(gm.sound_shoot, "sound_shoot").Play();
  }
  Show(menuPanel, "menuPanel", false);
  Show(pauseBtn, "pauseBtn", true);
  gm.SetScoreText(true);
  if (!gm.tuto_1_move) gm.StartSequence(gm.TutoEnableCo(StepNumber(TutorialStep::kMove), 1));
}

void MenuManager::PauseGame() {
  GameManager& gm = GameManager::Current();
  Show(pausePanel, "pausePanel", true);
  Require(gm.sound_shoot, "sound_shoot").Pause();
  Require(gm.sound_bg, "sound_bg").Pause();  // the music waits with the board
  GetTime().time_scale = 0.0f;
  Show(pauseBtn, "pauseBtn", false);
  paused_ = true;
}

// Also the way out of a tutorial page that froze play.
void MenuManager::ResumeGame() {
  GameManager& gm = GameManager::Current();
  paused_ = false;
  Show(pausePanel, "pausePanel", false);
  if (gm.soundV == 1) {
    Require(gm.sound_shoot, "sound_shoot").Play();
    // Where the pause left it; a tutorial page closing finds it playing and leaves it.
    AudioSource& music = Require(gm.sound_bg, "sound_bg");
    if (!music.IsPlaying()) music.Play();
  }
  GetTime().time_scale = 1.0f;
  Show(pauseBtn, "pauseBtn", true);
  Node& tutorial = Require(gm.tutorialPanel, "tutorialPanel");
  for (int page = 0; page < kTutorialSteps; ++page) tutorial.Child(page).SetActive(false);
}

void MenuManager::GameOver() {
  // The last gun can fall in the frame the run pauses (the pause button acts first): the
  // game over waits for RESUME, as its slow motion would run on under the pause menu.
  if (paused_) {
    StartSequence(GameOverAfterResume());
    return;
  }
  GameManager& gm = GameManager::Current();
  gm.StartSequence(gm.SetCoinCo());
  if (gameOverCard) gameOverCard->Fill(gm.Score, gm.ScoreRecordValue());
  Show(gameOverPanel, "gameOverPanel", true);
  Require(gm.sound_shoot, "sound_shoot").Pause();
  if (gm.soundV == 1) Require(gm.sound_gameover, "sound_gameover").Play();
  gm.SavePlayerPref();
  GetTime().time_scale = kGameOverTimeScale;
  // On the scaled clock, so the board runs on slowly and the coin count-up (real time) ends.
  Invoke("ResetGame", kResetDelay);
}

Sequence MenuManager::GameOverAfterResume() {
  co_await UntilResumed();
  GameOver();
}

void MenuManager::ResetGame() {
  if (resetting_) return;  // a retry ran it before its delayed call came
  resetting_ = true;
  GameManager& gm = GameManager::Current();
  GetTime().time_scale = 1.0f;
  gm.SavePlayerPref();
  PreferenceStore& prefs = Prefs();
  const int32_t occasion = WrapAdd(prefs.GetInt("interitt", 0), 1);
  prefs.SetInt("interitt", occasion);
  // Every second occasion shows the interstitial; its closing reloads the game.
  GoogleInterstitialAds* ads = gm.googleInterstitial;
  if (occasion % 2 == 0 && ads && ads->IsInterstitialLoaded()) {
    ads->quit = true;
    ads->ShowInterstitial();
    return;
  }
  Reload(retry_ ? kPlayScene : kMainScene);
}

// The manager survives loads, so it goes first and the new scene's one loads the progress.
void MenuManager::Reload(int scene) {
  GameManager::Current().GetNode().Destroy();
  GetWorld().LoadScene(scene);
}

OperationTable MenuManager::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(MenuManager, StartGame),     SKY_OPERATION(MenuManager, PauseGame),
      SKY_OPERATION(MenuManager, ResumeGame),    SKY_OPERATION(MenuManager, GameOver),
      SKY_OPERATION(MenuManager, ResetGame),     SKY_OPERATION(MenuManager, PowerUp),
      SKY_OPERATION(MenuManager, SpeedUp),       SKY_OPERATION(MenuManager, LaserUp),
      SKY_OPERATION(MenuManager, RestartRun),    SKY_OPERATION(MenuManager, MainMenu),
      SKY_OPERATION(MenuManager, QuitGame),      SKY_OPERATION(MenuManager, OpenSettings),
      SKY_OPERATION(MenuManager, CloseSettings), SKY_OPERATION(MenuManager, Retry),
  };
  return kOperations;
}

}  // namespace sky
