#pragma once
// ConsultationBookSubPage: a book chooser (SubPage layer) with an animal
// book, an occupation book and a close button. A book sets the room to visit
// afresh; closing without a room sends the child back to the main page. The
// visit of the game flow does not open it.
//
// Bus: handles "CloseBook", "AnimalBookClick", "OccupationBookClick" (the
// configured buttons, no arguments), registered when the page starts; sends
// "RefreshRoom" (no argument) after a book set the room.
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/ui/ui_base.h"

namespace game {

class HandTip;

class ConsultationBookSubPage : public engine::Named<ConsultationBookSubPage, UIBase> {
 public:
  static constexpr float kHintIdleSeconds = 3.f;

  engine::Ref<engine::SceneObject> animalBookBtn;
  engine::Ref<engine::SceneObject> occupationBookBtn;
  // The tap hint, shown at its own place after 3 s without a touch.
  engine::Ref<HandTip> handTip;

  void OnStart() override;
  void Enable() override;
  void RegisterEventFun() override;

  // Leaves any room and patient, then makes `roomName` the room to visit.
  void EnterRoom(const std::string& roomName);

 private:
  void AnimalBookClick();
  void OccupationBookClick();
  void CloseBook();
  engine::Routine BackToMainPage();
};

}  // namespace game
