/*
 * Turns the JSON text of an ad inventory into creatives that can be served, and tells which
 * picture an ad format shows. A document that isn't an inventory gives no inventory. Otherwise
 * each entry is read, checked and has its pictures resolved in turn, and the first fault found
 * drops that entry alone. Relative pictures become addresses when the base is an address, and
 * paths of existing files when it is a folder. Nothing is kept between calls.
 */
#include "engine/ads/ad_inventory.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {
namespace {

using Json = nlohmann::json;

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A relative "/"-separated path with no empty, "." or ".." segment.
bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The <= makes a trailing slash fail: for "icons/" the second round starts at 6, the length, and
  // finds an empty segment. Without a trailing slash, start ends one past the length and the loop
  // stops.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

// An optional text member: absent or a string; anything else is a fault.
bool ReadText(const Json& entry, const char* key, std::string& out, std::string& fault) {
  auto it = entry.find(key);
  // A null counts as absent, and `out` keeps what it held.
  if (it == entry.end() || it->is_null()) return true;
  if (!it->is_string()) {
    fault = std::string("\"") + key + "\" must be a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded interstitial";
    case AdFormat::AppOpen:
      return "app open";
    case AdFormat::Native:
      return "native";
  }
  return "unknown";
}

bool AdCreative::Serves(AdFormat format) const { return !PictureFor(format).empty(); }

// Only native ads fall back to another picture. An ad without a banner picture gives an empty text
// here, which is how Serves() knows it can't fill a banner.
const std::string& AdCreative::PictureFor(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner:
      return banner;
    case AdFormat::Native:
      return icon.empty() ? image : icon;
    default:
      return image;
  }
}

bool IsRemoteRef(std::string_view ref) { return StartsWith(ref, "http://") || StartsWith(ref, "https://"); }

std::string ResolveAgainstAddress(const std::string& base, const std::string& ref) {
  if (IsRemoteRef(ref)) return ref;
  const size_t scheme = base.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  size_t pathStart = base.find('/', hostStart);
  if (pathStart == std::string::npos) pathStart = base.size();
  const std::string origin = base.substr(0, pathStart);
  if (!ref.empty() && ref.front() == '/') return origin + ref;
  std::string path = base.substr(pathStart);
  // The query goes before the last slash is sought, since it may hold slashes itself:
  // "/ads/inv.json?from=a/b" is cut to "/ads/inv.json", which gives the folder "/ads/".
  if (size_t cut = path.find_first_of("?#"); cut != std::string::npos) path.resize(cut);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
  return origin + folder + ref;
}

InventoryParse ParseAdInventory(std::string_view text, const std::string& base, const std::string& source) {
  InventoryParse out;
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    out.faults.push_back("not a JSON document");
    return out;
  }
  if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array()) {
    out.faults.push_back("an inventory is an object with an \"ads\" list");
    return out;
  }
  const bool remoteBase = IsRemoteRef(base);
  AdInventory inventory;
  inventory.source = source;
  std::set<std::string> ids;
  const Json& ads = doc["ads"];
  for (size_t i = 0; i < ads.size(); ++i) {
    const Json& entry = ads[i];
    const std::string where = "ads[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      out.faults.push_back(where + ": an ad is an object");
      continue;
    }
    AdCreative ad;
    std::string fault;
    if (!ReadText(entry, "id", ad.id, fault) || !ReadText(entry, "headline", ad.headline, fault) ||
        !ReadText(entry, "body", ad.body, fault) || !ReadText(entry, "callToAction", ad.callToAction, fault) ||
        !ReadText(entry, "link", ad.link, fault) || !ReadText(entry, "image", ad.image, fault) ||
        !ReadText(entry, "banner", ad.banner, fault) || !ReadText(entry, "icon", ad.icon, fault)) {
      out.faults.push_back(where + ": " + fault);
      continue;
    }
    // The chain stops at the first fault. An id is taken as soon as it is seen, so it stays taken
    // even if its entry is then left out for another fault.
    if (ad.id.empty())
      fault = "\"id\" is missing";
    else if (!ids.insert(ad.id).second)
      fault = "the id \"" + ad.id + "\" is used twice";
    else if (ad.headline.empty())
      fault = "\"headline\" is missing";
    else if (!IsRemoteRef(ad.link))
      fault = "\"link\" must be an http or https address";
    else if (ad.image.empty())
      fault = "\"image\" is missing";
    // Pictures: resolved against the base, and for shipped files checked to exist.
    for (std::string* picture : {&ad.image, &ad.banner, &ad.icon}) {
      // Once an entry has a fault its remaining pictures are skipped, so the first fault is the
      // one reported. Banner and icon may be empty.
      if (!fault.empty() || picture->empty()) continue;
      if (IsRemoteRef(*picture)) continue;
      if (remoteBase) {
        if (picture->front() != '/' && !IsSafeRelativePath(*picture))
          fault = "the picture \"" + *picture + "\" is not a safe path";
        else
          *picture = ResolveAgainstAddress(base, *picture);
        continue;
      }
      if (!IsSafeRelativePath(*picture)) {
        fault = "the picture \"" + *picture + "\" is not a safe relative path";
        continue;
      }
      const std::filesystem::path file = std::filesystem::path(base) / *picture;
      std::error_code ec;
      // The error_code overload doesn't throw for a file system error; the picture then counts as
      // not existing.
      if (!std::filesystem::is_regular_file(file, ec)) {
        fault = "the picture \"" + *picture + "\" does not exist";
        continue;
      }
      *picture = file.lexically_normal().string();
    }
    if (!fault.empty()) {
      out.faults.push_back(where + ": " + fault);
      continue;
    }
    if (ad.callToAction.empty()) ad.callToAction = "Learn more";
    inventory.ads.push_back(std::move(ad));
  }
  // Set even when every entry was left out: an empty inventory is still an inventory, while
  // nullopt means the document was refused.
  out.inventory = std::move(inventory);
  return out;
}

}  // namespace engine
