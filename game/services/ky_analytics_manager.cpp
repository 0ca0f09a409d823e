#include "game/services/ky_analytics_manager.h"

#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/services/ky_application.h"
#include "game/services/language_code.h"
#include "game/util/date_time_util.h"

namespace kytheon::util {
namespace {
KyAnalyticsManager::Sink& TheService() {
  static KyAnalyticsManager::Sink sink;
  return sink;
}
}  // namespace

const std::map<std::string, std::string>& KyAnalyticsManager::characterDic() {
  static const std::map<std::string, std::string> table = {
      {"policeman", "police"},        {"fireman", "firefighter"},
      {"repairman", "mechanic"},      {"yellowHairKid", "yellow_hair"},
      {"brownHairKid", "curly_hair"}, {"blackHairKid", "black_hair"},
      {"giraffe", "giraffe"},         {"eagle", "eagle"},
      {"dinosaur", "dino"},           {"lion", "lion"},
      {"leopard", "cheetah"},         {"bear", "bear"},
  };
  return table;
}

std::string KyAnalyticsManager::GetCharacterName(const std::string& name) {
  auto it = characterDic().find(name);
  return it == characterDic().end() ? name : it->second;
}

void KyAnalyticsManager::SetSink(Sink sink) { TheService() = std::move(sink); }

std::string KyAnalyticsManager::Describe(const Parameter& p) {
  if (const int64_t* i = std::get_if<int64_t>(&p)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&p)) {
    std::ostringstream s;
    s << *d;
    return s.str();
  }
  return std::get<std::string>(p);
}

void KyAnalyticsManager::SendEventLog(const std::string& eventKey, const Parameters& diParms) {
  std::string line = "Analytics event: " + eventKey;
  for (const auto& [k, v] : diParms) line += " " + k + "=" + Describe(v);
  engine::Log::Info(line);
  if (!KyApplication::HasConsent()) return;
  if (const Sink& s = TheService()) s(eventKey, diParms);
}

void KyAnalyticsManager::SelectPeople(const std::string& hospitalName, const std::string& patientName, int num) {
  SendEventLog("selectPeople", {{"hospitalName", hospitalName}, {"patientName", patientName}, {"num", int64_t(num)}});
}

void KyAnalyticsManager::SelectSong(const std::string& songName, const std::string& language) {
  SendEventLog("selectSong", {{"songName", songName}, {"language", language}});
}

void KyAnalyticsManager::JumpPatientVideo(const std::string& hospitalName, const std::string& patientName) {
  SendEventLog("jumpPatientVideo", {{"hospitalName", hospitalName}, {"patientName", patientName}});
}

void KyAnalyticsManager::SelectLanguage(const std::string& language) {
  SendEventLog("selectLanguage", {{"language", language}});
}

void KyAnalyticsManager::MainIconEvent(const std::string& iconName) {
  SendEventLog("clickMainIcon", {{"iconName", iconName}});
}

void KyAnalyticsManager::LanguageAndTimeZone() {
  SendEventLog("languageAndTimeZone", {{"language", LanguageCode::NameOf(engine::Application::systemLanguage())},
                                       {"timezone", DateTimeUtil::GetTimeZone()}});
}

}  // namespace kytheon::util
