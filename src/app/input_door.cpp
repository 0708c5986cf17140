/*
 * Passes outside input on to the world and, when there is a recorder, keeps it for the replay.
 * Acts, typed text and window moves go through Enter, which adds them to the pending frame; Tick
 * then fills in that same frame's delta, pointer and screen, runs the world and ends the frame.
 * Capturing is switched off while the game reacts and on again afterwards.
 */
#include "app/input_door.h"

#include <bit>

#include "app/button_shortcuts.h"
#include "app/replay_recorder.h"
#include "app/window_memory.h"
#include "menus/settings.h"
#include "platform/ads/ad_network.h"
#include "platform/input_field.h"
#include "platform/preference_store.h"
#include "platform/world.h"

namespace sky {
namespace {

// FNV-1a: small and the same everywhere.
class Fnv {
 public:
  // Shifting takes the bytes lowest first, whatever the machine's byte order. A 32-bit argument is
  // widened, so it adds four zero bytes as well.
  void Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ = (hash_ ^ static_cast<uint32_t>((value >> (8 * i)) & 0xff)) * 16777619u;
    }
  }
  void Add(std::string_view text) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and give
    // another hash there.
    for (const char c : text) hash_ = (hash_ ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  uint32_t Value() const { return hash_; }

 private:
  uint32_t hash_ = 2166136261u;
};

bool OnField(World& world, void (InputField::*edit)()) {
  InputField* field = FocusedField(world);
  if (field) (field->*edit)();
  return field != nullptr;
}

}  // namespace

uint32_t StateFingerprint(World& world) {
  Fnv fnv;
  const Time& time = world.GetTime();
  // The exact bits are hashed, so even a difference in the last digit of the clock changes the
  // fingerprint.
  fnv.Add(std::bit_cast<uint64_t>(time.time));
  fnv.Add(std::bit_cast<uint32_t>(time.time_scale));
  if (const PreferenceStore* prefs = world.GetServices().prefs) {
    // In place: the check comes every few frames of a recorded session.
    prefs->ForEach([&fnv](std::string_view key, int32_t value) {
      // The hash depends on the order in which the entries are visited, not only on their
      // contents.
      fnv.Add(key);
      fnv.Add(static_cast<uint32_t>(value));
    });
  }
  return fnv.Value();
}

void InputDoor::LoadFirstScene(World& world) {
  if (recorder_) recorder_->SetCapturing(false);
  world.LoadSceneNow(0);
  if (!recorder_) return;
  recorder_->SetCapturing(true);
  recorder_->BeginFrames(world.GetScreen().full_screen);
}

template <class Event, class F>
void InputDoor::Enter(const Event& event, F apply) {
  if (!recorder_) {
    apply();
    return;
  }
  // Stored before apply() runs, so the event is kept even when it finds nothing to act on.
  recorder_->Pending().events.emplace_back(event);
  recorder_->SetCapturing(false);
  apply();
  recorder_->SetCapturing(true);
}

bool InputDoor::Act(World& world, ReplayAct act) {
  bool acted = false;
  Enter(act, [&] { acted = Apply(world, act); });
  return acted;
}

void InputDoor::Type(World& world, const std::string& text) {
  Enter(TypedText{text}, [&] {
    if (InputField* field = FocusedField(world)) field->Type(text);
  });
}

void InputDoor::Moved(World& world, const WindowMoved& place) {
  Enter(place, [&] {
    StoreWindowPlace(world.Prefs(), {{place.x, place.y}, {place.width, place.height}});
  });
}

bool InputDoor::Apply(World& world, ReplayAct act) {
  switch (act) {
    case ReplayAct::kFocusLost:
      return ClickShownButton(world, "PauseGame");
    case ReplayAct::kCloseAd:
      return ads_ && ads_->Close();
    case ReplayAct::kToggleFullScreen:
      ToggleFullScreen(world);
      return true;
    case ReplayAct::kFieldBackspace:
      return OnField(world, &InputField::Backspace);
    case ReplayAct::kFieldSubmit:
      return OnField(world, &InputField::Submit);
    case ReplayAct::kFieldBlur:
      return OnField(world, &InputField::Blur);
  }
  return false;
}

void InputDoor::Tick(World& world, double real_dt, const PointerState& pointer, Screen screen) {
  pointer_ = pointer;
  // The size only: whether to be full screen is the game's own wish.
  world.GetScreen().width = screen.width;
  world.GetScreen().height = screen.height;
  if (!recorder_) {
    world.Tick(real_dt);
    return;
  }
  ReplayFrame& frame = recorder_->Pending();
  frame.real_dt = real_dt;
  frame.pointer = pointer;
  frame.screen = screen;
  recorder_->SetCapturing(false);
  world.Tick(real_dt);
  recorder_->SetCapturing(true);
  // The count goes up first, so the first check falls on recorded frame 600, not on frame 1. It
  // describes the state after that frame's tick and must be added before EndFrame.
  if (++frames_ % kStateCheckFrames == 0) {
    frame.events.emplace_back(StateCheck{StateFingerprint(world)});
  }
  recorder_->EndFrame();
}

}  // namespace sky
