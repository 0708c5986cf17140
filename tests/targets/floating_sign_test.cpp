/*
 * Drives the signs through bullets, laser contacts, bomb-sized hits and reuse, and checks what
 * each does to the count, score, coins, label and parts. Most tests dress a sign in row 2, call
 * its trigger or SignHit directly, then step frames to watch the sequences that follow. A break
 * plays out in stages: the effect shows at once, the payment comes after 0.1 s, and the node goes
 * off about a second later. The tests share the game manager's score, damage and nearest-sign
 * state, so they set the values they depend on before the hit.
 */
#include "targets/floating_sign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board_fixture.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/graphic.h"
#include "platform/visuals.h"
#include "playfield/lane_positions.h"

namespace sky {
namespace {

constexpr int kRow = 2;
// A row height whose signs stand at world height 6.2: in play, above the laser zone.
constexpr float kPlayHeight = 7.0f;

class FloatingSignTest : public test::BoardTest {
 protected:
  // Row 2 starts low enough for its signs to be hit; a test that needs one out of reach moves the
  // row itself.
  void SetUp() override {
    StartRun();
    QuietBoard();
    PlaceRow(kRow, kPlayHeight);
  }

  // A shown bullet of a lane without a gun, so no bullet pass dresses or hides it again.
  Collider& ABullet() {
    // Every call hands out this same node, so a second call shows again the bullet that the
    // previous hit hid.
    Node& bullet = BulletNode(1, 0);
    bullet.SetLocalPosition({0.0f, -5.0f, 0.0f});
    bullet.SetActive(true);
    return ColliderOf(bullet);
  }

