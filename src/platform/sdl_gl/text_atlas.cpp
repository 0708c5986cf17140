/*
 * Packs the bitmaps of texts into one texture, in horizontal shelves that keep their height once
 * opened. Reserve takes a cell from a shelf of the right height or opens a new one, Write uploads
 * a bitmap into it, Rect gives the texture coordinates and Release returns the room. A shelf's
 * free spans stay sorted by x and do not touch, which Release relies on to find a cell's
 * neighbours.
 */
#include "platform/sdl_gl/text_atlas.h"

#include <algorithm>

#include "platform/sdl_gl/font_rasterizer.h"

namespace sky {
namespace {

constexpr int kBorder = 1;
constexpr int kShelfStep = 8;
// Made up front so that opening a shelf or cutting its room allocates nothing while playing.
constexpr size_t kShelves = TextAtlas::kSize / kShelfStep;
constexpr size_t kSpansPerShelf = 32;
constexpr size_t kStagingBytes = 4 * 1024 * 256;  // the largest text, as RGBA

// Rounding up to steps of 8 lets texts of nearly equal height share a shelf: 21 and 23 both become
// 24.
int ShelfHeight(int height) { return (height + kShelfStep - 1) / kShelfStep * kShelfStep; }

}  // namespace

TextAtlas::TextAtlas() : shelves_(kShelves) {
  for (Shelf& shelf : shelves_) shelf.free.reserve(kSpansPerShelf);
  staging_.reserve(kStagingBytes);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextAtlas::~TextAtlas() { glDeleteTextures(1, &texture_); }

std::optional<TextAtlas::Cell> TextAtlas::Reserve(int width, int height) {
  const int room_width = width + 2 * kBorder;
  const int room_height = ShelfHeight(height + 2 * kBorder);
  if (room_width > kSize || room_height > kSize) return std::nullopt;
  for (Shelf& shelf : Open()) {
    if (shelf.height != room_height) continue;
    if (std::optional<Cell> cell = ReserveIn(shelf, room_width)) return cell;
  }
  Shelf* shelf = OpenShelf(room_height);
  return shelf ? ReserveIn(*shelf, room_width) : std::nullopt;
}

std::optional<TextAtlas::Cell> TextAtlas::ReserveIn(Shelf& shelf, int width) {
  // Takes the first span wide enough and cuts the cell from its left end; a span used up is
  // erased, so that no empty ones remain.
  const auto span = std::find_if(shelf.free.begin(), shelf.free.end(),
                                 [width](const Span& s) { return s.width >= width; });
  if (span == shelf.free.end()) return std::nullopt;
  const Cell cell{span->x, shelf.y, width, shelf.height};
  span->x += width;
  span->width -= width;
  if (span->width == 0) shelf.free.erase(span);
  return cell;
}

TextAtlas::Shelf* TextAtlas::OpenShelf(int height) {
  // Shelves are stacked by increasing y and not closed again, so once the height is used up new
  // texts fit only into room released on a shelf of their height.
  if (next_shelf_y_ + height > kSize) return nullptr;
  Shelf& shelf = shelves_[open_shelves_++];
  shelf.y = next_shelf_y_;
  shelf.height = height;
  shelf.free.push_back({0, kSize});
  next_shelf_y_ += height;
  return &shelf;
}

void TextAtlas::Release(const Cell& cell) {
  const std::span<Shelf> open = Open();
  // No two shelves start at the same y, so the cell's y is enough to find its shelf.
  const auto shelf =
      std::find_if(open.begin(), open.end(), [&](const Shelf& s) { return s.y == cell.y; });
  if (shelf == open.end()) return;
  std::vector<Span>& free = shelf->free;
  auto next = std::find_if(free.begin(), free.end(), [&](const Span& s) { return s.x > cell.x; });
  // Joined with the free spans it touches, so that wide texts find room again.
  const bool joins_previous =
      next != free.begin() && std::prev(next)->x + std::prev(next)->width == cell.x;
  const bool joins_next = next != free.end() && cell.x + cell.width == next->x;
  if (joins_previous && joins_next) {
    // With 0 to 10 and 30 to 50 free, releasing 10 to 30 leaves one span of 10 + 20 + 20 = 50.
    std::prev(next)->width += cell.width + next->width;
    free.erase(next);
  } else if (joins_previous) {
    std::prev(next)->width += cell.width;
  } else if (joins_next) {
    next->x = cell.x;
    next->width += cell.width;
  } else {
    free.insert(next, {cell.x, cell.width});
  }
}

void TextAtlas::Write(const Cell& cell, const TextBitmap& bitmap) {
  const int width = bitmap.width + 2 * kBorder;
  const int height = bitmap.height + 2 * kBorder;
  // White in every channel; the loops then replace only the alpha with the coverage.
  staging_.assign(static_cast<size_t>(width * height) * 4, 255);
  for (int y = 0; y < height; ++y) {
    // Clamping repeats the bitmap's edge pixels in the border, so that linear filtering at the
    // edge does not pick up a neighbouring text.
    const int from_y = std::clamp(y - kBorder, 0, bitmap.height - 1);
    for (int x = 0; x < width; ++x) {
      const int from_x = std::clamp(x - kBorder, 0, bitmap.width - 1);
      staging_[static_cast<size_t>(y * width + x) * 4 + 3] =
          bitmap.coverage[static_cast<size_t>(from_y * bitmap.width + from_x)];
    }
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                  staging_.data());
}

glm::vec4 TextAtlas::Rect(const Cell& cell, int width, int height) {
  // Leaves out the border: a picture 100 wide in a cell at x 0 spans 1 to 101, then divided by
  // kSize.
  const glm::vec2 min(static_cast<float>(cell.x + kBorder), static_cast<float>(cell.y + kBorder));
  const glm::vec2 max = min + glm::vec2(static_cast<float>(width), static_cast<float>(height));
  return glm::vec4(min, max) / static_cast<float>(kSize);
}

}  // namespace sky
