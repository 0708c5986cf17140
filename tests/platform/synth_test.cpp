/*
 * Checks generated sound by measuring its samples: pitch by counting sign changes, loudness by the
 * largest absolute sample, and noise also by its mean. The tone and noise tests use the small
 * helpers at the top for this. Mixing is checked sample by sample against sums worked out by hand.
 */
#include "platform/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace sky {
namespace {

// Zero counts as not negative, so touching zero from above is no change. A clip with fewer than
// two samples gives 0.
int SignChanges(const AudioClip& clip) {
  int changes = 0;
  for (size_t i = 1; i < clip.samples.size(); ++i) {
    if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++changes;
  }
  return changes;
}

float Peak(const AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(Synth, ATonesPitchFollowsItsSweepInEveryWaveform) {
  struct Case {
    Waveform wave;
    float start_hz, end_hz, seconds;
  };
  const Case cases[] = {{Waveform::kSine, 440, 440, 0.5f},
                        {Waveform::kSquare, 200, 800, 1.0f},
                        {Waveform::kTriangle, 1000, 300, 0.25f},
                        {Waveform::kSaw, 300, 300, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    const AudioClip clip = Tone({.seconds = c.seconds,
                                 .start_hz = c.start_hz,
                                 .end_hz = c.end_hz,
                                 .wave = c.wave,
                                 .volume = 0.5f});
    EXPECT_EQ(clip.sample_rate, kSynthRate);
    EXPECT_NEAR(clip.Length(), c.seconds, 1.0 / kSynthRate);
    // Two sign changes a cycle, and the mean pitch gives the number of cycles.
    const float cycles = (c.start_hz + c.end_hz) / 2 * c.seconds;
    // The square wave sweeps from 200 to 800 Hz in one second: a mean of 500 Hz gives 500 cycles
    // and about 1000 sign changes.
    EXPECT_NEAR(SignChanges(clip), 2 * cycles, 4);
    EXPECT_LE(Peak(clip), 0.5f + 1e-6f);
    EXPECT_GT(Peak(clip), 0.45f);
  }
}

TEST(Synth, TheEnvelopeFadesInAndOutAndDecays) {
  const AudioClip clip = Tone({.seconds = 1.0f,
                               .volume = 1.0f,
                               .envelope = {.attack = 0.1f, .release = 0.1f, .decay = 2.0f}});
  // The loudest sample of the one 440 Hz cycle (50 samples) around `t`.
  const auto peak_near = [&](float t) {
    // The time must lie at least 25 samples from both ends, or the range would reach outside the
    // clip.
    const auto at = clip.samples.begin() + static_cast<std::ptrdiff_t>(t * kSynthRate);
    return Peak({{at - 25, at + 25}, kSynthRate});
  };
  EXPECT_EQ(clip.samples.front(), 0.0f);
  EXPECT_LT(std::abs(clip.samples.back()), 1e-3f);
  // At 0.05 s the attack has reached 0.5 and the decay exp(-2 * 0.05), about 0.45 together. At 0.5
  // s only the decay is left, exp(-1) or about 0.37.
  EXPECT_NEAR(peak_near(0.05f), 0.5f * std::exp(-0.1f), 0.02f);  // half way up
  EXPECT_NEAR(peak_near(0.5f), std::exp(-1.0f), 0.02f);
}

TEST(Synth, NoiseIsABoundedRepeatableBurst) {
  const AudioClip a = Noise({.seconds = 0.5f, .volume = 0.8f, .seed = 7});
  const AudioClip b = Noise({.seconds = 0.5f, .volume = 0.8f, .seed = 7});
  const AudioClip c = Noise({.seconds = 0.5f, .volume = 0.8f, .seed = 8});
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
  EXPECT_LE(Peak(a), 0.8f);
  EXPECT_GT(Peak(a), 0.7f);
  const double mean = std::accumulate(a.samples.begin(), a.samples.end(), 0.0) /
                      static_cast<double>(a.samples.size());
  EXPECT_NEAR(mean, 0.0, 0.02);
}

TEST(Synth, MixingLaysClipsOverOneAnotherWithinFullScale) {
  const AudioClip high{{0.75f, 0.75f, 0.75f}, kSynthRate};
  const AudioClip low{{-0.25f, -0.25f}, kSynthRate};
  const float second_sample = 1.0f / kSynthRate;
  const MixPart parts[] = {
      {&high, 0.0f, 1.0f}, {&high, second_sample, 1.0f}, {&low, 3 * second_sample, 2.0f}};
  // Samples 1 and 2 add up to 1.5 and are held at 1. Sample 3 is 0.75 - 0.25 * 2 = 0.25, and
  // sample 4 is the low clip alone at -0.5, so the mix is as long as its latest end.
  EXPECT_EQ(MixClips(parts).samples, (std::vector<float>{0.75f, 1.0f, 1.0f, 0.25f, -0.5f}));

  const AudioClip other_rate{{0.1f}, 44100};
  const MixPart wrong[] = {{&other_rate, 0.0f, 1.0f}};
  EXPECT_THROW(MixClips(wrong), std::invalid_argument);
}

}  // namespace
}  // namespace sky
