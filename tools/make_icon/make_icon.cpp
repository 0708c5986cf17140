// Writes the game's icon as a PNG file, for the desktop entry that `cmake --install` puts in
// place: the same picture the window shows.
// Usage: skylanes_make_icon FILE SIZE

#include <iostream>
#include <string>

#include "platform/sdl_gl/png_writer.h"
#include "platform/sdl_gl/window_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: skylanes_make_icon FILE SIZE\n";
    return 2;
  }
  const int size = std::stoi(argv[2]);
  if (!sky::WritePng(argv[1], size, size, sky::WindowIconPixels(size))) {
    std::cerr << "skylanes_make_icon: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
