/*
 * Serves configuration values from two layers, the active document first and the built-in defaults
 * behind it, and keeps the active one fresh over HTTP. FetchDataAsync checks that a fetch is
 * allowed and starts the Fetch routine, which checks the answer, parks it in the shared
 * ConfigValues and calls Activate to swap it in. SetDefaultConfig must run before OnFrame and the
 * focus and pause handlers refresh by themselves. Reads are static and need no instance; fetching
 * does, as the HTTP client and the timer belong to the component.
 */
#include "game/services/ky_remote_config_manager.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "game/base/server_address.h"
#include "game/services/ky_application.h"

ENGINE_COMPONENT(kytheon::util::KyRemoteConfigManager) {}

namespace kytheon::util {
namespace {

struct ConfigValues {
  std::optional<nlohmann::json> fetched;             // arrived, not yet in force
  nlohmann::json active = nlohmann::json::object();  // in force
  bool live = false;                                 // SetDefaultConfig ran: refresh on time and on return
};
// Kept outside the component, so the values outlast any one instance.
ConfigValues& Config() {
  static ConfigValues v;
  return v;
}

}  // namespace

const nlohmann::json& KyRemoteConfigManager::Defaults() {
  // INTERSTITIAL_FREQUENCY_VIDEO and LOCK_BTN have no default, so until a document supplies them
  // their integer reads log an error and give 0.
  static const nlohmann::json table = {
      {KyRemoteConfigKey::INTERSTITIAL_FREQUENCY, 3},
      {KyRemoteConfigKey::SOURCE_LOCK, 0},
      {KyRemoteConfigKey::TOPPING_LOCK, 0},
      {KyRemoteConfigKey::AD_ENVIRONMENT, "prod"},
      {KyRemoteConfigKey::CRM_VALUE, "1#dinosaur#https://www.example.org/kytheon/apps/dinosaur"},
  };
  return table;
}

// This clears live as well, so timed refreshes stop until SetDefaultConfig runs again.
void KyRemoteConfigManager::ResetForTests() { Config() = ConfigValues{}; }

// The pointer leads into the active document or the defaults table; do not keep it across
// Activate, which replaces the former. A key whose active value is null counts as found and hides
// its default.
const nlohmann::json* KyRemoteConfigManager::Value(const std::string& key) {
  const nlohmann::json& active = Config().active;
  if (auto it = active.find(key); it != active.end()) return &*it;
  const nlohmann::json& defaults = Defaults();
  if (auto it = defaults.find(key); it != defaults.end()) return &*it;
  return nullptr;
}

int64_t KyRemoteConfigManager::GetIntValue(const std::string& key) {
  const nlohmann::json* v = Value(key);
  // A fraction is cut towards zero, so 3.9 reads as 3.
  if (v && v->is_number()) return v->is_number_float() ? int64_t(v->get<double>()) : v->get<int64_t>();
  if (v && v->is_string()) {
    try {
      size_t used = 0;
      const std::string& s = v->get_ref<const std::string&>();
      const long long n = std::stoll(s, &used);
      // The whole text must be used up: "12" gives 12, but "12px" stops after two of four
      // characters and ends in the error below. Text without a number, or one too large, makes
      // stoll throw and ends there too.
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
  // Strings are returned above because dump would put quotes around them; here 3 becomes "3" and
  // true becomes "true".
  return v->dump();
}

bool KyRemoteConfigManager::GetBooleanValue(const std::string& key) {
  const nlohmann::json* v = Value(key);
  if (v && v->is_boolean()) return v->get<bool>();
  if (v && v->is_number()) return v->get<double>() != 0;
  // Texts other than exactly "true", even "1", read as false without an error line.
  if (v && v->is_string()) return *v == "true";
  engine::Log::Error("KyRemoteConfigManager: no value for \"" + key + "\"");
  return false;
}

void KyRemoteConfigManager::SetDefaultConfig() {
  engine::Log::Info("KyRemoteConfigManager: defaults installed");
  // Set before the first attempt, so if that is refused, for want of consent say, OnFrame still
  // tries again later.
  Config().live = true;
  FetchDataAsync();
}

bool KyRemoteConfigManager::FetchDataAsync() {
  if (!KyApplication::HasConsent()) return false;
  const std::string url = game::ServerAddress::Url(kPath);
  if (url.empty()) return false;
  KyRemoteConfigManager* self = Instance();
  if (!self || self->fetching_) return false;
  // Set before the routine starts, so a further call is refused until Fetch clears it.
  self->fetching_ = true;
  self->sinceFetch_ = 0;
  self->StartRoutine(self->Fetch(url));
  return true;
}

// The address is taken by value because the routine outlives the caller's local string.
engine::Routine KyRemoteConfigManager::Fetch(std::string url) {
  engine::HttpRequest request;
  request.url = url;
  request.timeout = kTimeout;
  request.maxBodyBytes = 64 * 1024;
  std::shared_ptr<engine::HttpTransfer> t = http_.Send(std::move(request));
  co_await engine::WaitOperation(t);
  // Cleared before the checks, so every early exit below leaves the way open for the next fetch.
  fetching_ = false;
  if (!t->succeeded() || t->status() != 200) {
    engine::Log::Error("KyRemoteConfigManager: the fetch failed (" +
                       (t->error().empty() ? "status " + std::to_string(t->status()) : t->error()) +
                       "); the values in force stay");
    co_return;
  }
  // With exceptions off, broken JSON gives a discarded value, which also fails the object test
  // below.
  nlohmann::json doc = nlohmann::json::parse(t->body(), nullptr, false);
  if (!doc.is_object()) {
    engine::Log::Error("KyRemoteConfigManager: the fetched document is not an object; the values in force stay");
    co_return;
  }
  Config().fetched = std::move(doc);
  ++fetchCount_;
  const std::vector<std::string> changed = Activate();
  std::string keys;
  for (const std::string& k : changed) keys += (keys.empty() ? "" : ", ") + k;
  engine::Log::Info("KyRemoteConfigManager: fetched and activated; updated keys: " +
                    (keys.empty() ? std::string("none") : keys));
}

std::vector<std::string> KyRemoteConfigManager::Activate() {
  ConfigValues& v = Config();
  if (!v.fetched) return {};
  // A key changed when what reads give for it (its value, else its default) did.
  auto reads = [](const nlohmann::json& values, const std::string& key) {
    if (auto it = values.find(key); it != values.end()) return *it;
    if (auto it = Defaults().find(key); it != Defaults().end()) return *it;
    return nlohmann::json();
  };
  std::vector<std::string> changed;
  // Both documents are walked so that dropped keys are noticed too: if source_lock was 1 and the
  // new document omits it, reads go from 1 to the default 0 and it is listed. The find keeps a key
  // present in both from being listed twice.
  for (const nlohmann::json* side : {&*v.fetched, &v.active})
    for (auto it = side->begin(); it != side->end(); ++it)
      if (reads(v.active, it.key()) != reads(*v.fetched, it.key()) &&
          std::find(changed.begin(), changed.end(), it.key()) == changed.end())
        changed.push_back(it.key());
  // This must follow the comparison, which needs the old values.
  v.active = std::move(*v.fetched);
  v.fetched.reset();
  return changed;
}

void KyRemoteConfigManager::OnFrame(float) {
  // Polled before the early return, so a running transfer is still served.
  http_.Poll();
  if (!Config().live || fetching_) return;
  const engine::Runtime* rt = engine::Runtime::Current();
  // Unscaled time keeps the clock going while game time is stopped.
  sinceFetch_ += rt ? rt->time().unscaledDeltaTime : 0;
  if (sinceFetch_ >= kRefreshSeconds) {
    // Reset here as well, so a refused fetch is tried again after a full interval, not on every
    // frame.
    sinceFetch_ = 0;
    FetchDataAsync();
  }
}

// Coming back to the foreground fetches at once (a second notice of the
// same return finds the fetch running).
void KyRemoteConfigManager::OnAppFocus(bool focused) {
  if (focused && Config().live) FetchDataAsync();
}

void KyRemoteConfigManager::OnAppPause(bool paused) {
  if (!paused && Config().live) FetchDataAsync();
}

}  // namespace kytheon::util
