// The bullet pass, the fire sound and the tuning setters on the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board_fixture.h"
#include "platform/audio_source.h"
#include "platform/input_field.h"
#include "platform/time.h"
#include "platform/visuals.h"
#include "playfield/bullet.h"

namespace sky {
namespace {

// Every test starts in play on a quiet board, so the bullet pass meets only the guns, signs and
// bullets the test places. Lanes are numbered from 1, while the arrays and child nodes behind them
// start at 0, hence the "lane - 1" throughout.
class BulletLanesTest : public test::BoardTest {
 protected:
  void SetUp() override {
    StartRun();
    QuietBoard();
  }

  // Every bullet of the lane low in its stream; bullet 2 is the last sent back.
  void LowStream(int lane) {
    for (int b = 0; b < gm().bulletsParent->Child(lane - 1).ChildCount(); ++b) {
      BulletNode(lane, b).SetLocalPosition({0.0f, -3.0f, 0.0f});
    }
    // Two units above the others, so a bullet queued behind this one lands at a height that can't
    // be mistaken for theirs.
    BulletNode(lane, 2).SetLocalPosition({0.0f, -1.0f, 0.0f});
    gm().bulletsLast[static_cast<size_t>(lane - 1)] = &BulletNode(lane, 2);
  }

  // Lane 0 stands for a gun that is out. A moving gun keeps its lane number but does not count as
  // standing there.
  void PlaceGun(int index, int32_t lane, bool moving = false) {
    GunAt(index).location = lane;
    GunAt(index).inAnimation = moving;
  }

