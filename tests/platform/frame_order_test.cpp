// The whole frame order of world.h, pinned in one frame where every step has something to
// do: the pointer, a system at every stage, a component that starts, a trigger pair, an
// update, the HTTP poll, a sequence at both of its points, a delayed call, an animation
// event, a destruction, a scene load, the store's commit and the log's flush.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/pointer.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/world.h"

namespace sky {
namespace {

// What ran, in order, with the frame number each step saw: every step of one frame must
// see that frame's latched clocks.
struct Journal {
  void Write(std::string entry) {
    entries.push_back(std::move(entry));
    frames.push_back(time ? time->frame_count : -1);
  }
  std::vector<std::string> Take() {
    frames.clear();
    return std::exchange(entries, {});
  }

  const Time* time = nullptr;
  std::vector<std::string> entries;
  std::vector<int64_t> frames;
};

class RecordingPointer final : public PointerSource {
 public:
  explicit RecordingPointer(Journal& journal) : journal_(journal) {}
  PointerState Latch() override {
    journal_.Write("pointer");
    return {};
  }

 private:
  Journal& journal_;
};

class RecordingHttp final : public HttpClient {
 public:
  explicit RecordingHttp(Journal& journal) : journal_(journal) {}
  std::unique_ptr<HttpRequest> Post(const std::string&, std::string,
                                    const std::vector<HttpHeader>&) override {
    throw std::logic_error("no posts in this test");
  }
  void Poll() override { journal_.Write("http poll"); }

 private:
  Journal& journal_;
};

class RecordingStore final : public PreferenceStore {
 public:
  explicit RecordingStore(Journal& journal) : journal_(journal) {}
  bool HasKey(std::string_view) const override { return false; }
  int32_t GetInt(std::string_view, int32_t fallback) const override { return fallback; }
  void SetInt(std::string_view, int32_t) override {}
  void Commit() override { journal_.Write("commit"); }
  std::map<std::string, int32_t> All() const override { return {}; }

 private:
  Journal& journal_;
};

class RecordingLog final : public LogSink {
 public:
  explicit RecordingLog(Journal& journal) : journal_(journal) { Log::AddSink(this); }
  ~RecordingLog() override { Log::RemoveSink(this); }
  RecordingLog(const RecordingLog&) = delete;
  RecordingLog& operator=(const RecordingLog&) = delete;
  void Write(std::string_view) override {}
  void Flush() override { journal_.Write("log flush"); }

 private:
  Journal& journal_;
};

class RecordingSystem final : public FrameSystem {
 public:
  RecordingSystem(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Step(World&) override { journal_.Write(name_); }

 private:
  Journal& journal_;
  std::string name_;
};

// Hears its own start, updates, trigger entries, delayed call and animation event, and runs
// a sequence that waits for the next frame and then for the end of that frame.
class Probe : public Component {
 public:
  explicit Probe(Journal& journal) : journal_(journal) {}
  void Start() override { journal_.Write("start"); }
  void Update() override { journal_.Write("update"); }
  void OnTriggerEnter(Collider&) override { journal_.Write("trigger enter"); }
  void Delayed() { journal_.Write("delayed call"); }
  void Cue() { journal_.Write("animation event"); }
  void RunSequence() { StartSequence(Waits()); }
  OperationTable Operations() const override {
    static constexpr Operation kOps[] = {SKY_OPERATION(Probe, Delayed), SKY_OPERATION(Probe, Cue)};
    return kOps;
  }

 private:
  Sequence Waits() {
    co_await NextFrame{};
    journal_.Write("next frame");
    co_await EndOfFrame{};
    journal_.Write("end of frame");
  }

  Journal& journal_;
};

class Doomed : public Component {
 public:
  explicit Doomed(Journal& journal) : journal_(journal) {}
  void OnDestroy() override { journal_.Write("destroy"); }

 private:
  Journal& journal_;
};

class FrameOrder : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  FrameOrder() {
    journal.time = &world.GetTime();
    for (const auto& [stage, name] : kStageNames) {
      systems.push_back(std::make_unique<RecordingSystem>(journal, name));
      world.AddSystem(stage, systems.back().get());
    }
    world.RegisterScene(1, [this](World&) { journal.Write("scene load"); });
  }

  // A trigger with an animator whose event falls in the second frame, and a body away from
  // it; after the first frame the test arranges the rest between frames.
  Node& BuildBoard() {
    Node& trigger = world.CreateNode("trigger");
    trigger.AddComponent<Collider>().SetTrigger(true);
    Animator& animator = trigger.AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->clips[0] = std::make_shared<const AnimationClip>(
        AnimationClip{.name = "cue", .length = 1, .events = {{0.01f, "Cue"}}});
    animator.controller = controller;
    world.CreateNode("body").AddComponent<Collider>();
    world.Find("body")->SetLocalPosition({0, 10, 0});
    return trigger;
  }

  static constexpr std::pair<Stage, const char*> kStageNames[] = {
      {Stage::kInput, "input systems"},     {Stage::kAds, "ads systems"},
      {Stage::kPhysics, "physics systems"}, {Stage::kInterface, "interface systems"},
      {Stage::kNetwork, "network systems"}, {Stage::kAnimation, "animation systems"},
      {Stage::kRender, "render systems"},
  };

  Journal journal;
  SeededRandom random{1};
  RecordingPointer pointer{journal};
  RecordingHttp http{journal};
  RecordingStore prefs{journal};
  RecordingLog log{journal};
  World world{Services{.random = &random, .prefs = &prefs, .pointer = &pointer, .http = &http}};
  std::vector<std::unique_ptr<RecordingSystem>> systems;
};

TEST_F(FrameOrder, EveryStepOfAFrameRunsInTheOrderTheWorldStates) {
  Node& trigger = BuildBoard();
  world.Tick(kDt);  // the animator starts its clip; the body is not in the trigger yet
  Probe& probe = trigger.AddComponent<Probe>(journal);
  world.Find("body")->SetLocalPosition({0, 0, 0});
  world.Invoke(probe, *probe.FindOperation("Delayed"), 0.0f);
  probe.RunSequence();
  world.CreateNode("doomed").AddComponent<Doomed>(journal);
  world.Find("doomed")->Destroy();
  world.LoadScene(1);
  journal.Take();

  world.Tick(kDt);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{
                                 "pointer",            // 2. input
                                 "input systems",      //
                                 "ads systems",        //
                                 "start",              // 3. start
                                 "trigger enter",      // 4. physics
                                 "physics systems",    //
                                 "interface systems",  // 5. update
                                 "update",             //
                                 "http poll",          // 6. sequences
                                 "network systems",    //
                                 "next frame",         //
                                 "delayed call",       // 7. delayed calls
                                 "animation event",    // 8. animation
                                 "animation systems",  //
                                 "render systems",     // 9. render
                                 "end of frame",       // 10. end of frame
                                 "destroy",            // 11. destroy, load, commit, flush
                                 "scene load",         //
                                 "commit",             //
                                 "log flush",          //
                             }));
  // 1. time: latched before anything else, the same for every step.
  EXPECT_EQ(journal.frames, std::vector<int64_t>(journal.entries.size(), 2));
}

TEST_F(FrameOrder, ASuspendedFrameOnlyLatchesThePointerRunsTheAdsAndFlushesTheLog) {
  BuildBoard();
  world.Tick(kDt);
  journal.Take();
  world.SetSuspended(true);
  world.Tick(kDt);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"pointer", "ads systems", "log flush"}));
  EXPECT_EQ(world.GetTime().frame_count, 1);
}

}  // namespace
}  // namespace sky
