/*
 * Builds the language-specific path that the Load template tries before the plain one, and logs a
 * path for which neither gave an asset.
 */
#include "game/base/resource_loader.h"

#include "game/base/language_code.h"

namespace game {

std::string ResourceLoader::CombineResourcePath(const std::string& path,
                                                std::optional<engine::SystemLanguage> language) {
  if (!language) return path;
  size_t slash = path.rfind('/');
  // The folder keeps its slash: "a/b" splits into "a/" and "b", while a bare "b" has an empty
  // folder and gives "res-ko/b".
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string candidate = folder + "res-" + LanguageCode::GetCode(*language) + "/" + name;
  if (engine::Resources::Exists(candidate)) return candidate;
  return folder + "res-" + LanguageCode::GetCode(engine::SystemLanguage::English) + "/" + name;
}

void ResourceLoader::LogMissing(const std::string& path) { engine::Log::Error(path + " is no file now "); }

}  // namespace game
