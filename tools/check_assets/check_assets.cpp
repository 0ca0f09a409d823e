/*
 * Loads the JSON documents under an asset folder through the engine's own loaders and gathers what
 * they report as faults. Each document is sorted by its top-level keys: prefabs and scenes are
 * loaded and instantiated, records are parsed, and the rest is counted as skipped. While a prefab
 * or scene is alive its components are asked for their bus names. Those names are compared with
 * the code's after the last document, since a sender and its handler may sit in different files.
 */
#include "tools/check_assets/check_assets.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/asset_kinds.h"
#include "engine/core/files.h"
#include "engine/core/runtime.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"
#include "engine/resources/resources.h"
#include "game/base/content_bus_names.h"
#include "tools/check_assets/bus_names.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

// Walks up the parents and puts each name in front, so an object C under B under A gives "A/B/C".
std::string PathOf(const engine::SceneObject* o) {
  std::string path = o->name();
  for (const engine::SceneObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Where content first names a bus event: "prefabs/x.json: object 'A/B': CustomBtn_Event".
using FirstPlaces = std::map<std::string, std::string>;

void CollectBusNames(engine::Runtime& runtime, const std::string& file, FirstPlaces& sent, FirstPlaces& handled) {
  for (engine::Component* c : runtime.FindAll<engine::Component>()) {
    game::ContentBusNames names = game::ContentBusNames::Of(*c);
    if (names.sent.empty() && names.handled.empty()) continue;
    const std::string where =
        file + ": object '" + PathOf(c->object()) + "': " + engine::TypeRegistry::ShortName(c->TypeName());
    // emplace keeps an existing entry, so a name used in many places is reported once, at the
    // first place met.
    for (const std::string& n : names.sent) sent.emplace(n, where);
    for (const std::string& n : names.handled) handled.emplace(n, where);
  }
}

}  // namespace

CheckReport CheckAssets(const std::string& assetDir, const std::vector<std::string>& resourceRoots, std::ostream* out,
                        const std::vector<std::string>& codeFolders) {
  CheckReport report;
  auto fault = [&](std::string text) {
    // Printed before the move, which leaves text without its content.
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
  // Assets resolved in an earlier call may have come from other roots, so they are dropped once
  // the new roots are set.
  engine::AssetResolver::Global().ClearCache();

  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(assetDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  // An error ends the walk early. It becomes a fault, and the files found until then are still
  // checked.
  if (ec) fault(assetDir + ": " + ec.message());
  // Directory order is unspecified. Sorting keeps the output the same from run to run, and with it
  // the place that CollectBusNames records first.
  std::sort(files.begin(), files.end());
  FirstPlaces contentSent, contentHandled;

  for (const fs::path& path : files) {
    const std::string file = path.string();
    std::optional<std::string> text = engine::ReadFile(file);
    if (!text) {
      fault(file + ": couldn't be read");
      continue;
    }
    // The false turns exceptions off: broken text gives a discarded value, and the check goes on
    // with the next file.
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
    // The path below the asset folder without its extension: assets/prefabs/x.json under assets
    // gives prefabs/x.
    std::string key = fs::relative(path, assetDir, ec).replace_extension().generic_string();
    if (doc.contains("prefab") || doc.contains("scene")) {
      // Counted before loading, so the totals include documents that turn out to be faulty. One
      // that holds both keys counts as a scene.
      doc.contains("scene") ? ++report.scenes : ++report.prefabs;
      auto prefab = engine::Prefab::FromJson(doc, file, key, &engine::AssetResolver::Global());
      if (!prefab) {
        for (const engine::Fault& f : prefab.error().faults()) fault(f.ToString());
        continue;
      }
      // Made before InstantiateRoots, which is handed no runtime. It ends with this branch, so
      // CollectBusNames sees the objects of this one document and files their names under the
      // right path.
      engine::Runtime runtime;
      if (prefab.value()->InstantiateRoots().empty()) fault(file + ": built nothing");
      if (!codeFolders.empty()) CollectBusNames(runtime, file, contentSent, contentHandled);
    } else if (doc.contains("record")) {
      ++report.records;
      auto record = engine::ParseRecordDocument(*text, file, typeid(void), &engine::AssetResolver::Global());
      if (!record)
        for (const engine::Fault& f : record.error().faults()) fault(f.ToString());
    } else {
      ++report.skipped;
    }
  }
  if (!codeFolders.empty()) {
    const CodeBusNames code = ScanCodeBusNames(codeFolders);
    // A name is matched if either side handles it: a button's event may be handled in code or by a
    // component of another prefab.
    for (const auto& [name, where] : contentSent)
      if (!code.handled.count(name) && !contentHandled.count(name))
        fault(where + " sends \"" + name + "\", which nothing handles");
    for (const auto& [name, where] : contentHandled)
      if (!code.sent.count(name) && !contentSent.count(name))
        fault(where + " handles \"" + name + "\", which nothing sends");
    // A set, so a name that content both sends and handles counts once in busNames.
    std::set<std::string> all;
    for (const auto& [name, where] : contentSent) all.insert(name);
    for (const auto& [name, where] : contentHandled) all.insert(name);
    report.busNames = int(all.size());
  }
  if (out)
    *out << "checked " << report.prefabs << " prefabs, " << report.scenes << " scenes, " << report.records
         << " records (" << report.skipped << " other JSON files): " << report.faults.size() << " faults\n";
  return report;
}

}  // namespace tools
