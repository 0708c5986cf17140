#pragma once
// The operations that the scene's on-screen controls call, with the debug controls: the
// names by which input scripts address the controls.

#include <array>
#include <string_view>

namespace sky::scene {

inline constexpr std::array<std::string_view, 16> kButtonOperations{
    "StartGame", "PauseGame",   "ResumeGame", "LvlUpDisable", "PowerUp",   "SpeedUp",
    "LaserUp",   "SoundTrigger", "DisableThis", "ShowHelp",   "HideHelp",  "BulletSpeed",
    "BtnSpeedSet", "BtnMinSet", "BtnMaxSet", "BtnTest"};

}  // namespace sky::scene
