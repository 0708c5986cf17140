/*
 * Plays clips through Web Audio, with the context, the uploaded buffers and the voices by id kept
 * in Module.skyAudio. Play uploads a clip on first use and starts a voice with its own gain. A Web
 * Audio source can start only once, so pausing stops the source and resuming makes a new one at
 * the saved offset. The other JavaScript functions need js_audio_open to have succeeded, which
 * holds because objects are made only by Open.
 */
#include "platform/web/web_audio_output.h"

#include <emscripten.h>

#include "platform/log.h"

namespace sky {
namespace {

// clang-format off
EM_JS(int, js_audio_open, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  const audio = Module.skyAudio = {context: new Context(), buffers: [], voices: new Map()};
  const resume = () => {
    if (audio.context.state !== "running") audio.context.resume();
  };
  for (const type of ["pointerdown", "touchend", "keydown"]) {
    // Heard in the capture phase, before an element's handler can stop the event, and left in
    // place, so a context suspended again later also resumes.
    window.addEventListener(type, resume, {capture: true});
  }
  // A voice plays its buffer from `offset` seconds in; pausing keeps where it stood.
  audio.start = (voice) => {
    const source = audio.context.createBufferSource();
    source.buffer = voice.buffer;
    source.loop = voice.loop;
    source.connect(voice.gain);
    source.onended = () => {
      if (voice.source === source) voice.ended = true;
    };
    voice.source = source;
    voice.started = audio.context.currentTime - voice.offset;
    source.start(0, voice.offset);
  };
  return 1;
});

// Copies mono samples into a new buffer and returns its index; the shift by 2 turns a byte address
// into an index of 4-byte floats.
EM_JS(int, js_audio_buffer, (const float* samples, int count, int rate), {
  const audio = Module.skyAudio;
  const buffer = audio.context.createBuffer(1, count, rate);
  buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  audio.buffers.push(buffer);
  return audio.buffers.length - 1;
});

EM_JS(void, js_audio_play, (double id, int buffer, int loop, float volume), {
  const audio = Module.skyAudio;
  const gain = audio.context.createGain();
  gain.gain.value = volume;
  gain.connect(audio.context.destination);
  const voice = {buffer: audio.buffers[buffer], loop: !!loop, gain: gain, offset: 0,
                 ended: false, paused: false};
  audio.voices.set(id, voice);
  audio.start(voice);
});

// `started` is the context time at which offset 0 would have played. A 2-second loop started at 10
// and paused at 15 has played 5 and keeps offset 1; resumed at 20, its `started` is 19. The source
// is let go before it stops, so its onended does not mark the voice as ended.
EM_JS(void, js_audio_pause, (double id), {
  const audio = Module.skyAudio;
  const voice = audio.voices.get(id);
  if (!voice || voice.paused || voice.ended) return;
  const played = audio.context.currentTime - voice.started;
  const length = voice.buffer.duration;
  voice.offset = voice.loop ? played % length : Math.min(played, length);
  voice.paused = true;
  const source = voice.source;
  voice.source = null;
  source.stop();
});

EM_JS(void, js_audio_resume, (double id), {
  const audio = Module.skyAudio;
  const voice = audio.voices.get(id);
  if (!voice || !voice.paused) return;
  voice.paused = false;
  audio.start(voice);
});

// A paused voice has no source to stop, and an unknown id does nothing.
EM_JS(void, js_audio_stop, (double id), {
  const audio = Module.skyAudio;
  const voice = audio.voices.get(id);
  if (!voice) return;
  audio.voices.delete(id);
  if (voice.source) voice.source.stop();
  voice.gain.disconnect();
});

EM_JS(void, js_audio_volume, (double id, float volume), {
  const voice = Module.skyAudio.voices.get(id);
  if (voice) voice.gain.gain.value = volume;
});

// A paused voice still counts as playing. One that ran to its end is removed here, so asking also
// tidies up.
EM_JS(int, js_audio_playing, (double id), {
  const audio = Module.skyAudio;
  const voice = audio.voices.get(id);
  if (voice && voice.ended) {
    audio.voices.delete(id);
    voice.gain.disconnect();
    return 0;
  }
  return voice ? 1 : 0;
});
// clang-format on

// Voice ids travel to JavaScript as numbers, exact up to 2^53.
double Id(Voice voice) { return static_cast<double>(voice); }

}  // namespace

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open() {
  if (!js_audio_open()) {
    Log::Write("sound: the browser has no Web Audio; the game is silent");
    return nullptr;
  }
  return std::unique_ptr<WebAudioOutput>(new WebAudioOutput());
}

int WebAudioOutput::BufferFor(const AudioClipRef& clip) {
  const auto found = buffers_.find(clip.get());
  // The map goes by the clip's address and also holds the clip, so that no other clip can take
  // that address and get this buffer.
  if (found != buffers_.end()) return found->second.second;
  const int buffer = js_audio_buffer(clip->samples.data(), static_cast<int>(clip->samples.size()),
                                     clip->sample_rate);
  buffers_.emplace(clip.get(), std::make_pair(clip, buffer));
  return buffer;
}

Voice WebAudioOutput::Play(AudioClipRef clip, bool loop, float volume) {
  // Web Audio refuses a buffer without samples, so such clips never reach it.
  if (!clip || clip->samples.empty() || clip->sample_rate <= 0) return kNoVoice;
  // Ids only count up, so an old id cannot reach a newer voice.
  const Voice voice = next_voice_++;
  js_audio_play(Id(voice), BufferFor(clip), loop ? 1 : 0, volume);
  return voice;
}

void WebAudioOutput::Pause(Voice voice) { js_audio_pause(Id(voice)); }
void WebAudioOutput::Resume(Voice voice) { js_audio_resume(Id(voice)); }
void WebAudioOutput::Stop(Voice voice) { js_audio_stop(Id(voice)); }
void WebAudioOutput::SetVolume(Voice voice, float volume) { js_audio_volume(Id(voice), volume); }
bool WebAudioOutput::IsPlaying(Voice voice) const { return js_audio_playing(Id(voice)) != 0; }

}  // namespace sky
