#include "game/services/ky_setting_app_info.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace kytheon::util {

KySettingAppInfo& KySettingAppInfomation::Current() {
  static KySettingAppInfo info;
  return info;
}

DeviceType KySettingAppInfomation::DeviceTypeOf(int width, int height) {
  if (width <= 0 || height <= 0) return DeviceType::Unknown;
  const float ratio = float(std::max(width, height)) / float(std::min(width, height));
  return width > 1000 && ratio < 1.6161617f ? DeviceType::Tablet : DeviceType::Phone;
}

DeviceType KySettingAppInfomation::GetdeviceType() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? DeviceTypeOf(rt->screenWidth(), rt->screenHeight()) : DeviceType::Unknown;
}

}  // namespace kytheon::util
