#pragma once
// Loads a resource shipped with the game, preferring the copy made for a
// language: "Intro/Videos/Portrait/1560x720" on a Korean device is looked up
// as "Intro/Videos/Portrait/res-ko/1560x720", then the English copy in
// "res-en", then the plain path.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace game {

class ResourceLoader {
 public:
  // The asset of type T for `path` in `language` (the device's when none is
  // given), or nullptr; a path nothing is found for is logged.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path, std::optional<engine::SystemLanguage> language = {}) {
    engine::SystemLanguage lang = language ? *language : engine::Application::systemLanguage();
    if (auto asset = engine::Resources::Load<T>(CombineResourcePath(path, lang))) return asset;
    std::shared_ptr<T> plain = engine::Resources::Load<T>(path);
    if (!plain) LogMissing(path);
    return plain;
  }

  // The path to try first. With a language: folder + "res-" + code + "/" +
  // name when any resource exists there, else the English copy's path
  // (untested). Without one: the path itself.
  static std::string CombineResourcePath(const std::string& path, std::optional<engine::SystemLanguage> language);

 private:
  static void LogMissing(const std::string& path);
};

}  // namespace game