  // The climb of one frame. With bulletSpeed 600 it is 6 * kDt at full speed and 3 * kDt at half.
  float Rise(bool fullSpeed) const {
    return static_cast<float>(kDt) *
           ((fullSpeed ? 1.0f : 0.5f) * static_cast<float>(gm().bulletSpeed)) / 100.0f;
  }
};

// The turning point lies between the two heights: 9.61 still climbs, 9.62 goes back.
TEST_F(BulletLanesTest, ABulletAtTheTopMovesOnOneAboveItRejoinsTheStream) {
  LowStream(1);
  Node& top = BulletNode(1, 0);
  Node& over = BulletNode(1, 1);
  top.SetLocalPosition({0.0f, 9.61f, 0.0f});
  over.SetLocalPosition({0.0f, 9.62f, 0.0f});
  // Shown first, so that the check for a hidden bullet below proves the pass hid it.
  over.SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(top.LocalPosition().y, 9.61f + Rise(true));
  // 0.6 below the last one sent back, as that one stood before this pass moved it.
  EXPECT_EQ(over.LocalPosition(), glm::vec3(0.0f, -1.6f, 0.0f));
  EXPECT_FALSE(over.ActiveSelf());
  // The bullet just sent back is now the end of the stream, the one the next arrival has to queue
  // behind.
  EXPECT_EQ(gm().bulletsLast[0], &over);
}

TEST_F(BulletLanesTest, ABulletSentBackIsDressedForItsLanesGunAndShownAboveTheFloor) {
  struct Case {
    int lane;
    int gun;
    int32_t type;
  };
  // Only gun 1 is moved. The lane 2 case relies on gun 0 standing where the start of the run left
  // it.
  PlaceGun(1, 3);
  for (const Case c : {Case{2, 0, 1}, Case{3, 1, 2}}) {
    SCOPED_TRACE(c.lane);
    LowStream(c.lane);
    Node& bullet = BulletNode(c.lane, 1);
    bullet.SetLocalPosition({0.0f, 9.7f, 0.0f});
    Step();
    EXPECT_EQ(bullet.RequireComponent<Bullet>().type, c.type);
    EXPECT_EQ(bullet.RequireComponent<MeshRenderer>().material,
              gm().bulletMat[static_cast<size_t>(c.type - 1)]);
    int frames = 0;
    // The bullet rejoins at -1.6 and must stay hidden until it has climbed past 0. The cap of 100
    // frames ends the loop if it never shows.
    while (!bullet.ActiveSelf() && frames < 100) {
      EXPECT_LE(bullet.LocalPosition().y, 0.0f);
      Step();
      ++frames;
    }
    EXPECT_TRUE(bullet.ActiveSelf());
    EXPECT_GT(bullet.LocalPosition().y, 0.0f);
    // A bullet shown late would already be well above the floor.
    EXPECT_LT(bullet.LocalPosition().y, 0.1f);
  }
}

TEST_F(BulletLanesTest, ALaneWithoutAStandingGunKeepsItsBulletsHidden) {
  struct Case {
    const char* name;
    int32_t gunLane;
    bool moving;
    int lane;
  };
  for (const Case c : {Case{"no gun", 2, false, 1}, Case{"the gun is moving", 2, true, 2},
                       Case{"a knocked-out gun", 0, false, 2}}) {
    SCOPED_TRACE(c.name);
    PlaceGun(0, c.gunLane, c.moving);
    const int lane = c.lane;
    LowStream(lane);
    Node& shown = BulletNode(lane, 0);
    shown.SetActive(true);
    shown.SetLocalPosition({0.0f, 5.0f, 0.0f});
    Node& bullet = BulletNode(lane, 1);
    bullet.SetLocalPosition({0.0f, 9.7f, 0.0f});
    Step(60);
    // High enough that being below the floor can't be the reason it is hidden; only the missing
    // gun can.
    EXPECT_GT(bullet.LocalPosition().y, 0.5f);
    EXPECT_FALSE(bullet.ActiveSelf());
    EXPECT_TRUE(shown.ActiveSelf());  // already flying: it flies on
  }
}

// The lane's gun is compared with its nearest sign, and a mismatch halves the speed. With both
// guns on the lane gun 0 decides, so a matching gun 1 does not help. Without a sign or a gun there
// is nothing to mismatch, and bullets fly at full speed.
TEST_F(BulletLanesTest, BulletsFlyAtHalfSpeedWhenTheNearestSignIsOfAnotherKind) {
  struct Case {
    const char* name;
    int32_t signType;  // 0: no nearest sign
    int32_t gun0Lane, gun1Lane;
    bool full;
  };
  // Gun 0 is type 1, gun 1 type 2; lane 2 is the lane looked at.
  const Case cases[] = {
      {"no nearest sign", 0, 2, 0, true},     {"same kind", 1, 2, 0, true},
      {"other kind", 2, 2, 0, false},         {"gun 0 differs, gun 1 matches", 2, 2, 2, false},
      {"gun 1 alone matches", 2, 0, 2, true}, {"gun 1 alone differs", 1, 0, 2, false},
      {"no gun on the lane", 2, 1, 3, true},
  };
  // Dress scripts the kind's draw with an upper bound of signKindsNumber + 1, so 2 is needed for
  // kind 2 to be within range.
  gm().signKindsNumber = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceGun(0, c.gun0Lane);
    PlaceGun(1, c.gun1Lane);
    Node& sign = SignNode(2, 2);
    // Clears the sign of the previous case, which would otherwise still slow the bullets in a case
    // that has none.
    sign.SetActive(false);
    gm().minFS = {};
    if (c.signType != 0) {
      PlaceRow(2, 10.7f);
      Dress(2, 2, 50, c.signType);
    }
    Node& bullet = BulletNode(2, 0);
    bullet.SetLocalPosition({0.0f, 1.0f, 0.0f});
    Step();
    EXPECT_EQ(gm().lineMatch[1], c.full);
    EXPECT_FLOAT_EQ(bullet.LocalPosition().y, 1.0f + Rise(c.full));
    // Lane 1 never gets a sign here, so a mismatch on lane 2 must not spill over to it.
    EXPECT_TRUE(gm().lineMatch[0]);
  }
}

// One standing gun is enough to start or keep the sound, provided time runs at full scale and
// soundV is on. If none stands but one is moving, the sound stops. With both guns out it is left
// as it was, playing or silent.
TEST_F(BulletLanesTest, FireSoundFollowsTheGuns) {
  struct GunState {
    int32_t lane;
    bool moving;
  };
  const GunState fires{2, false}, moving{2, true}, out{0, false};
  struct Case {
    const char* name;
    GunState first, second;
    bool playing;
    float timeScale;
    int32_t soundV;
    bool after;
  };
  const Case cases[] = {
      {"gun 0 fires", fires, out, false, 1.0f, 1, true},
      {"gun 1 fires", out, fires, false, 1.0f, 1, true},
      {"one fires, one moves", fires, moving, true, 1.0f, 1, true},
      {"both moving", moving, moving, true, 1.0f, 1, false},
      {"moving and out", moving, out, true, 1.0f, 1, false},
      {"out and moving", out, moving, true, 1.0f, 1, false},
      {"both out, playing", out, out, true, 1.0f, 1, true},
      {"both out, silent", out, out, false, 1.0f, 1, false},
      {"slow motion", fires, out, true, 0.1f, 1, false},
      {"frozen", fires, out, true, 0.0f, 1, false},
      {"sound off", fires, out, true, 1.0f, 0, false},
      {"sound off, silent", fires, out, false, 1.0f, 0, false},
  };
  AudioSource& sound = *gm().sound_shoot;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceGun(0, c.first.lane, c.first.moving);
    PlaceGun(1, c.second.lane, c.second.moving);
    // The state before the step is set for each case, because the cases share one source and the
    // outcome with both guns out depends on it.
    if (c.playing) {
      sound.Play();
    } else {
      sound.Pause();
    }
    world.GetTime().time_scale = c.timeScale;
    gm().soundV = c.soundV;
    Step();
    EXPECT_EQ(sound.IsPlaying(), c.after);
  }
}

