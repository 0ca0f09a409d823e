#pragma once
// Loading pictures: PNG and SVG files (or bytes) into textures and sprites.
// SVG is rasterised at the size it is drawn, so it stays crisp at any screen
// size: the cache keeps one texture per (path, size bucket), the buckets
// growing in steps of about 19 % (four per doubling) from 8 to 4096 pixels on
// the longer side, and of about 4.4 % where a bucket would be larger than the
// screen (a backdrop that overflows the screen). PNG files are loaded once.
//
// Paths. An absolute path is used as it is; a relative one is looked up under
// the search folders in order (by default Application::dataPath(), then the
// working folder). Bytes registered with AddSource (a content bundle's files)
// take precedence over files.
//
// Failures (missing file, bad data) are logged once per path and answered
// with null; nothing is thrown.
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

struct SpriteOptions {
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.f;
  // The authored size; zero: the picture's own size (SVG: its width/height).
  glm::vec2 size{0, 0};
};

class SpriteCache {
 public:
  // The cache the game uses.
  static SpriteCache& Shared();

  // A sprite showing the whole picture at `path`. Each call returns a new
  // Sprite (callers may change its pivot); its texture is shared.
  std::shared_ptr<Sprite> LoadSprite(const std::string& path, const SpriteOptions& options = {});
  // The picture at `path` at its own size (SVG: its declared size).
  std::shared_ptr<Texture> LoadTexture(const std::string& path);
  // An SVG rasterised so that its longer side is the bucket at or above
  // `longerSidePixels` (aspect kept); PNG files ignore the size. Sizes whose
  // bucket would be larger than the current renderer's longer side take the
  // finer steps of SizeBucket, or a finer one made before up to the bucket;
  // a picture growing past a finer step it has takes the bucket itself.
  // Without `narrow`, always the bucket (parts that scale as they play).
  std::shared_ptr<Texture> LoadTextureForSize(const std::string& path, int longerSidePixels, bool narrow = true);
  // The bucket a wanted size falls into. With `screenPixels` (the target's
  // longer side), a bucket past it is narrowed to steps of about 4.4 %, so a
  // picture drawn larger than the screen is rasterised near its drawn size.
  static int SizeBucket(int pixels, int screenPixels = 0);

  // Registers file contents under a path (content bundles); replaces older
  // bytes and drops textures cached for that path.
  void AddSource(const std::string& path, std::string bytes);
  void AddSearchFolder(std::string folder);
  void ClearSearchFolders();
  // Drops every cached texture (textures still in use stay alive with their users).
  void Clear();
  size_t cachedTextureCount() const { return textures_.size(); }
  // Pictures read for the cache so far, its misses (tests check cache hits).
  // An SVG, at any size, is rasterised later, when its pixels are first
  // needed (Texture::Deferred): drawn, read, or warmed while content loads
  // (PictureWarmer).
  int decodeCount() const { return decodes_; }

 private:
  struct Entry {
    std::shared_ptr<Texture> texture;
  };
  bool ReadBytes(const std::string& path, std::string& out, std::string& resolved);
  std::shared_ptr<Texture> Decode(const std::string& path, int longerSide);
  glm::ivec2 NaturalSize(const std::string& path);

  std::unordered_map<std::string, std::string> sources_;
  std::unordered_map<std::string, Entry> textures_;              // key: path + "@" + bucket (0 = natural)
  std::unordered_map<std::string, std::vector<int>> sizesMade_;  // buckets in textures_, by path
  std::unordered_map<std::string, glm::ivec2> naturalSizes_;
  std::unordered_map<std::string, bool> failed_;
  std::vector<std::string> folders_;
  bool defaultFolders_ = true;
  int decodes_ = 0;
};

// Decodes PNG (or anything SDL_image reads) from bytes, or rasterises SVG at
// `width` x `height` (0 for either: keep the aspect; both 0: natural size).
// Null (logged with `name`) on failure.
std::shared_ptr<Texture> DecodePicture(std::string_view bytes, const std::string& name, int width = 0, int height = 0);
bool IsSvgPath(const std::string& path);
// The width and height an SVG's root element declares, when both are whole
// pixel counts ("240", "240px"): the size it rasterises at by itself.
std::optional<glm::ivec2> SvgDeclaredSize(std::string_view bytes);

// One SVG rasterisation, as told to the observer (benchmarks name the
// pictures that made a frame slow).
struct Rasterised {
  std::string name;
  int width = 0, height = 0;
  double ms = 0;
};
// Called after every SVG rasterisation made on the thread that set it (the
// main thread's frames; a warming thread's pictures are not told); empty: none.
void SetRasterObserver(std::function<void(const Rasterised&)> observer);

}  // namespace engine
