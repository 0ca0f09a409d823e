#pragma once
// Loaded skeleton files, shared by path so that many graphics of one figure
// share one SkeletonData. Paths are asset paths: a relative path is looked up
// under Application::dataPath() and then the working folder; bytes registered
// with AddSource (a content bundle's files) come first. The asset path (not
// the file system path) is the data's source, so its sprite paths stay asset
// paths that the sprite cache resolves the same way.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/skeleton/skeleton_data.h"

namespace engine {

class SkeletonDataCache {
 public:
  static SkeletonDataCache& Shared();

  // The data of `path`, loaded on first use. A failure is logged once per path
  // and answered with the same error afterwards.
  SkeletonLoad Load(const std::string& path);
  // Registers file contents under a path; drops what was loaded from it.
  void AddSource(const std::string& path, std::string bytes);
  void Clear();

 private:
  std::unordered_map<std::string, SkeletonLoad> loaded_;
  std::unordered_map<std::string, std::string> sources_;
};

}  // namespace engine
