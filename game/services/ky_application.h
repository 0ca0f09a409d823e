#pragma once
// KyApplication: the kit's application object, made once by the intro scene
// after the grown-up's consent and kept for the run. When it starts it takes
// the platform application object (`application`, on the desktop a
// KyDesktopApplication) and logs "start_app" twice (two requests, as the log
// server counts them) and, on the first start only, "ubid" and the
// first-open record ("isFirstOpenApp" = 1 and "isFirstOpenAppTime", the
// local time as "yyyyMMddHHmmss").
//
// The install id is random (128 bits from the system's random source, as 32
// hex digits), made the first time it is asked for after consent and kept in
// the stored settings; it is never derived from the machine or its hardware.
// Before consent there is none (""), so nothing can carry it out.
#include <cstdint>
#include <functional>
#include <string>

#include "game/base/component_singleton.h"

namespace kytheon::util {

// The permissions the kit knows, as flags.
enum class KyPermissionDefine {
  Camera = 1,
  Mic = 2,
  StorageWrite = 4,
  StorageRead = 8,
  Notification = 16,
  DeviceConnect = 32,
  Network = 64,
};

// What the platform the game runs on answers for the kit.
class IKyApplication {
 public:
  virtual ~IKyApplication() = default;
  // The kit's download folder.
  virtual std::string GetDataPath() = 0;
  // Asks for a permission; `result` hears whether it is granted (some
  // permissions never answer).
  virtual void PermissionCheck(KyPermissionDefine permissionDefine, std::function<void(bool)> result) = 0;
  virtual bool IsPermission(KyPermissionDefine permissionDefine) = 0;
  virtual bool IsTestMode() = 0;
  virtual bool IsTestModeNonMessage() = 0;
  // The link the game was opened with, or "".
  virtual std::string GetDeeplinkURL() = 0;
  // Whether the data folder has more than twice `checkSize` bytes free.
  virtual bool CheckAvailableStorageSpace(uint64_t checkSize) = 0;
};

// The desktop: no runtime permission prompts (everything is granted, except
// notifications, which the desktop game never shows and never answers for),
// never in test mode, the link from the command line (`--link`).
class KyDesktopApplication : public IKyApplication {
 public:
  // The free bytes of a folder (statvfs); tests put a figure in its place.
  using FreeSpaceSource = std::function<uint64_t(const std::string& folder)>;

  // The persistent data folder followed by "/DLC/gals/".
  std::string GetDataPath() override;
  void PermissionCheck(KyPermissionDefine permissionDefine, std::function<void(bool)> result) override;
  bool IsPermission(KyPermissionDefine permissionDefine) override;
  bool IsTestMode() override { return false; }
  bool IsTestModeNonMessage() override { return false; }
  std::string GetDeeplinkURL() override { return deepLinkURL(); }
  bool CheckAvailableStorageSpace(uint64_t checkSize) override;

  // The link the program was started with; only links of the app's own
  // scheme (KySettingAppInfo::AppURLScheme) are kept, others are logged and
  // dropped. "" forgets it. True when kept.
  static bool SetDeeplinkURL(const std::string& url);
  static const std::string& deepLinkURL();
  // nullptr goes back to statvfs.
  static void SetFreeSpaceSource(FreeSpaceSource source);
  // The free bytes of `folder` by statvfs (0 when it cannot be read).
  static uint64_t FreeSpaceOf(const std::string& folder);
};

class KyApplication : public ComponentSingleton<KyApplication> {
 public:
  static constexpr const char* kFirstOpenKey = "isFirstOpenApp";
  static constexpr const char* kFirstOpenTimeKey = "isFirstOpenAppTime";
  static constexpr const char* kInstallIdKey = "install_id";
  static constexpr const char* kConsentKey = "policy_agree";
  // The maker's page of its other apps, on the game's server.
  static constexpr const char* kMoreAppsPath = "moreapps";

  // The platform application object; set when this component starts.
  IKyApplication* application = nullptr;

  // Makes sure the instance exists and logs "<name> is init.".
  static void InitApplication();
  // The platform application object of this run (the desktop's), whether or
  // not the kit's application object has started yet.
  static IKyApplication& Platform();
  // Puts another platform in the desktop's place (nullptr: the desktop again).
  static void SetPlatform(IKyApplication* platform);
  // Consent was given (the stored "policy_agree").
  static bool HasConsent();
  // The install id; "" before consent.
  static std::string InstallId();

  // Logs "MoveToMoreApps " and opens the maker's more-apps page.
  void MoveToMoreApps();
  // Opens `<server>/moreapps` in the desktop's browser (nothing without a
  // server). The more-apps button asks the parental gate before calling it.
  static bool OpenMoreApps();

  // This start was the first one (no "isFirstOpenApp" before it).
  bool firstOpen() const { return firstOpen_; }

  void OnStart() override;

 private:
  bool firstOpen_ = false;
  void AppFirstOpen();
};

}  // namespace kytheon::util
