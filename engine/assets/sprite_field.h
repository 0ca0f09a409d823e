#pragma once
// Sprite fields in content. A std::shared_ptr<engine::Sprite> field (an
// image's sprite, a page's alternative pictures) is read from the picture's
// resource path ("art/main/background.svg") through the shared sprite cache,
// and written back as that path. Every file that registers such a field must
// include this header (it specialises the field codec), so they all use the
// one reading.
#include <memory>
#include <string>

#include "engine/prefab/field_codec.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

namespace engine {

namespace detail {
// The file a content sprite path names: the built-in resource of kind
// "sprite" at that path (its extension left out or not), else the path as the
// sprite cache finds it (under the data folder).
inline std::string SpriteFileOf(const std::string& path) {
  std::string bare = path;
  for (const char* ext : {".svg", ".png"})
    if (bare.size() > 4 && bare.compare(bare.size() - 4, 4, ext) == 0) bare.resize(bare.size() - 4);
  if (auto file = Resources::FindFile(bare, "sprite")) return *file;
  return path;
}
// The content path of a loaded sprite: its file without the resource root.
inline std::string SpriteContentPath(const std::string& file) {
  for (const std::string& root : Resources::roots()) {
    std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
    if (!prefix.empty() && file.compare(0, prefix.size(), prefix) == 0) return file.substr(prefix.size());
  }
  return file;
}
}  // namespace detail

// A sprite field: the picture's asset path ("art/main/background.svg"),
// loaded while the document is read, so a missing picture is a fault of it.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static FieldSetter<std::shared_ptr<Sprite>> Parse(const Json& v, ParseContext& ctx) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty()))
      return [](std::shared_ptr<Sprite>& out, const BuildContext&) { out.reset(); };
    if (!v.is_string()) {
      ctx.Fail("expected a sprite path, got " + detail::DescribeJson(v));
      return {};
    }
    const std::string path = v.get<std::string>();
    const std::string file = detail::SpriteFileOf(path);
    std::shared_ptr<Sprite> sprite = SpriteCache::Shared().LoadSprite(file);
    if (!sprite) {
      ctx.Fail("no sprite at '" + path + "'");
      return {};
    }
    // Each build gets its own Sprite (callers may change its pivot); the
    // texture is shared by the cache.
    return [file](std::shared_ptr<Sprite>& out, const BuildContext&) { out = SpriteCache::Shared().LoadSprite(file); };
  }
  static Json Write(const std::shared_ptr<Sprite>& s, WriteContext&) {
    return s && !s->sourcePath.empty() ? Json(detail::SpriteContentPath(s->sourcePath)) : Json();
  }
  static void Copy(const std::shared_ptr<Sprite>& f, std::shared_ptr<Sprite>& t, CopyContext&) { t = f; }
};

}  // namespace engine
