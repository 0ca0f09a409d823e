#pragma once
// HospitalKit: the calls the hospital pages make into the app-services kit —
// analytics events, the patient-chosen report and the maker's more-apps page.
//
// Events go to the kit's analytics (KyAnalyticsManager, which also writes
// "Analytics event: select_animal" to the log) and then to the handlers
// installed with SetHandlers (tests listen there).
// The more-apps page is the maker's page on the game's server, opened by the
// kit's application (KyApplication::OpenMoreApps) unless a handler is set.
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

  static void LogPlainEvent(const std::string& name);
  static void SelectPeople(const std::string& room, const std::string& patient, int count);
  // Logs "MoveToMoreApps " and opens the more-apps page: the installed
  // handler, else KyApplication::OpenMoreApps.
  static void MoveToMoreApps();
  // The analytics name of a patient key (the kit maps a few keys; the
  // patients of these rooms are reported by their own key).
  static std::string GetCharacterName(const std::string& name);
};

}  // namespace game
