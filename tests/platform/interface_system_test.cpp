/*
 * Runs a world frame by frame with a scripted pointer and checks what the pointer hits, when
 * buttons click and look pressed, and which elements hear enter, up and exit. The fixture lays out
 * a canvas of buttons whose operations are looked up by name on a Menu that counts the calls.
 * Press, MoveTo and Release set the pointer's next state and then tick one frame, so a test reads
 * the counters straight afterwards. The last tests cover finding a button at several screen sizes
 * and the log lines of clicks that reach no operation.
 */
#include "platform/interface_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace sky {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hands the world whatever the test sets; presses and releases last one frame.
class ScriptedPointer : public PointerSource {
 public:
  // The copy is taken before the two edges are cleared. Position and held stay, so a plain Step
  // repeats the pointer where it was without a second press or release.
  PointerState Latch() override {
    const PointerState state = next;
    next.pressed = next.released = false;
    return state;
  }
  PointerState next;
};

class Menu : public Component {
 public:
  int starts = 0;
  int pauses = 0;
  void StartGame() { ++starts; }
  void PauseGame() { ++pauses; }
  OperationTable Operations() const override {
    // Buttons hold these names as strings, such as "StartGame". The array is static so that it
    // outlives the call that hands it out.
    static constexpr Operation kOps[] = {SKY_OPERATION(Menu, StartGame),
                                         SKY_OPERATION(Menu, PauseGame)};
    return kOps;
  }
};

// At 720 x 1280 a canvas unit is a pixel and the canvas origin is pixel (360, 640).
constexpr glm::vec2 kStart{360, 640};
// Each point is the origin plus an element's offset: Icon sits 60 right of Start, giving 360 + 60
// = 420, and Pause 300 above the origin, giving 640 + 300 = 940.
constexpr glm::vec2 kStartIcon{420, 640};
constexpr glm::vec2 kStartLabel{300, 640};
constexpr glm::vec2 kPause{360, 940};
constexpr glm::vec2 kCovered{360, 340};
constexpr glm::vec2 kEmpty{100, 100};
constexpr glm::vec3 kUnder{-260, -540, 0};  // kEmpty in canvas units

class InterfaceTest : public ::testing::Test {
 protected:
  // Order matters here: a later sibling lies on top, so Cover must come after Behind to hide it.
  // Behind runs StartGame as Start does, so a click leaking through Cover would show up in the
  // starts count.
  InterfaceTest() {
    canvas = &world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    menu = &world.CreateNode("Menu").AddComponent<Menu>();
    start = &MakeButton(*canvas, "Start", {0, 0}, "StartGame");
    Element(start->GetNode(), "Icon", {60, 0}, {50, 50}).AddComponent<Image>();
    Element(start->GetNode(), "Label", {-60, 0}, {50, 50}).AddComponent<Text>().text = "Play";
    pause = &MakeButton(*canvas, "Pause", {0, 300}, "PauseGame");
    behind = &MakeButton(*canvas, "Behind", {0, -300}, "StartGame");
    Element(*canvas, "Cover", {0, -300}, {300, 300}).AddComponent<Image>();
  }

  // Adds only the rectangle. The caller decides what else the element carries, and so whether it
  // catches the pointer: an Image or PointerEvents does, a Text does not.
  Node& Element(Node& parent, const char* name, glm::vec2 position, glm::vec2 size) {
    Node& node = parent.AddChild(name);
    node.SetLocalPosition({position, 0});
    node.AddComponent<UiRect>().size = size;
    return node;
  }
  Button& MakeButton(Node& parent, const char* name, glm::vec2 position, const char* op) {
    Node& node = Element(parent, name, position, {200, 100});
    node.AddComponent<Image>();
    auto& button = node.AddComponent<Button>();
    button.target = menu;
    button.operation = op;
    return button;
  }
  void Step() { world.Tick(1.0 / 60); }
  void MoveTo(glm::vec2 p) {
    // Only the position changes, so after a Press the pointer is still held and this is a drag.
    pointer.next.position = p;
    Step();
  }
  void Press(glm::vec2 p) {
    pointer.next = {.pressed = true, .released = false, .held = true, .position = p};
    Step();
  }
  void Release(glm::vec2 p) {
    pointer.next = {.pressed = false, .released = true, .held = false, .position = p};
    Step();
  }

  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  ScriptedPointer pointer;
  // The world is given pointers to the three members above. They must stay declared before it, so
  // that they are destroyed after it.
  World world{Services{&random, &prefs, &pointer}};
  Node* canvas = nullptr;
  Menu* menu = nullptr;
  Button* start = nullptr;
  Button* pause = nullptr;
  Button* behind = nullptr;
};

