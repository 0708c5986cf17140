#pragma once
// Input scripts of a restless player, different for every seed: every second or two it
// drags a gun to another lane, taps a pickup, taps an upgrade or the level-up's close
// control, pauses and resumes, or switches the sound. It starts every run from the main
// menu and closes every ad. Taps at controls that are not on screen at that moment are
// skipped by the script player (with a log line), so level-ups, tutorial pages and pauses
// last until the script's next matching tap.

#include <cstdint>
#include <random>
#include <string>

namespace sky::test {

inline std::string PlayScript(uint64_t seed, int64_t frames) {
  std::mt19937_64 dice(seed);
  const auto roll = [&dice](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(dice);
  };
  static constexpr const char* kTaps[] = {"tap bomb",
                                          "tap wormhole",
                                          "tap button PowerUp",
                                          "tap button SpeedUp",
                                          "tap button LaserUp",
                                          "tap button LvlUpDisable",
                                          "tap button DisableThis",
                                          "tap button SoundTrigger"};
  constexpr int64_t kChoices = std::size(kTaps) + 2;  // and a move, and a pause
  std::string script = "on menu tap button StartGame\non ad tap button CloseAd\n";
  for (int64_t frame = roll(30, 200); frame < frames; frame += roll(20, 120)) {
    const std::string at = std::to_string(frame) + " ";
    const int64_t choice = roll(0, kChoices - 1);
    if (choice < static_cast<int64_t>(std::size(kTaps))) {
      script += at + kTaps[choice] + "\n";
    } else if (choice == kChoices - 2) {
      script += at + "press lane " + std::to_string(roll(1, 3)) + "\n" +
                std::to_string(frame + roll(1, 10)) + " release lane " +
                std::to_string(roll(1, 3)) + "\n";
    } else {
      script += at + "tap button PauseGame\n" + std::to_string(frame + roll(5, 60)) +
                " tap button ResumeGame\n";
    }
  }
  return script;
}

}  // namespace sky::test
