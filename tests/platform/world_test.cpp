/*
 * Drives the world frame by frame with small components and checks what they recorded: the order
 * of frame steps, when sequences and delayed calls resume or die, what is logged when something
 * throws, how scenes are replaced and how transforms follow their parents. The components push
 * events into a shared vector or count in public fields, and the tests read these between calls to
 * Step. A frame is a sixtieth of a second, which the frame counts in the timing tests rely on.
 */
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/log.h"
#include "platform/node.h"

namespace sky {
namespace {

using test::EngineTest;

// Set by the constructor of the Events fixture. Record writes through it without a null check, so
// a Probe can only be used in tests on that fixture.
std::vector<std::string>* g_events = nullptr;
void Record(std::string event) { g_events->push_back(std::move(event)); }

// Writes one event at every frame step it can observe.
class Probe : public Component {
 public:
  void Awake() override { Record("awake"); }
  void OnEnable() override { Record("enable"); }
  void OnDisable() override { Record("disable"); }
  void Start() override {
    Record("start");
    // The result of FindOperation is dereferenced unchecked, so the name has to be listed in
    // Operations() below. Start begins both kinds of deferred work, which lets one probe show
    // where each falls in the frame.
    GetWorld().Invoke(*this, *FindOperation("Delayed"), 0.0f);
    StartSequence(Waits());
  }
  void Update() override { Record("update"); }
  void OnDestroy() override { Record("destroy"); }
  void Delayed() { Record("delayed"); }
  OperationTable Operations() const override {
    // The array is static, so it is still valid after the return, whatever the table keeps of it.
    static constexpr Operation kOps[] = {SKY_OPERATION(Probe, Delayed)};
    return kOps;
  }

 private:
  Sequence Waits() {
    co_await NextFrame{};
    Record("next-frame");
    co_await EndOfFrame{};
    Record("end-of-frame");
  }
};

class Events : public EngineTest {
 protected:
  Events() { g_events = &events; }
  ~Events() override { g_events = nullptr; }
  std::vector<std::string> events;
};

TEST_F(Events, FrameStepsRunInOrder) {
  Node& node = world.CreateNode("probe");
  node.AddComponent<Probe>();
  EXPECT_EQ(events, (std::vector<std::string>{"awake", "enable"}));
  events.clear();
  Step();
  // A call with no delay still runs in the frame that asked for it, after Update. The sequence has
  // only reached its first wait, so it has recorded nothing yet.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "delayed"}));
  events.clear();
  Step();
  // The delayed call does not repeat, and both waits of the sequence end within this one frame, on
  // either side of its end.
  EXPECT_EQ(events, (std::vector<std::string>{"update", "next-frame", "end-of-frame"}));
  events.clear();
  node.Destroy();
  // The node counts as dead as soon as Destroy returns. The callbacks are checked only after the
  // next Step, and no update is among them.
  EXPECT_FALSE(node.IsAlive());
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"disable", "destroy"}));
  EXPECT_EQ(world.RootCount(), 0);
}

TEST_F(Events, ComponentsOfInactiveNodesWakeWhenActivated) {
  Node& node = world.CreateNode("probe");
  node.SetActive(false);
  node.AddComponent<Probe>();
  Step();
  EXPECT_TRUE(events.empty());
  node.SetActive(true);
  // Activation itself wakes and enables the component, before any frame runs; Start still waits
  // for the next frame.
  EXPECT_EQ(events, (std::vector<std::string>{"awake", "enable"}));
  events.clear();
  Step();
  EXPECT_EQ(events.front(), "start");
}

TEST_F(Events, AComponentDisabledBeforeItsNodeFirstWokeWakesWithItAndEnablesLater) {
  Node& node = world.CreateNode("probe");
  node.SetActive(false);
  auto& probe = node.AddComponent<Probe>();
  probe.SetEnabled(false);
  node.SetActive(true);
  // Waking depends on the node alone, while OnEnable also needs the component's own flag. Enabling
  // it later must not wake it a second time.
  EXPECT_EQ(events, (std::vector<std::string>{"awake"}));
  probe.SetEnabled(true);
  EXPECT_EQ(events, (std::vector<std::string>{"awake", "enable"}));
  events.clear();
  Step();
  EXPECT_EQ(events.front(), "start");
}

