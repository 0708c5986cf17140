/*
 * Builds each sound from tones and noise, then hands the finished clips to audio sources. Melody
 * strings notes end to end, while the other recipes lay parts over each other from time zero; both
 * finish in MixClips. MakeSoundBank runs the recipes and wraps the results as shared clips, and
 * AddSoundSources needs that filled bank to create the sources and point the game manager's fields
 * at them.
 */
#include "scene/sound_bank.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "platform/audio_source.h"
#include "platform/node.h"
#include "platform/synth.h"

namespace sky::scene {
namespace {

// Note pitches in hertz (equal temperament, A4 = 440).
constexpr float kC3 = 130.81f, kG3 = 196.0f, kA3 = 220.0f, kF3 = 174.61f;
constexpr float kC4 = 261.63f, kE4 = 329.63f, kF4 = 349.23f, kG4 = 392.0f, kA4 = 440.0f;
constexpr float kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f, kC6 = 1046.5f;

constexpr float kMusicVolume = 0.18f;
constexpr float kEffectVolume = 0.45f;

// The clip becomes const here, so sources that share it cannot alter each other's samples.
AudioClipRef Share(AudioClip clip) { return std::make_shared<const AudioClip>(std::move(clip)); }

// Notes one after another, each `seconds` long.
AudioClip Melody(std::initializer_list<float> pitches, float seconds, Waveform wave, float volume) {
  std::vector<AudioClip> notes;
  for (float hz : pitches) {
    notes.push_back(Tone({seconds, hz, hz, wave, volume, {0.01f, seconds * 0.3f, 2.0f}}));
  }
  // The parts point into `notes`, so they are collected in a second pass: growing the vector
  // during the first could move the clips and leave earlier pointers dangling. Note i starts at i
  // times `seconds`, so at 0.07 s a note the fourth begins at 0.21 s.
  std::vector<MixPart> parts;
  for (size_t i = 0; i < notes.size(); ++i) {
    parts.push_back({&notes[i], seconds * static_cast<float>(i), 1.0f});
  }
  return MixClips(parts);
}

AudioClip Silence(float seconds) { return Tone({seconds, 0.0f, 0.0f, Waveform::kSine, 0.0f}); }

// One shot and the gap to the next; the loop makes the stream.
AudioClip Shoot() {
  // The shot fills 0.05 s of a 0.11 s cycle, leaving a gap of 0.06 s and giving about nine shots a
  // second when looped. The silent part is in the mix only for its length.
  constexpr float kShot = 0.05f, kCycle = 0.11f;
  const AudioClip pew =
      Tone({kShot, 1100.0f, 320.0f, Waveform::kSquare, 0.2f, {0.002f, 0.02f, 8.0f}});
  const AudioClip cycle = Silence(kCycle);
  const MixPart parts[] = {{&cycle, 0.0f, 1.0f}, {&pew, 0.0f, 1.0f}};
  return MixClips(parts);
}

// A noise burst over a sine that falls by an octave: a `low_hz` of 90 ends at 45. Both parts last
// `seconds`.
AudioClip Boom(float seconds, float low_hz, uint32_t seed) {
  const AudioClip noise = Noise({seconds, kEffectVolume, {0.002f, 0.1f, 5.0f}, seed});
  const AudioClip thump =
      Tone({seconds, low_hz, low_hz * 0.5f, Waveform::kSine, 0.6f, {0.002f, 0.1f, 4.0f}});
  const MixPart parts[] = {{&noise, 0.0f, 1.0f}, {&thump, 0.0f, 1.0f}};
  return MixClips(parts);
}

// The falling tone outlasts the noise by 0.05 s, so the end of the sound is the tone alone.
AudioClip UfoDestroy() {
  const AudioClip crack = Noise({0.25f, 0.35f, {0.001f, 0.05f, 12.0f}, 7});
  const AudioClip drop =
      Tone({0.3f, 700.0f, 120.0f, Waveform::kTriangle, kEffectVolume, {0.002f, 0.05f, 6.0f}});
  const MixPart parts[] = {{&crack, 0.0f, 1.0f}, {&drop, 0.0f, 1.0f}};
  return MixClips(parts);
}

AudioClip Rocket() {
  const AudioClip whoosh = Noise({1.4f, 0.25f, {0.6f, 0.2f, 0.0f}, 11});
  const AudioClip whine = Tone({1.4f, 1200.0f, 300.0f, Waveform::kSaw, 0.12f, {0.3f, 0.2f, 0.0f}});
  const MixPart parts[] = {{&whoosh, 0.0f, 1.0f}, {&whine, 0.0f, 1.0f}};
  return MixClips(parts);
}

// The in-run music: a bass line under a quick arpeggio, four bars that loop.
AudioClip InRunMusic() {
  constexpr float kBeat = 0.2f;
  // The two voices must last equally long for the loop to join up: 8 bass notes of 0.4 s and 16
  // arpeggio notes of 0.2 s both make 3.2 s. A note added to one needs its match in the other. The
  // bass plays at 0.27 and the arpeggio at 0.09.
  const AudioClip bass = Melody({kC3, kC3, kA3, kA3, kF3, kF3, kG3, kG3}, kBeat * 2.0f,
                                Waveform::kTriangle, kMusicVolume * 1.5f);
  const AudioClip arp =
      Melody({kC4, kE4, kG4, kC5, kA3, kC4, kE4, kA4, kF3, kA3, kC4, kF4, kG3, kC4, kE4, kG4},
             kBeat, Waveform::kSquare, kMusicVolume * 0.5f);
  const MixPart parts[] = {{&bass, 0.0f, 1.0f}, {&arp, 0.0f, 1.0f}};
  return MixClips(parts);
}

}  // namespace

SoundBank MakeSoundBank() {
  SoundBank bank;
  bank.shoot = Share(Shoot());
  bank.bomb_explode = Share(Boom(0.8f, 90.0f, 3));
  bank.upgrade = Share(Melody({kC5, kE5, kG5, kC6}, 0.07f, Waveform::kSquare, 0.25f));
  bank.game_over = Share(Melody({kA4, kF4, kE4, kC4}, 0.3f, Waveform::kTriangle, kEffectVolume));
  bank.level_up = Share(Melody({kC5, kE5, kG5, kC6, kG5, kC6}, 0.09f, Waveform::kSquare, 0.3f));
  bank.ufo_destroy = Share(UfoDestroy());
  bank.menu = Share(
      Melody({kE4, kG4, kC5, kG4, kA4, kC5, kE5, kC5}, 0.4f, Waveform::kTriangle, kMusicVolume));
  bank.bg = Share(InRunMusic());
  bank.rocket = Share(Rocket());
  return bank;
}

void AddSoundSources(Node& parent, const SoundBank& sounds, GameManager& gm) {
  // The clip is a reference into `sounds`, so an entry must not outlive this call. `field` says
  // which game manager pointer receives the source.
  struct Entry {
    const char* name;
    const AudioClipRef& clip;
    AudioSource* GameManager::*field;
    bool loop;
  };
  const Entry entries[] = {
      {"sound_shoot", sounds.shoot, &GameManager::sound_shoot, true},
      {"sound_bombexplode", sounds.bomb_explode, &GameManager::sound_bombexplode, false},
      {"sound_upgrade", sounds.upgrade, &GameManager::sound_upgrade, false},
      {"sound_gameover", sounds.game_over, &GameManager::sound_gameover, false},
      {"sound_levelup", sounds.level_up, &GameManager::sound_levelup, false},
      {"sound_ufodestroy", sounds.ufo_destroy, &GameManager::sound_ufodestroy, false},
      {"sound_menu", sounds.menu, &GameManager::sound_menu, true},
      {"sound_bg", sounds.bg, &GameManager::sound_bg, true},
      {"sound_rocket", sounds.rocket, &GameManager::sound_rocket, false},
  };
  for (const Entry& entry : entries) {
    auto& source = parent.AddChild(entry.name).AddComponent<AudioSource>();
    source.clip = entry.clip;
    source.loop = entry.loop;
    // The child node holds the component and the game manager only points to it, so the pointer is
    // good for as long as that child lives.
    gm.*entry.field = &source;
  }
}

}  // namespace sky::scene
