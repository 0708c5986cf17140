#pragma once
// Writes RGBA pictures as PNG files (stb's writer).

#include <cstdint>
#include <filesystem>
#include <span>

namespace sky {

// `rgba` holds width x height pixels of four bytes, top row first. False when the file
// cannot be written.
bool WritePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba);

}  // namespace sky
