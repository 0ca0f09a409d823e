/*
 * Loads skeleton data by path, trying earlier results, then registered bytes, then disk, and
 * remembers the outcome.
 */
#include "engine/skeleton/skeleton_cache.h"

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

SkeletonDataCache& SkeletonDataCache::Shared() {
  static SkeletonDataCache cache;
  return cache;
}

SkeletonLoad SkeletonDataCache::Load(const std::string& path) {
  // Failures are stored too, so a missing file is not tried again until AddSource replaces it or
  // Clear runs.
  if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
  SkeletonLoad result;
  if (auto s = sources_.find(path); s != sources_.end()) {
    result = SkeletonData::Parse(s->second, path);
  } else {
    std::optional<std::string> text;
    if (!path.empty() && path[0] != '/' && !Application::dataPath().empty())
      text = ReadFile(Application::dataPath() + "/" + path);
    if (!text) text = ReadFile(path);
    result = text ? SkeletonData::Parse(*text, path) : SkeletonLoad{nullptr, path + ": cannot be read"};
  }
  if (!result) Log::Error("Skeleton data failed to load: " + result.error);
  loaded_[path] = result;
  return result;
}

void SkeletonDataCache::AddSource(const std::string& path, std::string bytes) {
  sources_[path] = std::move(bytes);
  // Skeletons already built keep the old data through their shared pointer; the next Load parses
  // the new bytes.
  loaded_.erase(path);
}

void SkeletonDataCache::Clear() {
  loaded_.clear();
  sources_.clear();
}

}  // namespace engine
