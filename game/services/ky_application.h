#pragma once
// KyApplication: the kit's application object, made once by the intro scene
// after the grown-up's consent and kept for the run. When it starts it logs
// "start_app" twice (two requests, as the log server counts them) and, on
// the first start only, "ubid" and the first-open record ("isFirstOpenApp" =
// 1 and "isFirstOpenAppTime", the local time as "yyyyMMddHHmmss").
//
// The install id is random (128 bits from the system's random source, as 32
// hex digits), made the first time it is asked for after consent and kept in
// the stored settings; it is never derived from the machine or its hardware.
// Before consent there is none (""), so nothing can carry it out.
#include <string>

#include "game/base/component_singleton.h"

namespace kytheon::util {

class KyApplication : public ComponentSingleton<KyApplication> {
 public:
  static constexpr const char* kFirstOpenKey = "isFirstOpenApp";
  static constexpr const char* kFirstOpenTimeKey = "isFirstOpenAppTime";
  static constexpr const char* kInstallIdKey = "install_id";
  static constexpr const char* kConsentKey = "policy_agree";

  // Consent was given (the stored "policy_agree").
  static bool HasConsent();
  // The install id; "" before consent.
  static std::string InstallId();

  // This start was the first one (no "isFirstOpenApp" before it).
  bool firstOpen() const { return firstOpen_; }

  void OnStart() override;

 private:
  bool firstOpen_ = false;
};

}  // namespace kytheon::util
