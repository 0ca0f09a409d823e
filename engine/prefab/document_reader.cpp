/*
 * Loads prefabs and records from JSON documents. RegisterDocumentLoaders installs a loader for
 * each, and both get their text from the given DocumentReader before parsing it. FolderReader
 * makes such a reader over a list of folders and checks each key with IsSafeContentPath first.
 */
#include "engine/core/files.h"
#include "engine/prefab/prefab.h"

namespace engine {

bool IsSafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    // For "a/" nothing is left here, so the loop would end and accept the path.
    if (path.empty()) return false;  // a trailing "/"
  }
  return true;
}

DocumentReader FolderReader(std::vector<std::string> roots) {
  return [roots = std::move(roots)](const std::string& key) -> std::optional<Document> {
    if (!IsSafeContentPath(key)) return std::nullopt;
    // Earlier roots win; a file that exists but can't be read falls through to the next root.
    for (const std::string& root : roots) {
      std::string file = root + "/" + key + ".json";
      if (!FileExists(file)) continue;
      if (std::optional<std::string> text = ReadFile(file)) return Document{std::move(*text), file};
    }
    return std::nullopt;
  };
}

void RegisterDocumentLoaders(AssetResolver& assets, DocumentReader reader) {
  // Both loaders keep this pointer to load assets named inside a document, so the resolver must
  // stay at this address while they are in use.
  AssetResolver* resolver = &assets;
  assets.SetLoader(Prefab::kAssetType,
                   [reader, resolver](const std::string& key, const std::type_info&, std::string& error) -> AnyAsset {
                     std::optional<Document> doc = reader(key);
                     if (!doc) {
                       error = "no such document";
                       return {};
                     }
                     auto p = Prefab::Parse(doc->text, doc->file, key, resolver);
                     if (!p) {
                       error = p.error().message();
                       return {};
                     }
                     // AnyAsset holds a shared_ptr<void>, which a pointer to const can't convert
                     // to.
                     return AnyAsset::Of(std::const_pointer_cast<Prefab>(p.value()));
                   });
  assets.SetLoader(
      "record",
      [reader, resolver](const std::string& key, const std::type_info& wanted, std::string& error) -> AnyAsset {
        std::optional<Document> doc = reader(key);
        if (!doc) {
          error = "no such document";
          return {};
        }
        // One loader serves all record types: `wanted` picks the type to build.
        auto r = ParseRecordDocument(doc->text, doc->file, wanted, resolver);
        if (!r) {
          error = r.error().message();
          return {};
        }
        return r.value();
      });
}

}  // namespace engine
