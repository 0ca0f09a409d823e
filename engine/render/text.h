#pragma once
// Text rasterised with SDL_ttf: UTF-8 in, a white-on-transparent texture out
// (the drawing colour tints it). Korean and English both work with the default
// font (NanumGothic). Lines break at '\n' and, with a wrap width, between
// words (or between characters inside a word that is too long on its own).
// Results are cached by (text, style), least recently used dropped first.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string fontPath;  // empty: DefaultFontPath()
  int pixelSize = 32;    // font size in output pixels
  bool bold = false;
  bool italic = false;
  TextAlign align = TextAlign::Left;  // of lines within the block
  float lineSpacing = 1.f;            // times the font's line height
  int wrapWidth = 0;                  // pixels; 0: no wrapping
  bool operator==(const TextStyle&) const = default;
};

// A rasterised block of text.
struct TextImage {
  std::shared_ptr<Texture> texture;  // null for empty text
  glm::ivec2 size{0, 0};             // texture size in pixels (block size)
  int lineHeight = 0;                // pixels between baselines
  int ascent = 0;                    // top of the block to the first baseline
  std::vector<std::string> lines;    // after wrapping
  std::vector<int> lineWidths;       // pixels
};

// The block for `utf8` in `style`; an empty text gives an empty image (no
// texture). A missing font is logged once and gives an empty image.
std::shared_ptr<const TextImage> RenderText(std::string_view utf8, const TextStyle& style);
// Size the block would have, without rasterising (cheap; for layout).
glm::ivec2 MeasureText(std::string_view utf8, const TextStyle& style);
// Lines after wrapping, as RenderText would break them.
std::vector<std::string> WrapText(std::string_view utf8, const TextStyle& style);

const std::string& DefaultFontPath();
void SetDefaultFontPath(std::string path);
// Cached blocks kept at most (default 256) and the counters tests read.
void SetTextCacheCapacity(size_t blocks);
size_t TextCacheSize();
int TextRasterCount();  // blocks rasterised so far (cache misses)
void ClearTextCache();

}  // namespace engine
