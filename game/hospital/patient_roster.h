#pragma once
// The rosters of the consultation rooms, made of one entry per patient. Each
// patient's folder registers its own entry, so a new patient joins a room
// without an edit to the hospital:
//
//   DENTIST_ROSTER_ENTRY("elephant", game::HospitalDataMgr::kAnimalRoom, 0);
//
// HospitalDataMgr::Init builds hospitalPatientDic from the entries: each room
// lists its patients by `order`, whatever the order of registration.
#include <map>
#include <string>
#include <vector>

#include "game/hospital/hospital_data_mgr.h"

namespace game {

struct RosterEntry {
  std::string patient;  // the patient's key ("elephant")
  std::string room;     // the consultation room it waits in
  int order = 0;        // its place in that room's roster, 0 first
};

class PatientRoster {
 public:
  // Adds an entry (DENTIST_ROSTER_ENTRY does, from a static initialiser); returns true.
  static bool Register(RosterEntry entry);
  // The registered entries, in registration order.
  static const std::vector<RosterEntry>& Entries();

  // Room -> its patients by order (by name where two share a place). A patient
  // entered twice is listed once, at its first place. Each such fault (a
  // patient entered twice, two patients at one place) goes to `faults`.
  static std::map<std::string, std::vector<std::string>> RoomsOf(std::vector<RosterEntry> entries,
                                                                 std::vector<std::string>* faults = nullptr);
};

}  // namespace game

#define DENTIST_ROSTER_CAT2(a, b) a##b
#define DENTIST_ROSTER_CAT(a, b) DENTIST_ROSTER_CAT2(a, b)
// Puts `patient` at place `order` of `room`'s roster, from a static initialiser.
#define DENTIST_ROSTER_ENTRY(patient, room, order)                                          \
  [[maybe_unused]] static const bool DENTIST_ROSTER_CAT(rosterEntryRegistered_, __LINE__) = \
      ::game::PatientRoster::Register({patient, room, order})
