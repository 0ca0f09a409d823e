#pragma once
// KySettingAppInfomation: the kit's settings of this app (its ids at the
// stores, the switch that mutes the kit's event log) and the device class.
// One instance for the run; tests change it through Current().
#include <string>

namespace kytheon::util {

enum class DeviceType { Phone = 0, Tablet = 1, Unknown = 2 };

struct KySettingAppInfo {
  // When true the kit's event log sends nothing and keeps nothing.
  bool MuteEventLog = false;
  // The permissions the app requires and those it uses optionally.
  bool RequireInternet = true, RequireNetworkState = true, RequireCamera = false, RequireRecord = false,
       RequireWriteExternal = false;
  bool OptionalInternet = false, OptionalNetworkState = false, OptionalCamera = false, OptionalRecord = false,
       OptionalWriteExternal = false;
  std::string appId_googlemarket = "dentist";
  std::string storeId_googlemarket = "com.kytheon.dentist";
};

class KySettingAppInfomation {
 public:
  static KySettingAppInfo& Current();
  static std::string GetAppId() { return Current().appId_googlemarket; }
  static std::string GetstoreId() { return Current().storeId_googlemarket; }
  // Tablet when the screen is wider than 1000 pixels and its longer side is
  // less than 1.6161617 times its shorter one; otherwise phone.
  static DeviceType DeviceTypeOf(int width, int height);
  // The class of the current screen.
  static DeviceType GetdeviceType();
};

}  // namespace kytheon::util
