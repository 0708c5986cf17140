#pragma once
// A tiny synthesizer for the game's short sounds: tones that sweep in pitch, noise bursts,
// and a mixer that lays clips over one another.

#include <cstdint>
#include <span>

#include "platform/audio_clip.h"

namespace sky {

inline constexpr int kSynthRate = 22050;

enum class Waveform { kSine, kSquare, kTriangle, kSaw };

// Loudness over a sound's duration: a linear rise over `attack` seconds, a linear fall
// over the last `release` seconds, and in between a fall of e^(-decay x seconds).
struct Envelope {
  float attack = 0.005f;
  float release = 0.02f;
  float decay = 0.0f;
};

struct ToneSpec {
  float seconds = 0.2f;
  float start_hz = 440.0f;
  float end_hz = 440.0f;  // the pitch moves linearly from start to end
  Waveform wave = Waveform::kSine;
  float volume = 0.5f;
  Envelope envelope{};
};

struct NoiseSpec {
  float seconds = 0.3f;
  float volume = 0.5f;
  Envelope envelope{};
  uint32_t seed = 1;  // the same seed gives the same burst
};

struct MixPart {
  const AudioClip* clip = nullptr;
  float offset = 0.0f;  // seconds from the start of the mix
  float gain = 1.0f;
};

AudioClip Tone(const ToneSpec& spec);
AudioClip Noise(const NoiseSpec& spec);
// The parts summed and held within -1 to 1; as long as the last part ends. Every part
// must be at kSynthRate (std::invalid_argument otherwise).
AudioClip MixClips(std::span<const MixPart> parts);

}  // namespace sky
