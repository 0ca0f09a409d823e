/*
 * Turns catalogue JSON into checked lookup tables and back, and answers which groups a name needs.
 * Parse reads the groups first, then builds the key table from their asset paths, and only then
 * checks explicit keys and labels, because those refer to groups and assets already read.
 * FindGroup and FindKey look in the resulting tables, and Closure uses both to resolve a name and
 * walk its dependencies. The pointers they return point into the catalogue, so they last only
 * while it stays alive and unchanged.
 */
#include "engine/content/content_catalogue.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/content_failure.h"
#include "engine/content/content_paths.h"
#include "engine/content/sha256.h"

namespace engine {

using nlohmann::json;

namespace {
using content_detail::Bad;

// Appends to out as it goes, so on false out may hold the strings before the bad element; Parse
// then drops the whole catalogue.
bool StringArray(const json& j, std::vector<std::string>& out) {
  if (!j.is_array()) return false;
  for (const auto& v : j) {
    if (!v.is_string()) return false;
    out.push_back(v.get<std::string>());
  }
  return true;
}
}  // namespace

std::optional<ContentCatalogue> ContentCatalogue::Parse(std::string_view text, bool remote, std::string* error) {
  // With exceptions switched off, broken text comes back as a discarded value, so it is tested
  // before any member is read.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Bad(error, "catalogue is not a JSON object");
  if (!doc.contains("format") || doc["format"] != 1) return Bad(error, "catalogue format is not 1");
  ContentCatalogue cat;
  // Hashed over the exact text, so even a change of white space gives another id.
  cat.id = Sha256::Of(text);

  // A missing list counts as empty. value() returns a copy, which the const reference keeps alive.
  const json& groups = doc.value("groups", json::array());
  if (!groups.is_array()) return Bad(error, "\"groups\" is not a list");
  std::set<std::string> names;
  for (const auto& g : groups) {
    if (!g.is_object()) return Bad(error, "a group is not an object");
    ContentGroupEntry e;
    if (!g.contains("name") || !g["name"].is_string()) return Bad(error, "a group has no name");
    e.name = g["name"].get<std::string>();
    std::string where = "group \"" + e.name + "\": ";
    // A plain path may still have several parts, so "a/b" passes the first test and is stopped by
    // the slash test.
    if (!IsPlainRelativePath(e.name) || e.name.find('/') != std::string::npos)
      return Bad(error, where + "name is not a plain name");
    if (!names.insert(e.name).second) return Bad(error, where + "listed twice");
    if (!g.contains("file") || !g["file"].is_string() || !IsPlainRelativePath(g["file"].get<std::string>()))
      return Bad(error, where + "file is missing or not a plain relative path");
    e.file = g["file"].get<std::string>();
    if (g.contains("folder")) {
      if (!g["folder"].is_boolean()) return Bad(error, where + "\"folder\" is not true or false");
      e.folder = g["folder"].get<bool>();
    }
    if (g.contains("size")) {
      // Refuses negative numbers and fractions: -1 and 1.5 both fail, 0 passes.
      if (!g["size"].is_number_unsigned()) return Bad(error, where + "size is not a byte count");
      e.size = g["size"].get<uint64_t>();
    }
    if (g.contains("sha256")) {
      if (!g["sha256"].is_string() || !IsSha256Hex(g["sha256"].get<std::string>()))
        return Bad(error, where + "sha256 is not 64 lower-case hex digits");
      e.sha256 = g["sha256"].get<std::string>();
    }
    // Looks for the size member itself, since a size of 0 can't be told from one that was left
    // out.
    if (remote && (e.folder || e.sha256.empty() || !g.contains("size")))
      return Bad(error, where + "a downloadable group needs an archive, a size and a hash");
    if (g.contains("dependencies") && !StringArray(g["dependencies"], e.dependencies))
      return Bad(error, where + "dependencies are not a list of names");
    if (!g.contains("assets") || !StringArray(g["assets"], e.assets))
      return Bad(error, where + "assets are not a list");
    std::set<std::string> seen;
    for (const auto& a : e.assets) {
      if (!IsSafeRelativePath(a)) return Bad(error, where + "unsafe asset path \"" + a + "\"");
      if (!seen.insert(a).second) return Bad(error, where + "asset listed twice: " + a);
    }
    cat.groups.push_back(std::move(e));
  }
  // Checked after all groups are read, so a group may depend on one listed later.
  for (const auto& g : cat.groups)
    for (const auto& d : g.dependencies)
      if (!names.count(d)) return Bad(error, "group \"" + g.name + "\": unknown dependency \"" + d + "\"");

  // Every asset path is a key; the same path in two groups would be ambiguous.
  for (const auto& g : cat.groups)
    for (const auto& a : g.assets)
      if (!cat.keys.emplace(a, ContentKeyEntry{g.name, a}).second)
        return Bad(error, "asset \"" + a + "\" is in two groups");

  const json& keys = doc.value("keys", json::object());
  if (!keys.is_object()) return Bad(error, "\"keys\" is not an object");
  for (const auto& [key, v] : keys.items()) {
    std::string where = "key \"" + key + "\": ";
    if (key.empty()) return Bad(error, "an empty key");
    if (!v.is_object() || !v.contains("group") || !v["group"].is_string() || !v.contains("asset") ||
        !v["asset"].is_string())
      return Bad(error, where + "needs a group and an asset");
    ContentKeyEntry k{v["group"].get<std::string>(), v["asset"].get<std::string>()};
    const ContentGroupEntry* g = cat.FindGroup(k.group);
    if (!g) return Bad(error, where + "unknown group \"" + k.group + "\"");
    if (std::find(g->assets.begin(), g->assets.end(), k.asset) == g->assets.end())
      return Bad(error, where + "group \"" + k.group + "\" has no asset \"" + k.asset + "\"");
    // emplace keeps an existing entry. An explicit key may repeat an asset path only when it means
    // that same asset: with "a.svg" among the assets, a key "a.svg" for "a.svg" passes and one for
    // "b.svg" fails.
    auto [it, added] = cat.keys.emplace(key, k);
    if (!added && (it->second.group != k.group || it->second.asset != k.asset))
      return Bad(error, where + "is also the path of another asset");
  }

  const json& labels = doc.value("labels", json::object());
  if (!labels.is_object()) return Bad(error, "\"labels\" is not an object");
  for (const auto& [label, v] : labels.items()) {
    std::vector<std::string> list;
    if (label.empty() || !StringArray(v, list)) return Bad(error, "label \"" + label + "\" is not a list of groups");
    // Closure tries labels before group names, so a shared name would hide the group.
    if (names.count(label)) return Bad(error, "label \"" + label + "\" is also a group name");
    for (const auto& g : list)
      if (!names.count(g)) return Bad(error, "label \"" + label + "\": unknown group \"" + g + "\"");
    cat.labels[label] = std::move(list);
  }
  return cat;
}

std::string ContentCatalogue::ToJson() const {
  json doc = json::object();
  doc["format"] = 1;
  json groups = json::array();
  for (const auto& g : this->groups) {
    json j = {{"name", g.name}, {"file", g.file}, {"assets", g.assets}};
    if (g.folder) j["folder"] = true;
    // A hashed group gets its size even when that is 0, because a remote Parse demands the member.
    if (g.size || !g.sha256.empty()) j["size"] = g.size;
    if (!g.sha256.empty()) j["sha256"] = g.sha256;
    if (!g.dependencies.empty()) j["dependencies"] = g.dependencies;
    groups.push_back(std::move(j));
  }
  doc["groups"] = std::move(groups);
  json keys = json::object();
  for (const auto& [k, v] : this->keys)
    if (k != v.asset) keys[k] = {{"group", v.group}, {"asset", v.asset}};
  doc["keys"] = std::move(keys);
  doc["labels"] = labels;
  return doc.dump(2) + "\n";
}

const ContentGroupEntry* ContentCatalogue::FindGroup(std::string_view name) const {
  for (const auto& g : groups)
    if (g.name == name) return &g;
  return nullptr;
}

const ContentKeyEntry* ContentCatalogue::FindKey(std::string_view key) const {
  auto it = keys.find(std::string(key));
  return it == keys.end() ? nullptr : &it->second;
}

// Resolves the name as a key first, then a label, then a group, and walks dependencies depth
// first. A group is added after its dependencies: for a needing b and b needing c the result is c,
// b, a.
std::optional<std::vector<const ContentGroupEntry*>> ContentCatalogue::Closure(std::string_view name) const {
  std::vector<std::string> roots;
  if (const ContentKeyEntry* k = FindKey(name)) {
    roots.push_back(k->group);
  } else if (auto it = labels.find(std::string(name)); it != labels.end()) {
    roots = it->second;
  } else if (FindGroup(name)) {
    roots.push_back(std::string(name));
  } else {
    return std::nullopt;
  }
  std::vector<const ContentGroupEntry*> out;
  std::set<std::string> visited;
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    // With a and b needing each other, a visit from a enters b, meets a again and returns, which
    // leaves b, a.
    if (!visited.insert(n).second) return;  // also ends dependency cycles
    const ContentGroupEntry* g = FindGroup(n);
    if (!g) return;
    for (const auto& d : g->dependencies) visit(d);
    out.push_back(g);
  };
  for (const auto& r : roots) visit(r);
  return out;
}

}  // namespace engine
