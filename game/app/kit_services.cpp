/*
 * Installs three callbacks that adapt the kit's remote configuration and analytics to the
 * interfaces used by the ads and the game flow. Values are read when a callback runs, not when it
 * is installed.
 */
#include "game/app/kit_services.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "game/ads/ads_kit.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/ky_remote_config_manager.h"
#include "game/ui/game_data_ads.h"

namespace game {

void InstallKitServices() {
  using kytheon::util::KyAnalyticsManager;
  using kytheon::util::KyRemoteConfigKey;
  using kytheon::util::KyRemoteConfigManager;
  AdsKit::SetReader([](const std::string& key) -> std::optional<std::string> {
    std::string v = KyRemoteConfigManager::GetStringValue(key);
    // An empty value is reported as no value, so readers can't tell a missing key from one set to
    // empty text.
    if (v.empty()) return std::nullopt;
    return v;
  });
  AdsKit::SetEventSink([](const std::string& name, const AdsKit::EventParams& params) {
    KyAnalyticsManager::Parameters typed;
    // Event parameters arrive as text and are converted one by one, keeping their order.
    for (const auto& [k, v] : params) typed.emplace_back(k, KyAnalyticsManager::ToParameter(v));
    KyAnalyticsManager::SendEventLog(name, typed);
  });
  // A count below 1 would put an interstitial behind every home click: the
  // default holds then.
  GameDataAds::SetReturnTriggerAdCountReader([] {
    const int64_t n = KyRemoteConfigManager::GetIntValue(KyRemoteConfigKey::INTERSTITIAL_FREQUENCY);
    // The upper bound also keeps the narrowing from int64_t to int lossless: 1000 is accepted,
    // while 1001 gives the default.
    if (n >= 1 && n <= 1000) return int(n);
    engine::Log::Warning("return_trigger_ad_count " + std::to_string(n) + " is out of range; the default holds");
    return GameDataAds::kDefaultReturnTriggerAdCount;
  });
}

}  // namespace game
