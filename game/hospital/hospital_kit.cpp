/*
 * Passes analytics events and the more-apps request on to the app-services kit and to one shared
 * set of handlers. An event reaches the kit first and then its handler, if one is set, while a
 * more-apps handler takes the place of the kit's call.
 */
#include "game/hospital/hospital_kit.h"

#include "engine/core/log.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/ky_application.h"

namespace game {

namespace {
// Built on first use, so SetHandlers works even when called during static initialisation.
HospitalKit::Handlers& Installed() {
  static HospitalKit::Handlers handlers;
  return handlers;
}
}  // namespace

void HospitalKit::SetHandlers(Handlers handlers) { Installed() = std::move(handlers); }

std::string HospitalKit::GetCharacterName(const std::string& name) {
  return kytheon::util::KyAnalyticsManager::GetCharacterName(name);
}

void HospitalKit::LogPlainEvent(const std::string& name) {
  kytheon::util::KyAnalyticsManager::LogPlainEvent(name);
  if (Installed().logPlainEvent) Installed().logPlainEvent(name);
}

void HospitalKit::SelectPeople(const std::string& room, const std::string& patient, int count) {
  kytheon::util::KyAnalyticsManager::SelectPeople(room, patient, count);
  if (Installed().selectPeople) Installed().selectPeople(room, patient, count);
}

void HospitalKit::MoveToMoreApps() {
  engine::Log::Info("MoveToMoreApps ");
  if (Installed().moveToMoreApps)
    Installed().moveToMoreApps();
  else
    kytheon::util::KyApplication::OpenMoreApps();
}

}  // namespace game
