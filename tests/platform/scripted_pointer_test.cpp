/*
 * Checks how presses, moves and releases made between two latches are folded into one
 * PointerState. Each case is a list of frames: a script acts on the pointer, Latch is called once,
 * and the result is compared with the frame's expected values. One pointer serves a whole case, so
 * a frame starts from the state its predecessors left. The last test drives a pointer through
 * World::Tick instead of calling Latch itself.
 */
#include "platform/scripted_pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/world.h"

namespace sky {
namespace {

// The expected values describe the latch that follows the script: pressed and released are true
// for one latch only, while held and position carry over until something changes them.
struct Frame {
  std::function<void(ScriptedPointer&)> script;  // what happens before the latch
  bool pressed, released, held;
  glm::vec2 position;
};

struct PointerCase {
  const char* name;
  std::vector<Frame> frames;
};

class PointerFoldingTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerFoldingTest, EachLatchFoldsWhatHappenedSinceTheLastOne) {
  ScriptedPointer pointer;
  // Used in the messages alone: EXPECT lets the remaining frames run after a mismatch, and the
  // index tells which frame it was.
  int index = 0;
  for (const Frame& frame : GetParam().frames) {
    frame.script(pointer);
    const PointerState state = pointer.Latch();
    EXPECT_EQ(state.pressed, frame.pressed) << "frame " << index;
    EXPECT_EQ(state.released, frame.released) << "frame " << index;
    EXPECT_EQ(state.held, frame.held) << "frame " << index;
    EXPECT_EQ(state.position, frame.position) << "frame " << index;
    ++index;
  }
}

// Stands for a frame without input, which shows what carries over from the frame before.
void Idle(ScriptedPointer&) {}

INSTANTIATE_TEST_SUITE_P(Scripts, PointerFoldingTest,
                         ::testing::Values(PointerCase{"Untouched",
                                                       {{Idle, false, false, false, {0, 0}}}},
                                           PointerCase{"PressHoldRelease",
                                                       {{[](ScriptedPointer& p) {
                                                           p.Press({10, 20});
                                                         },
                                                         true,
                                                         false,
                                                         true,
                                                         {10, 20}},
                                                        {Idle, false, false, true, {10, 20}},
                                                        {[](ScriptedPointer& p) {
                                                           p.MoveTo({30, 40});
                                                         },
                                                         false,
                                                         false,
                                                         true,
                                                         {30, 40}},
                                                        {[](ScriptedPointer& p) {
                                                           // The position follows the release too, and the idle
                                                           // frame after it keeps {50, 60} with released back
                                                           // to false.
                                                           p.Release({50, 60});
                                                         },
                                                         false,
                                                         true,
                                                         false,
                                                         {50, 60}},
                                                        {Idle, false, false, false, {50, 60}}}},
                                           PointerCase{"PressAndReleaseInOneFrameIsAPressOnly",
                                                       {{[](ScriptedPointer& p) {
                                                           p.Press({1, 2});
                                                           // The release clears held and moves to {3, 4}, but
                                                           // the press wins over it in this latch. The idle
                                                           // frame that follows shows that the release isn't
                                                           // reported late either.
                                                           p.Release({3, 4});
                                                         },
                                                         true,
                                                         false,
                                                         false,
                                                         {3, 4}},
                                                        {Idle, false, false, false, {3, 4}}}},
                                           PointerCase{"ReleaseAndPressAgainInOneFrameIsAPressOnly",
                                                       {{[](ScriptedPointer& p) {
                                                           p.Press({1, 1});
                                                         },
                                                         true,
                                                         false,
                                                         true,
                                                         {1, 1}},
                                                        {[](ScriptedPointer& p) {
                                                           // The button is down at both latches, so held alone
                                                           // would look like one long press; pressed tells the
                                                           // reader that a new one began, at {5, 5}.
                                                           p.Release({2, 2});
                                                           p.Press({5, 5});
                                                         },
                                                         true,
                                                         false,
                                                         true,
                                                         {5, 5}}}},
                                           PointerCase{"PressWhileDownOnlyMoves",
                                                       {{[](ScriptedPointer& p) {
                                                           p.Press({1, 1});
                                                         },
                                                         true,
                                                         false,
                                                         true,
                                                         {1, 1}},
                                                        {[](ScriptedPointer& p) {
                                                           // The button is already down from the frame before,
                                                           // so no second press is reported; only the position
                                                           // goes from {1, 1} to {2, 2}.
                                                           p.Press({2, 2});
                                                         },
                                                         false,
                                                         false,
                                                         true,
                                                         {2, 2}}}},
                                           PointerCase{"ReleaseWhileUpOnlyMoves",
                                                       {{[](ScriptedPointer& p) {
                                                           // Nothing was pressed before, so there is no press
                                                           // to end: released stays false and the position goes
                                                           // from {0, 0} to {7, 8}.
                                                           p.Release({7, 8});
                                                         },
                                                         false,
                                                         false,
                                                         false,
                                                         {7, 8}}}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ScriptedPointerTest, TheWorldSeesOneLatchPerFrame) {
  ScriptedPointer pointer;
  // The world gets the pointer's address, so the pointer is declared first and outlives it.
  World world(Services{nullptr, nullptr, &pointer});
  pointer.Press({100, 200});
  // A second latch within this tick would already have cleared pressed, so the check below also
  // rules that out.
  world.Tick(1.0 / 60);
  EXPECT_TRUE(world.GetPointer().pressed);
  EXPECT_EQ(world.GetPointer().position, glm::vec2(100, 200));
  // No input came in between: this tick's latch drops pressed, and held stays true because nothing
  // released the button. Without a new latch pressed would still be true.
  world.Tick(1.0 / 60);
  EXPECT_FALSE(world.GetPointer().pressed);
  EXPECT_TRUE(world.GetPointer().held);
}

}  // namespace
}  // namespace sky