// Counts how many steps of a sequence ran.
class Stepper : public Component {
 public:
  int steps = 0;
  Sequence Scaled(float s) {
    co_await WaitSeconds{s};
    ++steps;
  }
  Sequence Real(float s) {
    co_await WaitRealtime{s};
    ++steps;
  }
  // The flag is held by reference so that a test can change it during the wait, and it must
  // therefore outlive the sequence.
  Sequence Until(const bool& flag) {
    co_await WaitUntil([&flag] { return flag; });
    ++steps;
  }
  Sequence UntilCalled(std::function<bool()> predicate) {
    co_await WaitUntil(std::move(predicate));
    ++steps;
  }
  // Deactivates its own node in the middle of a step, then waits.
  Sequence HideSelfThenWait() {
    ++steps;
    co_await NextFrame{};
    GetNode().SetActive(false);
    ++steps;  // the running step finishes
    co_await NextFrame{};
    ++steps;  // never reached
  }
  // Adds one step a frame for as long as it lives, so the count tells how many frames it was
  // resumed in.
  Sequence Forever() {
    for (;;) {
      co_await NextFrame{};
      ++steps;
    }
  }
  Sequence Throws() {
    // The wait moves the throw out of StartSequence and into a later frame, where the world has to
    // deal with it.
    co_await NextFrame{};
    throw SceneError("missing reference: thing");
  }
};

TEST_F(EngineTest, ScaledWaitsStandStillAtTimeScaleZeroRealOnesDoNot) {
  auto& scaled = world.CreateNode("a").AddComponent<Stepper>();
  auto& real = world.CreateNode("b").AddComponent<Stepper>();
  scaled.StartSequence(scaled.Scaled(0.5f));
  real.StartSequence(real.Real(0.5f));
  world.GetTime().time_scale = 0;
  // Sixty frames are a full real second, twice the real wait, yet no scaled time passes.
  Step(60);
  EXPECT_EQ(scaled.steps, 0);
  EXPECT_EQ(real.steps, 1);
  world.GetTime().time_scale = 1;
  // At normal speed 29 frames give about 0.483 scaled seconds, just short of 0.5, and two more
  // give about 0.517. Using two keeps the test off the exact boundary, where rounding would
  // decide.
  Step(29);
  EXPECT_EQ(scaled.steps, 0);
  Step(2);
  EXPECT_EQ(scaled.steps, 1);
}

