/*
 * Runs the mixer output against a real SDL_mixer device that makes no sound, and checks what each
 * voice reports as it is played, paused, suspended and stopped. The tests follow voices by the
 * handles Play returns, while the suspension test also asks SDL_mixer itself how many channels are
 * paused. Sounds advance in real time, so most clips last five seconds to outlive their test. One
 * test drives the output through an AudioSource in a world, and the last one covers the case
 * without a device.
 */
#include "platform/sdl_gl/sdl_mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/synth.h"
#include "platform/world.h"

namespace sky {
namespace {

// Only the length is set; the tone's other fields keep their defaults.
AudioClipRef ToneClip(float seconds) {
  return std::make_shared<AudioClip>(Tone({.seconds = seconds}));
}

// SDL's dummy audio driver plays into nothing, in real time, on any machine.
class SdlMixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    output = SdlMixerOutput::Open("dummy");
    if (!output) GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
  std::unique_ptr<SdlMixerOutput> output;
};

TEST_F(SdlMixerOutputTest, PlayPauseResumeAndStopMapToTheVoicesChannel) {
  // The second argument loops the clip and the third is its volume: `a` plays once, `b` repeats at
  // half volume.
  const Voice a = output->Play(ToneClip(5), false, 1.0f);
  const Voice b = output->Play(ToneClip(5), true, 0.5f);
  ASSERT_NE(a, kNoVoice);
  ASSERT_NE(b, kNoVoice);
  EXPECT_NE(a, b);
  EXPECT_TRUE(output->IsPlaying(a));
  output->Pause(a);
  EXPECT_TRUE(output->IsPlaying(a));  // paused, not ended
  EXPECT_TRUE(output->IsPlaying(b));
  output->Resume(a);
  output->Stop(a);
  EXPECT_FALSE(output->IsPlaying(a));
  EXPECT_TRUE(output->IsPlaying(b));
  // An ended voice stays ended, even when its channel plays the next sound.
  const Voice c = output->Play(ToneClip(5), false, 1.0f);
  // This holds only if a voice identifies one playing of a sound and not just its channel.
  EXPECT_TRUE(output->IsPlaying(c));
  EXPECT_FALSE(output->IsPlaying(a));
  // Stopping an ended voice must do nothing, or it would cut off `c`.
  output->Stop(a);
  EXPECT_TRUE(output->IsPlaying(c));
  EXPECT_FALSE(output->IsPlaying(kNoVoice));
  EXPECT_EQ(output->Play(nullptr, false, 1.0f), kNoVoice);
}

// The window in the background holds every voice; coming back releases only those it held:
// a voice its source paused meanwhile, or before, stays paused.
TEST_F(SdlMixerOutputTest, ASuspensionHoldsTheVoicesAndReleasesOnlyThoseItHeld) {
  const Voice music = output->Play(ToneClip(5), true, 1.0f);
  const Voice shots = output->Play(ToneClip(5), true, 1.0f);
  const Voice paused = output->Play(ToneClip(5), true, 1.0f);
  output->Pause(paused);
  output->SetSuspended(true);
  // With -1 SDL_mixer counts the paused channels among all: two held by the suspension and one
  // paused before it.
  EXPECT_EQ(Mix_Paused(-1), 3);
  output->Pause(shots);  // the game pauses its run behind the lost focus
  // A voice started during the suspension is held at once, which makes 3 + 1 = 4.
  const Voice started = output->Play(ToneClip(5), false, 1.0f);
  EXPECT_EQ(Mix_Paused(-1), 4);
  output->SetSuspended(false);
  // `music` and `started` are released: 4 - 2 = 2.
  EXPECT_EQ(Mix_Paused(-1), 2);  // `shots` and `paused`
  for (const Voice voice : {music, shots, paused, started}) EXPECT_TRUE(output->IsPlaying(voice));
  output->Resume(shots);
  EXPECT_EQ(Mix_Paused(-1), 1);
}

TEST_F(SdlMixerOutputTest, AOneShotVoiceEndsWithItsClip) {
  const Voice voice = output->Play(ToneClip(0.05f), false, 1.0f);
  ASSERT_TRUE(output->IsPlaying(voice));
  // A limit of two seconds for a clip of 0.05: a voice that never ends fails the test instead of
  // hanging it.
  const Uint64 give_up = SDL_GetTicks64() + 2000;
  while (output->IsPlaying(voice) && SDL_GetTicks64() < give_up) SDL_Delay(10);
  EXPECT_FALSE(output->IsPlaying(voice));
}

TEST_F(SdlMixerOutputTest, MoreVoicesThanChannelsGetChannelsOfTheirOwn) {
  const AudioClipRef clip = ToneClip(5);
  const int first = output->ChannelCount();
  std::vector<Voice> voices;
  // All loop, so none frees its channel: if there are 16 at first, 21 voices are needed at once.
  for (int i = 0; i < first + 5; ++i) voices.push_back(output->Play(clip, true, 1.0f));
  EXPECT_GT(output->ChannelCount(), first);
  // Adding channels must not cut off the voices already playing.
  for (const Voice v : voices) EXPECT_TRUE(output->IsPlaying(v));
  // Every voice shares one clip, so it is converted and kept once.
  EXPECT_EQ(output->CachedClips(), 1);
}

TEST_F(SdlMixerOutputTest, AnAudioSourceDrivesItsVoiceThroughTheBackend) {
  SeededRandom random(1);
  MemoryPreferenceStore prefs;
  // The world gets a plain pointer to the output, which the fixture owns and destroys after this
  // local world.
  World world(Services{&random, &prefs, nullptr, nullptr, output.get()});
  auto& source = world.CreateNode("Music").AddComponent<AudioSource>();
  source.clip = ToneClip(5);
  source.loop = true;
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.Pause();
  // A paused source reports that it isn't playing, whereas a paused voice of the output still
  // counts as playing.
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

// Outside the fixture, whose SetUp would open a working device first.
TEST(SdlMixerOutputFallback, NoDeviceMeansSilenceAndOneLogLine) {
  LogCapture log;
  EXPECT_EQ(SdlMixerOutput::Open("no-such-driver"), nullptr);
  // An assertion, because the first line is read below and must exist.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.CountPrefix("sound: no sound device ("), 1);
  EXPECT_NE(log.Lines()[0].find("the game runs silent"), std::string::npos);
}

}  // namespace
}  // namespace sky
