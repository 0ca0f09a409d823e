/*
 * Turns picture bytes into textures and keeps them by path and size. A request becomes a key of
 * path, "@" and size; on a miss Decode reads registered bytes or a file and either decodes at once
 * or, for an SVG whose size is known, returns a texture that rasterises itself later. SVG sizes
 * are rounded up to shared buckets, so close sizes share one raster. textures_, sizesMade_,
 * naturalSizes_ and failed_ describe the same pictures and are dropped together when bytes change.
 * The maps have no lock; DecodePixels touches none of them, so it can run on a warming thread.
 */
#include "engine/render/sprite_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/render_internal.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

std::function<void(const Rasterised&)> g_rasterObserver;
std::atomic<std::thread::id> g_rasterObserverThread;  // read by warming threads

// Rising sizes for SizeBucket to search: 8 times 2 to the power k/4, rounded, which gives 8, 10,
// 11, 13, 16, 19 and so on up to 4096.
const std::vector<int>& Buckets() {
  static const std::vector<int> buckets = [] {
    std::vector<int> b;
    for (int k = 0;; ++k) {
      int v = int(std::lround(8.0 * std::pow(2.0, k / 4.0)));
      if (v >= 4096) {
        b.push_back(4096);
        break;
      }
      if (b.empty() || v > b.back()) b.push_back(v);
    }
    return b;
  }();
  return buckets;
}

// `suffix` has to be in lower case, since only the characters of `s` are lowered before the
// comparison.
bool EndsWithNoCase(const std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

bool LooksLikeSvg(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 4096);
  return head.find("<svg") != std::string_view::npos;
}

// Pixels of a picture (see DecodePicture); empty, logged, on failure.
PixelBuffer DecodePixels(std::string_view bytes, const std::string& name, int width, int height) {
  // SDL_RWFromConstMem does not copy, so `bytes` has to stay alive until SDL_RWclose below.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) {
    Log::Error("Cannot read picture " + name + ": " + SDL_GetError());
    return {};
  }
  bool svg = IsSvgPath(name) || LooksLikeSvg(bytes);
  SDL_Surface* s = nullptr;
  const auto start = std::chrono::steady_clock::now();
  if (svg)
    s = (width > 0 || height > 0) ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
  else
    s = IMG_Load_RW(rw, 0);
  // The loaders leave the stream open (the 0 passed to IMG_Load_RW asks for that), so it is closed
  // here once, whether or not a surface came out.
  SDL_RWclose(rw);
  // The thread id is compared first, so another thread stops there and does not read
  // g_rasterObserver, which has no lock.
  if (svg && s && std::this_thread::get_id() == g_rasterObserverThread.load() && g_rasterObserver)
    g_rasterObserver({name, s->w, s->h,
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()});
  PixelBuffer px;
  bool ok = s && render_detail::SurfaceToPixels(s, px) && !px.empty();
  if (s) SDL_FreeSurface(s);
  if (!ok) {
    Log::Error("Cannot decode picture " + name + ": " + IMG_GetError());
    return {};
  }
  return px;
}

// `px` cut or padded to w x h: the rasteriser rounds a scaled side up, which
// can come out a pixel longer than the size asked for. Empty stays empty.
PixelBuffer ExactSize(PixelBuffer px, int w, int h) {
  // Decode gives the deferred texture its w and h before the raster exists, so the pixels have to
  // match them: with 512 x 213 asked for and 512 x 214 produced, the last row is cut.
  if (px.empty() || (px.width() == w && px.height() == h)) return px;
  PixelBuffer out(w, h);
  const int cols = std::min(w, px.width());
  for (int row = 0; row < std::min(h, px.height()); ++row) std::copy_n(px.row(row), cols, out.row(row));
  return out;
}