// What the desktop loop asks before it leaves a frame undrawn: at time scale 0 waits on scaled
// seconds stand still, and so do conditions until something else makes them true (a step
// that runs all the same shows in StepsRun()).
TEST_F(EngineTest, OnlyScaledAndConditionWaitsStandStill) {
  const bool never = false;
  struct Case {
    const char* name;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    Sequence (*start)(Stepper&, const bool&);
    bool still;
  };
  const Case cases[] = {
      {"scaled", [](Stepper& s, const bool&) { return s.Scaled(5); }, true},
      {"real", [](Stepper& s, const bool&) { return s.Real(5); }, false},
      {"condition", [](Stepper& s, const bool& flag) { return s.Until(flag); }, true},
      {"next frame", [](Stepper& s, const bool&) { return s.Forever(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& node = world.CreateNode(c.name);
    Stepper& stepper = node.AddComponent<Stepper>();
    world.GetTime().time_scale = 0;
    stepper.StartSequence(c.start(stepper, never));
    Step();
    EXPECT_EQ(world.Sequences().StandsStill(), c.still);
    // StandsStill() answers for the whole scheduler, so each case removes its waiter before the
    // next begins. With no sequence left the answer is true, which the last check confirms.
    node.Destroy();
    Step();
    EXPECT_TRUE(world.Sequences().StandsStill());
  }
}

// Past the states and the frames made ready in advance, sequences still start, wait and end.
TEST_F(EngineTest, SequencesBeyondTheReservedRoomRunAndEnd) {
  auto& s = world.CreateNode("a").AddComponent<Stepper>();
  const int count = static_cast<int>(Scheduler::kReservedSequences) + 1000;
  for (int i = 0; i < count; ++i) s.StartSequence(s.Scaled(0.1f));
  EXPECT_EQ(world.Sequences().LiveCount(), count);
  // The waits of 0.1 seconds need about six frames, so ten are enough to end them all.
  Step(10);
  EXPECT_EQ(s.steps, count);
  EXPECT_EQ(world.Sequences().LiveCount(), 0);
  // The second batch starts once the first has ended completely, so it also checks that a
  // scheduler that overflowed its reserve can be filled again.
  for (int i = 0; i < count; ++i) s.StartSequence(s.Scaled(0.1f));
  Step(10);
  EXPECT_EQ(s.steps, 2 * count);
}

// Labelled waits of every frame-step kind, which note their label when they end.
class Waiter : public Component {
 public:
  std::vector<std::string> ended;
  // The label is taken by value because the sequence outlives the call: a reference to the
  // caller's temporary string would dangle by the time the wait ends.
  Sequence Scaled(std::string label, float s) {
    co_await WaitSeconds{s};
    ended.push_back(label);
  }
  Sequence Real(std::string label, float s) {
    co_await WaitRealtime{s};
    ended.push_back(label);
  }
  Sequence Until(std::string label, std::function<bool()> predicate) {
    co_await WaitUntil(std::move(predicate));
    ended.push_back(label);
  }
  Sequence Next(std::string label) {
    co_await NextFrame{};
    ended.push_back(label);
  }
};

// Waits that end in the same frame resume in the order they began, whatever their kind and
// however long each was: here the third frame ends them all.
TEST_F(EngineTest, WaitsEndingTogetherResumeInTheOrderTheyBegan) {
  auto& w = world.CreateNode("a").AddComponent<Waiter>();
  const auto third_frame = [this] { return world.GetTime().frame_count >= 3; };
  // Two frames give about 0.033 seconds and three give 0.05, so 0.035, 0.04 and 0.045 all fall due
  // in the third. Resuming by due time would put 0.035 first, which the expected order rules out.
  w.StartSequence(w.Scaled("scaled 0.04", 0.04f));
  w.StartSequence(w.Until("condition", third_frame));
  w.StartSequence(w.Scaled("scaled 0.035", 0.035f));
  w.StartSequence(w.Real("real 0.04", 0.04f));
  w.StartSequence(w.Scaled("scaled 0.045", 0.045f));
  Step(2);
  EXPECT_TRUE(w.ended.empty());
  Step();
  EXPECT_EQ(w.ended, (std::vector<std::string>{"scaled 0.04", "condition", "scaled 0.035",
                                               "real 0.04", "scaled 0.045"}));
}

// Starts waits from its first Update, in the frame's update step.
class UpdateWaiter : public Waiter {
 public:
  void Update() override {
    // Without this guard every frame's Update would begin two more waits.
    if (started_) return;
    started_ = true;
    StartSequence(Scaled("no time", 0.0f));
    StartSequence(Next("next frame"));
  }

 private:
  bool started_ = false;
};

TEST_F(EngineTest, AWaitOfNoTimeBegunInAFrameEndsInTheNext) {
  auto& w = world.CreateNode("a").AddComponent<UpdateWaiter>();
  Step();
  // A wait of zero seconds is not skipped: it gives up the rest of the frame, just as NextFrame
  // does, and the two then resume in the order they were started.
  EXPECT_TRUE(w.ended.empty());
  Step();
  EXPECT_EQ(w.ended, (std::vector<std::string>{"no time", "next frame"}));
}

TEST_F(EngineTest, ConditionIsTestedFromTheNextFrame) {
  auto& s = world.CreateNode("a").AddComponent<Stepper>();
  bool flag = true;
  s.StartSequence(s.Until(flag));
  // The flag is already true, but starting the sequence does not test it; the first test comes
  // with the next Step.
  EXPECT_EQ(s.steps, 0);
  Step();
  EXPECT_EQ(s.steps, 1);
  flag = false;
  s.StartSequence(s.Until(flag));
  Step(3);
  EXPECT_EQ(s.steps, 1);
  flag = true;
  Step();
  EXPECT_EQ(s.steps, 2);
}

TEST_F(EngineTest, DeactivatedOwnerFinishesItsStepAndNeverResumes) {
  auto& s = world.CreateNode("a").AddComponent<Stepper>();
  s.StartSequence(s.HideSelfThenWait());
  // StartSequence runs the body at once up to its first wait, which gives the first step.
  EXPECT_EQ(s.steps, 1);
  Step();
  EXPECT_EQ(s.steps, 2);
  // Reactivating the node does not revive the sequence, which ended with the deactivation instead
  // of being put on hold.
  s.GetNode().SetActive(true);
  Step(3);
  EXPECT_EQ(s.steps, 2);
  EXPECT_EQ(world.Sequences().LiveCount(), 0);
}

TEST_F(EngineTest, SequencesOfADestroyedNodeStopAtOnce) {
  auto& s = world.CreateNode("a").AddComponent<Stepper>();
  s.StartSequence(s.Forever());
  Step(2);
  EXPECT_EQ(s.steps, 2);
  s.GetNode().Destroy();
  // Checked before any Step, since the sequence has to be gone when Destroy returns. The frames
  // after it only have to pass; the component is not read again.
  EXPECT_EQ(world.Sequences().LiveCount(), 0);
  Step(2);
}

TEST_F(EngineTest, SequenceOnAnInactiveNodeIsNotStarted) {
  auto& s = world.CreateNode("a").AddComponent<Stepper>();
  s.GetNode().SetActive(false);
  LogCapture log;
  s.StartSequence(s.Forever());
  // The request is refused with a log line instead of an exception, and nothing is left live in
  // the scheduler.
  EXPECT_EQ(world.Sequences().LiveCount(), 0);
  EXPECT_TRUE(log.Contains("Sequence not started: node 'a' is inactive"));
}

TEST_F(EngineTest, AFailingSequenceIsLoggedWithWhereItStartedAndEnds) {
  auto& s = world.CreateNode("a").AddComponent<Stepper>();
  LogCapture log;
  // The log names the line of the StartSequence call, so this must stay directly above it; a line
  // put between them makes the expected text wrong.
  const int started = __LINE__ + 1;
  s.StartSequence(s.Throws());
  Step(2);
  EXPECT_TRUE(
      log.Contains("Sequence of Stepper on 'a' failed: missing reference: thing (started at "
                   "world_test.cpp:" +
                   std::to_string(started) + ")"));
  EXPECT_EQ(world.Sequences().LiveCount(), 0);
}

// Whatever a wait predicate throws ends its sequence with the failure log; the owner's
// other sequences and the frame go on.
TEST_F(EngineTest, AWaitPredicateThatThrowsAnythingIsReportedAndTheFrameGoesOn) {
  struct Case {
    const char* node;
    std::function<bool()> predicate;
    const char* what;
  };
  const Case cases[] = {
      {"exception", []() -> bool { throw SceneError("no sign"); }, "no sign"},
      {"anything", []() -> bool { throw 42; }, "unknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    auto& s = world.CreateNode(c.node).AddComponent<Stepper>();
    LogCapture log;
    s.StartSequence(s.Forever());
    const int started = __LINE__ + 1;
    s.StartSequence(s.UntilCalled(c.predicate));
    Step(3);
    // The whole log is compared, so three frames must yield exactly one failure line.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Sequence of Stepper on '" + std::string(c.node) + "' failed: " + c.what +
                  " (started at world_test.cpp:" + std::to_string(started) + ")"}));
    // All three steps come from Forever(), one a frame. The failing sequence never reaches its own
    // increment.
    EXPECT_EQ(s.steps, 3);
  }
}

class Counter : public Component {
 public:
  int calls = 0;
  void Bump() { ++calls; }
  void Update() override {
    // The node has no children in these tests, so asking for child 3 throws from inside Update.
    if (fail) GetNode().Child(3);
  }
  bool fail = false;
  OperationTable Operations() const override {
    static constexpr Operation kOps[] = {SKY_OPERATION(Counter, Bump)};
    return kOps;
  }
};

TEST_F(EngineTest, DelayedCallsRunAfterScaledDelayAndDieWithTheirComponent) {
  auto& kept = world.CreateNode("kept").AddComponent<Counter>();
  auto& gone = world.CreateNode("gone").AddComponent<Counter>();
  kept.Invoke("Bump", 0.3f);
  gone.Invoke("Bump", 0.3f);
  world.GetTime().time_scale = 0.1f;
  Step(179);  // 0.3 scaled seconds take 3 real seconds at a tenth of the speed
  EXPECT_EQ(kept.calls, 0);
  // After 179 frames about 0.298 scaled seconds have passed, so this call is dropped just before
  // it is due. Two more frames reach about 0.302 and run only the other one, leaving none pending.
  gone.GetNode().Destroy();
  Step(2);
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(world.PendingDelayedCalls(), 0);
}

TEST_F(EngineTest, UnknownOperationIsLoggedNotScheduled) {
  auto& c = world.CreateNode("n").AddComponent<Counter>();
  LogCapture log;
  c.Invoke("Nope", 0.1f);
  EXPECT_EQ(world.PendingDelayedCalls(), 0);
  EXPECT_TRUE(log.Contains("Invoke: Counter has no operation 'Nope'"));
  // Call runs the operation at once and returns whether the name was found, so Bump has counted by
  // the time it returns.
  EXPECT_FALSE(c.Call("Nope"));
  EXPECT_TRUE(c.Call("Bump"));
  EXPECT_EQ(c.calls, 1);
}

TEST_F(EngineTest, AFailingUpdateIsLoggedAndTheFrameGoesOn) {
  auto& bad = world.CreateNode("bad").AddComponent<Counter>();
  bad.fail = true;
  auto& good = world.CreateNode("good").AddComponent<Counter>();
  // A call without delay runs after the updates, so it shows that the frame went on past the
  // throw.
  good.Invoke("Bump", 0);
  LogCapture log;
  Step();
  EXPECT_EQ(good.calls, 1);
  EXPECT_TRUE(log.Contains("Counter.Update failed on 'bad': node 'bad' has no child 3 (it has 0)"));
}

TEST_F(EngineTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsMarkedNodes) {
  int builds = 0;
  world.RegisterScene(0, [&](World& w) {
    ++builds;
    w.CreateNode("scene").AddChild("child");
  });
  world.LoadSceneNow(0);
  Node& keeper = world.CreateNode("keeper");
  keeper.KeepAcrossLoads();
  // A weak handle is needed because the load destroys this node: it then tests false, where a
  // plain reference would dangle.
  Weak<Node> old_scene = world.Find("scene");
  ASSERT_TRUE(old_scene);
  world.LoadScene(0);
  // LoadScene only makes a request, so the builder has not run again until Step finishes the
  // frame.
  EXPECT_EQ(builds, 1);
  Step();
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(old_scene);
  EXPECT_NE(world.Find("scene/child"), nullptr);
  EXPECT_NE(world.Find("keeper"), nullptr);
  // The two roots are the rebuilt scene and the keeper; the old scene must not linger beside them.
  EXPECT_EQ(world.RootCount(), 2);
}

TEST_F(EngineTest, WorldPositionFollowsParentTransforms) {
  Node& parent = world.CreateNode("p");
  Node& child = parent.AddChild("c");
  child.SetLocalPosition({1, 0, 0});
  parent.SetLocalPosition({0, 5, 0});
  parent.SetLocalScale({2, 2, 2});
  EXPECT_FLOAT_EQ(child.WorldPosition().x, 2);
  EXPECT_FLOAT_EQ(child.WorldPosition().y, 5);
  parent.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  // The child's offset (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and moved up by 5,
  // giving (0, 7, 0). The cosine of 90 degrees is not exactly zero in floats, hence the tolerance.
  EXPECT_NEAR(child.WorldPosition().x, 0, 1e-5);
  EXPECT_NEAR(child.WorldPosition().y, 7, 1e-5);
  EXPECT_EQ(child.SiblingIndex(), 0);
  EXPECT_THROW(parent.Child(1), SceneError);
}

// A node that only moves keeps its basis and works out its last column alone: it must still
// come out exactly as a node that works out everything.
TEST_F(EngineTest, AMovedNodesWorldTransformIsTheSameAsAFreshOnes) {
  Node& parent = world.CreateNode("p");
  parent.SetLocalPosition({0.3f, 5.1f, -2.7f});
  parent.SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
  parent.SetLocalScale({1.3f, 0.7f, 2.1f});
  Node& moved = parent.AddChild("moved");
  moved.SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0, 1, 0)));
  // Reading the transform here works out the basis once, so that the moves below have one to keep.
  moved.LocalToWorld();
  for (const glm::vec3 at : {glm::vec3(1.7f, -0.3f, 0.9f), glm::vec3(-4.1f, 2.2f, 0.01f)}) {
    moved.SetLocalPosition(at);
    Node& fresh = parent.AddChild("fresh");
    fresh.SetLocalRotation(moved.LocalRotation());
    fresh.SetLocalPosition(at);
    // Compared exactly, not within a tolerance, so the shortcut has to give the same bits as the
    // full calculation.
    EXPECT_EQ(moved.LocalToWorld(), fresh.LocalToWorld());
  }
  // Now the kept basis is out of date, and the move that follows must not make the node look as if
  // only its position had changed.
  parent.SetLocalRotation(glm::angleAxis(-0.4f, glm::vec3(0, 0, 1)));
  moved.SetLocalPosition({0.5f, 0.5f, 0.5f});
  Node& fresh = parent.AddChild("after the parent turned");
  fresh.SetLocalRotation(moved.LocalRotation());
  fresh.SetLocalPosition({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(moved.LocalToWorld(), fresh.LocalToWorld());
}

// A move leaves the bases below as they were; a turn or a scale after it, before anything
// read the transforms, must still reach every descendant's basis.
TEST_F(EngineTest, DescendantsFollowATurnOrScaleThatComesAfterAMove) {
  const auto turn = [](Node& n) { n.SetLocalRotation(glm::angleAxis(0.9f, glm::vec3(0, 0, 1))); };
  const auto scale = [](Node& n) { n.SetLocalScale({1.5f, 0.5f, 2.0f}); };
  // Each lambda has its own type, so both are wrapped in std::function to share one list.
  for (const auto& change : {std::function<void(Node&)>(turn), std::function<void(Node&)>(scale)}) {
    Node& root = world.CreateNode("root");
    Node& parent = root.AddChild("parent");
    Node& leaf = parent.AddChild("leaf");
    leaf.SetLocalPosition({1.0f, 2.0f, 3.0f});
    leaf.LocalToWorld();
    root.SetLocalPosition({0.5f, -1.0f, 0.0f});  // dirties all, bases kept
    change(root);
    // This chain gets its final values before anything reads it, so it has no earlier state to
    // reuse.
    Node& fresh_root = world.CreateNode("fresh root");
    fresh_root.SetLocalPosition(root.LocalPosition());
    fresh_root.SetLocalRotation(root.LocalRotation());
    fresh_root.SetLocalScale(root.LocalScale());
    Node& fresh_leaf = fresh_root.AddChild("parent").AddChild("leaf");
    fresh_leaf.SetLocalPosition(leaf.LocalPosition());
    EXPECT_EQ(leaf.LocalToWorld(), fresh_leaf.LocalToWorld());
  }
}

}  // namespace
}  // namespace sky
