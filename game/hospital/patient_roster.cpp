/*
 * Collects roster entries in one shared list and turns a copy of such a list into ordered rooms.
 * Registration just appends; sorting, dropping repeats and reporting faults are left to RoomsOf,
 * which works on its own copy and leaves the registered list untouched.
 */
#include "game/hospital/patient_roster.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace game {
namespace {

std::vector<RosterEntry>& Registered() {
  // Built on the first call, so an entry registered from another file's static initialiser never
  // meets a vector that isn't constructed yet.
  static std::vector<RosterEntry> entries;
  return entries;
}

}  // namespace

bool PatientRoster::Register(RosterEntry entry) {
  Registered().push_back(std::move(entry));
  return true;
}

const std::vector<RosterEntry>& PatientRoster::Entries() { return Registered(); }

std::map<std::string, std::vector<std::string>> PatientRoster::RoomsOf(std::vector<RosterEntry> entries,
                                                                       std::vector<std::string>* faults) {
  std::stable_sort(entries.begin(), entries.end(), [](const RosterEntry& a, const RosterEntry& b) {
    return std::tie(a.room, a.order, a.patient) < std::tie(b.room, b.order, b.patient);
  });
  auto fault = [&](std::string text) {
    if (faults) faults->push_back(std::move(text));
  };
  std::map<std::string, std::vector<std::string>> rooms;
  // These pointers, like `previous`, stay valid because `entries` no longer changes size or order
  // after the sort.
  std::map<std::string, const RosterEntry*> placed;
  const RosterEntry* previous = nullptr;
  for (const RosterEntry& e : entries) {
    if (auto it = placed.find(e.patient); it != placed.end()) {
      fault("Roster: " + e.patient + " is entered twice (" + it->second->room + " " +
            std::to_string(it->second->order) + ", " + e.room + " " + std::to_string(e.order) + ")");
      continue;
    }
    if (previous && previous->room == e.room && previous->order == e.order)
      fault("Roster: " + previous->patient + " and " + e.patient + " share place " + std::to_string(e.order) + " of " +
            e.room);
    placed[e.patient] = &e;
    rooms[e.room].push_back(e.patient);
    previous = &e;
  }
  return rooms;
}

}  // namespace game
