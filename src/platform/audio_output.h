#pragma once
// Where sound goes: a mixer backend chosen by the app (Services::audio); none is silence.
// Each Play starts a voice: one clip playing on a mixer channel for one audio source.
// Voice ids are never reused, so a source that holds an ended voice cannot touch the
// next sound on that channel; calls with an unknown or ended voice do nothing.

#include <cstdint>

#include "platform/audio_clip.h"

namespace sky {

using Voice = uint64_t;
inline constexpr Voice kNoVoice = 0;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts the clip from its beginning; kNoVoice when it cannot be played. The backend
  // keeps the clip alive while the voice plays.
  virtual Voice Play(AudioClipRef clip, bool loop, float volume) = 0;
  virtual void Pause(Voice voice) = 0;
  virtual void Resume(Voice voice) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  // True until the voice ends or is stopped; a paused voice has not ended.
  virtual bool IsPlaying(Voice voice) const = 0;
};

}  // namespace sky
