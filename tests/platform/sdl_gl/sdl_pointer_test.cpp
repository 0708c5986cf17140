/*
 * Feeds hand-made SDL events to the pointer and checks the state that each Latch returns, as a
 * game reading its input once per frame would see it. Handle takes in events as they come and
 * Latch turns them into pressed, held and released for one frame, so the order and number of Latch
 * calls is part of what is tested. Positions pass through a PointerMapping from window units or
 * touch fractions, counted from the top left, to drawable pixels from the bottom left.
 */
#include "platform/sdl_gl/sdl_pointer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace sky {
namespace {

// SDL_Event is a union, so only the member that belongs to the type may be filled in. `which`
// names the mouse; SDL_TOUCH_MOUSEID there marks an event SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    event.motion.which = which;
  } else {
    event.button.x = x;
    event.button.y = y;
    event.button.button = button;
    event.button.which = which;
  }
  return event;
}

// SDL gives touch positions as fractions of the window, 0 to 1 from the top left, not in window
// units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

TEST(PointerMapping, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
  struct Case {
    glm::ivec2 window;
    glm::ivec2 drawable;
    glm::ivec2 point;  // window units from the top left
    glm::vec2 screen;  // pixels from the bottom left
  };
  for (const Case& c : {
           Case{{720, 1280}, {720, 1280}, {0, 0}, {0.5f, 1279.5f}},
           Case{{720, 1280}, {720, 1280}, {719, 1279}, {719.5f, 0.5f}},
           Case{{720, 1280}, {720, 1280}, {360, 640}, {360.5f, 639.5f}},
           // Resized to half: the same spot of the window is the same spot of the game.
           Case{{360, 640}, {360, 640}, {180, 320}, {180.5f, 319.5f}},
           // Resized to another shape.
           Case{{1000, 500}, {1000, 500}, {250, 100}, {250.5f, 399.5f}},
           // High DPI: two pixels for each window unit.
           Case{{360, 640}, {720, 1280}, {180, 320}, {361.0f, 639.0f}},
           Case{{360, 640}, {720, 1280}, {0, 639}, {1.0f, 1.0f}},
       }) {
    const PointerMapping mapping{c.window, c.drawable};
    // The middle of a window unit is scaled and y is turned over: (180, 320) at two pixels a unit
    // gives x = 180.5 * 2 = 361 and y = 1280 - 320.5 * 2 = 639.
    const glm::vec2 screen = mapping.FromWindow(c.point);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3) << c.window.x << "x" << c.window.y;
  }
  // A fraction has no unit to take the middle of: 0.25 * 720 = 180 and (1 - 0.25) * 1280 = 960.
  const glm::vec2 touch = PointerMapping{{360, 640}, {720, 1280}}.FromTouch({0.25f, 0.25f});
  EXPECT_FLOAT_EQ(touch.x, 180.0f);
  EXPECT_FLOAT_EQ(touch.y, 960.0f);
}

TEST(SdlPointer, TheLeftButtonPressesMovesAndReleasesAtMappedPositions) {
  SdlPointer pointer;
  pointer.SetMapping({{360, 640}, {720, 1280}});
  pointer.Handle(Mouse(SDL_MOUSEMOTION, 10, 20));
  PointerState state = pointer.Latch();
  // Moving without a button changes the position only.
  EXPECT_FALSE(state.pressed || state.held || state.released);
  EXPECT_EQ(state.position, glm::vec2(21, 1239));
  pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
  state = pointer.Latch();
  EXPECT_TRUE(state.pressed && state.held);
  EXPECT_EQ(state.position, glm::vec2(201, 1079));
  pointer.Handle(Mouse(SDL_MOUSEMOTION, 200, 100));
  state = pointer.Latch();
  // A press is reported by one Latch; after that the pointer is just held.
  EXPECT_TRUE(state.held && !state.pressed);
  EXPECT_EQ(state.position, glm::vec2(401, 1079));
  pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 200, 300));
  state = pointer.Latch();
  EXPECT_TRUE(state.released && !state.held);
  // The release brings its own position, here y = 1280 - 300.5 * 2 = 679.
  EXPECT_EQ(state.position, glm::vec2(401, 679));
  // Other buttons are not the pointer.
  pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(pointer.Latch().pressed);
}

TEST(SdlPointer, AClickBetweenTwoFramesIsAPressThenARelease) {
  SdlPointer pointer;
  pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
  // Both events arrive before any Latch. Reporting them together would hide the held state, so the
  // release waits for the next Latch.
  pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 5, 5));
  PointerState state = pointer.Latch();
  EXPECT_TRUE(state.pressed && state.held && !state.released);
  state = pointer.Latch();
  EXPECT_TRUE(state.released && !state.pressed && !state.held);
  // The release too is reported once.
  EXPECT_FALSE(pointer.Latch().released);
}

TEST(SdlPointer, TheFirstFingerIsThePointerAndMouseEventsMadeFromTouchesAreIgnored) {
  SdlPointer pointer;
  pointer.SetMapping({{100, 200}, {100, 200}});
  pointer.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  // Had this been taken, the position would jump to (0.5, 199.5).
  pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  PointerState state = pointer.Latch();
  EXPECT_TRUE(state.pressed);
  EXPECT_EQ(state.position, glm::vec2(50, 100));
  // Finger 8 goes through a whole touch while finger 7 stays down; neither its moves nor its
  // lifting may reach the pointer.
  pointer.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
  pointer.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  pointer.Handle(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
  // The mouse release made from a touch must not let go of the finger that still holds.
  pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  state = pointer.Latch();
  EXPECT_TRUE(state.held && !state.released);
  EXPECT_EQ(state.position, glm::vec2(50, 100));
  pointer.Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  // Lifted at another height than its last move: y = (1 - 0.75) * 200 = 50 shows that the lifting
  // position counts.
  pointer.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.75f));
  state = pointer.Latch();
  EXPECT_TRUE(state.released);
  EXPECT_EQ(state.position, glm::vec2(25, 50));
}

TEST(SdlPointer, CancelLetsGoOfAHeldPointer) {
  SdlPointer pointer;
  pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
  // Uses up the press, so that Cancel meets a pointer that is only held.
  pointer.Latch();
  pointer.Cancel();
  // To the game a cancelled hold looks like an ordinary release.
  EXPECT_TRUE(pointer.Latch().released);
}

}  // namespace
}  // namespace sky
