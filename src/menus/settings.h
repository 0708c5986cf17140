#pragma once
// The player's settings, kept in the preference store beside the progress under keys of
// their own: the music and effects volumes (0 to 100, heard at once), full screen and ads on
// or off; and the reset of the progress, behind a confirmation. The sound switch of the game
// ("Zu4Sound") keeps its own rules: the volumes scale what it lets play.
//
// The component lives on an always-active node, so the stored settings apply at every scene
// load; its operations are the settings panel's buttons.

#include <cstdint>

#include "platform/component.h"

namespace sky {

class Node;
class PreferenceStore;
class Text;
class World;

struct SettingsValues {
  int32_t music = 100;  // percent
  int32_t effects = 100;
  bool full_screen = false;
  bool ads = true;
};

// The stored settings; absent or out-of-range values read as the defaults' range allows.
SettingsValues LoadSettings(const PreferenceStore& prefs);
// Switches full screen and keeps the choice (the settings' button and the F11 key).
void ToggleFullScreen(World& world);

class Settings : public Component {
 public:
  Text* musicTxt = nullptr;
  Text* effectsTxt = nullptr;
  Text* fullScreenTxt = nullptr;
  Text* adsTxt = nullptr;
  Node* confirmPanel = nullptr;  // "reset all progress?" with yes and no

  void Start() override;  // applies the stored volumes and the ads switch

  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  void FullScreenSwitch();
  void AdsSwitch();
  void AskResetProgress();
  void KeepProgress();
  // Forgets the level, coins, score, record, upgrades and tutorial pages seen, and starts
  // over at the main menu. Settings, the sound switch and the ad count stay.
  void ResetProgress();

  // Shows the stored values on the panel.
  void Refresh();

  OperationTable Operations() const override;

 private:
  void StepVolume(const char* key, int32_t step);
  void Apply();
};

}  // namespace sky