TEST_F(BulletLanesTest, SettersTakeDecimalIntegersOnly) {
  using Setter = void (GameManager::*)(Node*);
  struct Target {
    const char* name;
    Setter setter;
    int32_t GameManager::*field;
  };
  const Target targets[] = {
      {"BulletSpeed", &GameManager::BulletSpeed, &GameManager::bulletSpeed},
      {"BtnSpeedSet", &GameManager::BtnSpeedSet, &GameManager::speed},
      {"BtnMinSet", &GameManager::BtnMinSet, &GameManager::signMin},
      {"BtnMaxSet", &GameManager::BtnMaxSet, &GameManager::signMax},
  };
  struct Text {
    const char* text;
    bool valid;
    int32_t value;
  };
  // Spaces around the number and a leading sign are accepted, but a space inside is not.
  // 2147483647 is the largest int32_t; one more is refused, not wrapped.
  const Text texts[] = {
      {" 7", true, 7},       {"+12 ", true, 12},
      {"-3", true, -3},      {"2147483647", true, 2147483647},
      {"letters", false, 0}, {"", false, 0},
      {"1.5", false, 0},     {"2147483648", false, 0},
      {"7 7", false, 0},
  };
  Node& node = world.CreateNode("SetterField");
  InputField& field = node.AddComponent<InputField>();
  for (const Target& t : targets) {
    for (const Text& x : texts) {
      SCOPED_TRACE(std::string(t.name) + " \"" + x.text + "\"");
      // 99 is none of the values in the table, so finding it afterwards shows that a refused text
      // left the field alone.
      gm().*t.field = 99;
      field.text = x.text;
      // Without this, a failure logged for an earlier text could be taken for one from this text.
      logs.Clear();
      // Guard turns the setter's failure into a log line carrying the name given here, and the
      // loop goes on to the next text.
      world.Guard(gm(), t.name, [&] { (gm().*t.setter)(&node); });
      EXPECT_EQ(gm().*t.field, x.valid ? x.value : 99);
      const std::string failure = "GameManager." + std::string(t.name) +
                                  " failed on 'GameManager': not a decimal integer: \"" + x.text +
                                  "\"";
      // Checks both directions: a refused text must log the failure, and an accepted one must not.
      EXPECT_EQ(logs.Contains(failure), !x.valid);
    }
  }
}

TEST_F(BulletLanesTest, ClickTestWritesItsLine) {
  // Drops whatever the setup logged, since the check wants exactly one line.
  logs.Clear();
  ASSERT_TRUE(gm().Call("BtnTest"));
  EXPECT_EQ(logs.Lines(), std::vector<std::string>{"CliclHasBeenTested!!"});
}

}  // namespace
}  // namespace sky
