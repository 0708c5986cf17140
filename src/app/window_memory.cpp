/*
 * Keeps the window's place as four integers in the preference store. Storing and loading share the
 * key names below, so renaming one loses the place already saved under it.
 */
#include "app/window_memory.h"

#include "platform/preference_store.h"

namespace sky {
namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr int kLargestSide = 16384;  // as --size allows

bool IsSide(int32_t side) { return side >= 1 && side <= kLargestSide; }

}  // namespace

std::optional<WindowPlace> LoadWindowPlace(const PreferenceStore& prefs) {
  const WindowPlace place{{prefs.GetInt(kX), prefs.GetInt(kY)},
                          {prefs.GetInt(kWidth), prefs.GetInt(kHeight)}};
  // Only the size decides whether a place counts: a width of 0 or 16385 discards all four values,
  // while a position may be negative.
  if (!IsSide(place.size.x) || !IsSide(place.size.y)) return std::nullopt;
  return place;
}

void StoreWindowPlace(PreferenceStore& prefs, const WindowPlace& place) {
  prefs.SetInt(kX, place.position.x);
  prefs.SetInt(kY, place.position.y);
  prefs.SetInt(kWidth, place.size.x);
  prefs.SetInt(kHeight, place.size.y);
}

}  // namespace sky
