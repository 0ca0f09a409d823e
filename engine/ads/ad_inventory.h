#pragma once
// The inventory: the house ads the network can serve. It is a small JSON
// document shipped with the game (and optionally fetched from an address):
//
//   {
//     "ads": [
//       {
//         "id": "brush-twice",
//         "headline": "Brush twice a day!",
//         "body": "Morning and night, two minutes each time.",
//         "callToAction": "Learn how",
//         "link": "https://www.example.org/healthy-teeth/brushing",
//         "image": "brush_twice.svg",
//         "banner": "brush_twice_banner.svg",
//         "icon": "brush_twice_icon.svg"
//       }
//     ]
//   }
//
// "id", "headline", "link" (http or https) and "image" (the full-screen
// picture) are required; the rest are optional. Pictures are named relative
// to the inventory (its folder, or its address for a fetched one) or by an
// http(s) address. An ad serves the formats its pictures allow: banners need
// "banner", native ads use "icon" (else "image"), full-screen ads "image".
//
// A faulty entry is left out and its fault reported; a document that is not
// an inventory at all is refused as a whole.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_types.h"

namespace engine {

struct AdCreative {
  std::string id;
  std::string headline;
  std::string body;
  std::string callToAction;
  std::string link;
  // Resolved picture references: an absolute file path or an http(s) address.
  std::string image;
  std::string banner;  // empty: no banner of this ad
  std::string icon;    // empty: the native ad shows `image`

  bool Serves(AdFormat format) const;
  // The picture a format shows.
  const std::string& PictureFor(AdFormat format) const;
};

struct AdInventory {
  std::vector<AdCreative> ads;
  // Where it came from (a file path or an address), for log lines.
  std::string source;
};

struct InventoryParse {
  std::optional<AdInventory> inventory;  // nullopt: the document was refused
  // One line per fault ("ads[2]: \"link\" must be an http or https address").
  std::vector<std::string> faults;
};

// Reads an inventory document. `base` is where relative picture names are
// resolved: a folder (file inventories) or the document's own address.
// For a folder base, local pictures that don't exist are faults.
InventoryParse ParseAdInventory(std::string_view text, const std::string& base, const std::string& source);

// Whether `ref` is an http:// or https:// address.
bool IsRemoteRef(std::string_view ref);
// `ref` resolved against the address `base` ("http://h/ads/inv.json" + "a.svg"
// -> "http://h/ads/a.svg"; "/x.svg" -> "http://h/x.svg"; addresses stay).
std::string ResolveAgainstAddress(const std::string& base, const std::string& ref);

}  // namespace engine
