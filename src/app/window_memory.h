#pragma once
// Where the window was left: its size and top-left corner while it was last a window (not
// full screen), kept in the preference store so that the next launch opens it there.

#include <glm/glm.hpp>
#include <optional>

namespace sky {

class PreferenceStore;

struct WindowPlace {
  glm::ivec2 position{0};
  glm::ivec2 size{0};
};

// None until a window has been left somewhere, or when the stored size is not a size.
std::optional<WindowPlace> LoadWindowPlace(const PreferenceStore& prefs);
void StoreWindowPlace(PreferenceStore& prefs, const WindowPlace& place);

}  // namespace sky