// A whole number of pixels written as "240", "240.0" or "240px".
std::optional<int> WholePixels(std::string_view v) {
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  size_t digits = 0;
  while (digits < v.size() && std::isdigit(static_cast<unsigned char>(v[digits]))) ++digits;
  // At most five digits, so n stays at or below 99999 and cannot overflow.
  if (digits == 0 || digits > 5) return std::nullopt;
  std::string_view rest = v.substr(digits);
  if (!rest.empty()) {
    // A fraction passes only when it is all zeros: "240.0" gives 240, while "240.5", "240." and
    // "50%" are refused.
    if (rest[0] != '.' || rest.size() == 1) return std::nullopt;
    for (char c : rest.substr(1))
      if (c != '0') return std::nullopt;
  }
  int n = 0;
  for (size_t i = 0; i < digits; ++i) n = n * 10 + (v[i] - '0');
  if (n <= 0) return std::nullopt;
  return n;
}

}  // namespace

// Scans the root tag by hand so that Decode can learn a size without rasterising. Anything it
// cannot read plainly gives nullopt, and Decode then rasterises at once to find the size.
std::optional<glm::ivec2> SvgDeclaredSize(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 4096);
  size_t at = 0;
  while ((at = head.find("<svg", at)) != std::string_view::npos) {
    if (at + 4 < head.size() && std::isspace(static_cast<unsigned char>(head[at + 4]))) break;
    at += 4;
  }
  if (at == std::string_view::npos) return std::nullopt;
  // The first '>' is taken as the end of the tag. If it stands inside a quoted value, that value
  // has lost its closing quote and the result is nullopt.
  size_t end = head.find('>', at);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view tag = head.substr(at + 4, end - at - 4);
  std::optional<int> width, height;
  // Attributes: name="value" or name='value', separated by white space.
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    std::string_view name = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    // A name with no '=' ends the scan, as the "/" of a self-closing tag does; a width and height
    // read before it still count.
    if (i >= tag.size() || tag[i] != '=') break;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    const char quote = tag[i++];
    size_t close = tag.find(quote, i);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view value = tag.substr(i, close - i);
    i = close + 1;
    if (name == "width") {
      if (!(width = WholePixels(value))) return std::nullopt;
    } else if (name == "height") {
      if (!(height = WholePixels(value))) return std::nullopt;
    }
  }
  if (!width || !height) return std::nullopt;
  return glm::ivec2(*width, *height);
}

void SetRasterObserver(std::function<void(const Rasterised&)> observer) {
  g_rasterObserver = std::move(observer);
  g_rasterObserverThread = std::this_thread::get_id();
}

bool IsSvgPath(const std::string& path) { return EndsWithNoCase(path, ".svg"); }

std::shared_ptr<Texture> DecodePicture(std::string_view bytes, const std::string& name, int width, int height) {
  PixelBuffer px = DecodePixels(bytes, name, width, height);
  if (px.empty()) return nullptr;
  auto t = Texture::FromPixels(std::move(px), true);
  if (t) t->SetName(name);
  return t;
}

SpriteCache& SpriteCache::Shared() {
  static auto* cache = new SpriteCache();  // textures may outlive static destruction order
  return *cache;
}

// Gives the smallest coarse bucket of at least `pixels`, or 4096 beyond the last. Finer steps
// apply only when that bucket exceeds the screen and is not the last one: for 1300 pixels on a
// 1280 screen the coarse bucket is 1448, k starts at 117 (1272, too small) and 118 gives 1328.
int SpriteCache::SizeBucket(int pixels, int screenPixels) {
  const auto& b = Buckets();
  auto it = std::lower_bound(b.begin(), b.end(), pixels);
  const int coarse = it == b.end() ? b.back() : *it;
  if (screenPixels <= 0 || coarse <= screenPixels || coarse >= b.back()) return coarse;
  // Past the screen's size a step of 19 % costs more than the whole screen
  // shows: steps of about 4.4 % (sixteen per doubling, the coarse ones among them).
  int k = int(std::floor(16.0 * std::log2(std::max(1, pixels) / 8.0)));
  int v = int(std::lround(8.0 * std::pow(2.0, k / 16.0)));
  while (v < pixels) v = int(std::lround(8.0 * std::pow(2.0, ++k / 16.0)));
  return std::min(v, coarse);
}

