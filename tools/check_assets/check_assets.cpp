#include "tools/check_assets/check_assets.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/asset_kinds.h"
#include "engine/core/files.h"
#include "engine/core/runtime.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"
#include "engine/resources/resources.h"

namespace tools {
namespace fs = std::filesystem;

CheckReport CheckAssets(const std::string& assetDir, const std::vector<std::string>& resourceRoots, std::ostream* out) {
  CheckReport report;
  auto fault = [&](std::string text) {
    if (out) *out << text << "\n";
    report.faults.push_back(std::move(text));
  };
  std::error_code ec;
  if (!fs::is_directory(assetDir, ec)) {
    fault(assetDir + ": not a folder");
    return report;
  }
  // Content names types by their short names: each must name one type.
  for (const engine::TypeRegistry::NameConflict& c : engine::TypeRegistry::Global().conflicts())
    fault(engine::TypeRegistry::Global().NotFound(c.name, ""));
  engine::InstallEngineAssetKinds();
  engine::Resources::SetRoots(resourceRoots);
  engine::AssetResolver::Global().ClearCache();

  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(assetDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) fault(assetDir + ": " + ec.message());
  std::sort(files.begin(), files.end());

  for (const fs::path& path : files) {
    const std::string file = path.string();
    std::optional<std::string> text = engine::ReadFile(file);
    if (!text) {
      fault(file + ": couldn't be read");
      continue;
    }
    engine::Json doc = engine::Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
      // The reader says where the syntax breaks.
      auto parsed = engine::Prefab::Parse(*text, file);
      for (const engine::Fault& f : parsed.error().faults()) fault(f.ToString());
      continue;
    }
    if (!doc.is_object()) {
      ++report.skipped;
      continue;
    }
    std::string key = fs::relative(path, assetDir, ec).replace_extension().generic_string();
    if (doc.contains("prefab") || doc.contains("scene")) {
      doc.contains("scene") ? ++report.scenes : ++report.prefabs;
      auto prefab = engine::Prefab::FromJson(doc, file, key, &engine::AssetResolver::Global());
      if (!prefab) {
        for (const engine::Fault& f : prefab.error().faults()) fault(f.ToString());
        continue;
      }
      engine::Runtime runtime;
      if (prefab.value()->InstantiateRoots().empty()) fault(file + ": built nothing");
    } else if (doc.contains("record")) {
      ++report.records;
      auto record = engine::ParseRecordDocument(*text, file, typeid(void), &engine::AssetResolver::Global());
      if (!record)
        for (const engine::Fault& f : record.error().faults()) fault(f.ToString());
    } else {
      ++report.skipped;
    }
  }
  if (out)
    *out << "checked " << report.prefabs << " prefabs, " << report.scenes << " scenes, " << report.records
         << " records (" << report.skipped << " other JSON files): " << report.faults.size() << " faults\n";
  return report;
}

}  // namespace tools
