/*
 * Builds a content catalogue from a folder tree, with or without packing each group into an
 * archive. Both entry points run the same steps: ReadSource lists the groups and their assets,
 * BuildCatalogue makes the JSON and calls back for what differs between packed and plain groups,
 * and Finish parses that JSON and stores it. Dependencies and key targets are copied unchecked
 * from the group settings and judged by that final parse. Groups and assets are sorted because
 * directory order is not fixed.
 */
#include "engine/content/content_packer.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/content/content_failure.h"
#include "engine/content/content_pack.h"
#include "engine/content/content_paths.h"
#include "engine/content/sha256.h"
#include "engine/core/files.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr const char* kGroupSettings = "group.json";

using content_detail::Bad;

struct SourceGroup {
  std::string name;
  fs::path folder;
  std::vector<std::string> assets;  // sorted
  json settings = json::object();
};

std::optional<std::vector<SourceGroup>> ReadSource(const fs::path& root, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return Bad(error, root.string() + " is not a folder");
  std::vector<SourceGroup> groups;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    std::string name = entry.path().filename().string();
    // Loose files are passed over here, which also keeps catalog.json out when the folder is
    // indexed in place.
    if (!entry.is_directory() || name.empty() || name.front() == '.') continue;
    if (!IsPlainRelativePath(name)) return Bad(error, "group folder \"" + name + "\" is not a plain name");
    SourceGroup g{name, entry.path(), {}, json::object()};
    // The error code form of increment ends the loop on failure and leaves the reason in ec,
    // tested after the loop.
    for (auto it = fs::recursive_directory_iterator(entry.path(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      std::string rel = fs::relative(it->path(), entry.path(), ec).generic_string();
      bool hidden = it->path().filename().string().front() == '.';
      if (hidden) {
        // Nothing below a hidden folder is visited, so ".git/config" is left out though its own
        // name has no dot in front.
        if (it->is_directory()) it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file()) continue;
      // Compared with the path inside the group, so only the top-level settings file is special;
      // "sub/group.json" is an ordinary asset.
      if (rel == kGroupSettings) {
        auto text = ReadFile(it->path().string());
        g.settings = json::parse(text.value_or(""), nullptr, false);
        if (g.settings.is_discarded() || !g.settings.is_object())
          return Bad(error, it->path().string() + " is not a JSON object");
        continue;
      }
      if (!IsSafeRelativePath(rel)) return Bad(error, "unsafe asset path " + it->path().string());
      g.assets.push_back(rel);
    }
    if (ec) return Bad(error, "can't read " + entry.path().string() + ": " + ec.message());
    std::sort(g.assets.begin(), g.assets.end());
    groups.push_back(std::move(g));
  }
  std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return groups;
}

// The catalogue document for `groups`; `describe` fills each group's file, size and hash.
template <class Describe>
std::optional<std::string> BuildCatalogue(const std::vector<SourceGroup>& groups, Describe describe,
                                          std::string* error) {
  json doc = {{"format", 1}, {"groups", json::array()}, {"keys", json::object()}, {"labels", json::object()}};
  for (const auto& g : groups) {
    json entry = {{"name", g.name}};
    if (!describe(g, entry)) return std::nullopt;
    if (g.settings.contains("dependencies")) entry["dependencies"] = g.settings["dependencies"];
    entry["assets"] = g.assets;
    doc["groups"].push_back(std::move(entry));
    if (g.settings.contains("keys")) {
      if (!g.settings["keys"].is_object()) return Bad(error, "group \"" + g.name + "\": \"keys\" is not an object");
      for (const auto& [key, asset] : g.settings["keys"].items()) {
        // Tested here because a second assignment would silently replace the first group's key,
        // and Parse could not notice.
        if (doc["keys"].contains(key)) return Bad(error, "key \"" + key + "\" is given by two groups");
        doc["keys"][key] = {{"group", g.name}, {"asset", asset}};
      }
    }
    if (g.settings.contains("labels")) {
      if (!g.settings["labels"].is_array()) return Bad(error, "group \"" + g.name + "\": \"labels\" is not a list");
      for (const auto& label : g.settings["labels"]) {
        if (!label.is_string()) return Bad(error, "group \"" + g.name + "\": a label is not a text");
        // A label seen for the first time is null, and push_back turns null into a list. Groups
        // naming the same label gather in it in name order.
        doc["labels"][label.get<std::string>()].push_back(g.name);
      }
    }
  }
  return doc.dump(2) + "\n";
}

std::optional<ContentCatalogue> Finish(const std::string& text, const fs::path& out, bool remote, bool withHash,
                                       std::string* error) {
  std::string why;
  // Parsed before the catalogue is written, so bad settings leave an existing catalog.json in
  // place.
  auto cat = ContentCatalogue::Parse(text, remote, &why);
  if (!cat) return Bad(error, why);
  if (!WriteFileAtomic((out / "catalog.json").string(), text)) return Bad(error, "couldn't write the catalogue");
  // The id is the hash of the same text, so it matches what a store computes from catalog.json.
  if (withHash && !WriteFileAtomic((out / "catalog.hash").string(), cat->id))
    return Bad(error, "couldn't write the catalogue hash");
  return cat;
}
}  // namespace

std::optional<ContentCatalogue> PackContentFolder(const std::string& sourceFolder, const std::string& outFolder,
                                                  std::string* error) {
  std::error_code ec;
  fs::path src = fs::weakly_canonical(sourceFolder, ec), out = fs::weakly_canonical(outFolder, ec);
  // Compares whole path parts: for source /a/b the outputs /a/b and /a/b/c reach the end of the
  // source and are refused, while /a/bc differs at its last part and passes.
  auto [a, b] = std::mismatch(src.begin(), src.end(), out.begin(), out.end());
  if (a == src.end()) return Bad(error, "the output folder must not lie inside the source folder");
  auto groups = ReadSource(src, error);
  if (!groups) return std::nullopt;
  MakeDirectories(out.string());
  auto text = BuildCatalogue(
      *groups,
      [&](const SourceGroup& g, json& entry) {
        std::vector<PackInput> inputs;
        for (const auto& asset : g.assets) inputs.push_back({asset, (g.folder / asset).string()});
        std::string file = g.name + ".pack";
        auto summary = WritePack((out / file).string(), std::move(inputs), error);
        if (!summary) return false;
        entry["file"] = file;
        entry["size"] = summary->size;
        entry["sha256"] = summary->sha256;
        return true;
      },
      error);
  if (!text) return std::nullopt;
  return Finish(*text, out, true, true, error);
}

std::optional<ContentCatalogue> IndexContentFolder(const std::string& folder, std::string* error) {
  auto groups = ReadSource(folder, error);
  if (!groups) return std::nullopt;
  auto text = BuildCatalogue(
      *groups,
      [](const SourceGroup& g, json& entry) {
        // No size or hash is given, so this catalogue passes only a parse with remote false.
        entry["file"] = g.name;
        entry["folder"] = true;
        return true;
      },
      error);
  if (!text) return std::nullopt;
  return Finish(*text, folder, false, false, error);
}

}  // namespace engine
