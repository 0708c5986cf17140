/*
 * Keeps the player's volumes, full-screen and ads choices in the preference store and puts them
 * into effect. A volume or ads button stores the new value first; Apply then reads the store back
 * and hands it to the audio sources and the ad network, and Refresh writes the panel's texts. Full
 * screen goes another way: ToggleFullScreen changes the screen and stores the result, and Apply
 * leaves it alone. ResetProgress rewrites the progress keys but none of these settings.
 */
#include "menus/settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/game_manager.h"
#include "menus/scene_indices.h"
#include "platform/ads/ad_network.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/scene_error.h"
#include "platform/world.h"

namespace sky {
namespace {

constexpr const char* kMusicKey = "MusicVolume";
constexpr const char* kEffectsKey = "EffectsVolume";
constexpr const char* kFullScreenKey = "FullScreen";
constexpr const char* kAdsKey = "AdsOn";
constexpr int32_t kFullVolume = 100;
constexpr int32_t kVolumeStep = 10;

struct ProgressKey {
  const char* key;
  int32_t fresh;  // what a first launch stores
};
// Upgrade levels start at 1: level 0 would make UpgradePrice 0, while level 1 gives a price of 100
// and a bullet speed of 250.
constexpr std::array<ProgressKey, 8> kProgress{{
    {"ScoreLast", 0},
    {"ScoreRecord", 0},
    {"Level", 0},
    {"Coin", 0},
    {"BulletPowerLevel", 1},
    {"BulletSpeedLevel", 1},
    {"LaserLevel", 1},
    {"TutoVars", 0},
}};

// A missing key counts as full volume, and a stored value out of range is clamped: 130 reads as
// 100, -5 as 0.
int32_t Volume(const PreferenceStore& prefs, const char* key) {
  return std::clamp(prefs.GetInt(key, kFullVolume), 0, kFullVolume);
}

void SetVolume(AudioSource* source, int32_t percent) {
  // 70 becomes 0.7; without the casts, integer division would give 0 for everything below 100.
  if (source) source->SetVolume(static_cast<float>(percent) / static_cast<float>(kFullVolume));
}

void ApplyVolumes(const GameManager& gm, const SettingsValues& values) {
  for (AudioSource* music : {gm.sound_menu, gm.sound_bg}) SetVolume(music, values.music);
  for (AudioSource* effect :
       {gm.sound_shoot, gm.sound_bombexplode, gm.sound_upgrade, gm.sound_gameover, gm.sound_levelup,
        gm.sound_ufodestroy, gm.sound_rocket}) {
    SetVolume(effect, values.effects);
  }
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

SettingsValues LoadSettings(const PreferenceStore& prefs) {
  return {Volume(prefs, kMusicKey), Volume(prefs, kEffectsKey),
          prefs.GetInt(kFullScreenKey, 0) != 0, prefs.GetInt(kAdsKey, 1) != 0};
}

void ToggleFullScreen(World& world) {
  Screen& screen = world.GetScreen();
  screen.full_screen = !screen.full_screen;
  world.Prefs().SetInt(kFullScreenKey, screen.full_screen ? 1 : 0);
}

void Settings::Start() { Apply(); }

void Settings::Apply() {
  const SettingsValues values = LoadSettings(Prefs());
  // Without a manager there are no sources to set, but the ads choice is still passed on.
  if (const GameManager* gm = GameManager::Instance()) ApplyVolumes(*gm, values);
  if (AdNetwork* ads = GetWorld().GetServices().ads) ads->Allow(values.ads);
}

void Settings::StepVolume(const char* key, int32_t step) {
  PreferenceStore& prefs = Prefs();
  // Steps from the clamped value, so a stored 130 goes down to 90, and 95 goes up to 100, not 105.
  prefs.SetInt(key, std::clamp(Volume(prefs, key) + step, 0, kFullVolume));
  Apply();
  Refresh();
}

void Settings::MusicDown() { StepVolume(kMusicKey, -kVolumeStep); }
void Settings::MusicUp() { StepVolume(kMusicKey, kVolumeStep); }
void Settings::EffectsDown() { StepVolume(kEffectsKey, -kVolumeStep); }
void Settings::EffectsUp() { StepVolume(kEffectsKey, kVolumeStep); }

void Settings::FullScreenSwitch() {
  ToggleFullScreen(GetWorld());
  Refresh();
}

void Settings::AdsSwitch() {
  PreferenceStore& prefs = Prefs();
  // A missing key reads as on, so the first press stores 0.
  prefs.SetInt(kAdsKey, LoadSettings(prefs).ads ? 0 : 1);
  Apply();
  Refresh();
}

// Only opens the question; the progress stays until ResetProgress runs.
void Settings::AskResetProgress() { Require(confirmPanel, "confirmPanel").SetActive(true); }
void Settings::KeepProgress() { Require(confirmPanel, "confirmPanel").SetActive(false); }

void Settings::ResetProgress() {
  PreferenceStore& prefs = Prefs();
  // Stored before the scene loads, so its manager finds the fresh values.
  for (const ProgressKey& progress : kProgress) prefs.SetInt(progress.key, progress.fresh);
  // As at the end of a run: the manager goes first, so the new scene's one loads afresh.
  GameManager::Current().GetNode().Destroy();
  GetWorld().LoadScene(kMainScene);
}

void Settings::Refresh() {
  const SettingsValues values = LoadSettings(Prefs());
  Require(musicTxt, "musicTxt").text = std::to_string(values.music);
  Require(effectsTxt, "effectsTxt").text = std::to_string(values.effects);
  // Taken from the screen itself, not from the stored flag, so the text is right even where the
  // two differ.
  Require(fullScreenTxt, "fullScreenTxt").text = OnOff(GetWorld().GetScreen().full_screen);
  Require(adsTxt, "adsTxt").text = OnOff(values.ads);
}

OperationTable Settings::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(Settings, MusicDown),        SKY_OPERATION(Settings, MusicUp),
      SKY_OPERATION(Settings, EffectsDown),      SKY_OPERATION(Settings, EffectsUp),
      SKY_OPERATION(Settings, FullScreenSwitch), SKY_OPERATION(Settings, AdsSwitch),
      SKY_OPERATION(Settings, AskResetProgress), SKY_OPERATION(Settings, KeepProgress),
      SKY_OPERATION(Settings, ResetProgress),
  };
  return kOperations;
}

}  // namespace sky
