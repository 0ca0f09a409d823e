/*
 * Answers the kit's questions about the machine it runs on and does the work of the application
 * object's start. The desktop answers draw on one static DesktopState, which holds the kept link
 * and an optional free-space source; Platform() gives the desktop object unless SetPlatform() has
 * put another in its place. OnStart() takes that object, sends the start events, writes the
 * first-open record, then sets up analytics and remote config. Consent and the install id live in
 * the stored settings, and InstallId() checks consent before it returns or makes an id.
 */
#include "game/services/ky_application.h"

#include <sys/statvfs.h>

#include <cstdio>
#include <exception>
#include <random>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "engine/prefab/type_registry.h"
#include "game/base/server_address.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/ky_log_sender.h"
#include "game/services/ky_native_manager.h"
#include "game/services/ky_remote_config_manager.h"
#include "game/services/ky_setting_app_info.h"
#include "game/util/date_time.h"

ENGINE_COMPONENT(kytheon::util::KyApplication) {}

namespace kytheon::util {
namespace {

// Four 32-bit draws of eight digits each give the 32 characters. The zero padding matters: a draw
// of 0x2a becomes "0000002a"; unpadded, the id would be too short and WellFormedId() would refuse
// it on the next call.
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

// Upper-case digits are refused as well, since RandomId() writes lower case. InstallId()
// overwrites a refused id with a new one.
bool WellFormedId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

struct DesktopState {
  std::string deepLink;
  KyDesktopApplication::FreeSpaceSource freeSpace;
};

DesktopState& Desktop() {
  static DesktopState state;
  return state;
}

}  // namespace

std::string KyDesktopApplication::GetDataPath() { return engine::Application::persistentDataPath() + "/DLC/gals/"; }

void KyDesktopApplication::PermissionCheck(KyPermissionDefine permissionDefine, std::function<void(bool)> result) {
  // Notifications are never asked for: the answer never comes, as on a phone.
  if (permissionDefine == KyPermissionDefine::Notification) return;
  // The answer arrives before this call returns, so the caller's state must be ready for it. An
  // empty `result` is allowed.
  if (result) result(true);
}

bool KyDesktopApplication::IsPermission(KyPermissionDefine permissionDefine) {
  return permissionDefine != KyPermissionDefine::Notification;
}

// For a size of 100, 201 free bytes are enough and 200 are not. A folder statvfs cannot read
// counts as 0 free, so then even a size of 0 fails.
bool KyDesktopApplication::CheckAvailableStorageSpace(uint64_t checkSize) {
  const std::string folder = engine::Application::persistentDataPath();
  const uint64_t free = Desktop().freeSpace ? Desktop().freeSpace(folder) : FreeSpaceOf(folder);
  // Twice a size past half the range can't be free anywhere (and must not wrap).
  return checkSize <= UINT64_MAX / 2 && free > 2 * checkSize;
}

uint64_t KyDesktopApplication::FreeSpaceOf(const std::string& folder) {
  struct statvfs fs {};
  if (statvfs(folder.c_str(), &fs) != 0) return 0;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // are 4096000 bytes. Both are widened first so the product cannot wrap at 32 bits.
  return uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
}

void KyDesktopApplication::SetFreeSpaceSource(FreeSpaceSource source) { Desktop().freeSpace = std::move(source); }

bool KyDesktopApplication::SetDeeplinkURL(const std::string& url) {
  // Cleared before the checks, so a refused link does not leave an earlier one in force.
  Desktop().deepLink.clear();
  if (url.empty()) return false;
  const std::string own = KyNativeManager::SchemeOf(KySettingAppInfomation::Instance().AppURLScheme);
  // An empty scheme of the app's own must refuse the link by itself, because two empty schemes
  // would compare equal.
  if (!KyNativeManager::IsValidURL(url) || own.empty() || KyNativeManager::SchemeOf(url) != own) {
    engine::Log::Warning("The link the game was opened with is not one of its own (" + own + ":); it is dropped");
    return false;
  }
  Desktop().deepLink = url;
  engine::Log::Info("Opened with the link " + url);
  return true;
}

const std::string& KyDesktopApplication::deepLinkURL() { return Desktop().deepLink; }

namespace {
IKyApplication*& PlatformInPlace() {
  static IKyApplication* platform = nullptr;
  return platform;
}
}  // namespace

IKyApplication& KyApplication::Platform() {
  static KyDesktopApplication desktop;
  IKyApplication* other = PlatformInPlace();
  return other ? *other : desktop;
}

// The pointer is not owned, so the object must outlive its use here. A KyApplication that has
// already started keeps the platform it took in OnStart().
void KyApplication::SetPlatform(IKyApplication* platform) { PlatformInPlace() = platform; }

void KyApplication::InitApplication() {
  if (KyApplication* app = Instance()) engine::Log::Info(app->object()->name() + " is init.");
}

void KyApplication::MoveToMoreApps() {
  engine::Log::Info("MoveToMoreApps ");
  OpenMoreApps();
}

bool KyApplication::OpenMoreApps() {
  const std::string url = game::ServerAddress::Url(kMoreAppsPath);
  if (url.empty()) {
    engine::Log::Info("No server: the more-apps page stays closed");
    return false;
  }
  return KyNativeManager::OpenURL(url);
}

bool KyApplication::HasConsent() { return engine::StoredSettings::Get().GetInt(kConsentKey, 0) != 0; }

std::string KyApplication::InstallId() {
  if (!HasConsent()) return "";
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  std::string id = settings.GetString(kInstallIdKey);
  if (WellFormedId(id)) return id;
  id = RandomId();
  settings.SetString(kInstallIdKey, id);
  // Saved before the id is handed out, so the next run finds the one already in use.
  settings.Save();
  return id;
}

void KyApplication::OnStart() {
  application = &Platform();
  // A failure while sending or recording the first open is only logged, so the analytics and
  // remote config steps below still run.
  try {
    AppFirstOpen();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AppFirstOpen: ") + e.what());
  }
  // The analytics service is ready once the application object is.
  KyAnalyticsManager::LanguageAndTimeZone();
  KyRemoteConfigManager::SetDefaultConfig();
}

void KyApplication::AppFirstOpen() {
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  KyLogSender::SendEventLog("start_app");
  // Read before the flag is written below, so firstOpen() keeps its answer for the whole run.
  firstOpen_ = settings.GetInt(kFirstOpenKey, 0) == 0;
  KyLogSender::SendEventLog("start_app");
  if (firstOpen_) {
    KyLogSender::SendEventLog("ubid");
    const DateTime now = DateTime::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    // Written after the events are raised: an exception above leaves the flag unset, and the next
    // start counts as the first again. Events dropped for lack of consent raise none, so the
    // record is still written.
    settings.SetInt(kFirstOpenKey, 1);
    settings.SetString(kFirstOpenTimeKey, stamp);
    settings.Save();
  }
}

}  // namespace kytheon::util
