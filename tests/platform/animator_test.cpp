/*
 * Plays small clips on a node in a test world and checks the pose, the events that reach a
 * Receiver, and the clip in play. The integer parameter "state" picks a clip from the controller,
 * and a change to it is acted on at the next step, which starts the new clip at time 0. Each later
 * step moves the clip on by 1/60 s, so n steps after a start put it at (n - 1) / 60 s. That is why
 * so many tests take 31 steps to reach half a second.
 */
#include "platform/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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

// Hears animation events. The record outlives the component, for handlers that destroy it.
class Receiver : public Component {
 public:
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
  std::function<void(Receiver&)> on_end;

  void Hit() { heard->push_back("Hit"); }
  // The event is noted before the handler runs and nothing follows the call, since the handler may
  // destroy the node that owns this component.
  void End() {
    heard->push_back("End");
    if (on_end) on_end(*this);
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(heard->begin(), heard->end(), name));
  }
  // Clip events name their method as text, so only the methods listed here can be called by one.
  OperationTable Operations() const override {
    static constexpr Operation kOps[] = {SKY_OPERATION(Receiver, Hit),
                                         SKY_OPERATION(Receiver, End)};
    return kOps;
  }
};

ClipRef MakeClip(AnimationClip clip) { return std::make_shared<const AnimationClip>(clip); }

// Moves the node itself from x 0 to x 10 over one second.
PositionTrack SlideX(std::string path = "") {
  // An empty path means the node that carries the Animator; "Barrel" means its child of that name.
  // Between the two keys x grows evenly, so 0.25 s gives 2.5.
  return {std::move(path), {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}}};
}

class AnimatorTest : public EngineTest {
 protected:
  // A node carrying a Receiver and an Animator playing `controller`.
  Animator& Animate(AnimatorController controller, bool active = true) {
    Node& node = world.CreateNode("gun");
    node.AddChild("Barrel");
    // Set before the components are added, so an Animator on an inactive node is never active in
    // between.
    node.SetActive(active);
    receiver = &node.AddComponent<Receiver>();
    Animator& animator = node.AddComponent<Animator>();
    animator.controller = std::make_shared<const AnimatorController>(std::move(controller));
    return animator;
  }
  // One clip for state 0.
  Animator& Animate(ClipRef clip) {
    AnimatorController controller;
    controller.clips[0] = std::move(clip);
    return Animate(std::move(controller));
  }
  float X(const Animator& a) const { return a.GetNode().LocalPosition().x; }

  // Points at the Receiver of the latest Animate call and dangles once that node is destroyed.
  Receiver* receiver = nullptr;
};

TEST_F(AnimatorTest, MovesTheNodeOverTimeAndCallsTheEventOnceAtItsTime) {
  Animator& a =
      Animate(MakeClip({.name = "move", .positions = {SlideX()}, .events = {{0.5f, "Hit"}}}));
  Step();  // starts the clip at time 0
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  Step(15);
  EXPECT_NEAR(X(a), 2.5f, 1e-3f);
  // Step 30 puts the clip at 29/60 s, just short of the event at 0.5 s. Two more steps reach 31/60
  // s, so rounding cannot decide the result.
  Step(14);
  EXPECT_EQ(receiver->Count("Hit"), 0);
  Step(2);
  EXPECT_EQ(receiver->Count("Hit"), 1);
  Step(60);
  EXPECT_FLOAT_EQ(X(a), 10.0f);
  EXPECT_EQ(receiver->Count("Hit"), 1);
  a.GetNode().SetLocalPosition({3, 0, 0});  // an ended clip leaves the node to the game
  Step();
  EXPECT_FLOAT_EQ(X(a), 3.0f);
}

TEST_F(AnimatorTest, EventsAtTheStartAndTheEndFireOncePerPass) {
  struct Case {
    bool loop;
    int frames;
    int starts;
    int ends;
  };
  // A half-second clip; a loop passes its end at 0.5 s and 1.0 s within 1.1 s.
  for (const Case& c : {Case{false, 66, 1, 1}, Case{true, 66, 3, 2}}) {
    SCOPED_TRACE(c.loop ? "loop" : "one-shot");
    Animate(MakeClip({.name = "pulse",
                      .length = 0.5f,
                      .loop = c.loop,
                      .events = {{0.0f, "Hit"}, {0.5f, "End"}}}));
    Step(1 + c.frames);
    EXPECT_EQ(receiver->Count("Hit"), c.starts);
    EXPECT_EQ(receiver->Count("End"), c.ends);
    // Both cases share one world, so the old node must go before the next one is built.
    receiver->GetNode().Destroy();
  }
}

