#pragma once
// The engine's sound output through SDL2_mixer: each voice plays on a mixer channel of its
// own (more channels are added when all are busy), so play, pause, resume, volume and stop
// of one audio source never touch another. A voice counts as playing until its clip ends
// or it is stopped, paused or not. Clips are converted to the device's format once and kept
// while anyone still holds them.

#include <map>
#include <memory>
#include <vector>

#include "platform/audio_output.h"

struct Mix_Chunk;

namespace sky {

class SdlMixerOutput final : public AudioOutput {
 public:
  // Opens SDL's audio with `driver` (null: SDL's choice) and the mixer on its default device.
  // Null when there is no device: the log says so once and the game runs silent.
  static std::unique_ptr<SdlMixerOutput> Open(const char* driver = nullptr);
  ~SdlMixerOutput() override;
  SdlMixerOutput(const SdlMixerOutput&) = delete;
  SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

  Voice Play(AudioClipRef clip, bool loop, float volume) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  bool IsPlaying(Voice voice) const override;

  // While the window is in the background every voice holds where it is, and voices started
  // or resumed meanwhile wait with them; lifting it lets them all go on.
  void SetSuspended(bool suspended);

  int ChannelCount() const { return static_cast<int>(channels_.size()); }
  int CachedClips() const { return static_cast<int>(chunks_.size()); }

 private:
  struct Converted {
    AudioClipRef clip;
    std::vector<uint8_t> bytes;  // the chunk's samples, in the device's format
    Mix_Chunk* chunk = nullptr;
  };

  SdlMixerOutput();
  int ChannelOf(Voice voice) const;
  int FreeChannel();
  void Hold(int channel);
  Mix_Chunk* ChunkFor(const AudioClipRef& clip);
  void ForgetUnusedClips();

  int frequency_ = 0;
  uint16_t format_ = 0;
  int device_channels_ = 0;
  std::vector<Voice> channels_;  // the voice on each mixer channel
  std::map<const AudioClip*, Converted> chunks_;
  size_t sweep_at_ = 16;
  Voice next_voice_ = 1;
  bool suspended_ = false;
  std::vector<Voice> held_;  // paused by the suspension, not by their sources
};

}  // namespace sky
