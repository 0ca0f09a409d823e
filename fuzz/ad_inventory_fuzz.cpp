// The house-ad inventory, as shipped (pictures beside it) and as fetched
// (pictures at addresses). Every ad kept is whole and distinct; its
// pictures are addresses, or for a shipped inventory files that exist.
#include <filesystem>
#include <set>

#include "engine/ads/ad_inventory.h"
#include "fuzz/support.h"

namespace {

void CheckKept(const engine::InventoryParse& p, bool remote) {
  std::set<std::string> ids;
  for (const engine::AdCreative& ad : p.inventory->ads) {
    FUZZ_CHECK(!ad.id.empty() && ids.insert(ad.id).second);
    FUZZ_CHECK(!ad.headline.empty() && !ad.callToAction.empty() && engine::IsRemoteRef(ad.link));
    FUZZ_CHECK(ad.Serves(engine::AdFormat::Interstitial));
    for (const std::string* picture : {&ad.image, &ad.banner, &ad.icon}) {
      if (picture->empty() || engine::IsRemoteRef(*picture)) continue;
      FUZZ_CHECK(!remote);
      std::error_code ec;
      FUZZ_CHECK(std::filesystem::is_regular_file(*picture, ec));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  const std::string_view text = fuzz::Text(data, size);
  for (bool remote : {false, true}) {
    const std::string base = remote ? "http://127.0.0.1:8080/ads/inventory.json" : DENTIST_ADS_DIR;
    engine::InventoryParse p = engine::ParseAdInventory(text, base, "fuzz");
    if (!p.inventory) {
      FUZZ_CHECK(!p.faults.empty());
      continue;
    }
    CheckKept(p, remote);
  }
  return 0;
}
