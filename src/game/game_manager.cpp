#include "game/game_manager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/hud_layout.h"
#include "menus/menu_manager.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/scene_error.h"

namespace sky {
namespace {

constexpr float kSoundButtonGrey = 0.2352f;
constexpr float kSoundOffAlpha = 0.4f;

// A progress value: the stored one, or 0, which is then stored.
int32_t LoadOrCreate(PreferenceStore& prefs, std::string_view key) {
  if (prefs.HasKey(key)) return prefs.GetInt(key);
  prefs.SetInt(key, 0);
  return 0;
}

// An upgrade level: the stored one; a first launch stores 1 and keeps the field's own value.
void LoadUpgradeLevel(PreferenceStore& prefs, std::string_view key, int32_t& level) {
  if (prefs.HasKey(key)) {
    level = prefs.GetInt(key);
  } else {
    prefs.SetInt(key, 1);
  }
}

// The rank text: child 0 of the score panel's child 1, the score panel being ScoreTxt's parent.
Text& RankText(const GameManager& gm) {
  Node& scorePanel = Require(Require(gm.ScoreTxt, "ScoreTxt").GetNode().Parent(), "score panel");
  return scorePanel.Child(1).Child(0).RequireComponent<Text>();
}

}  // namespace

void GameManager::Awake() {
  // A manager whose node was destroyed reads as absent, so a reloaded scene's one takes over.
  const GameManager* current = _instance.Get();
  if (current && current != this) {
    GetNode().Destroy();
  } else {
    _instance = this;
  }
  GetNode().KeepAcrossLoads();
}

void GameManager::Start() {
  PreferenceStore& prefs = Prefs();
  scoreLast = LoadOrCreate(prefs, "ScoreLast");
  ScoreRecord = LoadOrCreate(prefs, "ScoreRecord");
  Level = LoadOrCreate(prefs, "Level");
  coin = LoadOrCreate(prefs, "Coin");
  SoundGet();
  GetTuto();
  SetCoinUI();
  LoadUpgradeLevel(prefs, "BulletPowerLevel", bulletPowerLevel);
  SetBulletPower();
  LoadUpgradeLevel(prefs, "BulletSpeedLevel", bulletSpeedLevel);
  SetBulletSpeed();
  LoadUpgradeLevel(prefs, "LaserLevel", laserLevel);
  SetLaserPower();
  Score = scoreLast;
  SetScoreText(false);
  ShowAndSetLevel(true);
}

void GameManager::Update() {
  RowPass();
  BulletPass();
  ShootSoundRule();
}

void GameManager::SavePlayerPref() {
  // The record is the best run: a worse run must not wipe it, offline it would be lost.
  ScoreRecord = std::max(ScoreRecord, Score);
  PreferenceStore& prefs = Prefs();
  prefs.SetInt("Coin", coin);
  prefs.SetInt("Level", Level);
  prefs.SetInt("ScoreLast", scoreLast);
  prefs.SetInt("ScoreRecord", ScoreRecord);
  SetTuto();
}

void GameManager::SetScoreText(bool isInGame) {
  Text& text = Require(ScoreTxt, "ScoreTxt");
  text.text = isInGame ? std::to_string(ShownScore(Score))
                       : "Record " + std::to_string(ShownScore(ScoreRecord));
}

void GameManager::SetCoinUI() { CoinText(*this).text = std::to_string(coin); }

void GameManager::SoundGet() {
  PreferenceStore& prefs = Prefs();
  if (prefs.HasKey("Zu4Sound")) {
    soundV = prefs.GetInt("Zu4Sound");
    if (soundV == 1) Require(sound_menu, "sound_menu").Play();
  } else {
    soundV = 1;
    Require(sound_menu, "sound_menu").Play();
  }
  SoundSet();
}

void GameManager::SoundSet() {
  Prefs().SetInt("Zu4Sound", soundV);
  const float alpha = soundV == 1 ? 1.0f : kSoundOffAlpha;
  SoundButtonImage(*this).color = {kSoundButtonGrey, kSoundButtonGrey, kSoundButtonGrey, alpha};
  // A faded button alone is easy to miss: a red cross says the sound is off.
  SoundMutedMark(*this).SetActive(soundV != 1);
}

void GameManager::SoundTrigger() {
  if (soundV == 1) {
    soundV = 0;
    Require(sound_menu, "sound_menu").Pause();
    Require(sound_bg, "sound_bg").Pause();
  } else {
    soundV = 1;
    const bool inMenu = Require(Require(mManager, "mManager").menuPanel, "menuPanel").ActiveSelf();
    Require(inMenu ? sound_menu : sound_bg, inMenu ? "sound_menu" : "sound_bg").Play();
  }
  SoundSet();
}

void GameManager::SetRecord(int32_t newRec) {
  if (newRec <= ScoreRecord) return;
  ScoreRecord = newRec;
  Prefs().SetInt("ScoreRecord", newRec);
  SetScoreText(false);
}

void GameManager::SetRank(int32_t rank) { RankText(*this).text = std::to_string(rank); }

OperationTable GameManager::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(GameManager, SavePlayerPref),
      SKY_OPERATION(GameManager, SetCoinUI),
      SKY_OPERATION(GameManager, SoundGet),
      SKY_OPERATION(GameManager, SoundSet),
      SKY_OPERATION(GameManager, SoundTrigger),
      SKY_OPERATION(GameManager, BtnTest),
      SKY_OPERATION(GameManager, UfoDestroyFunction),
      SKY_OPERATION(GameManager, LvlUpDisable),
      SKY_OPERATION(GameManager, SetSignMin),
      SKY_OPERATION(GameManager, SetSignMax),
      SKY_OPERATION(GameManager, SetBulletPower),
      SKY_OPERATION(GameManager, SetBulletSpeed),
      SKY_OPERATION(GameManager, SetLaserPower),
      SKY_OPERATION(GameManager, GetTuto),
      SKY_OPERATION(GameManager, SetTuto),
      SKY_OPERATION(GameManager, TutoDisable),
  };
  return kOperations;
}

}  // namespace sky
