/*
 * Plays one clip at a time for a node, through a voice when the output gives one. Without a voice
 * the real clock stands in: started_ and the clip's length decide whether it still plays, so
 * callers see the same states in silence.
 */
#include "platform/audio_source.h"

#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sky {

AudioSource::~AudioSource() { EndVoice(); }

double AudioSource::Now() const { return GetWorld().GetTime().realtime; }

AudioOutput* AudioSource::Output() const { return GetWorld().GetServices().audio; }

void AudioSource::EndVoice() {
  if (voice_ == kNoVoice) return;
  Output()->Stop(voice_);
  voice_ = kNoVoice;
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  if (voice_ != kNoVoice) Output()->SetVolume(voice_, volume);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Write("AudioSource on '" + GetNode().Name() + "' is inactive and cannot play");
    return;
  }
  if (state_ == State::kPaused) {
    state_ = State::kPlaying;
    // Moves the start forward by the time spent paused: started at 10, paused at 12 and resumed at
    // 20 gives 18, so two seconds count as played.
    started_ = Now() - position_;
    if (voice_ != kNoVoice) Output()->Resume(voice_);
    return;
  }
  // Comes before the clip check, so Play with no clip still ends the previous sound.
  Stop();
  if (!clip) return;
  state_ = State::kPlaying;
  // Kept apart from the public fields, which may change while this sound plays; IsPlaying measures
  // what was started.
  playing_ = clip;
  looping_ = loop;
  started_ = Now();
  if (AudioOutput* output = Output()) voice_ = output->Play(clip, loop, volume_);
}

void AudioSource::Pause() {
  // state_ stays kPlaying after a sound runs out by itself, so the state alone would let an ended
  // sound be paused.
  if (!IsPlaying()) return;
  state_ = State::kPaused;
  position_ = Now() - started_;
  if (voice_ != kNoVoice) Output()->Pause(voice_);
}

void AudioSource::Stop() {
  state_ = State::kStopped;
  playing_.reset();
  EndVoice();
}

bool AudioSource::IsPlaying() const {
  if (state_ != State::kPlaying) return false;
  if (voice_ != kNoVoice) return Output()->IsPlaying(voice_);
  return looping_ || Now() - started_ < playing_->Length();
}

}  // namespace sky
