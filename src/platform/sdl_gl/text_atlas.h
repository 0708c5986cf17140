#pragma once
// One GL texture that holds every text the renderer shows, so that the quads of all texts
// (and the untextured ones between them) draw in one call, and a text that changes is written
// into room that an old one left (glTexSubImage2D) instead of into a texture of its own.
// Room is kept in shelves of one height each (multiples of 8 pixels), cut into spans.

#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

#include "platform/sdl_gl/gl_api.h"

namespace sky {

struct TextBitmap;

class TextAtlas {
 public:
  static constexpr int kSize = 2048;  // pixels on each side, within what WebGL 2 promises

  // The room of one picture, its border of one pixel included.
  struct Cell {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  TextAtlas();
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  // Room for a picture of that size; none when the atlas is full.
  std::optional<Cell> Reserve(int width, int height);
  void Release(const Cell& cell);
  // The bitmap as white with its coverage as alpha; its edge is repeated into the border, so
  // that filtering at the picture's edge reads what a texture of its own would clamp to.
  void Write(const Cell& cell, const TextBitmap& bitmap);
  // The rectangle of a picture of that size in its cell, in texture coordinates (min s, t;
  // max s, t), t growing downwards from the picture's top row.
  static glm::vec4 Rect(const Cell& cell, int width, int height);
  GLuint Texture() const { return texture_; }

 private:
  struct Span {
    int x;
    int width;
  };
  struct Shelf {
    int y = 0;
    int height = 0;
    std::vector<Span> free;  // sorted by x, never touching
  };

  std::optional<Cell> ReserveIn(Shelf& shelf, int width);
  Shelf* OpenShelf(int height);

  std::span<Shelf> Open() { return {shelves_.data(), open_shelves_}; }

  GLuint texture_ = 0;
  std::vector<Shelf> shelves_;  // every shelf the atlas can have; the first ones are open
  size_t open_shelves_ = 0;
  int next_shelf_y_ = 0;
  std::vector<uint8_t> staging_;  // the picture being written, kept between writes
};

}  // namespace sky
