#pragma once
// ConsultationRoomPage: the first page of a visit, shared by both hospitals.
// It shows the chosen hospital's waiting room (a ConsultationRoomCtrl loaded
// from the asset named like the room, the first time that hospital is
// visited, and kept), places the screen arrows, and when the child taps a
// patient closes the curtain, makes that patient current and moves the visit
// on (GameMgr::index + 1).
//
// Entered from the main page, the room is set up afresh: the full waiting
// list, all six figures. Coming back after a treatment, the treated patient
// leaves the room.
//
// Bus (registered when the page starts, owner the page):
//   "PatientSelection" (EventOptions, "index" = the patient's name),
//   "LeftBtnOnClick", "RightBtnOnClick" (no arguments).
#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/ui/custom_btn_event.h"
#include "game/ui/ui_base.h"

namespace game {

class ConsultationRoomCtrl;

class ConsultationRoomPage : public engine::Named<ConsultationRoomPage, UIBase> {
 public:
  // The arrows; each raises "LeftBtnOnClick" or "RightBtnOnClick".
  engine::Ref<CustomBtn> leftBtn;
  engine::Ref<CustomBtn> rightBtn;
  // Arrow places on ordinary screens, and on iPhone-like ones.
  engine::Ref<engine::SceneObject> leftNormalPos;
  engine::Ref<engine::SceneObject> rightNormalPos;
  engine::Ref<engine::SceneObject> leftpos2;
  engine::Ref<engine::SceneObject> rightpos2;
  // The page has finished opening.
  bool check = false;
  // Rooms loaded so far, by room name.
  std::map<std::string, engine::Ref<ConsultationRoomCtrl>> consultationRoomCtrlDic;
  // A patient has been picked; further picks wait until the page shows again.
  bool lockPatientClick = false;
  // The picked patient's name.
  std::string str;

  void OnStart() override;
  void Enable() override;
  void RegisterEventFun() override;

  // The room of the hospital being visited, when it is loaded.
  ConsultationRoomCtrl* CurrentRoom() const;

 private:
  engine::Routine Opening();
  engine::Routine RoomSetUp();
  engine::Routine PickedPatient(std::string name);
  void PatientSelection(const EventOptions& options);
  void LeftBtnOnClick();
  void RightBtnOnClick();
  void PlaceArrow(CustomBtn* arrow, engine::SceneObject* place);
};

}  // namespace game
