#include "platform/sdl_gl/text_cache.h"

#include <SDL_ttf.h>

#include "platform/log.h"

namespace sky {
namespace {

constexpr int64_t kKeepFrames = 300;
constexpr int64_t kSweepEvery = 60;

int TtfAlign(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::kLeft: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::kCenter: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::kRight: return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

GLuint Upload(SDL_Surface* surface) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
  // ARGB8888 words are B, G, R, A bytes in memory on this little-endian target.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w, surface->h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               surface->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

TextCache::TextCache(const std::string& font_path) {
  ttf_ready_ = TTF_Init() == 0;
  if (ttf_ready_) font_ = TTF_OpenFont(font_path.c_str(), 32);
  if (!font_) {
    Log::Write("text: cannot open the font " + font_path + " (" + TTF_GetError() +
               "); texts are not drawn");
  }
}

TextCache::~TextCache() {
  for (const auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.texture);
  if (font_) TTF_CloseFont(font_);
  if (ttf_ready_) TTF_Quit();
}

const TextTexture* TextCache::Get(std::string_view text, int pixel_size,
                                  TextAlignment alignment) {
  if (text.empty() || !font_ || pixel_size <= 0) return nullptr;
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
  TTF_SetFontSize(font_, pixel_size);
  TTF_SetFontWrappedAlign(font_, TtfAlign(alignment));
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!rendered) return {};  // e.g. only spaces: nothing to see
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return {};
  const TextTexture texture{Upload(argb), argb->w, argb->h};
  SDL_FreeSurface(argb);
  return texture;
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