// The first folder added replaces the default ones instead of joining them; later ones are
// searched after it.
void SpriteCache::AddSearchFolder(std::string folder) {
  if (defaultFolders_) folders_.clear(), defaultFolders_ = false;
  folders_.push_back(std::move(folder));
}

void SpriteCache::ClearSearchFolders() {
  folders_.clear();
  defaultFolders_ = false;
}

// Registered bytes and search folders stay, so pictures can be loaded again. Emptying failed_
// gives failed paths another try.
void SpriteCache::Clear() {
  textures_.clear();
  sizesMade_.clear();
  naturalSizes_.clear();
  failed_.clear();
}

void SpriteCache::AddSource(const std::string& path, std::string bytes) {
  sources_[path] = std::move(bytes);
  std::string prefix = path + "@";
  for (auto it = textures_.begin(); it != textures_.end();)
    it = it->first.compare(0, prefix.size(), prefix) == 0 ? textures_.erase(it) : std::next(it);
  sizesMade_.erase(path);
  naturalSizes_.erase(path);
  // A path asked for before its bytes were registered would otherwise stay null.
  failed_.erase(path);
}

bool SpriteCache::ReadBytes(const std::string& path, std::string& out, std::string& resolved) {
  if (auto it = sources_.find(path); it != sources_.end()) {
    // Copied and not moved, because the registered bytes are read again for each further size.
    out = it->second;
    resolved = path;
    return true;
  }
  std::vector<std::string> candidates;
  if (!path.empty() && path[0] == '/') {
    candidates.push_back(path);
  } else {
    std::vector<std::string> folders = folders_;
    // The empty folder leaves the path unchanged, which makes it relative to the working folder.
    if (defaultFolders_) folders = {Application::dataPath(), ""};
    for (const auto& f : folders)
      candidates.push_back(f.empty() ? path : (f.back() == '/' ? f + path : f + "/" + path));
  }
  for (const auto& c : candidates)
    if (auto bytes = ReadFile(c)) {
      out = std::move(*bytes);
      resolved = c;
      return true;
    }
  return false;
}

// A `longerSide` of 0 means the picture's own size. A positive one needs that size first, so
// NaturalSize may come back here through LoadTexture with 0, and the recursion ends there. A path
// in failed_ gives null without another read or log line.
std::shared_ptr<Texture> SpriteCache::Decode(const std::string& path, int longerSide) {
  if (failed_.count(path)) return nullptr;
  std::string bytes, resolved;
  if (!ReadBytes(path, bytes, resolved)) {
    Log::Error("Picture not found: " + path);
    failed_[path] = true;
    return nullptr;
  }
  int w = 0, h = 0;
  if (longerSide > 0) {
    glm::ivec2 n = NaturalSize(path);
    if (n.x <= 0 || n.y <= 0) return nullptr;
    // Keeps the aspect and at least one pixel on the shorter side: 240 x 100 at 512 gives 512 x
    // 213, and 1000 x 1 at 8 gives 8 x 1.
    if (n.x >= n.y)
      w = longerSide, h = std::max(1, int(std::lround(double(longerSide) * n.y / n.x)));
    else
      h = longerSide, w = std::max(1, int(std::lround(double(longerSide) * n.x / n.y)));
  }
  decodes_++;
  // An SVG is only rasterised when its pixels are needed (drawn, read, or
  // warmed while a page loads): a headless game draws none, and most are
  // drawn at other sizes than their declared one (TextureFor).
  if (IsSvgPath(path) || LooksLikeSvg(bytes)) {
    // The closure owns the bytes and a copy of the path, as it may run long after this call has
    // returned.
    if (longerSide > 0) {
      auto t = Texture::Deferred(
          w, h, [bytes = std::move(bytes), path, w, h] { return ExactSize(DecodePixels(bytes, path, w, h), w, h); });
      t->SetName(path + "@" + std::to_string(longerSide));
      return t;
    }
    // The bytes are moved only on a branch that returns; without a declared size they are still
    // whole for DecodePicture below.
    if (std::optional<glm::ivec2> size = SvgDeclaredSize(bytes)) {
      auto t = Texture::Deferred(size->x, size->y,
                                 [bytes = std::move(bytes), path] { return DecodePixels(bytes, path, 0, 0); });
      t->SetName(path);
      return t;
    }
  }
  auto t = DecodePicture(bytes, path, w, h);
  if (!t) {
    failed_[path] = true;
    return nullptr;
  }
  t->SetName(longerSide > 0 ? path + "@" + std::to_string(longerSide) : path);
  return t;
}

