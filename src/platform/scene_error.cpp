/*
 * The message copies the reference text, so the exception can outlive the view.
 */
#include "platform/scene_error.h"

#include <string>

namespace sky {

void ThrowMissingReference(std::string_view reference) {
  throw SceneError("missing reference: " + std::string(reference));
}

}  // namespace sky
