#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sky {
namespace {

using Heard = std::vector<std::string>;

// Writes "self<-other" for every trigger entry its node hears.
class Listener : public Component {
 public:
  explicit Listener(Heard* heard) : heard_(heard) {}
  void OnTriggerEnter(Collider& other) override {
    heard_->push_back(GetNode().Name() + "<-" + other.GetNode().Name());
  }

 private:
  Heard* heard_;
};

// Hears through the override it inherits: the physics calls only classes that override.
class InheritedListener : public Listener {
 public:
  using Listener::Listener;
};

// Runs an action from inside its trigger callback.
class Reactor : public Component {
 public:
  std::function<void(Collider& other)> action;
  void OnTriggerEnter(Collider& other) override { action(other); }
};

class PhysicsTest : public test::EngineTest {
 protected:
  Collider& Box(const std::string& name, glm::vec3 position, bool trigger,
                glm::vec3 size = glm::vec3(1.0f), Node* parent = nullptr) {
    Node& node = parent ? parent->AddChild(name) : world.CreateNode(name);
    node.SetLocalPosition(position);
    Collider& collider = node.AddComponent<Collider>();
    collider.SetSize(size);
    collider.SetTrigger(trigger);
    node.AddComponent<Listener>(&heard);
    return collider;
  }
  Heard Take() { return std::exchange(heard, {}); }

