#pragma once
// Sound in the browser: the synthesizer's clips as Web Audio buffers, one source and gain per
// voice. Browsers start audio only after the player's first touch, click or key, so the
// context is resumed then; sounds asked for before it are silent. Without Web Audio, Open()
// gives null, the log says so once, and the game runs silent.

#include <map>
#include <memory>

#include "platform/audio_output.h"

namespace sky {

class WebAudioOutput final : public AudioOutput {
 public:
  static std::unique_ptr<WebAudioOutput> Open();

  Voice Play(AudioClipRef clip, bool loop, float volume) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  bool IsPlaying(Voice voice) const override;

 private:
  WebAudioOutput() = default;
  // The key of the clip's buffer, uploaded on first use; the clip is kept for later voices.
  int BufferFor(const AudioClipRef& clip);

  std::map<const AudioClip*, std::pair<AudioClipRef, int>> buffers_;
  Voice next_voice_ = 1;
};

}  // namespace sky
