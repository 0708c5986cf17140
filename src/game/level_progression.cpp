#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "ads/google_interstitial_ads.h"
#include "game/game_manager.h"
#include "menus/menu_manager.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"
#include "platform/int32.h"
#include "platform/log_line.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/scene_error.h"
#include "platform/time.h"

namespace sky {
namespace {

// Signs to break per level, for the levels the table covers; a formula takes over above.
constexpr std::array<int32_t, 10> kSignsPerLevel{0, 6, 7, 8, 10, 13, 16, 19, 22, 25};
// Percent chance of a two-sign row, by level, for the levels the table covers.
constexpr std::array<int32_t, 10> kTwoSignChance{0, 10, 10, 20, 20, 20, 30, 30, 30, 30};
constexpr int32_t kTwoSignChanceAbove = 85;
constexpr int32_t kThreeSignChanceAbove = 25;

constexpr int32_t kBaseSpeed = 35;
constexpr int32_t kMaxSpeed = 120;
constexpr int32_t kSecondKindLevel = 10;  // also the level that unlocks the second gun
constexpr int32_t kRocketLevel = 2;
constexpr float kGaugePerLevel = 0.1f;
constexpr int kSecondGun = 1;

constexpr int kBarFill = 0;
constexpr int kBarLevel = 1;
constexpr int kBarNextLevel = 2;

constexpr int32_t kAdEveryLevelAbove = 14;
constexpr int kSlowDownSteps = 8;
constexpr float kSlowDownStep = 0.1f;
constexpr float kSlowDownWait = 0.1f;  // real seconds, so it runs while the board slows

bool InTable(int32_t level) {
  return level >= 0 && level < static_cast<int32_t>(kSignsPerLevel.size());
}

// The sign count range [signMin, signMax) of a level. Above level 10 it grows without end,
// wrapping as 32-bit integers do.
std::pair<int32_t, int32_t> SignBand(int32_t level) {
  if (level <= 1) return {10, 12};
  if (level <= 3) return {12, 15};
  if (level <= 6) return {15, 20};
  if (level <= 10) return {20, 30};
  return {WrapSub(WrapMul(15, level), 130), WrapSub(WrapMul(20, level), 170)};
}

Image& SecondGunGauge(const GameManager& gm) {
  return Require(gm.gunHolder, "gunHolder").Child(kSecondGun).Child(0).RequireComponent<Image>();
}

Node& LevelBar(const GameManager& gm) { return Require(gm.LevelBarUI, "LevelBarUI"); }

void ShowLevelTexts(const GameManager& gm) {
  Node& bar = LevelBar(gm);
  bar.Child(kBarLevel).RequireComponent<Text>().text = std::to_string(gm.Level);
  bar.Child(kBarNextLevel).RequireComponent<Text>().text = std::to_string(WrapAdd(gm.Level, 1));
}

// The controller that presents the upgrade panel.
Animator& UpgradePresenter(const GameManager& gm) {
  Node& panel = Require(gm.upgradePanel, "upgradePanel");
  return Require(panel.Parent(), "upgradePanel's parent").RequireComponent<Animator>();
}

MenuManager& Menus(const GameManager& gm) { return Require(gm.mManager, "mManager"); }

// Counts an ad occasion and shows the interstitial on every second one. An ad that cannot
// be shown must not cost the player the level-up, so failures stop only this step.
void AdOccasion(GameManager& gm) {
  try {
    PreferenceStore& prefs = gm.Prefs();
    const int32_t occasion = WrapAdd(prefs.GetInt("interitt", 0), 1);
    prefs.SetInt("interitt", occasion);
    GoogleInterstitialAds* ads = gm.googleInterstitial;
    if (occasion % 2 == 0 && ads && ads->IsInterstitialLoaded()) {
      ads->quit = false;  // closing this ad goes back to the level-up, not to a reload
      ads->ShowInterstitial();
    }
  } catch (...) {
    // the level-up goes on without an ad
  }
}

}  // namespace

int32_t GameManager::GetUfoNumForLevel(int32_t lvl) const {
  if (InTable(lvl)) return kSignsPerLevel[static_cast<size_t>(lvl)];
  return WrapSub(WrapMul(5, lvl), 20);
}

// Only two-sign rows have a chance table; every other count is the three-sign chance.
int32_t GameManager::GetUfoPossibility(int32_t num) const {
  if (num == 2)
    return InTable(Level) ? kTwoSignChance[static_cast<size_t>(Level)] : kTwoSignChanceAbove;
  return InTable(Level) ? 0 : kThreeSignChanceAbove;
}

void GameManager::ApplyLevelSettings() {
  speed = std::min(WrapAdd(Level, kBaseSpeed), kMaxSpeed);
  SetSignMin();
  SetSignMax();
  if (Level >= kSecondKindLevel) signKindsNumber = 2;
  const float unlockProgress = static_cast<float>(Level) * kGaugePerLevel;
  if (Level < kRocketLevel) {
    SecondGunGauge(*this).SetFillAmount(unlockProgress);
    return;
  }
  if (!mRocketCo) {
    mRocketCo = true;
    StartSequence(RocketCortn());
  }
  if (Level < kSecondKindLevel) {
    SecondGunGauge(*this).SetFillAmount(unlockProgress);
  } else if (!mGunHolderCo) {
    mGunHolderCo = true;
    SecondGunGauge(*this).SetFillAmount(1.0f);
    StartSequence(GunHolderCo());
  }
}

void GameManager::ShowAndSetLevel(bool first) {
  LogLine().Add("ShowAndSetLevel(").Add(Level).Add(")").Write();
  int32_t target = GetUfoNumForLevel(WrapAdd(Level, 1));
  LogLine()
      .Add("ShowAndSetLevel lnext:")
      .Add(target)
      .Add("   des:")
      .Add(UfoDestroyed)
      .Add("   num:")
      .Add(UfoNumber)
      .Write();
  if (first) {
    ShowLevelTexts(*this);
    ApplyLevelSettings();
  }
  if (UfoDestroyed >= target) {
    UfoNumber = 0;
    UfoDestroyed = 0;
    Level = WrapAdd(Level, 1);
    StartSequence(LvlUp());
    ShowLevelTexts(*this);
    target = GetUfoNumForLevel(WrapAdd(Level, 1));
    ApplyLevelSettings();
  }
  LevelBar(*this).Child(kBarFill).RequireComponent<Image>().SetFillAmount(
      static_cast<float>(UfoDestroyed) / static_cast<float>(target));
}

void GameManager::UfoNumberAdder(int32_t opprand) { UfoNumber = WrapAdd(UfoNumber, opprand); }

void GameManager::UfoDestroyFunction() {
  UfoDestroyed = WrapAdd(UfoDestroyed, 1);
  ShowAndSetLevel(false);
}

void GameManager::SetSignMin() { signMin = SignBand(Level).first; }

void GameManager::SetSignMax() { signMax = SignBand(Level).second; }

Sequence GameManager::LvlUp() {
  // A level-up due as the run pauses (the pause button acts before the frame's sequences)
  // waits for RESUME, sound and all: its panel's CONTINUE would play on under the pause menu.
  if (Menus(*this).IsPaused()) co_await Menus(*this).UntilResumed();
  // No pause from the first moment: a pause during the slow-down would end it early and
  // leave the pause panel up once the level-up panel's CONTINUE resumes play.
  MenuManager& menus = Menus(*this);
  Require(menus.pauseBtn, "pauseBtn").SetActive(false);
  StartSequence(SetCoinCo());
  if (soundV == 1) Require(sound_levelup, "sound_levelup").Play();
  if (Level > kAdEveryLevelAbove || Level % 2 == 1) AdOccasion(*this);
  UpgradePresenter(*this).SetInteger("state", 1);
  Time& time = GetTime();
  for (int step = 0; step < kSlowDownSteps && time.time_scale > 0.0f; ++step) {
    time.time_scale -= kSlowDownStep;
    co_await WaitRealtime{kSlowDownWait};
  }
  time.time_scale = 0.0f;
  scoreLast = Score;
  Require(menus.lvlUp, "lvlUp").SetActive(true);
}

void GameManager::LvlUpDisable() {
  GetTime().time_scale = 1.0f;
  UpgradePresenter(*this).SetInteger("state", 0);
  MenuManager& menus = Menus(*this);
  Require(menus.pauseBtn, "pauseBtn").SetActive(true);
  Require(menus.lvlUp, "lvlUp").SetActive(false);
}

}  // namespace sky
