#pragma once
// MainPagePlaceholder: a stand-in home screen for the main scene until the
// real main page (carousel, ads strip, settings) takes its place. Its three
// hospital buttons raise "EnterHospitalFinkoFamily", "EnterHospitalAnimal"
// and "EnterHospitalVideo"; choosing a hospital sets the room in the hospital
// data and starts the visit behind the "BrushTeeth" transition. A choice is
// final until the page is shown again.
#include <string>

#include "engine/core/routine.h"
#include "game/app/ui_base.h"

namespace game {

class MainPagePlaceholder : public engine::Named<MainPagePlaceholder, UIBase> {
 public:
  // A hospital has been chosen since the page was last shown.
  bool isSelect = false;

  void Enable() override;
  void RegisterEventFun() override;
  void OnStart() override;

  void EnterHospital(const std::string& roomName);
  // The transition's action: the visit begins with the consultation room.
  void Function();

 private:
  void EnterFinkoFamily();
  void EnterAnimal();
  void EnterVideo();
  engine::Routine OpenCinema();
};

}  // namespace game