TEST_F(InterfaceTest, TheTopmostElementCatchesThePointer) {
  struct Case {
    glm::vec2 at;
    const char* element;  // null: none
  };
  // The label lets the pointer through to its button, while the icon catches it itself. The last
  // point is 51 above Start's centre, just past half its height of 100.
  const Case cases[] = {{kStart, "Start"},   {kStartIcon, "Icon"}, {kStartLabel, "Start"},
                        {kCovered, "Cover"}, {kEmpty, nullptr},    {{360, 691}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element ? c.element : "none");
    Node* hit = world.Interface().ElementAt(c.at);
    EXPECT_EQ(hit ? hit->Name() : "none", c.element ? c.element : "none");
  }
  // Deactivating the button takes its icon out of reach too, and nothing else lies at that point.
  start->GetNode().SetActive(false);
  EXPECT_EQ(world.Interface().ElementAt(kStartIcon), nullptr);
}

TEST_F(InterfaceTest, AClickIsAPressAndAReleaseOverTheSameButton) {
  constexpr glm::vec2 kNowhere{0, 0};
  struct Case {
    const char* name;
    // 'p'ress, 'm'ove or 'r'elease at a point, or 'x': make the button not interactable.
    std::vector<std::pair<char, glm::vec2>> script;
    int starts;
  };
  const Case cases[] = {
      {"on the button", {{'p', kStart}, {'r', kStart}}, 1},
      {"on its icon", {{'p', kStartIcon}, {'r', kStartIcon}}, 1},
      {"dragged off and back", {{'p', kStart}, {'m', kEmpty}, {'r', kStart}}, 1},
      {"pressed on one, released on another", {{'p', kStart}, {'r', kPause}}, 0},
      {"pressed elsewhere", {{'p', kEmpty}, {'r', kStart}}, 0},
      {"under a later sibling", {{'p', kCovered}, {'r', kCovered}}, 0},
      {"not interactable", {{'x', kNowhere}, {'p', kStart}, {'r', kStart}}, 0},
      {"made not interactable while held", {{'p', kStart}, {'x', kNowhere}, {'r', kStart}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the count and the flag an 'x' may have cleared are reset
    // first.
    menu->starts = 0;
    start->interactable = true;
    for (const auto& [action, at] : c.script) {
      if (action == 'p') Press(at);
      if (action == 'm') MoveTo(at);
      if (action == 'r') Release(at);
      // No frame runs here, so the button first meets the change together with the next pointer
      // action.
      if (action == 'x') start->interactable = false;
    }
    EXPECT_EQ(menu->starts, c.starts);
    EXPECT_EQ(menu->pauses, 0);
  }
}

TEST_F(InterfaceTest, AButtonShowsPressedWhileHeldOverIt) {
  Press(kStart);
  EXPECT_TRUE(start->IsPressed());
  MoveTo(kEmpty);
  EXPECT_FALSE(start->IsPressed());
  // The icon is a child of the button, so being over it counts as being over the button.
  MoveTo(kStartIcon);
  EXPECT_TRUE(start->IsPressed());
  Release(kStartIcon);
  EXPECT_FALSE(start->IsPressed());
  EXPECT_EQ(menu->starts, 1);
}

TEST_F(InterfaceTest, PointerEventsHearEnterUpAndExit) {
  std::vector<std::string> heard;
  Node& lane = Element(*canvas, "Lane", {-200, 0}, {200, 200});
  auto& lane_events = lane.AddComponent<PointerEvents>();
  lane_events.on_enter = [&] { heard.push_back("enter Lane"); };
  lane_events.on_up = [&] { heard.push_back("up Lane"); };
  lane_events.on_exit = [&] { heard.push_back("exit Lane"); };
  auto& inner = Element(lane, "Inner", {0, 0}, {50, 50}).AddComponent<PointerEvents>();
  inner.on_enter = [&] { heard.push_back("enter Inner"); };
  inner.on_exit = [&] { heard.push_back("exit Inner"); };
  // Lane is centred on pixel (160, 640) and reaches 100 each way, Inner only 25. This point is 40
  // off the centre on both axes, so it is in Lane but outside Inner.
  const glm::vec2 in_lane{120, 600};
  const glm::vec2 in_inner{160, 640};

  MoveTo(kEmpty);
  EXPECT_THAT(heard, IsEmpty());
  MoveTo(in_lane);
  // Lane hears no exit here, since the pointer is still over one of its descendants. On the way
  // out the inner element hears its exit first.
  MoveTo(in_inner);
  Release(in_inner);  // the inner element has no up handler: its parent hears it
  MoveTo(kEmpty);
  EXPECT_THAT(heard,
              ElementsAre("enter Lane", "enter Inner", "up Lane", "exit Inner", "exit Lane"));

  // A handler that destroys its own element leaves nothing behind to call.
  heard.clear();
  lane_events.on_up = [&] { lane.Destroy(); };
  MoveTo(in_lane);
  Release(in_lane);
  MoveTo(kEmpty);
  EXPECT_THAT(heard, ElementsAre("enter Lane"));
}

// A pointer that stays put hears enter and exit only as what lies under it changes: the
// still frames between repeat neither.
TEST_F(InterfaceTest, AStillPointerHearsEnterAndExitAsTheElementUnderItComesAndGoes) {
  std::vector<std::string> heard;
  Node& lane = Element(*canvas, "Lane", {-200, 0}, {200, 200});
  auto& events = lane.AddComponent<PointerEvents>();
  events.on_enter = [&] { heard.push_back("enter"); };
  events.on_exit = [&] { heard.push_back("exit"); };
  // A sibling, not a child, of Lane: when shown it takes the pointer away from Lane instead of
  // keeping it inside.
  Node& cover = Element(*canvas, "LaneCover", {-200, 0}, {200, 200});
  cover.AddComponent<Image>();
  cover.SetActive(false);
  MoveTo({120, 600});
  // Of each pair of frames, the first may notice a change and the second must add nothing.
  Step();
  Step();
  cover.SetActive(true);
  Step();
  Step();
  cover.SetActive(false);
  Step();
  Step();
  EXPECT_THAT(heard, ElementsAre("enter", "exit", "enter"));
}

// The element under a pointer that stays put is looked for again only after a change: each
// kind of change must still bring the panel under it, or take it away to show what is behind.
TEST_F(InterfaceTest, AStillPointerMeetsWhatChangesUnderIt) {
  struct Scene {
    Node& holder;
    Node& panel;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> setup;
    std::function<void(Scene&)> change;
    bool back_shows;  // afterwards the element behind is met again, not the panel
  };
  const auto none = [](Scene&) {};
  // Holder sits at the canvas origin, so a position local to it is also in canvas units.
  const auto under = [](Scene& s) { s.panel.SetLocalPosition(kUnder); };
  const Case cases[] = {
      {"moved there", none, under, false},
      {"its parent moved there", none, [](Scene& s) { s.holder.SetLocalPosition(kUnder); }, false},
      {"shown",
       [under](Scene& s) {
         under(s);
         s.holder.SetActive(false);
       },
       [](Scene& s) { s.holder.SetActive(true); }, false},
      {"its events enabled",
       [under](Scene& s) {
         under(s);
         s.panel.GetComponent<PointerEvents>()->SetEnabled(false);
       },
       [](Scene& s) { s.panel.GetComponent<PointerEvents>()->SetEnabled(true); }, false},
      {"a child added there", none,
       [](Scene& s) {
         // The panel itself stays at the centre, away from the pointer. It hears enter only
         // because its child is now under the pointer.
         Node& child = s.panel.AddChild("Child");
         child.SetLocalPosition(kUnder);
         child.AddComponent<UiRect>();
         child.AddComponent<Image>();
       },
       false},
      {"hidden", under, [](Scene& s) { s.panel.SetActive(false); }, true},
      {"destroyed", under, [](Scene& s) { s.panel.Destroy(); }, true},
  };
  int panel_entered = 0;
  int back_entered = 0;
  // Added before any Holder, so a panel in the same place lies over it.
  Node& back = Element(*canvas, "Back", glm::vec2(kUnder), {300, 300});
  back.AddComponent<PointerEvents>().on_enter = [&] { ++back_entered; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& holder = Element(*canvas, "Holder", {0, 0}, {0, 0});
    Node& panel = Element(holder, "Panel", {0, 0}, {100, 100});
    panel.AddComponent<PointerEvents>().on_enter = [&] { ++panel_entered; };
    Scene scene{holder, panel};
    c.setup(scene);
    MoveTo(kEmpty);
    Step();
    // Whatever was entered while the pointer settled is forgotten, so only the change below is
    // counted.
    panel_entered = back_entered = 0;
    c.change(scene);
    Step();
    EXPECT_EQ(panel_entered, c.back_shows ? 0 : 1);
    EXPECT_EQ(back_entered, c.back_shows ? 1 : 0);
    holder.Destroy();
    // Leaves Back as well, so the next case starts with a fresh move onto it.
    MoveTo(kStart);
  }
}

TEST_F(InterfaceTest, FindButtonGivesTheActiveButtonOnScreenOnEveryScreenSize) {
  // Two decoys for the same operation: one inactive in Pause's own place, one active but 2000
  // units up, beyond the top of the screen.
  auto& hidden = MakeButton(*canvas, "PauseHidden", {0, 300}, "PauseGame");
  hidden.GetNode().SetActive(false);
  MakeButton(*canvas, "PauseOffScreen", {0, 2000}, "PauseGame");
  EXPECT_EQ(FindButton(world, "ResumeGame"), nullptr);
  struct Case {
    int width, height;
    glm::vec2 centre;
  };
  // The canvas scales by the smaller of width / 720 and height / 1280. At 1080 x 1920 that is 1.5,
  // so Pause is at 960 + 300 * 1.5 = 1410; at 1280 x 720 it is 0.5625.
  for (const Case& c : {Case{720, 1280, {360, 940}}, Case{1080, 1920, {540, 1410}},
                        Case{1280, 720, {640, 360 + 300 * 0.5625f}}}) {
    SCOPED_TRACE(c.width);
    // No frame runs before the position is read, so it must follow the new size at once.
    world.GetScreen() = {c.width, c.height};
    Button* found = FindButton(world, "PauseGame");
    ASSERT_EQ(found, pause);
    const glm::vec2 at = found->GetNode().RequireComponent<UiRect>().ScreenPosition();
    EXPECT_NEAR(at.x, c.centre.x, 1e-3f);
    EXPECT_NEAR(at.y, c.centre.y, 1e-3f);
    menu->pauses = 0;
    Press(at);
    Release(at);
    EXPECT_EQ(menu->pauses, 1);
  }
}

TEST_F(InterfaceTest, AClickWithoutAReceiverIsLogged) {
  // Start keeps its target but names an operation missing from Menu's table, while Pause loses the
  // target itself. Each click logs its own message.
  start->operation = "Quit";
  pause->target.Reset();
  LogCapture log;
  Press(kStart);
  Release(kStart);
  Press(kPause);
  Release(kPause);
  EXPECT_THAT(log.Lines(), ElementsAre("Button 'Start': Menu has no operation 'Quit'",
                                       "Button 'Pause' has no target for 'PauseGame'"));
}

}  // namespace
}  // namespace sky
