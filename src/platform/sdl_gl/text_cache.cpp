#include "platform/sdl_gl/text_cache.h"

#include <vector>

#include "platform/log.h"

namespace sky {
namespace {

constexpr int64_t kKeepFrames = 300;
constexpr int64_t kSweepEvery = 60;

// White, with the text's coverage as alpha.
GLuint Upload(const TextBitmap& bitmap) {
  std::vector<uint8_t> pixels(bitmap.coverage.size() * 4, 255);
  for (size_t i = 0; i < bitmap.coverage.size(); ++i) pixels[i * 4 + 3] = bitmap.coverage[i];
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

TextCache::TextCache(const std::string& font_path) : font_(font_path) {
  if (!font_.Loaded())
    Log::Write("text: cannot open the font " + font_path + "; texts are not drawn");
}

TextCache::~TextCache() {
  for (const auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.texture);
}

const TextTexture* TextCache::Get(std::string_view text, int pixel_size, TextAlignment alignment) {
  if (text.empty() || !font_.Loaded() || pixel_size <= 0) return nullptr;
  const KeyView view{text, pixel_size, static_cast<int>(alignment)};
  auto found = entries_.find(view);
  if (found == entries_.end()) {
    Key key{std::string(text), pixel_size, static_cast<int>(alignment)};
    const TextTexture rendered = Render(key.text, pixel_size, alignment);
    found = entries_.emplace(std::move(key), Entry{rendered, frame_}).first;
  }
  found->second.last_used = frame_;
  return found->second.texture.texture ? &found->second.texture : nullptr;
}

TextTexture TextCache::Render(const std::string& text, int pixel_size, TextAlignment alignment) {
  const TextBitmap bitmap = font_.Render(text, pixel_size, alignment);
  if (bitmap.width == 0) return {};  // e.g. only spaces: nothing to see
  return {Upload(bitmap), bitmap.width, bitmap.height};
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  std::erase_if(entries_, [this](const auto& item) {
    if (frame_ - item.second.last_used < kKeepFrames) return false;
    glDeleteTextures(1, &item.second.texture.texture);
    return true;
  });
}

}  // namespace sky
