#pragma once
// Plays a clip. The source keeps its own clock on the world's real clock (sound does not
// slow down with the time scale): a one-shot clip stops playing once its length has passed
// in real time, a looping one plays until paused or stopped, and a pause keeps the
// position. With a mixer backend (Services::audio) the voice also sounds there, and the
// backend says when it has ended. A source on an inactive node cannot play; deactivating
// its node stops it.

#include <cstdint>

#include "platform/audio_clip.h"
#include "platform/audio_output.h"
#include "platform/component.h"

namespace sky {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  AudioClipRef clip;
  bool loop = false;  // read by Play

  float Volume() const { return volume_; }
  // Also changes the voice that is playing.
  void SetVolume(float volume);

  // From the start; after Pause, from where it paused.
  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const;

  void OnDisable() override { Stop(); }

 private:
  enum class State : uint8_t { kStopped, kPlaying, kPaused };

  double Now() const;
  AudioOutput* Output() const;
  void EndVoice();

  State state_ = State::kStopped;
  AudioClipRef playing_;  // the clip of the present play
  bool looping_ = false;
  double started_ = 0;   // the real time the play would have begun at, had it never paused
  double position_ = 0;  // seconds into the clip at the pause
  Voice voice_ = kNoVoice;
  float volume_ = 1.0f;
};

}  // namespace sky
