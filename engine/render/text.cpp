/*
 * Breaks UTF-8 text into lines, measures it and draws each block into one white texture. WrapText,
 * MeasureText and RenderText all get their font from FontFor and their lines from Wrap, so a
 * measured block and a drawn one agree. RenderText keeps its results in a least-recently-used
 * cache keyed by text and style. Fonts, cache and settings live in one shared state without a
 * lock, so calls must not overlap between threads.
 */
#include "engine/render/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/render_internal.h"

namespace engine {

namespace {

// `lru` and `index` hold the same entries. The index can store list iterators because they stay
// valid while other entries are added, moved or removed; the key is kept in the list too, so that
// evicting the last entry can find its index slot.
struct TextState {
  std::string defaultFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;  // (path, size, style)
  std::set<std::string> missingFonts;
  size_t capacity = 256;
  std::list<std::pair<std::string, std::shared_ptr<const TextImage>>> lru;  // most recent first
  std::unordered_map<std::string, decltype(lru)::iterator> index;
  int rasterCount = 0;
};

TextState& S() {
  static auto* s = new TextState();  // fonts stay open for the run
  return *s;
}

TTF_Font* FontFor(const TextStyle& style) {
  TextState& s = S();
  const std::string& path = style.fontPath.empty() ? s.defaultFont : style.fontPath;
  int size = std::clamp(style.pixelSize, 1, 1024);
  int ttfStyle = (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
  // The style is part of the key because TTF_SetFontStyle changes the font object itself: bold and
  // plain text need separate ones.
  auto key = std::make_tuple(path, size, ttfStyle);
  if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
  if (s.missingFonts.count(path)) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Text: cannot start the font library: ") + TTF_GetError());
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (!f) {
    Log::Error("Text: cannot open font " + path + ": " + TTF_GetError());
    // Remembered by path alone, so a font that failed at one size is not tried or logged again at
    // another.
    s.missingFonts.insert(path);
    return nullptr;
  }
  TTF_SetFontStyle(f, ttfStyle);
  s.fonts[key] = f;
  return f;
}

int Width(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(f, s.c_str(), &w, &h);
  return w;
}

// Byte length of the UTF-8 sequence starting with `c` (1 for stray bytes).
size_t Utf8Length(unsigned char c) {
  // Tested from the longest sequence down, since a longer one's lead byte passes the lower limits
  // too: 0xED is at least 0xE0 and gives 3.
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

void TrimRight(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Each newline starts a new paragraph, so "a\n" gives "a" and an empty line. A `wrapWidth` of 0 or
// less breaks at newlines only. With characters 10 wide and a width of 50, "ab cde fg" gives "ab",
// "cde" and "fg".
std::vector<std::string> Wrap(TTF_Font* f, std::string_view text, int wrapWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string paragraph(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (wrapWidth <= 0 || Width(f, paragraph) <= wrapWidth) {
      lines.push_back(paragraph);
    } else {
      // Greedy by words; a word wider than the line breaks between characters.
      std::string line;
      size_t p = 0;
      while (p < paragraph.size()) {
        size_t q = paragraph.find(' ', p);
        // A word carries the space after it, so joining words restores the text. Widths are
        // measured with trailing spaces trimmed, so a space hanging over the edge does not push
        // its word down.
        size_t wordEnd = q == std::string::npos ? paragraph.size() : q + 1;
        std::string word = paragraph.substr(p, wordEnd - p);
        p = wordEnd;
        std::string candidate = line + word;
        std::string trimmed = candidate;
        TrimRight(trimmed);
        if (Width(f, trimmed) <= wrapWidth) {
          line = candidate;
          continue;
        }
        if (!line.empty()) {
          TrimRight(line);
          lines.push_back(line);
          line.clear();
        }
        std::string w2 = word;
        TrimRight(w2);
        if (Width(f, w2) <= wrapWidth) {
          line = word;
          continue;
        }
        for (size_t c = 0; c < word.size();) {
          size_t n = std::min(Utf8Length(static_cast<unsigned char>(word[c])), word.size() - c);
          std::string next = line + word.substr(c, n);
          // An empty line takes its first character even if that is too wide, so the loop always
          // moves on. The word's closing space does not start a line. At 10 per character and a
          // width of 30, "abcdefg h" gives "abc", "def" and "g h": the rest of a broken word is
          // joined by the next one.
          if (!line.empty() && Width(f, next) > wrapWidth && word.substr(c, n) != " ") {
            lines.push_back(line);
            line = word.substr(c, n);
          } else {
            line = next;
          }
          c += n;
        }
      }
      TrimRight(line);
      if (!line.empty()) lines.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Has to name every style field that changes the picture, or two styles would share one image. The
// default font is written out by path, so changing it does not bring back images drawn with the
// old one.
std::string CacheKey(std::string_view text, const TextStyle& st) {
  std::string k(text);
  k += '\x1f';
  k += st.fontPath.empty() ? S().defaultFont : st.fontPath;
  k += '\x1f' + std::to_string(st.pixelSize) + '/' + std::to_string(int(st.bold)) + std::to_string(int(st.italic)) +
       '/' + std::to_string(int(st.align)) + '/' + std::to_string(st.lineSpacing) + '/' + std::to_string(st.wrapWidth);
  return k;
}

struct Metrics {
  int lineHeight = 0, fontHeight = 0, ascent = 0;
};

Metrics MetricsOf(TTF_Font* f, const TextStyle& st) {
  Metrics m;
  m.fontHeight = TTF_FontHeight(f);
  m.ascent = TTF_FontAscent(f);
  // At least one pixel, so that a tiny or negative spacing cannot stack all lines on one row or
  // run upwards.
  m.lineHeight = std::max(1, int(std::lround(TTF_FontLineSkip(f) * st.lineSpacing)));
  return m;
}

}  // namespace

const std::string& DefaultFontPath() { return S().defaultFont; }
void SetDefaultFontPath(std::string path) { S().defaultFont = std::move(path); }

void SetTextCacheCapacity(size_t blocks) {
  TextState& s = S();
  s.capacity = std::max<size_t>(1, blocks);
  while (s.lru.size() > s.capacity) {
    // The index entry goes first, while the key in the list node still exists.
    s.index.erase(s.lru.back().first);
    s.lru.pop_back();
  }
}
size_t TextCacheSize() { return S().lru.size(); }
int TextRasterCount() { return S().rasterCount; }
void ClearTextCache() {
  S().lru.clear();
  S().index.clear();
}

std::vector<std::string> WrapText(std::string_view utf8, const TextStyle& style) {
  TTF_Font* f = FontFor(style);
  if (!f || utf8.empty()) return {};
  return Wrap(f, utf8, style.wrapWidth);
}

glm::ivec2 MeasureText(std::string_view utf8, const TextStyle& style) {
  TTF_Font* f = FontFor(style);
  if (!f || utf8.empty()) return {0, 0};
  auto lines = Wrap(f, utf8, style.wrapWidth);
  Metrics m = MetricsOf(f, style);
  int w = 0;
  for (auto& l : lines) w = std::max(w, Width(f, l));
  // The last line counts with the font's height and not the line step: three lines with a step of
  // 24 and a height of 18 take 24 * 2 + 18 = 66. RenderText uses the same formula, and the two
  // have to stay alike.
  int h = lines.empty() ? 0 : m.lineHeight * int(lines.size() - 1) + m.fontHeight;
  return {w, h};
}

std::shared_ptr<const TextImage> RenderText(std::string_view utf8, const TextStyle& style) {
  TextState& s = S();
  std::string key = CacheKey(utf8, style);
  if (auto it = s.index.find(key); it != s.index.end()) {
    // splice moves the node to the front without invalidating its iterator, so the index needs no
    // update.
    s.lru.splice(s.lru.begin(), s.lru, it->second);
    return it->second->second;
  }
  // Empty text or a missing font leaves this image without lines or a texture, and it is cached
  // all the same.
  auto image = std::make_shared<TextImage>();
  TTF_Font* f = utf8.empty() ? nullptr : FontFor(style);
  if (f) {
    Metrics m = MetricsOf(f, style);
    image->lines = Wrap(f, utf8, style.wrapWidth);
    image->lineHeight = m.lineHeight;
    image->ascent = m.ascent;
    int w = 0;
    for (auto& l : image->lines) {
      image->lineWidths.push_back(Width(f, l));
      w = std::max(w, image->lineWidths.back());
    }
    int h = image->lines.empty() ? 0 : m.lineHeight * int(image->lines.size() - 1) + m.fontHeight;
    image->size = {w, h};
    if (w > 0 && h > 0) {
      // Transparent pixels are white as well, so only alpha varies and filtering between
      // neighbours cannot mix in another colour.
      PixelBuffer px(w, h, Rgba8{255, 255, 255, 0});
      for (size_t i = 0; i < image->lines.size(); ++i) {
        const std::string& line = image->lines[i];
        // An empty line has nothing to draw but keeps its place, since `top` is computed from the
        // line's index.
        if (line.empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        PixelBuffer lp;
        bool ok = glyphs && render_detail::SurfaceToPixels(glyphs, lp);
        if (glyphs) SDL_FreeSurface(glyphs);
        if (!ok) {
          Log::Warning(std::string("Text: cannot render a line: ") + TTF_GetError());
          continue;
        }
        int lw = image->lineWidths[i];
        // In a block 100 wide, a line of 61 starts at 0, 19 or 39 for left, centre and right.
        int x0 = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? (w - lw) / 2 : w - lw;
        int top = int(i) * m.lineHeight;  // rows from the top of the block
        for (int r = 0; r < lp.height(); ++r) {
          int dy = top + r;
          if (dy >= h) break;
          const Rgba8* src = lp.row(r);
          Rgba8* dst = px.row(dy);
          for (int c = 0; c < lp.width(); ++c) {
            int dx = x0 + c;
            // The glyph surface may be wider than the measured line, so each column is checked
            // against the block.
            if (dx < 0 || dx >= w) continue;
            // Lines never overlap much, but where they do keep the stronger glyph.
            if (src[c].a > dst[dx].a) dst[dx] = Rgba8{255, 255, 255, src[c].a};
          }
        }
      }
      image->texture = Texture::FromPixels(std::move(px), true);
      if (image->texture) image->texture->SetName("text:" + std::string(utf8.substr(0, 32)));
      s.rasterCount++;
    }
  }
  s.lru.emplace_front(key, image);
  s.index[key] = s.lru.begin();
  // The new entry is at the front and the capacity is at least 1, so it survives this. Evicted
  // images live on with whoever still holds them.
  while (s.lru.size() > s.capacity) {
    s.index.erase(s.lru.back().first);
    s.lru.pop_back();
  }
  return image;
}

}  // namespace engine
