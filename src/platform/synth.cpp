/*
 * Builds short mono sounds as float samples in memory, all at kSynthRate. Tone and Noise share one
 * scheme: the duration becomes a sample count, then each sample is a source value times the
 * envelope's loudness at that moment times the volume. MixClips adds finished clips together at
 * their offsets.
 */
#include "platform/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sky {
namespace {

size_t SampleCount(float seconds) {
  // Zero, negative and NaN durations all give 0 samples, so callers get an empty clip. 0.2 s gives
  // 4410.
  return seconds > 0 ? static_cast<size_t>(std::lround(seconds * kSynthRate)) : 0;
}

float Loudness(const Envelope& e, float t, float seconds) {
  // A zero attack or release skips its ramp, which also avoids dividing by zero.
  const float rise = e.attack > 0 ? std::min(1.0f, t / e.attack) : 1.0f;
  const float fall = e.release > 0 ? std::clamp((seconds - t) / e.release, 0.0f, 1.0f) : 1.0f;
  return rise * fall * std::exp(-e.decay * t);
}

// One cycle of the waveform at phase 0 to 1.
float Wave(Waveform wave, double phase) {
  const float p = static_cast<float>(phase);
  switch (wave) {
    case Waveform::kSine:
      return std::sin(2.0f * std::numbers::pi_v<float> * p);
    case Waveform::kSquare:
      return p < 0.5f ? 1.0f : -1.0f;
    case Waveform::kTriangle:
      return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    case Waveform::kSaw:
      return 2.0f * p - 1.0f;
  }
  return 0.0f;
}

}  // namespace

AudioClip Tone(const ToneSpec& spec) {
  AudioClip clip;
  clip.sample_rate = kSynthRate;
  clip.samples.resize(SampleCount(spec.seconds));
  double phase = 0;
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSynthRate;
    const float hz = spec.start_hz + (spec.end_hz - spec.start_hz) * (t / spec.seconds);
    clip.samples[i] =
        spec.volume * Loudness(spec.envelope, t, spec.seconds) * Wave(spec.wave, phase);
    // The phase is accumulated step by step, so a changing pitch bends the wave without jumps.
    // Dropping the whole cycles keeps it in the 0 to 1 range that Wave expects.
    phase += static_cast<double>(hz) / kSynthRate;
    phase -= std::floor(phase);
  }
  return clip;
}

AudioClip Noise(const NoiseSpec& spec) {
  AudioClip clip;
  clip.sample_rate = kSynthRate;
  clip.samples.resize(SampleCount(spec.seconds));
  uint32_t state = spec.seed ? spec.seed : 1;  // xorshift never leaves 0
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Scales the 32-bit state to -1 to 1; 2147483648 becomes 0.
    const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
    const float t = static_cast<float>(i) / kSynthRate;
    clip.samples[i] = spec.volume * Loudness(spec.envelope, t, spec.seconds) * white;
  }
  return clip;
}

AudioClip MixClips(std::span<const MixPart> parts) {
  AudioClip mix;
  mix.sample_rate = kSynthRate;
  for (const MixPart& part : parts) {
    if (part.clip->sample_rate != kSynthRate) {
      throw std::invalid_argument("MixClips: a part is not at the synthesizer's rate");
    }
    const size_t start = SampleCount(part.offset);
    // Grows the mix with silence when needed and never shortens it, so parts may come in any
    // order.
    mix.samples.resize(std::max(mix.samples.size(), start + part.clip->samples.size()));
    for (size_t i = 0; i < part.clip->samples.size(); ++i) {
      mix.samples[start + i] += part.gain * part.clip->samples[i];
    }
  }
  // Clamping waits for the full sum: 0.8 + 0.7 - 0.6 ends at 0.9, where clamping after each part
  // would give 0.4.
  for (float& s : mix.samples) s = std::clamp(s, -1.0f, 1.0f);
  return mix;
}

}  // namespace sky
