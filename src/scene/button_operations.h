#pragma once
// The operations that the scene's on-screen controls call, with the debug controls: the
// names by which input scripts address the controls.

#include <array>
#include <string_view>

namespace sky::scene {

inline constexpr std::array<std::string_view, 31> kButtonOperations{
    "StartGame",    "PauseGame",        "ResumeGame",   "LvlUpDisable",
    "PowerUp",      "SpeedUp",          "LaserUp",      "SoundTrigger",
    "DisableThis",  "ShowHelp",         "HideHelp",     "RestartRun",
    "MainMenu",     "QuitGame",         "OpenSettings", "CloseSettings",
    "Retry",        "MusicDown",        "MusicUp",      "EffectsDown",
    "EffectsUp",    "FullScreenSwitch", "AdsSwitch",    "AskResetProgress",
    "KeepProgress", "ResetProgress",    "BulletSpeed",  "BtnSpeedSet",
    "BtnMinSet",    "BtnMaxSet",        "BtnTest"};

}  // namespace sky::scene