  Heard heard;
};

TEST_F(PhysicsTest, APairThatStaysTouchingEntersOnceOnBothSidesFirstJoinedFirst) {
  Box("sign", {0, 0, 0}, true);
  Collider& bullet = Box("bullet", {0, -3, 0}, false, glm::vec3(0.2f));
  bullet.GetNode().AddComponent<Listener>(&heard);
  Step(2);
  EXPECT_TRUE(Take().empty());
  bullet.GetNode().SetLocalPosition({0, -0.55f, 0});
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign", "bullet<-sign"}));
  for (int k = 0; k <= 10; ++k) {
    bullet.GetNode().SetLocalPosition({0, -0.5f + 0.1f * static_cast<float>(k), 0});
    Step();
  }
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, AComponentHearsThroughAnOverrideItInherits) {
  Box("sign", {0, 0, 0}, true);
  Node& bullet = world.CreateNode("bullet");
  bullet.AddComponent<Collider>();
  bullet.AddComponent<InheritedListener>(&heard);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
}

struct EpisodeCase {
  const char* name;
  std::function<void(Collider&)> end;
  std::function<void(Collider&)> resume;
  int steps_apart;  // physics steps that run while the contact is over
};

class EpisodeTest : public PhysicsTest, public ::testing::WithParamInterface<EpisodeCase> {};

TEST_P(EpisodeTest, APairEntersAgainAfterItsContactEnded) {
  Box("sign", {0, 0, 0}, true);
  Collider& bullet = Box("bullet", {0, 0.2f, 0}, false);
  Step(3);
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
  GetParam().end(bullet);
  Step(GetParam().steps_apart);
  EXPECT_TRUE(Take().empty());
  GetParam().resume(bullet);
  Step(3);
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
}

void MoveTo(Collider& c, glm::vec3 p) { c.GetNode().SetLocalPosition(p); }

INSTANTIATE_TEST_SUITE_P(
    Endings, EpisodeTest,
    ::testing::Values(
        // Within sweeping reach: the step apart still sees the old place in the sweep.
        EpisodeCase{"SeparatedForOneStep",
                    [](Collider& c) {
                      MoveTo(c, {0, 1.1f, 0});
                    },
                    [](Collider& c) {
                      MoveTo(c, {0, 0.2f, 0});
                    },
                    1},
        EpisodeCase{"JumpedAway",
                    [](Collider& c) {
                      MoveTo(c, {0, 50, 0});
                    },
                    [](Collider& c) {
                      MoveTo(c, {0, 0.2f, 0});
                    },
                    2},
        EpisodeCase{"Disabled", [](Collider& c) { c.SetEnabled(false); },
                    [](Collider& c) { c.SetEnabled(true); }, 2},
        EpisodeCase{"DisabledWithinOneFrame", [](Collider& c) { c.SetEnabled(false); },
                    [](Collider& c) { c.SetEnabled(true); }, 0},
        EpisodeCase{"Deactivated", [](Collider& c) { c.GetNode().SetActive(false); },
                    [](Collider& c) { c.GetNode().SetActive(true); }, 2},
        EpisodeCase{"DeactivatedWithinOneFrame", [](Collider& c) { c.GetNode().SetActive(false); },
                    [](Collider& c) { c.GetNode().SetActive(true); }, 0}),
    [](const auto& test) { return std::string(test.param.name); });

struct SilentCase {
  const char* name;
  bool first_trigger;
  bool second_trigger;
  std::function<void(Collider&)> prepare;  // applied to the second collider
};

class SilentTest : public PhysicsTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentTest, NoEntryUnlessATriggerMeetsALiveCollider) {
  Box("a", {0, 0, 0}, GetParam().first_trigger);
  Node& holder = world.CreateNode("holder");
  Collider& b = Box("b", {0, 0.5f, 0}, GetParam().second_trigger, glm::vec3(1.0f), &holder);
  GetParam().prepare(b);
  Step(3);
  EXPECT_TRUE(heard.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentTest,
    ::testing::Values(SilentCase{"TwoPlainColliders", false, false, [](Collider&) {}},
                      SilentCase{"Disabled", true, false, [](Collider& c) { c.SetEnabled(false); }},
                      SilentCase{"ParentInactive", true, true,
                                 [](Collider& c) { c.GetNode().Parent()->SetActive(false); }},
                      SilentCase{"Destroyed", false, true,
                                 [](Collider& c) { c.GetNode().Destroy(); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, TwoTriggersMeet) {
  Box("a", {0, 0, 0}, true);
  Box("b", {0, 0.5f, 0}, true);
  Step();
  EXPECT_EQ(Take(), (Heard{"a<-b", "b<-a"}));
}

TEST_F(PhysicsTest, AColliderDisabledBeforeItsNodeFirstWokeWorksOnceEnabled) {
  Box("sign", {0, 0, 0}, true);
  Node& lane = world.CreateNode("lane");
  lane.SetActive(false);
  Collider& bullet = Box("bullet", {0, 0.5f, 0}, false, glm::vec3(1.0f), &lane);
  bullet.SetEnabled(false);
  lane.SetActive(true);
  Step();
  EXPECT_TRUE(Take().empty());
  bullet.SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
}

// A bullet 0.05 high rising 12 units a second crosses a sign 0.1 thick at y 5.1; no step
// sees them overlap (it stands at 5.0, then at 5.2).
class FastBulletTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FastBulletTest, AFastBulletMeetsAThinSignUnlessItJumped) {
  const bool swept = GetParam();
  if (!swept) world.GetPhysics().max_sweep_speed = 11.0f;
  Collider& sign = Box("sign", {0, 5.1f, 0}, true, {1.0f, 0.1f, 1.0f});
  Collider& bullet = Box("bullet", {0, 0, 0}, false, {0.1f, 0.05f, 0.1f});
  const float step = 12.0f * static_cast<float>(kDt);
  for (int k = 0; k <= 50; ++k) {
    MoveTo(bullet, {0, step * static_cast<float>(k), 0});
    ASSERT_FALSE(bullet.WorldBounds().Overlaps(sign.WorldBounds()));
    Step();
  }
  EXPECT_EQ(Take(), swept ? (Heard{"sign<-bullet", "bullet<-sign"}) : Heard{});
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastBulletTest, ::testing::Bool());

TEST_F(PhysicsTest, ARecycledSignJumpsOverTheBulletsOnItsWay) {
  Collider& sign = Box("sign", {0, 1.5f, 0}, true);
  Box("bullet", {0, 5, 0}, false, glm::vec3(0.1f));
  Step();
  MoveTo(sign, {0, 10.5f, 0});
  Step(2);
  EXPECT_TRUE(heard.empty());
}

TEST_F(PhysicsTest, MovingPartsAreMetWhereTheirParentsTakeThem) {
  Box("sign", {0, 0, 0}, true);
  Node& lane = world.CreateNode("lane");
  Collider& bullet = lane.AddChild("bullet").AddComponent<Collider>();
  bullet.GetNode().SetLocalPosition({0, -4, 0});
  Step();
  lane.SetLocalPosition({0, 4, 0});
  Step();
  ASSERT_EQ(Take(), (Heard{"sign<-bullet"}));
}

struct CallbackCase {
  const char* name;
  std::function<void(Collider& self, Collider& other)> action;
  Heard expected;  // after the reacting sign's first listener
};

class CallbackTest : public PhysicsTest, public ::testing::WithParamInterface<CallbackCase> {};

// The sign joined first, so its components hear the entry first: the reactor, then a
// listener; the bullet's listener after them.
TEST_P(CallbackTest, ACallbackMayChangeTheCollidersOfThePair) {
  Collider& sign = Box("sign", {0, 0, 0}, true);
  Box("bullet", {0, 0.5f, 0}, false);
  Node& node = sign.GetNode();
  auto& reactor = node.AddComponent<Reactor>();
  node.AddComponent<Listener>(&heard);
  reactor.action = [&](Collider& other) {
    heard.push_back("react");
    GetParam().action(sign, other);
  };
  Step();
  Heard expected{"sign<-bullet", "react"};
  expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(Take(), expected);
  Step(2);
  EXPECT_TRUE(Take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CallbackTest,
    ::testing::Values(
        CallbackCase{"DeactivatesItsOwnNode",
                     [](Collider& self, Collider&) { self.GetNode().SetActive(false); },
                     {}},
        CallbackCase{"DisablesItsOwnCollider",
                     [](Collider& self, Collider&) { self.SetEnabled(false); },
                     {}},
        CallbackCase{
            "DestroysTheOther", [](Collider&, Collider& other) { other.GetNode().Destroy(); }, {}},
        CallbackCase{"HidesTheOther",
                     [](Collider&, Collider& other) { other.GetNode().SetActive(false); },
                     {}},
        CallbackCase{"MovesItself",
                     [](Collider& self, Collider&) {
                       self.GetNode().SetLocalPosition({0, 0.2f, 0});
                     },
                     {"sign<-bullet", "bullet<-sign"}},
        CallbackCase{"AddsATrigger",
                     [](Collider& self, Collider&) {
                       Node& extra = self.GetWorld().CreateNode("extra");
                       extra.SetLocalPosition({100, 0, 0});
                       extra.AddComponent<Collider>().SetTrigger(true);
                     },
                     {"sign<-bullet", "bullet<-sign"}}),
    [](const auto& test) { return std::string(test.param.name); });

struct ChangeCase {
  const char* name;
  std::function<void(Collider& bullet)> change;
};

class ChangeTest : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

// The physics keeps its own copy of each collider: every way of moving one must reach it,
// between steps, with no step seeing the collider in between.
TEST_P(ChangeTest, AChangeAfterWakingBringsThePairTogether) {
  Box("sign", {0, 0, 0}, true);
  Node& holder = world.CreateNode("holder");
  holder.SetLocalPosition({1.5f, 0, 0});
  Box("bullet", {1.5f, 0, 0}, false, glm::vec3(1.0f), &holder);
  Collider& bullet = holder.Child(0).RequireComponent<Collider>();
  Step(2);
  EXPECT_TRUE(Take().empty());
  GetParam().change(bullet);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ChangeTest,
    ::testing::Values(ChangeCase{"ItsNodeMoved",
                                 [](Collider& c) {
                                   c.GetNode().SetLocalPosition({-1, 0, 0});
                                 }},
                      ChangeCase{"ItsParentMoved",
                                 [](Collider& c) {
                                   c.GetNode().Parent()->SetLocalPosition({-1, 0, 0});
                                 }},
                      ChangeCase{"ItsParentMirrored",
                                 [](Collider& c) {
                                   c.GetNode().Parent()->SetLocalScale({-1, 1, 1});
                                 }},
                      ChangeCase{"ItsParentTurned",
                                 [](Collider& c) {
                                   c.GetNode().Parent()->SetLocalRotation(
                                       glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
                                 }},
                      ChangeCase{"ItGrew",
                                 [](Collider& c) {
                                   c.SetSize({6, 1, 1});
                                 }},
                      ChangeCase{"ItsCentreShifted",
                                 [](Collider& c) {
                                   c.SetCenter({-2.5f, 0, 0});
                                 }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, APlainPairBecomingATriggerPairEnters) {
  Box("sign", {0, 0, 0}, false);
  Collider& bullet = Box("bullet", {0.5f, 0, 0}, false);
  Step(2);
  EXPECT_TRUE(Take().empty());
  bullet.SetTrigger(true);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
}

TEST_F(PhysicsTest, AFailingCallbackIsLoggedAndTheOthersStillHear) {
  Collider& sign = Box("sign", {0, 0, 0}, true);
  Box("bullet", {0, 0.5f, 0}, false);
  auto& reactor = sign.GetNode().AddComponent<Reactor>();
  reactor.action = [](Collider& other) { other.GetNode().Child(0); };
  LogCapture log;
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
  EXPECT_TRUE(log.Contains(
      "Reactor.OnTriggerEnter failed on 'sign': node 'bullet' has no child 0 (it has 0)"));
}

TEST_F(PhysicsTest, ADestroyedColliderLeavesTheOthersAsTheyWere) {
  Box("sign", {0, 0, 0}, true);
  Collider& first = Box("first", {0, 0.5f, 0}, false);
  Box("second", {0, -0.5f, 0}, false);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-first", "first<-sign", "sign<-second", "second<-sign"}));
  first.GetNode().Destroy();
  Step(2);
  Box("third", {0, 0.5f, 0}, false);
  Step(2);
  EXPECT_EQ(Take(), (Heard{"sign<-third", "third<-sign"}));
}

// The physics looks again only at pairs with a change: a contact between two colliders that
// stand still must outlast the others leaving and joining around it (which moves where the
// physics keeps the pair's two sides) and the order's axis turning. A contact lost on the way
// would show when the pair moves again while still touching: as a second entry.
TEST_F(PhysicsTest, AStillContactOutlastsChangesAroundIt) {
  Collider& early = Box("early", {20, 0, 0}, false);
  Collider& filler = Box("filler", {-20, 0, 0}, false);
  Box("sign", {0, 0, 0}, true);
  Collider& bullet = Box("bullet", {0, 0.5f, 0}, false);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
  early.GetNode().Destroy();
  Step(2);
  filler.GetNode().Destroy();
  Step(2);
  Collider& late = Box("late", {0, -0.5f, 0}, false);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-late", "late<-sign"}));
  // Far along z, so that z becomes the longest axis and the order is sorted along it.
  MoveTo(late, {0, -0.5f, 80});
  Step(2);
  MoveTo(bullet, {0, 0.4f, 0});
  Step();
  EXPECT_TRUE(Take().empty());
  MoveTo(bullet, {0, 5, 0});
  Step();
  MoveTo(bullet, {0, 0.5f, 0});
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
}

TEST_F(PhysicsTest, ATriggerTurnedPlainEndsItsContactsAndEntersAgainAsATrigger) {
  Collider& sign = Box("sign", {0, 0, 0}, true);
  Box("bullet", {0, 0.5f, 0}, false);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
  sign.SetTrigger(false);
  Step(2);
  EXPECT_TRUE(Take().empty());
  sign.SetTrigger(true);
  Step(2);
  EXPECT_EQ(Take(), (Heard{"sign<-bullet", "bullet<-sign"}));
}

// The sign meets two bullets in one step; hearing the first, it destroys the second, whose
// entry was already found: that entry is dropped, and the physics carries on without it.
TEST_F(PhysicsTest, AColliderDestroyedByAnEarlierEntryOfTheSameStepHearsNothing) {
  Collider& sign = Box("sign", {0, 0, 0}, true);
  Box("first", {0, 0.5f, 0}, false);
  Collider& second = Box("second", {0, -0.5f, 0}, false);
  sign.GetNode().AddComponent<Reactor>().action = [&](Collider& other) {
    if (other.GetNode().Name() == "first") second.GetNode().Destroy();
  };
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-first", "first<-sign"}));
  Step(2);
  Box("third", {0, -0.5f, 0}, false);
  Step();
  EXPECT_EQ(Take(), (Heard{"sign<-third", "third<-sign"}));
}

// The step walks only part of the order, and a step in which no trigger changed walks less:
// signs of several heights, most standing still, and bullets in lanes that move or stand by
// turns must hear every entry that a test of every pair finds, in the order of joining.
TEST_F(PhysicsTest, AmongManyCollidersTheEntriesAreThoseOfEveryPair) {
  std::mt19937 bits(11);
  // Quarters: every box's ends come out exact, and faces often touch.
  const auto quarters = [&](int low, int high) {
    return static_cast<float>(std::uniform_int_distribution<int>(low, high)(bits)) / 4.0f;
  };
  std::vector<Collider*> colliders;
  for (int n = 0; n < 40; ++n) {
    const bool trigger = n % 3 == 0;
    const glm::vec3 place(2.0f * static_cast<float>(n % 3 - 1) + quarters(-1, 1), quarters(0, 48),
                          quarters(-2, 2));
    // A tall sign now and then reaches over the short ones above it.
    const glm::vec3 size(quarters(1, 4), trigger && n % 4 == 0 ? 4.0f : quarters(1, 2),
                         quarters(1, 6));
    colliders.push_back(&Box("c" + std::to_string(n), place, trigger, size));
  }
  const auto boxes_now = [&] {
    std::vector<Bounds> boxes;
    for (const Collider* collider : colliders) boxes.push_back(collider->WorldBounds());
    return boxes;
  };
  const size_t count = colliders.size();
  std::vector<Bounds> was = boxes_now();
  std::vector<bool> touching(count * count, false);
  for (int step = 0; step < 300; ++step) {
    for (size_t n = 0; n < count; ++n) {
      const bool trigger = colliders[n]->IsTrigger();
      // Signs move only on some steps, one at a time; bullets half the time.
      if (trigger ? step % 10 == 0 && static_cast<int>(n) == step % 40 : bits() % 2 == 0) {
        MoveTo(*colliders[n], colliders[n]->GetNode().LocalPosition() +
                                  glm::vec3(quarters(-1, 1), quarters(-2, 2), 0.0f));
      }
    }
    const std::vector<Bounds> now = boxes_now();
    Heard expected;
    for (size_t a = 0; a < count; ++a) {
      for (size_t b = a + 1; b < count; ++b) {
        if (!colliders[a]->IsTrigger() && !colliders[b]->IsTrigger()) continue;
        const auto swept = [&](size_t n) {
          if (step == 0) return now[n];
          return Bounds{glm::min(was[n].min, now[n].min), glm::max(was[n].max, now[n].max)};
        };
        const bool met = swept(a).Overlaps(swept(b));
        const std::string first = "c" + std::to_string(a);
        const std::string second = "c" + std::to_string(b);
        if (met && !touching[a * count + b]) {
          expected.push_back(first + "<-" + second);
          expected.push_back(second + "<-" + first);
        }
        touching[a * count + b] = met && now[a].Overlaps(now[b]);
      }
    }
    Step();
    ASSERT_EQ(Take(), expected) << "step " << step;
    was = now;
  }
}

// More pairs than the physics keeps room for meet in one step: all of them enter, in order.
TEST_F(PhysicsTest, MorePairsThanReservedEnterInOneStep) {
  std::vector<std::string> names;
  for (int n = 0; n < 40; ++n) {
    names.push_back((n < 20 ? "t" : "p") + std::to_string(n));
    Box(names.back(), {0, 0.01f * static_cast<float>(n), 0}, n < 20);
  }
  Heard expected;
  for (size_t a = 0; a < names.size(); ++a) {
    for (size_t b = a + 1; b < names.size(); ++b) {
      if (a >= 20 && b >= 20) continue;  // two plain colliders
      expected.push_back(names[a] + "<-" + names[b]);
      expected.push_back(names[b] + "<-" + names[a]);
    }
  }
  ASSERT_GT(expected.size() / 2, Physics::kReservedContacts);
  Step();
  EXPECT_EQ(Take(), expected);
}

class RaycastTest : public PhysicsTest {
 protected:
  std::optional<RaycastHit> Cast(glm::vec3 origin, glm::vec3 direction) {
    return world.GetPhysics().Raycast(Ray{origin, direction});
  }
};

TEST_F(RaycastTest, TheNearestLiveColliderIsHitTriggersIncluded) {
  Box("far", {0, 0, -15}, false);
  Collider& hidden = Box("hidden", {0, 0, -3}, false);
  Collider& disabled = Box("disabled", {0, 0, -5}, false);
  Box("trigger", {0, 0, -10}, true);
  Node& parent = world.CreateNode("parent");
  parent.AddChild("orphan").AddComponent<Collider>().GetNode().SetLocalPosition({0, 0, -2});
  parent.SetActive(false);
  hidden.GetNode().SetActive(false);
  disabled.SetEnabled(false);
  // Not scaled to length 1: distances are still in world units.
  const auto hit = Cast({0, 0, 0}, {0, 0, -4});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->Name(), "trigger");
  EXPECT_EQ(hit->collider, hit->node->GetComponent<Collider>());
  EXPECT_FLOAT_EQ(hit->distance, 9.5f);
  EXPECT_FLOAT_EQ(hit->point.z, -9.5f);
  disabled.SetEnabled(true);
  EXPECT_EQ(Cast({0, 0, 0}, {0, 0, -1})->node->Name(), "disabled");
}

// Between two steps: a move since the last step counts, a node destroyed this frame does not.
TEST_F(RaycastTest, BetweenStepsRaysSeeMovesAndNotDestroyedNodes) {
  Collider& near = Box("near", {0, 0, -3}, false);
  Box("far", {0, 0, -10}, false);
  Step();
  near.GetNode().SetLocalPosition({0, 0, -6});
  EXPECT_FLOAT_EQ(Cast({0, 0, 0}, {0, 0, -1})->distance, 5.5f);
  near.GetNode().Destroy();
  EXPECT_EQ(Cast({0, 0, 0}, {0, 0, -1})->node->Name(), "far");
}

TEST_F(RaycastTest, RaysMeetBoxesWhereTheyStandNow) {
  Collider& box = Box("box", {0, 0, 0}, false, {2, 2, 2});
  struct Case {
    glm::vec3 origin, direction;
    std::optional<float> distance;
  };
  const Case cases[] = {
      {{-5, 0.5f, 0}, {1, 0, 0}, 4.0f},              // along an axis
      {{-5, -5, 0}, {1, 1, 0}, 4.0f * 1.41421356f},  // diagonal through the corner region
      {{-5, 2, 0}, {1, 0, 0}, std::nullopt},         // passes above
      {{5, 0, 0}, {1, 0, 0}, std::nullopt},          // box behind the origin
      {{0.5f, 0, 0}, {0, 1, 0}, 0.0f},               // starts inside
      {{0, 0, 0}, {0, 0, 0}, std::nullopt},          // no direction
      {{-1, -5, 0}, {0, 1, 0}, 4.0f},                // along a face
      {{1, -5, 0}, {0, 1, 0}, 4.0f},                 // along the opposite face
      {{1, 5, 0}, {0, -1, 0}, 4.0f},                 // along it the other way
      {{1.01f, 5, 0}, {0, -1, 0}, std::nullopt},     // just beside it
  };
  for (const Case& c : cases) {
    const auto hit = Cast(c.origin, c.direction);
    ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.origin.x << "," << c.origin.y;
    if (hit) {
      EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
    }
  }
  box.GetNode().SetLocalPosition({0, 10, 0});
  EXPECT_FALSE(Cast({-5, 0.5f, 0}, {1, 0, 0}));
  EXPECT_TRUE(Cast({-5, 10.5f, 0}, {1, 0, 0}));
}

// The ray cast walks only part of the order; among many boxes of several sizes, triggers
// among them, some disabled and some moved since the step, it must hit what a search of
// every collider finds, to the bit.
TEST_F(RaycastTest, AmongManyBoxesTheHitIsTheNearestOfAll) {
  std::vector<Collider*> boxes;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      for (int k = 0; k < 3; ++k) {
        const glm::vec3 place(1.5f * static_cast<float>(i), 1.2f * static_cast<float>(j),
                              -2.0f * static_cast<float>(k));
        const glm::vec3 size(0.4f + 0.3f * static_cast<float>(i % 3),
                             0.3f + 0.2f * static_cast<float>(j % 2),
                             1.0f + 0.5f * static_cast<float>(k));
        boxes.push_back(&Box("box", place, (i + j + k) % 3 == 0, size));
      }
    }
  }
  std::mt19937 bits(7);
  const auto uniform = [&](float low, float high) {
    return low + (high - low) * static_cast<float>(bits()) / 4294967296.0f;
  };
  const auto nearest = [&](const Ray& ray) {
    const glm::vec3 inverse = Bounds::Inverse(ray.direction / glm::length(ray.direction));
    std::optional<RaycastHit> best;
    for (Collider* box : boxes) {
      if (!box->IsActiveAndEnabled()) continue;
      const auto distance = box->WorldBounds().EntryDistance(ray.origin, inverse);
      if (distance && (!best || *distance < best->distance)) {
        best = RaycastHit{box, &box->GetNode(), {}, *distance};
      }
    }
    return best;
  };
  const auto cast_many = [&] {
    for (int n = 0; n < 300; ++n) {
      Ray ray{{uniform(-3, 11), uniform(-3, 9), uniform(-7, 5)},
              {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)}};
      if (n % 4 == 0) ray.direction[n % 3] = 0.0f;  // parallel to a pair of faces
      const auto expected = nearest(ray);
      const auto hit = Cast(ray.origin, ray.direction);
      ASSERT_EQ(hit.has_value(), expected.has_value()) << n;
      if (!hit) continue;
      EXPECT_EQ(hit->collider, expected->collider) << n;
      EXPECT_EQ(hit->distance, expected->distance) << n;
    }
  };
  Step();
  cast_many();
  for (size_t n = 0; n < boxes.size(); n += 7) {
    MoveTo(*boxes[n], boxes[n]->GetNode().LocalPosition() + glm::vec3(0.7f, 0.5f, 0));
  }
  for (size_t n = 3; n < boxes.size(); n += 11) boxes[n]->SetEnabled(false);
  cast_many();
  Step();
  cast_many();
}

}  // namespace
}  // namespace sky
