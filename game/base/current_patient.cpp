/*
 * Keeps the one shared name string, built on first use.
 */
#include "game/base/current_patient.h"

namespace game {

std::string& CurrentPatient::Value() {
  static std::string name;
  return name;
}

}  // namespace game
