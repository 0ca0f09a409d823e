#pragma once
// ConsultationRoomCtrl: one hospital's waiting room (the assets "AnimalRoom"
// and "FinkoFamilyRoom"). Six patient figures, named like the patients of
// the room's roster, sit on two screens of three (entries 0-2 on the left,
// 3-5 on the right) of a horizontal scroll view; the page's arrows switch
// screens with a 0.5 s automatic scroll, and the child cannot drag the room
// in between. The shown screen's waiting patients call out in turn, and a
// treated patient's figure is hidden when the child comes back.
//
// Every frame the room sends "AdBgOnlySetColor" (colour text without "#")
// for the banner backdrop: "45C2C7" on the left screen, the room's own colour
// on the right one. It handles "PatientSelection" (the patients' buttons,
// option "index" = the patient's name) by silencing the calls.
//
// Voice routine rules (RandomSound): after its delay, once a second one of
// the shown patients of the list speaks. With three, the next speaker is
// never the current or the previous one, so no one speaks twice within three
// calls and the first call never comes from the list's first patient; with
// two they alternate, starting with the second; one speaks alone. Restarting
// lets a line in progress finish; the old routine then ends.
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "game/ui/custom_btn_event.h"
#include "game/base/random_seed.h"

namespace game {

class RoomPatientCtrl;

class ConsultationRoomCtrl : public engine::Named<ConsultationRoomCtrl> {
 public:
  // Normalized scroll speed of the automatic scroll (a full scroll in 0.5 s).
  static constexpr float kAutoScrollSpeed = 2.f;
  // Seconds between two calls, and before the first call after the room shows.
  static constexpr float kCallInterval = 1.f;
  static constexpr float kShowDelay = 0.5f;
  // Banner colours: the left screen, and the right screen of each room.
  static constexpr const char* kLeftColor = "45C2C7";
  static constexpr const char* kAnimalRightColor = "fab543";
  static constexpr const char* kFamilyRightColor = "f6b463";

  // The room's name, set when the page loads the room.
  std::string roomName;
  // The six figures: 0-2 on the left screen, 3-5 on the right.
  std::vector<engine::Ref<engine::SceneObject>> patients;
  // Horizontal, two screens: normalized 0 = left screen, 1 = right screen.
  engine::Ref<engine::ScrollView> scrollRect;
  // Two decorations placed by screen kind.
  engine::Ref<engine::SceneObject> tobbin1;
  engine::Ref<engine::SceneObject> tobbin2;
  // [0], [1]: the decorations' places on ordinary and on iPad-like screens.
  std::vector<engine::Ref<engine::SceneObject>> tobbinPosIphonePos;
  std::vector<engine::Ref<engine::SceneObject>> tobbinPosIpaidPos;
  // An automatic scroll to the left / right screen is running.
  bool beginCheckLeft = false;
  bool beginCheckRight = false;
  // The page's arrows, handed over by the page.
  engine::Ref<engine::SceneObject> leftbtn;
  engine::Ref<engine::SceneObject> rightbtn;
  // The voices of the left screen's three and of the right screen's three.
  std::vector<engine::Ref<RoomPatientCtrl>> topThree;
  std::vector<engine::Ref<RoomPatientCtrl>> downThree;
  // 0: the left screen's voices are active; 1: the right screen's.
  int currentList = 0;
  // The running voice routine, and whether it keeps going.
  engine::RoutineHandle voiceRoutine;
  bool loop = false;

  void OnStart() override;
  // Each time the room is shown: decorations, effect off, banner colour, voices.
  void OnEnabled() override;
  void OnFrame(float dt) override;

  // Shows all six figures and the room, on its left screen.
  void InitRoom();
  // Takes the page's arrows: left shown when the room shows its right
  // screen (position above 0.5), right shown otherwise.
  void CheckBtnDir(engine::SceneObject* left, engine::SceneObject* right);
  // The arrows' work: scroll to that screen and give it the voices.
  void LeftBtn();
  void RightBtn();
  // Hides the treated patient `name`; moves to the other screen when this
  // one is empty now, and restarts the voices on the screen shown.
  void RefreshRoom(const std::string& name);
  // Restarts the voices on the current list after kShowDelay.
  void SetVoice();
  // Sends the banner colour of the current scroll position.
  void SetAdColor();

  // The voice routine: see the file comment. Public for tests.
  engine::Routine RandomSound(std::vector<engine::Ref<RoomPatientCtrl>> list, float delay);
  // Ends the voice routine: `atOnce` stops it where it is and silences the
  // voice; otherwise a line in progress finishes and the routine then ends.
  void StopVoiceRoutine(bool atOnce);
  // The figure named `name`, or nullptr.
  engine::SceneObject* Patient(const std::string& name) const;
  float ScrollPosition() const;

 private:
  void PatientSelection(const EventOptions& options);
  void StartVoices(const std::vector<engine::Ref<RoomPatientCtrl>>& list, float delay);
  engine::Routine Speak(engine::Ref<RoomPatientCtrl> patient);
  bool AnyShown(size_t from, size_t to) const;
  void SetScrollPosition(float value);

  // Each routine keeps going only while it is the latest one started.
  uint64_t voiceGeneration_ = 0;
  engine::Ref<RoomPatientCtrl> speaking_;
  std::minstd_rand rng_{RandomSeed("waiting-room calls")};
};

}  // namespace game
