#pragma once
// KySettingAppInfomation: the kit's settings of this app, kept in the asset
// "KySettingAppInfo" (the permissions it lists, its name, link scheme and ids
// at the stores, the switch that mutes the kit's event log), the device
// class and the address of the patch information. The asset is loaded from
// the resources on first use; a missing or damaged one is logged and the
// built-in values below hold. Tests change the settings through Instance().
#include <string>

namespace kytheon::util {

enum class DeviceType { Phone = 0, Tablet = 1, Unknown = 2 };
enum class AndroidPlatform { Google = 0, Amazon = 1 };

struct KyProjectAppSettings {
  // The permissions the app requires and those it uses optionally.
  bool RequireInternet = true, RequireNetworkState = true, RequireCamera = false, RequireRecord = false,
       RequireWriteExternal = false;
  bool OptionalInternet = false, OptionalNetworkState = false, OptionalCamera = false, OptionalRecord = false,
       OptionalWriteExternal = false;
  std::string AppName = "Dentist";
  std::string AppSKU = "dentist";
  // The app's own link scheme ("kydentist://...").
  std::string AppURLScheme = "kydentist";
  // When true the kit's event log sends nothing and keeps nothing.
  bool MuteEventLog = false;
  std::string appId_amazon = "dentist";
  std::string appId_googlemarket = "dentist";
  std::string appId_appstore = "dentist";
  std::string storeId_amazon = "com.kytheon.dentist";
  std::string storeId_googlemarket = "com.kytheon.dentist";
  std::string bundleId_appstore = "com.kytheon.dentist";
  std::string storeId_appstore = "";
  AndroidPlatform androidPlatform = AndroidPlatform::Google;
};
using KySettingAppInfo = KyProjectAppSettings;

class KySettingAppInfomation {
 public:
  static constexpr const char* kAssetName = "KySettingAppInfo";
  // Paths of the app-version service on the server.
  static constexpr const char* kTestVersionPath = "version";
  static constexpr const char* kProductionVersionPath = "app/version";

  // The settings, loaded from the asset on first use.
  static KyProjectAppSettings& Instance();
  static KyProjectAppSettings& Current() { return Instance(); }
  // Reads the asset now (again); false when it is missing or damaged, which
  // leaves the built-in values.
  static bool Load();
  // Settings from the asset's text; false (and `error`) when damaged.
  static bool Parse(const std::string& text, KyProjectAppSettings& out, std::string& error);

  // On Android the id at its store (Amazon or Google), elsewhere (the
  // desktop too) the app store's id.
  static std::string GetAppId();
  static std::string GetstoreId();
  static AndroidPlatform GetCurrentAndroidPlatform() { return Instance().androidPlatform; }
  // Tablet when the screen is wider than 1000 pixels and its longer side is
  // less than 1.6161617 times its shorter one; otherwise phone.
  static DeviceType DeviceTypeOf(int width, int height);
  // The class of the current screen.
  static DeviceType GetdeviceType();
  // "<server>/version" in test mode, else "<server>/app/version", then "/",
  // the app id, "_" and "tablet" or "phone"; kept in patcherUrl. "" without
  // a server.
  static std::string GetPatcherUrl();
  static std::string patcherUrl;
};

}  // namespace kytheon::util
