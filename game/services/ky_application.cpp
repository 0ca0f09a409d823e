#include "game/services/ky_application.h"

#include <cstdio>
#include <random>

#include "engine/core/stored_settings.h"
#include "engine/prefab/type_registry.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/ky_log_sender.h"
#include "game/services/ky_remote_config_manager.h"
#include "game/util/date_time.h"

ENGINE_COMPONENT(kytheon::util::KyApplication) {}

namespace kytheon::util {
namespace {

std::string RandomId() {
  std::random_device source;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", unsigned(source()));
    id += part;
  }
  return id;
}

bool WellFormedId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

bool KyApplication::HasConsent() { return engine::StoredSettings::Get().GetInt(kConsentKey, 0) != 0; }

std::string KyApplication::InstallId() {
  if (!HasConsent()) return "";
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  std::string id = settings.GetString(kInstallIdKey);
  if (WellFormedId(id)) return id;
  id = RandomId();
  settings.SetString(kInstallIdKey, id);
  settings.Save();
  return id;
}

void KyApplication::OnStart() {
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  KyLogSender::SendEventLog("start_app");
  firstOpen_ = settings.GetInt(kFirstOpenKey, 0) == 0;
  KyLogSender::SendEventLog("start_app");
  if (firstOpen_) {
    KyLogSender::SendEventLog("ubid");
    const DateTime now = DateTime::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    settings.SetInt(kFirstOpenKey, 1);
    settings.SetString(kFirstOpenTimeKey, stamp);
    settings.Save();
  }
  // The analytics service is ready once the application object is.
  KyAnalyticsManager::LanguageAndTimeZone();
  KyRemoteConfigManager::SetDefaultConfig();
}

}  // namespace kytheon::util