glm::ivec2 SpriteCache::NaturalSize(const std::string& path) {
  if (auto it = naturalSizes_.find(path); it != naturalSizes_.end()) return it->second;
  auto t = LoadTexture(path);
  return t ? t->size() : glm::ivec2(0);
}

std::shared_ptr<Texture> SpriteCache::LoadTexture(const std::string& path) {
  // Size 0 cannot clash with a bucket, which is at least 1.
  std::string key = path + "@0";
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.texture;
  auto t = Decode(path, 0);
  if (!t) return nullptr;
  textures_[key] = Entry{t};
  naturalSizes_[path] = t->size();
  return t;
}

std::shared_ptr<Texture> SpriteCache::LoadTextureForSize(const std::string& path, int longerSidePixels, bool narrow) {
  if (!IsSvgPath(path) && !sources_.count(path)) return LoadTexture(path);
  // Registered bytes are judged by content, files by name. count() comes first because operator[]
  // would insert an empty entry, which ReadBytes would then take for the picture.
  if (sources_.count(path) && !LooksLikeSvg(sources_[path])) return LoadTexture(path);
  const Renderer* screen = Renderer::Current();
  const int wanted = std::max(1, longerSidePixels), coarse = SizeBucket(wanted);
  // A screen size of 0 turns the finer steps off, so without a renderer or without `narrow` the
  // bucket equals `coarse` and the block below is skipped.
  int bucket = SizeBucket(wanted, screen && narrow ? std::max(screen->width(), screen->height()) : 0);
  std::vector<int>& made = sizesMade_[path];
  if (bucket != coarse) {
    // A size made before, up to the coarse bucket, serves; a picture growing
    // past one made less than a coarse step smaller (a zoom, a squash) takes
    // the coarse bucket, so that a zoom makes no more rasters than coarse
    // steps alone would.
    int reuse = 0;
    for (int size : made)
      if (size >= wanted && size <= coarse && (reuse == 0 || size < reuse)) reuse = size;
    // With 1328 made and 1350 wanted on a 1280 screen, no size from 1350 to 1448 exists yet. The
    // coarse bucket above 1328 is 1448, which covers 1350, so 1448 is made instead of 1387 and
    // later serves 1400 too.
    const bool growing = std::any_of(made.begin(), made.end(),
                                     [&](int size) { return size < wanted && SizeBucket(size + 1) >= wanted; });
    bucket = reuse ? reuse : growing ? coarse : bucket;
  }
  std::string key = path + "@" + std::to_string(bucket);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.texture;
  auto t = Decode(path, bucket);
  if (!t) return nullptr;
  textures_[key] = Entry{t};
  // Recorded only after success, so the sizes offered for reuse are ones held in textures_.
  made.push_back(bucket);
  return t;
}

std::shared_ptr<Sprite> SpriteCache::LoadSprite(const std::string& path, const SpriteOptions& options) {
  auto t = LoadTexture(path);
  if (!t) return nullptr;
  auto s = std::make_shared<Sprite>(t, options.pixelsPerUnit);
  s->name = path;
  s->pivot = options.pivot;
  // Both sides have to be positive; otherwise the size set by the Sprite constructor stays.
  if (options.size.x > 0 && options.size.y > 0) s->size = options.size;
  s->sourcePath = path;
  s->vector = IsSvgPath(path) || (sources_.count(path) && LooksLikeSvg(sources_[path]));
  return s;
}

}  // namespace engine