TEST_F(AnimatorTest, ScaledTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
  for (AnimatorTimeMode mode : {AnimatorTimeMode::kScaled, AnimatorTimeMode::kRealtime}) {
    const bool real = mode == AnimatorTimeMode::kRealtime;
    SCOPED_TRACE(real ? "real time" : "scaled time");
    AnimatorController controller;
    controller.clips[0] =
        MakeClip({.name = "move", .positions = {SlideX()}, .events = {{0.25f, "Hit"}}});
    controller.time_mode = mode;
    Animator& a = Animate(std::move(controller));
    world.GetTime().time_scale = 0;
    // Real time reaches 30/60 s, which gives x 5 and passes the event at 0.25 s. Scaled time stays
    // at 0.
    Step(31);
    EXPECT_NEAR(X(a), real ? 5.0f : 0.0f, 1e-3f);
    EXPECT_EQ(receiver->Count("Hit"), real ? 1 : 0);
    world.GetTime().time_scale = 1;
    a.GetNode().Destroy();
  }
}

TEST_F(AnimatorTest, AParameterChangeRestartsAtTheNextStep) {
  AnimatorController controller;
  controller.clips[1] =
      MakeClip({.name = "one", .positions = {SlideX()}, .events = {{0.0f, "Hit"}}});
  controller.clips[2] = MakeClip({.name = "two"});
  Animator& a = Animate(std::move(controller));
  Step();
  EXPECT_EQ(a.CurrentClip(), nullptr);  // no clip for 0: nothing plays
  a.SetInteger("state", 1);
  EXPECT_EQ(a.CurrentClip(), nullptr);
  Step(31);
  EXPECT_NEAR(X(a), 5.0f, 1e-3f);
  a.SetInteger("state", 1);  // the same value changes nothing
  Step();
  // A restart would have put x back to 0; instead the clip runs on past 5.
  EXPECT_GT(X(a), 5.0f);
  a.SetInteger("state", 2);
  Step();
  EXPECT_EQ(a.CurrentClip()->name, "two");
  a.SetInteger("state", 1);
  Step();
  EXPECT_EQ(a.CurrentClip()->name, "one");
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  // One for each start of clip "one". Setting the same value again added none.
  EXPECT_EQ(receiver->Count("Hit"), 2);
  EXPECT_EQ(a.GetInteger("state"), 1);

  LogCapture log;
  a.SetInteger("speed", 3);
  EXPECT_TRUE(log.Contains("Animator on 'gun' has no parameter 'speed'"));
}

TEST_F(AnimatorTest, TheOnEnableClipStartsEachTimeTheNodeBecomesActive) {
  AnimatorController controller;
  // There is no clip for state 0 here, so the on_enable clip plays until the parameter changes.
  controller.on_enable =
      MakeClip({.name = "strike", .positions = {SlideX()}, .events = {{0.0f, "Hit"}}});
  controller.clips[1] = MakeClip({.name = "one"});
  Animator& a = Animate(std::move(controller), /*active=*/false);
  Step(5);
  EXPECT_EQ(receiver->Count("Hit"), 0);
  a.GetNode().SetActive(true);
  Step(31);
  EXPECT_EQ(receiver->Count("Hit"), 1);
  EXPECT_NEAR(X(a), 5.0f, 1e-3f);
  a.SetInteger("state", 1);
  Step();
  EXPECT_EQ(a.CurrentClip()->name, "one");

  // Both switches fall between two steps, yet they still reset the parameter and start the
  // on_enable clip afresh.
  a.GetNode().SetActive(false);
  a.GetNode().SetActive(true);
  EXPECT_EQ(a.GetInteger("state"), 0);  // back at its start
  Step();
  EXPECT_EQ(a.CurrentClip()->name, "strike");
  EXPECT_EQ(receiver->Count("Hit"), 2);
}

