/*
 * Opens the audio device, converts clips to its format as they are played and maps voice numbers
 * to mixer channels. Play finds a channel and writes the new voice into channels_; the other voice
 * calls look it up there, so a voice whose channel has gone to another is not found and its call
 * has no effect. held_ lists the voices to let go when the suspension lifts, and Play, Pause,
 * Resume and Stop keep it up to date meanwhile.
 */
#include "platform/sdl_gl/sdl_mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/log.h"

namespace sky {
namespace {

constexpr int kFirstChannels = 16;

// Rounds to the nearest mixer step, with MIX_MAX_VOLUME at 128: 0.3 gives 38.9, cut to 38.
int MixVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// ALSA writes its reasons for finding no sound card straight to standard error, eight lines
// at every launch on a machine without one; the log's one line says it better.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved copy there would be no way back, so standard error is then left alone.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// SDL's audio with the driver asked for; the hint is put back so later opens choose again.
bool InitAudio(const char* driver) {
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

// SDL's audio and the mixer on the default device; the reason in `error` when there is none.
bool OpenDevice(const char* driver, std::string& error) {
  // Lives until the return, so it covers the start of both SDL's audio and the mixer; Open writes
  // its log line once standard error is back.
  const QuietStderr quiet;
  if (!InitAudio(driver)) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlMixerOutput> SdlMixerOutput::Open(const char* driver) {
  std::string error;
  if (!OpenDevice(driver, error)) {
    Log::Write("sound: no sound device (" + error + "); the game runs silent");
    return nullptr;
  }
  return std::unique_ptr<SdlMixerOutput>(new SdlMixerOutput());
}

SdlMixerOutput::SdlMixerOutput() {
  // The device may run at another rate than the one asked for, so ChunkFor converts to what is
  // read here.
  Mix_QuerySpec(&frequency_, &format_, &device_channels_);
  channels_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), kNoVoice);
}

SdlMixerOutput::~SdlMixerOutput() {
  // Channels stop before their chunks are freed, and the mixer closes before SDL's audio, the
  // reverse of opening.
  Mix_HaltChannel(-1);
  for (auto& [clip, converted] : chunks_) Mix_FreeChunk(converted.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Voice SdlMixerOutput::Play(AudioClipRef clip, bool loop, float volume) {
  if (!clip || clip->samples.empty()) return kNoVoice;
  Mix_Chunk* chunk = ChunkFor(clip);
  const int channel = chunk ? FreeChannel() : -1;
  if (channel < 0) return kNoVoice;
  // The volume first, so that the first samples already play at it.
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return kNoVoice;
  const Voice voice = next_voice_++;
  channels_[static_cast<size_t>(channel)] = voice;
  // Hold reads the voice from channels_, so it must be stored there first.
  if (suspended_) Hold(channel);
  return voice;
}

void SdlMixerOutput::Pause(Voice voice) {
  std::erase(held_, voice);  // its source's pause outlasts the suspension
  if (const int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlMixerOutput::Resume(Voice voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  // While suspended the voice is only noted; its channel stays paused until SetSuspended lets it
  // go.
  if (suspended_) {
    held_.push_back(voice);
  } else {
    Mix_Resume(channel);
  }
}

void SdlMixerOutput::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (suspended) {
    for (int channel = 0; channel < ChannelCount(); ++channel) Hold(channel);
    return;
  }
  // suspended_ is already false here, so Resume restarts the channels and does not add to held_
  // while this loop walks it.
  for (const Voice voice : held_) Resume(voice);
  held_.clear();
}

void SdlMixerOutput::Hold(int channel) {
  const Voice voice = channels_[static_cast<size_t>(channel)];
  // A channel that its source has paused stays out of held_, so lifting the suspension does not
  // start it.
  if (voice == kNoVoice || !Mix_Playing(channel) || Mix_Paused(channel)) return;
  Mix_Pause(channel);
  held_.push_back(voice);
}

void SdlMixerOutput::Stop(Voice voice) {
  std::erase(held_, voice);
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<size_t>(channel)] = kNoVoice;
}

void SdlMixerOutput::SetVolume(Voice voice, float volume) {
  if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlMixerOutput::IsPlaying(Voice voice) const {
  // Mix_Playing stays true while a channel is paused, as a paused voice has not ended.
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

int SdlMixerOutput::ChannelOf(Voice voice) const {
  if (voice == kNoVoice) return -1;
  // A voice keeps its entry after its clip ends, until the channel is reused, which is why
  // IsPlaying also asks the mixer.
  const auto found = std::find(channels_.begin(), channels_.end(), voice);
  return found == channels_.end() ? -1 : static_cast<int>(found - channels_.begin());
}

int SdlMixerOutput::FreeChannel() {
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0) return channel;
  // Doubles the channels when all are busy, 16 to 32, and channels_ grows with them so that its
  // index remains the channel number.
  const int count = Mix_AllocateChannels(2 * ChannelCount());
  channels_.resize(static_cast<size_t>(count), kNoVoice);
  return Mix_GroupAvailable(-1);
}

Mix_Chunk* SdlMixerOutput::ChunkFor(const AudioClipRef& clip) {
  // The key is the clip's address, which no other clip can take while the entry holds a reference
  // to this one.
  if (const auto found = chunks_.find(clip.get()); found != chunks_.end()) {
    return found->second.chunk;
  }
  if (chunks_.size() >= sweep_at_) ForgetUnusedClips();
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sample_rate, format_,
                        static_cast<Uint8>(device_channels_), frequency_) < 0) {
    return nullptr;
  }
  Converted converted{clip, {}, nullptr};
  cvt.len = static_cast<int>(clip->samples.size() * sizeof(float));
  // SDL converts in place and may need more room on the way than the input takes, hence the factor
  // len_mult.
  converted.bytes.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(converted.bytes.data(), clip->samples.data(), static_cast<size_t>(cvt.len));
  cvt.buf = converted.bytes.data();
  if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
  converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(cvt.len_cvt));
  if (!converted.chunk) return nullptr;
  // The chunk points into bytes without copying them. Moving the vector keeps its storage where it
  // is, so that pointer stays valid in the map.
  return chunks_.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

// Clips that only this cache still holds, and that no channel plays, go.
void SdlMixerOutput::ForgetUnusedClips() {
  std::erase_if(chunks_, [](const auto& item) {
    const Converted& c = item.second;
    if (c.clip.use_count() > 1) return false;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
      if (Mix_Playing(channel) && Mix_GetChunk(channel) == c.chunk) return false;
    }
    Mix_FreeChunk(c.chunk);
    return true;
  });
  // The next sweep waits until the cache has doubled: with 20 clips left it comes at 40, with 5
  // left at 16.
  sweep_at_ = std::max<size_t>(16, 2 * chunks_.size());
}

}  // namespace sky