  Collider& Laser() const { return ColliderOf(*gm().LaserBeam); }
  // There is one flash, the beam's first child, whichever sign the laser touches; overlapping
  // contacts therefore write to the same renderer.
  SpriteRenderer& Flash() const {
    return gm().LaserBeam->Child(0).RequireComponent<SpriteRenderer>();
  }
};

// A board sign's FloatingSign is found at once; any other node is searched, and fails, as
// RequireComponent does.
TEST_F(FloatingSignTest, OfFindsASignWhereverItsNodeHasOneAndFailsAsTheLookupDoes) {
  EXPECT_EQ(&FloatingSign::Of(SignNode(kRow, 1)), &Sign(kRow, 1));
  Node& later = world.CreateNode("Later");
  // The text component goes on first, so the sign is not the node's first component and the search
  // has to look past another type.
  later.AddComponent<TextMesh>();
  const FloatingSign& sign = later.AddComponent<FloatingSign>();
  EXPECT_EQ(&FloatingSign::Of(later), &sign);
  Node& none = world.CreateNode("None");
  none.AddComponent<TextMesh>();
  EXPECT_THROW(
      {
        try {
          FloatingSign::Of(none);
        } catch (const SceneError& e) {
          EXPECT_STREQ(e.what(), "node 'None' has no FloatingSign");
          // Rethrown so that the outer check still sees a SceneError; the inner catch is there
          // only to compare the message.
          throw;
        }
      },
      SceneError);
}

TEST_F(FloatingSignTest, ResetDressesTheSignByKindAndSlot) {
  struct Case {
    int lane;
    int32_t kinds, type, times, coin;
  };
  // The coin is a fifth of the count, truncated.
  const Case cases[] = {{1, 1, 1, 12, 2}, {2, 2, 2, 14, 2}, {3, 2, 1, 15, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lane);
    FloatingSign& sign = Sign(kRow, c.lane);
    Node& node = sign.GetNode();
    // Everything from here to the marker is put in the wrong state on purpose, so that the checks
    // below prove Reset restores it and does not merely find it right.
    node.SetLocalPosition({0.7f, 0.1f, 0.0f});  // moved off home by a lane shift
    sign.Part(SignPart::kBreakEffect).SetActive(true);
    sign.Part(SignPart::kBeam).SetActive(true);
    sign.Part(SignPart::kBeam).Child(Index(BeamPart::kArmedMarker)).SetActive(false);
    gm().signKindsNumber = c.kinds;
    gm().signMin = 10;
    gm().signMax = 16;
    gm().UfoNumber = 4;
    // The draws are scripted in the order Reset makes them, type first and then count. The upper
    // bound is exclusive, hence kinds + 1.
    random.Push(1, c.kinds + 1, c.type);
    random.Push(10, 16, c.times);
    ASSERT_TRUE(sign.Call("Reset"));
    ExpectScriptDone();
    EXPECT_EQ(node.LocalPosition(), SignHome(c.lane));
    EXPECT_EQ(sign.type, c.type);
    EXPECT_EQ(sign.times, c.times);
    EXPECT_EQ(sign.coin, c.coin);
    EXPECT_EQ(Label(sign), std::to_string(c.times));
    const size_t kind = c.type == 1 ? 0 : 1;
    EXPECT_EQ(sign.Part(SignPart::kParticles).RequireComponent<ParticleSystem>().material,
              gm().ParticleEfMat[kind]);
    EXPECT_EQ(sign.Part(SignPart::kCountLabel).Child(0).RequireComponent<SpriteRenderer>().sprite,
              gm().SignShapes[kind]);
    for (const SignPart shown : {SignPart::kBody, SignPart::kCountLabel, SignPart::kParticles}) {
      EXPECT_TRUE(sign.Part(shown).ActiveSelf()) << Index(shown);
    }
    EXPECT_FALSE(sign.Part(SignPart::kBreakEffect).ActiveSelf());
    EXPECT_FALSE(sign.Part(SignPart::kBeam).ActiveSelf());
    EXPECT_TRUE(sign.Part(SignPart::kBeam).Child(Index(BeamPart::kArmedMarker)).ActiveSelf());
    EXPECT_TRUE(ColliderOf(node).IsEnabled());
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_EQ(gm().UfoNumber, 4);  // it was out of play
    // Reset again while in play: the sign left the board unbroken.
    random.Push(1, c.kinds + 1, c.type);
    // The sign is still active this time, so Reset has to take it off the number in play: 4
    // becomes 3.
    random.Push(10, 16, 10);
    sign.Reset();
    EXPECT_EQ(gm().UfoNumber, 3);
  }
}

TEST_F(FloatingSignTest, CountDrawNeverReachesSignMax) {
  gm().signMin = 10;
  gm().signMax = 12;
  FloatingSign& sign = Sign(kRow, 1);
  // These draws are not scripted. With the bounds 10 and 12 only 10 and 11 may come up, and 200
  // rounds make an inclusive upper bound very unlikely to slip through.
  for (int i = 0; i < 200; ++i) {
    sign.Reset();
    ASSERT_GE(sign.times, 10);
    ASSERT_LT(sign.times, 12);
    ASSERT_EQ(sign.type, 1);
  }
}

TEST_F(FloatingSignTest, BulletAboveTheHitLimitPassesUntouched) {
  FloatingSign& sign = Dress(kRow, 1, 20);
  PlaceRow(kRow, 8.65f);  // the sign at world height 7.85
  Collider& bullet = ABullet();
  const int32_t score = gm().Score;
  sign.OnTriggerEnter(bullet);
  EXPECT_TRUE(bullet.GetNode().ActiveSelf());
  EXPECT_EQ(sign.times, 20);
  EXPECT_EQ(gm().Score, score);
  // The height limit holds for the laser too: no damage, and not even a flash.
  sign.OnTriggerEnter(Laser());
  EXPECT_EQ(sign.times, 20);
  EXPECT_FALSE(Flash().GetNode().ActiveSelf());

  // Together with the 7.85 above, this pins the limit between the two heights.
  PlaceRow(kRow, 8.55f);  // 7.75: in play
  sign.OnTriggerEnter(bullet);
  EXPECT_FALSE(bullet.GetNode().ActiveSelf());
  EXPECT_EQ(sign.times, 20 - gm().bulletDamage);
}

TEST_F(FloatingSignTest, BulletScoresItsWholeDamageAndBreaksTheSign) {
  FloatingSign& sign = Dress(kRow, 1, 3);
  FloatingSign& other = Dress(kRow, 3, 30);
  gm().bulletDamage = 5;
  gm().Score = 100;
  gm().UfoNumber = 2;
  Step();
  // The sign is entered twice beside another one, to show that its leaving clears each entry that
  // points to it and spares the rest.
  gm().minFS = {&sign, &sign, &other};
  logs.Clear();

  sign.OnTriggerEnter(ABullet());
  EXPECT_FALSE(BulletNode(1, 0).ActiveSelf());
  // The count may go below zero: 3 - 5 = -2. The score still gains the full 5, and the text shows
  // a fifth of it, 105 / 5 = 21.
  EXPECT_EQ(sign.times, -2);
  EXPECT_EQ(gm().Score, 105);
  EXPECT_EQ(gm().ScoreTxt->text, "21");
  // The break starts at once: effect on, beam and label off.
  EXPECT_TRUE(sign.Part(SignPart::kBreakEffect).ActiveSelf());
  EXPECT_FALSE(sign.Part(SignPart::kBeam).ActiveSelf());
  EXPECT_FALSE(sign.Part(SignPart::kCountLabel).ActiveSelf());
  // The label runs down one a frame to the count.
  std::vector<std::string> shown;
  // Five frames are about 0.083 s, still inside the 0.1 s wait, so the label is done while the
  // payment is not.
  for (int i = 0; i < 5; ++i) {
    Step();
    shown.push_back(Label(sign));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0", "-1", "-2"}));
  EXPECT_EQ(gm().UfoDestroyed, 0);
  EXPECT_TRUE(sign.Part(SignPart::kBody).ActiveSelf());

  StepSeconds(0.1f);
  EXPECT_EQ(Label(sign), "-2");
  EXPECT_EQ(gm().UfoDestroyed, 1);
  EXPECT_FALSE(sign.Part(SignPart::kBody).ActiveSelf());
  EXPECT_FALSE(sign.Part(SignPart::kParticles).ActiveSelf());
  EXPECT_FALSE(ColliderOf(sign.GetNode()).IsEnabled());
  EXPECT_TRUE(gm().sound_ufodestroy->IsPlaying());
  EXPECT_TRUE(logs.Contains("ShowAndSetLevel lnext:6   des:1   num:2"));
  EXPECT_TRUE(sign.GetNode().ActiveSelf());
  EXPECT_EQ(gm().minFS[1], &sign);

  StepSeconds(0.9f);
  EXPECT_FALSE(sign.GetNode().ActiveSelf());
  EXPECT_EQ(gm().minFS[0], nullptr);
  EXPECT_EQ(gm().minFS[1], nullptr);
  EXPECT_EQ(gm().minFS[2], &other);
}

TEST_F(FloatingSignTest, BreakPaysTheCoinsOfItsCount) {
  FloatingSign& sign = Dress(kRow, 3, 14);
  const int32_t coin = gm().coin;
  // The hit leaves the count far below zero, yet the payment comes from the count the sign was
  // dressed with: 14 / 5 = 2.
  sign.SignHit(100000);
  StepSeconds(0.1f);
  EXPECT_EQ(gm().coin, coin + 2);
}

TEST_F(FloatingSignTest, BreakingSignSwallowsBulletsAndScoresNothing) {
  FloatingSign& sign = Dress(kRow, 1, 1);
  sign.OnTriggerEnter(ABullet());
  // Guards the setup: the first bullet must have used up the count, or the second would be an
  // ordinary hit.
  ASSERT_EQ(sign.times, 0);
  const int32_t score = gm().Score;
  Collider& second = ColliderOf(BulletNode(1, 1));
  BulletNode(1, 1).SetActive(true);
  sign.OnTriggerEnter(second);
  EXPECT_FALSE(second.GetNode().ActiveSelf());
  EXPECT_EQ(sign.times, 0);
  EXPECT_EQ(gm().Score, score);
  StepSeconds(1.1f);
  EXPECT_EQ(gm().UfoDestroyed, 1);  // one break, one payment
}

TEST_F(FloatingSignTest, ScoreAndDamageByCause) {
  struct Case {
    const char* cause;
    int32_t times, scoreGain, timesAfter;
    bool breaks;
    std::string label;
  };
  // A bullet scores its damage, while the laser and the bomb score the whole count before the hit:
  // a laser that takes 2 off 40 gains 40. The bomb's label stays at 25 because a breaking hit does
  // not rewrite it.
  const Case cases[] = {
      {"Bullet", 40, 1, 39, false, "40"},  // bulletDamage 1; the label runs down after
      {"Laser", 40, 40, 38, false, "38"},  // laserDamage 2; the label is set at once
      {"Bomb", 25, 25, 25 - 100000, true, "25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    FloatingSign& sign = Dress(kRow, 1, c.times);
    gm().bulletDamage = 1;
    gm().laserDamage = 2;
    gm().Score = 0;
    // A marker text that no score could produce, so an untouched label can be told from a
    // rewritten one.
    gm().ScoreTxt->text = "before";
    logs.Clear();
    const std::string cause = c.cause;
    if (cause == "Bullet") sign.OnTriggerEnter(ABullet());
    if (cause == "Laser") sign.OnTriggerEnter(Laser());
    if (cause == "Bomb") sign.SignHit(100000);
    EXPECT_EQ(gm().Score, c.scoreGain);
    EXPECT_EQ(sign.times, c.timesAfter);
    EXPECT_EQ(Label(sign), c.label);
    EXPECT_EQ(sign.Part(SignPart::kBreakEffect).ActiveSelf(), c.breaks);
    EXPECT_EQ(logs.CountPrefix("SignHit"), cause == "Bullet" ? 0 : 1);
    // The laser and the bomb leave the score text for the next bullet hit.
    EXPECT_EQ(gm().ScoreTxt->text, cause == "Bullet" ? "0" : "before");
  }
}

TEST_F(FloatingSignTest, LaserFlashRisesHoldsAndFalls) {
  FloatingSign& sign = Dress(kRow, 1, 40);
  sign.OnTriggerEnter(Laser());
  Node& flash = Flash().GetNode();
  ASSERT_TRUE(flash.ActiveSelf());
  EXPECT_EQ(Flash().color, glm::vec4(0.8301887f, 0.0f, 0.04883467f, 0.0f));
  std::vector<float> opacity;
  // The cap ends the loop if the flash never goes off; the assertion after it then reports that.
  while (flash.ActiveSelf() && opacity.size() < 200) {
    Step();
    opacity.push_back(Flash().color.a);
    EXPECT_EQ(glm::vec3(Flash().color), glm::vec3(0.8301887f, 0.0f, 0.04883467f));
  }
  ASSERT_FALSE(flash.ActiveSelf());
  // The checks below index 11 frames from either end and subtract 22 from an unsigned size, which
  // would wrap around on a shorter record.
  ASSERT_GT(opacity.size(), 22u);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_FLOAT_EQ(opacity[static_cast<size_t>(i)], static_cast<float>(i) * 0.1f) << i;
    EXPECT_FLOAT_EQ(opacity[opacity.size() - 1 - static_cast<size_t>(i)],
                    static_cast<float>(i) * 0.1f)
        << i;
  }
  // Eleven frames up, half a second at full opacity, eleven frames down.
  const size_t held = opacity.size() - 22;
  EXPECT_NEAR(static_cast<double>(held), 30.0, 1.0);
  for (size_t i = 11; i < 11 + held; ++i) EXPECT_FLOAT_EQ(opacity[i], 1.0f) << i;
}

// The reload after an end-of-run ad destroys the game manager half a second before the
// scene goes; the flashes under way then run to their end as before.
TEST_F(FloatingSignTest, LaserFlashesOutliveTheGameManager) {
  FloatingSign& sign = Dress(kRow, 1, 400);
  // Contacts four frames apart leave three flashes at different stages on one renderer when the
  // manager goes.
  for (int contact = 0; contact < 3; ++contact) {
    sign.OnTriggerEnter(Laser());
    Step(4);
  }
  // Fetched before the manager is destroyed, because Flash() reaches the renderer through it.
  SpriteRenderer& flash = Flash();
  gm().GetNode().Destroy();
  logs.Clear();
  // Two seconds, where one flash takes about 52 frames, so all three have time to end.
  Step(120);
  EXPECT_EQ(logs.CountPrefix("Sequence of FloatingSign"), 0);
  EXPECT_FALSE(flash.GetNode().ActiveSelf());
  EXPECT_EQ(flash.color.a, 0.0f);
}

TEST_F(FloatingSignTest, LaserOnABreakingSignOnlyLogsAndFlashes) {
  FloatingSign& sign = Dress(kRow, 1, 1);
  // 1 - 5 = -4 starts the break; the laser contact below must leave that count alone.
  sign.SignHit(5);
  const int32_t score = gm().Score;
  logs.Clear();
  sign.OnTriggerEnter(Laser());
  EXPECT_EQ(logs.Lines(), std::vector<std::string>{"SignHit"});
  EXPECT_EQ(gm().Score, score);
  EXPECT_EQ(sign.times, -4);
  EXPECT_TRUE(Flash().GetNode().ActiveSelf());
  ASSERT_TRUE(sign.Call("LaserBeamChildOff"));
  EXPECT_FALSE(Flash().GetNode().ActiveSelf());
}

TEST_F(FloatingSignTest, SignReusedBeforeItsBreakPaysOffPaysNothing) {
  FloatingSign& sign = Dress(kRow, 1, 15);
  const int32_t coin = gm().coin;
  sign.SignHit(100);
  // Two frames into the 0.1 s wait, so the break is under way but has not paid.
  Step(2);
  gm().minFS[0] = &sign;
  // Its row comes back to the top and dresses it anew during the 0.1 s wait; that high,
  // no sign is anyone's nearest.
  PlaceRow(kRow, 10.9f);
  Dress(kRow, 1, 12);
  // Long enough for both later stages of the old break, the payment and the node going off;
  // neither may touch the newly dressed sign.
  StepSeconds(1.1f);
  EXPECT_EQ(gm().coin, coin);
  EXPECT_EQ(gm().UfoDestroyed, 0);
  EXPECT_TRUE(sign.GetNode().ActiveSelf());
  EXPECT_TRUE(sign.Part(SignPart::kBody).ActiveSelf());
  EXPECT_TRUE(sign.Part(SignPart::kCountLabel).ActiveSelf());
  EXPECT_EQ(Label(sign), "12");
  EXPECT_EQ(gm().minFS[0], nullptr);
}

TEST_F(FloatingSignTest, SignReusedWhileGonePaidOnceAndStaysInPlay) {
  FloatingSign& sign = Dress(kRow, 1, 15);
  const int32_t coin = gm().coin;
  sign.SignHit(100);
  StepSeconds(0.1f);
  // The first life has paid its 15 / 5 = 3 coins; only the stage that turns the node off is still
  // to come.
  ASSERT_EQ(gm().coin, coin + 3);
  PlaceRow(kRow, 10.5f);
  Dress(kRow, 1, 12);
  StepSeconds(1.0f);
  EXPECT_EQ(gm().coin, coin + 3);
  EXPECT_EQ(gm().UfoDestroyed, 1);
  EXPECT_TRUE(sign.GetNode().ActiveSelf());
  EXPECT_TRUE(sign.Part(SignPart::kBody).ActiveSelf());
  EXPECT_EQ(Label(sign), "12");
}

TEST_F(FloatingSignTest, LabelFollowsHitsThatComeWhileItRunsDown) {
  FloatingSign& sign = Dress(kRow, 3, 10);
  gm().bulletDamage = 3;
  sign.OnTriggerEnter(ABullet());
  Step();
  EXPECT_EQ(Label(sign), "9");
  // The count is now 10 - 3 - 3 = 4 and the label 9. Each run-down must compare with the current
  // count, or the pair would carry the label past 4.
  sign.OnTriggerEnter(ABullet());
  // Two run-downs write each frame; the label meets the count and stays there.
  for (int i = 0; i < 8; ++i) {
    Step();
    EXPECT_GE(std::stoi(Label(sign)), 4);
  }
  EXPECT_EQ(Label(sign), "4");
  EXPECT_EQ(sign.times, 4);
}

}  // namespace
}  // namespace sky
