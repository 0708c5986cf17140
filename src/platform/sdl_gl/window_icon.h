#pragma once
// The game's icon, drawn in code so that the window and the installed desktop entry show the
// same picture: three lanes under a night sky with a gold sign on the middle one.

#include <cstdint>
#include <vector>

namespace sky {

// `size` x `size` RGBA pixels, rows from the top.
std::vector<uint8_t> WindowIconPixels(int size);

}  // namespace sky