TEST_F(AnimatorTest, WithoutRootMotionOnlyDescendantsMove) {
  Animator& a = Animate(MakeClip({.name = "move", .positions = {SlideX(), SlideX("Barrel")}}));
  a.apply_root_motion = false;
  a.GetNode().SetLocalPosition({7, 0, 0});
  Step(31);
  EXPECT_FLOAT_EQ(X(a), 7.0f);
  EXPECT_NEAR(a.GetNode().Child(0).LocalPosition().x, 5.0f, 1e-3f);
  a.apply_root_motion = true;
  Step();
  // The clip's time went on while root motion was off, so the node jumps from 7 to the pose at
  // 31/60 s, about 5.17. The track sets positions outright and adds nothing to the place the game
  // chose.
  EXPECT_NEAR(X(a), 5.0f + 10.0f / 60.0f, 1e-3f);
}

TEST_F(AnimatorTest, ActiveTracksSwitchTargets) {
  // The first key switches the child off as the clip starts, and that holds until the key at 0.5
  // s.
  Animator& a =
      Animate(MakeClip({.name = "flash", .actives = {{"Barrel", {{0.0f, false}, {0.5f, true}}}}}));
  Node& barrel = a.GetNode().Child(0);
  Step();
  EXPECT_FALSE(barrel.ActiveSelf());
  Step(31);
  EXPECT_TRUE(barrel.ActiveSelf());
}

// An end handler rewires the animator; the Hit listed after End at the same time is then
// dropped, except when only root motion changed.
TEST_F(AnimatorTest, AnEventHandlerMayRewireTheAnimatorSafely) {
  struct Case {
    const char* name;
    std::function<void(Receiver&)> on_end;
    int hits;
    // Null means that the handler destroys the node, so the Animator must be gone after the steps.
    std::function<void(Animator&)> check;  // on a node that is still there
  };
  const Case cases[] = {
      {"changes the parameter and parks the node, as a gun's move does",
       [](Receiver& r) {
         r.GetNode().RequireComponent<Animator>().SetInteger("state", 1);
         r.GetNode().SetLocalPosition({-1.95f, 0.2f, 2.07f});
       },
       0,
       [](Animator& a) {
         EXPECT_EQ(a.CurrentClip()->name, "rest");
         // "rest" has no tracks, so the parked place survives only if the old clip's pose is not
         // written again after its End event.
         EXPECT_EQ(a.GetNode().LocalPosition(), glm::vec3(-1.95f, 0.2f, 2.07f));
       }},
      {"deactivates the node", [](Receiver& r) { r.GetNode().SetActive(false); }, 0,
       [](Animator& a) { EXPECT_FALSE(a.GetNode().ActiveSelf()); }},
      {"destroys the node", [](Receiver& r) { r.GetNode().Destroy(); }, 0, nullptr},
      {"switches root motion off",
       [](Receiver& r) { r.GetNode().RequireComponent<Animator>().apply_root_motion = false; }, 1,
       [](Animator& a) { EXPECT_FALSE(a.apply_root_motion); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimatorController controller;
    controller.clips[0] = MakeClip({.name = "move",
                                    .length = 0.5f,
                                    .positions = {SlideX()},
                                    .events = {{0.5f, "End"}, {0.5f, "Hit"}}});
    controller.clips[1] = MakeClip({.name = "rest"});
    // A weak reference, because one of the cases destroys the Animator during the steps.
    Weak<Animator> a = &Animate(std::move(controller));
    receiver->on_end = c.on_end;
    // Keeps the record alive by its own share, since receiver may dangle after the steps.
    const auto heard = receiver->heard;
    // 40 steps reach 39/60 = 0.65 s, past both events at 0.5 s.
    Step(40);
    EXPECT_EQ(std::count(heard->begin(), heard->end(), "End"), 1);
    EXPECT_EQ(std::count(heard->begin(), heard->end(), "Hit"), c.hits);
    EXPECT_EQ(a.Get() == nullptr, c.check == nullptr);
    if (!a) continue;
    c.check(*a.Get());
    a->GetNode().Destroy();
  }
}

TEST_F(AnimatorTest, ContentFaultsAreLogged) {
  LogCapture log;
  Animate(
      MakeClip({.name = "broken", .positions = {SlideX("Missing")}, .events = {{0.0f, "Nobody"}}}));
  Step();
  // Neither fault throws: the unknown target is logged first, and the clip still goes on to its
  // event.
  EXPECT_THAT(log.Lines(),
              ElementsAre("Animator on 'gun': clip 'broken' has no target 'Missing'",
                          "Animation event 'Nobody' of clip 'broken' on 'gun' has no receiver"));
}

}  // namespace
}  // namespace sky
