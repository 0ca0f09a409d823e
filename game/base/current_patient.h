#pragma once
// The patient being treated, by name ("elephant"; empty between visits): the
// key of its sound folders, its lines and its ad band. The hospital data keeps
// it (HospitalDataMgr::currentPatientName is this very value) and is the one
// that sets it; sound, hints and the ad bands read it here, below the
// hospital.
//
//   const std::string& patient = CurrentPatient::Name();
#include <string>

namespace game {

class CurrentPatient {
 public:
  static const std::string& Name() { return Value(); }
  // The value itself: the hospital data's field refers to it.
  static std::string& Value();
};

}  // namespace game
