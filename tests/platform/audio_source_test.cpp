/*
 * Checks when an AudioSource counts as playing and what it asks of an audio output. The fixture
 * tests give one source a half-second clip and step the world to just before and just after the
 * expected end, so a pause or restart shows up as a shifted end. The last test builds its own
 * world around a recording output and compares the whole list of calls, order included.
 */
#include "platform/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/log.h"
#include "platform/node.h"

namespace sky {
namespace {

using test::EngineTest;
using ::testing::ElementsAre;

// Half a second of silence.
AudioClipRef HalfSecond() {
  auto clip = std::make_shared<AudioClip>();
  // 11025 samples at 22050 per second make 0.5 s; the step counts in the tests and the "play
  // 11025" entries depend on these numbers.
  clip->samples.resize(11025);
  clip->sample_rate = 22050;
  return clip;
}

class AudioSourceTest : public EngineTest {
 protected:
  AudioSourceTest() : source(world.CreateNode("sound_bg").AddComponent<AudioSource>()) {
    source.clip = HalfSecond();
  }
  AudioSource& source;
};

TEST_F(AudioSourceTest, AOneShotEndsWhenItsLengthHasPassedInRealTime) {
  world.GetTime().time_scale = 0;  // sound keeps the real clock
  source.Play();
  // The end must fall after step 29 and no later than step 31, which leaves a step of slack for
  // rounding.
  Step(29);
  EXPECT_TRUE(source.IsPlaying());
  Step(2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndPlayResumesFromIt) {
  source.Play();
  Step(15);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  // Far longer than the clip, yet it must not count: 15 + 14 = 29 steps played leave it sounding,
  // and 31 end it.
  Step(60);
  source.Play();
  Step(14);
  EXPECT_TRUE(source.IsPlaying());
  Step(2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePlayingStartsAgain) {
  source.Play();
  Step(20);
  source.Play();
  // 40 steps since the first Play would be past the end, but only 20 since the second.
  Step(20);
  EXPECT_TRUE(source.IsPlaying());
  Step(12);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilPausedOrStopped) {
  source.loop = true;
  source.Play();
  Step(120);
  EXPECT_TRUE(source.IsPlaying());
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AnInactiveSourceIsSilent) {
  source.loop = true;
  source.Play();
  source.GetNode().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  // Capturing starts before the refused Play, so its message is caught.
  LogCapture log;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log.Contains("AudioSource on 'sound_bg' is inactive and cannot play"));
}

// Writes down what the source asks of the mixer.
class RecordingOutput : public AudioOutput {
 public:
  std::vector<std::string> calls;
  bool playing = true;

  Voice Play(AudioClipRef clip, bool loop, float volume) override {
    calls.push_back("play " + std::to_string(clip->samples.size()) + (loop ? " loop " : " once ") +
                    std::to_string(volume));
    // Voices are numbered in order of Play, so the expected list can tell the first voice from its
    // replacement.
    return ++last_;
  }
  void Pause(Voice v) override { calls.push_back("pause " + std::to_string(v)); }
  void Resume(Voice v) override { calls.push_back("resume " + std::to_string(v)); }
  void Stop(Voice v) override { calls.push_back("stop " + std::to_string(v)); }
  void SetVolume(Voice v, float volume) override {
    calls.push_back("volume " + std::to_string(v) + " " + std::to_string(volume));
  }
  bool IsPlaying(Voice) const override { return playing; }

 private:
  Voice last_ = kNoVoice;
};

TEST(AudioSourceBackend, EveryChangeReachesTheMixerAndTheMixerSaysWhenItEnded) {
  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  // Declared before the world, so it is destroyed after it and outlives the source that calls it.
  RecordingOutput mixer;
  World world{Services{.random = &random, .prefs = &prefs, .audio = &mixer}};
  auto& source = world.CreateNode("sound_shoot").AddComponent<AudioSource>();
  source.clip = HalfSecond();
  source.loop = true;
  source.Play();
  source.Pause();
  source.Play();
  source.SetVolume(0.5f);
  mixer.playing = false;  // the mixer had no room, or the device went away
  EXPECT_FALSE(source.IsPlaying());
  // The looping source still holds voice 1, so "stop 1" comes before the new play, which carries
  // the 0.5 volume over.
  source.Play();  // starts again: a new voice
  source.GetNode().Destroy();
  world.Tick(1.0 / 60);
  EXPECT_THAT(mixer.calls,
              ElementsAre("play 11025 loop 1.000000", "pause 1", "resume 1", "volume 1 0.500000",
                          "stop 1", "play 11025 loop 0.500000", "stop 2"));
}

}  // namespace
}  // namespace sky
