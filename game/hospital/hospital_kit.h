#pragma once
// HospitalKit: the calls the hospital pages make into the app-services kit —
// analytics events, the patient-chosen report and the maker's more-apps page.
//
// SEAM: the kit's event log, analytics and native bridge are not part of the
// build yet. Until they are, every call writes an info line to the log
// ("Analytics event: select_animal") and goes to the handlers installed with
// SetHandlers, so the kit can take the calls over without the pages changing.
// The more-apps page needs no kit: without a handler it opens the store page
// of the maker's apps (kMoreAppsLink) through the application's link list.
#include <functional>
#include <string>

namespace game {

class HospitalKit {
 public:
  struct Handlers {
    // An analytics event without parameters.
    std::function<void(const std::string& name)> logPlainEvent;
    // A patient was chosen in a consultation room (room, patient, clicks so far).
    std::function<void(const std::string& room, const std::string& patient, int count)> selectPeople;
    // Opens the maker's more-apps page.
    std::function<void()> moveToMoreApps;
  };
  // Replaces the handlers (empty members: only the log line).
  static void SetHandlers(Handlers handlers);

  // The store page listing the maker's apps.
  static constexpr const char* kMoreAppsLink = "https://www.example.org/kytheon/apps";

  static void LogPlainEvent(const std::string& name);
  // An analytics event with its parameters written out ("testKid_skip",
  // "jumpPatientVideo hospitalName=... patientName=..."): a log line for now.
  static void LogEventLine(const std::string& event);
  static void SelectPeople(const std::string& room, const std::string& patient, int count);
  // Logs "MoveToMoreApps " and opens the more-apps page: the installed
  // handler, else kMoreAppsLink through engine::Application::OpenLink.
  static void MoveToMoreApps();
  // The analytics name of a patient key (the kit maps a few keys; the
  // patients of these rooms are reported by their own key).
  static std::string GetCharacterName(const std::string& name) { return name; }
};

}  // namespace game
