/*
 * Checks that the byte count matches the picture's size, then has stb write the rows, packed
 * without padding, and passes on its success.
 */
#include "platform/sdl_gl/png_writer.h"

#include <stb_image_write.h>

namespace sky {

bool WritePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return false;
  }
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace sky
