#include "game/services/ky_remote_config_manager.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/base/server_address.h"
#include "game/services/ky_application.h"

ENGINE_COMPONENT(kytheon::util::KyRemoteConfigManager) {}

namespace kytheon::util {
namespace {

struct ConfigValues {
  nlohmann::json fetched = nlohmann::json::object();  // arrived, not yet in force
  nlohmann::json active = nlohmann::json::object();   // in force
};
ConfigValues& Config() {
  static ConfigValues v;
  return v;
}

}  // namespace

const nlohmann::json& KyRemoteConfigManager::Defaults() {
  static const nlohmann::json table = {
      {KyRemoteConfigKey::INTERSTITIAL_FREQUENCY, 3},
      {KyRemoteConfigKey::SOURCE_LOCK, 0},
      {KyRemoteConfigKey::TOPPING_LOCK, 0},
      {KyRemoteConfigKey::AD_ENVIRONMENT, "prod"},
      {KyRemoteConfigKey::CRM_VALUE, "1#dinosaur#https://www.example.org/kytheon/apps/dinosaur"},
  };
  return table;
}

void KyRemoteConfigManager::ResetForTests() { Config() = ConfigValues{}; }

const nlohmann::json* KyRemoteConfigManager::Value(const std::string& key) {
  const nlohmann::json& active = Config().active;
  if (auto it = active.find(key); it != active.end()) return &*it;
  const nlohmann::json& defaults = Defaults();
  if (auto it = defaults.find(key); it != defaults.end()) return &*it;
  return nullptr;
}

int64_t KyRemoteConfigManager::GetIntValue(const std::string& key) {
  const nlohmann::json* v = Value(key);
  if (v && v->is_number()) return v->is_number_float() ? int64_t(v->get<double>()) : v->get<int64_t>();
  if (v && v->is_string()) {
    try {
      size_t used = 0;
      const std::string& s = v->get_ref<const std::string&>();
      const long long n = std::stoll(s, &used);
      if (used == s.size()) return n;
    } catch (const std::exception&) {
    }
  }
  engine::Log::Error("KyRemoteConfigManager: no integer value for \"" + key + "\"");
  return 0;
}

std::string KyRemoteConfigManager::GetStringValue(const std::string& key, const std::string& defaultValue) {
  const nlohmann::json* v = Value(key);
  if (!v || v->is_null()) return defaultValue;
  if (v->is_string()) return v->get<std::string>();
  return v->dump();
}

bool KyRemoteConfigManager::GetBooleanValue(const std::string& key) {
  const nlohmann::json* v = Value(key);
  if (v && v->is_boolean()) return v->get<bool>();
  if (v && v->is_number()) return v->get<double>() != 0;
  if (v && v->is_string()) return *v == "true";
  engine::Log::Error("KyRemoteConfigManager: no value for \"" + key + "\"");
  return false;
}

void KyRemoteConfigManager::SetDefaultConfig() {
  engine::Log::Info("KyRemoteConfigManager: defaults installed");
  FetchDataAsync();
}

bool KyRemoteConfigManager::FetchDataAsync() {
  if (!KyApplication::HasConsent()) return false;
  const std::string url = game::ServerAddress::Url(kPath);
  if (url.empty()) return false;
  KyRemoteConfigManager* self = Instance();
  if (!self || self->fetching_) return false;
  self->fetching_ = true;
  self->StartRoutine(self->Fetch(url));
  return true;
}

engine::Routine KyRemoteConfigManager::Fetch(std::string url) {
  engine::HttpRequest request;
  request.url = url;
  request.timeout = kTimeout;
  request.maxBodyBytes = 64 * 1024;
  std::shared_ptr<engine::HttpTransfer> t = http_.Send(std::move(request));
  co_await engine::WaitOperation(t);
  fetching_ = false;
  if (!t->succeeded() || t->status() != 200) {
    engine::Log::Error("KyRemoteConfigManager: the fetch failed (" +
                       (t->error().empty() ? "status " + std::to_string(t->status()) : t->error()) +
                       "); the values in force stay");
    co_return;
  }
  nlohmann::json doc = nlohmann::json::parse(t->body(), nullptr, false);
  if (!doc.is_object()) {
    engine::Log::Error("KyRemoteConfigManager: the fetched document is not an object; the values in force stay");
    co_return;
  }
  Config().fetched = std::move(doc);
  ++fetchCount_;
  Activate();
}

void KyRemoteConfigManager::Activate() {
  ConfigValues& v = Config();
  for (auto it = v.fetched.begin(); it != v.fetched.end(); ++it) v.active[it.key()] = it.value();
  v.fetched = nlohmann::json::object();
}

void KyRemoteConfigManager::OnFrame(float) { http_.Poll(); }

}  // namespace kytheon::util
