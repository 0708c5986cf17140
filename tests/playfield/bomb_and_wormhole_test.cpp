/*
 * Starts the floor's bomb and worm hole sequences on the hazards rig and checks their effects
 * between frames. A bomb shows its explosion and loses its collider at once, hides its shell and
 * fuse shortly after, and is finally stored with its parts reset for another use. Worm holes share
 * one slowdown flag and the token in timerAN, which decides whose timer may clear that flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/hazards_rig.h"
#include "platform/audio_source.h"

namespace sky {
namespace {

class BombTest : public test::HazardsRig {
 protected:
  bool Shown(BombPart part) const { return bomb->Child(Index(part)).ActiveSelf(); }
  bool ColliderOn() const { return bomb->RequireComponent<Collider>().IsEnabled(); }
};

TEST_F(BombTest, TheBombExplodesThenIsStoredReadyForItsNextPlacement) {
  floor->StartSequence(floor->BombExplode(bomb));
  EXPECT_TRUE(Shown(BombPart::kExplosion));
  EXPECT_FALSE(ColliderOn());
  EXPECT_TRUE(Shown(BombPart::kShell));
  Step(6);
  EXPECT_FALSE(Shown(BombPart::kShell));
  EXPECT_FALSE(Shown(BombPart::kFuse));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"BS:1"}) << "the row's index among its siblings";
  EXPECT_TRUE(bomb->ActiveSelf());
  Step(60);
  EXPECT_FALSE(bomb->ActiveSelf());
  EXPECT_FALSE(Shown(BombPart::kExplosion));
  EXPECT_TRUE(ColliderOn());
  EXPECT_TRUE(Shown(BombPart::kShell));
  EXPECT_TRUE(Shown(BombPart::kFuse));
}

TEST_F(BombTest, TheExplosionSoundsOnlyWithSoundOn) {
  AudioSource& sound = world.CreateNode("Boom").AddComponent<AudioSource>();
  // As many samples as the rate per second make a clip of one second, still playing when checked.
  sound.clip = std::make_shared<AudioClip>(AudioClip{std::vector<float>(22050), 22050});
  gm->sound_bombexplode = &sound;
  // The value 1 comes last, so a sound it starts cannot still be playing when the silent values
  // are checked.
  for (const int32_t soundV : {0, 2, 1}) {
    SCOPED_TRACE(soundV);
    gm->soundV = soundV;
    floor->StartSequence(floor->BombExplode(bomb));
    EXPECT_EQ(sound.IsPlaying(), soundV == 1);
    floor->StopAllSequences();
  }
}

TEST_F(BombTest, APausedGameHoldsTheExplosion) {
  world.GetTime().time_scale = 0.0f;
  floor->StartSequence(floor->BombExplode(bomb));
  Step(120);
  EXPECT_TRUE(Shown(BombPart::kShell));
  world.GetTime().time_scale = 1.0f;
  // The first test needs 6 + 60 frames; this is one more, so the 120 paused frames counted for
  // nothing.
  Step(67);
  EXPECT_FALSE(bomb->ActiveSelf());
}

class WormHoleTest : public test::HazardsRig {
 protected:
  // Scaled seconds until the slowdown ends, from now.
  double SecondsOfSlowdown() {
    // The loop stops after 60 scaled seconds, so a flag that is never cleared fails the test
    // instead of hanging it.
    const double start = world.GetTime().time;
    while (gm->wormhole && world.GetTime().time - start < 60.0) Step();
    return world.GetTime().time - start;
  }
};

// With tokens 11 and 22, the first timer runs out at 10 seconds, finds 22 in timerAN and leaves
// the flag; the second clears it at 14. With 33 twice, the first timer finds its own token at 10.
TEST_F(WormHoleTest, TheLatestWormHoleKeepsTheRowsSlowForTenSeconds) {
  struct Case {
    const char* name;
    int32_t first, second;
    double total;
  };
  const Case cases[] = {
      {"two tokens: 4 + 10 seconds", 11, 22, 14.0},
      {"the same token twice: the first timer ends it", 33, 33, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double start = world.GetTime().time;
    floor->StartSequence(floor->WormHoleFunction(c.first));
    EXPECT_TRUE(gm->wormhole);
    StepSeconds(4.0);
    floor->StartSequence(floor->WormHoleFunction(c.second));
    EXPECT_EQ(floor->timerAN, c.second);
    SecondsOfSlowdown();
    EXPECT_NEAR(world.GetTime().time - start, c.total, 0.05);
    StepSeconds(10.0);  // the other timer runs out without touching the flag
    EXPECT_FALSE(gm->wormhole);
  }
}

}  // namespace
}  // namespace sky
