#pragma once
// The tutorial's steps, which are also its pages: the tutorial panel's children, in this
// order. The page requests (TutoEnableCo, TutoEnable) take a step's number.

#include <cstdint>

namespace sky {

enum class TutorialStep : int32_t { kMove, kBomb, kTime, kRocket };
inline constexpr int kTutorialSteps = 4;

// The step's number, which is also its page's child index under the tutorial panel.
constexpr int32_t StepNumber(TutorialStep step) { return static_cast<int32_t>(step); }

}  // namespace sky
