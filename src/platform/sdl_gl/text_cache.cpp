/*
 * Maps a text with its size and alignment to a picture in the shared atlas, rasterizing only when
 * no live entry matches. A miss takes an entry, renders the text and reserves atlas room, dropping
 * the longest unused texts until the picture fits. Entries are stamped with the frame counter that
 * EndFrame advances, and both eviction and the periodic sweep go by that stamp.
 */
#include "platform/sdl_gl/text_cache.h"

#include <functional>

#include "platform/log.h"

namespace sky {
namespace {

constexpr int64_t kKeepFrames = 300;
constexpr int64_t kSweepEvery = 60;
constexpr size_t kEntries = 1024;
constexpr size_t kTextBytes = 32;  // each entry's string, so most texts fit without growing it

uint64_t HashOf(std::string_view text, int pixel_size, int alignment) {
  return std::hash<std::string_view>{}(text) ^
         (static_cast<uint64_t>(pixel_size) * 0x9e3779b97f4a7c15ull +
          static_cast<uint64_t>(alignment));
}

}  // namespace

TextCache::TextCache(const std::string& font_path) : font_(font_path) {
  if (!font_.Loaded())
    Log::Write("text: cannot open the font " + font_path + "; texts are not drawn");
  // Sized once: Get hands out pointers into this vector, and a later resize could move the
  // entries.
  entries_.resize(kEntries);
  for (Entry& entry : entries_) entry.text.reserve(kTextBytes);
}

const TextTexture* TextCache::Get(std::string_view text, int pixel_size, TextAlignment alignment) {
  if (text.empty() || !font_.Loaded() || pixel_size <= 0) return nullptr;
  const int align = static_cast<int>(alignment);
  const uint64_t hash = HashOf(text, pixel_size, align);
  Entry* entry = Find(hash, text, pixel_size, align);
  if (!entry) {
    entry = &FreeEntry();
    entry->live = true;
    entry->hash = hash;
    entry->text.assign(text);
    entry->size = pixel_size;
    entry->alignment = align;
    entry->last_used = frame_;  // before rendering, which must not let this one go
    Render(*entry);
  }
  entry->last_used = frame_;
  // A text of only spaces keeps its live entry with texture 0, so later calls return null without
  // rasterizing it again.
  return entry->texture.texture ? &entry->texture : nullptr;
}

TextCache::Entry* TextCache::Find(uint64_t hash, std::string_view text, int pixel_size,
                                  int alignment) {
  for (Entry& entry : Used()) {
    // The cheap hash test comes first; comparing the text too keeps two texts with equal hashes
    // apart.
    if (entry.live && entry.hash == hash && entry.size == pixel_size &&
        entry.alignment == alignment && entry.text == text) {
      return &entry;
    }
  }
  return nullptr;
}

// A dead entry, one never used yet, else the one unused the longest.
TextCache::Entry& TextCache::FreeEntry() {
  for (Entry& entry : Used()) {
    if (!entry.live) return entry;
  }
  if (used_ < entries_.size()) return entries_[used_++];
  // Here all entries are handed out and live, so the search cannot return null.
  Entry& oldest = *LeastRecentlyUsed();
  Drop(oldest);
  return oldest;
}

void TextCache::Render(Entry& entry) {
  // Both early returns below leave texture 0, which tells Drop that no cell is held.
  entry.texture = {};
  const TextBitmap& bitmap =
      font_.Render(entry.text, entry.size, static_cast<TextAlignment>(entry.alignment));
  if (bitmap.width == 0) return;  // e.g. only spaces: nothing to see
  if (!MakeRoom(bitmap.width, bitmap.height, entry.cell)) return;
  atlas_.Write(entry.cell, bitmap);
  entry.texture = {atlas_.Texture(), bitmap.width, bitmap.height,
                   TextAtlas::Rect(entry.cell, bitmap.width, bitmap.height)};
}

// Room in the atlas, letting go of texts not drawn in this frame while there is none.
bool TextCache::MakeRoom(int width, int height, TextAtlas::Cell& cell) {
  for (;;) {
    if (const std::optional<TextAtlas::Cell> room = atlas_.Reserve(width, height)) {
      cell = *room;
      return true;
    }
    Entry* oldest = LeastRecentlyUsed();
    // If even the longest unused text was asked for in this frame, all were, so nothing more may
    // go.
    if (!oldest || oldest->last_used == frame_) break;
    Drop(*oldest);
  }
  if (!full_logged_)
    Log::Write("text: no room left for the texts of this frame; some are not drawn");
  full_logged_ = true;
  return false;
}

TextCache::Entry* TextCache::LeastRecentlyUsed() {
  Entry* oldest = nullptr;
  for (Entry& entry : Used()) {
    if (entry.live && (!oldest || entry.last_used < oldest->last_used)) oldest = &entry;
  }
  return oldest;
}

void TextCache::Drop(Entry& entry) {
  if (entry.texture.texture) atlas_.Release(entry.cell);
  entry.texture = {};
  entry.live = false;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  for (Entry& entry : Used()) {
    // A text last used in frame 10 survives the sweep at 300 (290 frames) and goes at 360 (350
    // frames).
    if (entry.live && frame_ - entry.last_used >= kKeepFrames) Drop(entry);
  }
}

int TextCache::Size() const {
  int live = 0;
  for (size_t i = 0; i < used_; ++i) live += entries_[i].live ? 1 : 0;
  return live;
}

}  // namespace sky
