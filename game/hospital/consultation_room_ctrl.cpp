/*
 * Runs one consultation room: a view with two screens of three patients, the buttons between them,
 * and the calls the patients make. LeftBtn, RightBtn and RefreshRoom set a scroll flag, which
 * OnFrame works off until the edge is reached, and swap the voice routine for one over the
 * patients of the screen in view. A generation counter, raised on each start and stop, makes an
 * older voice routine end by itself. Selecting a patient stops the voices at once.
 */
#include "game/hospital/consultation_room_ctrl.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/room_patient_ctrl.h"
#include "game/sound/audio_manager.h"
#include "game/ui/ui_adaptor.h"

ENGINE_COMPONENT(game::ConsultationRoomCtrl) {
  using game::ConsultationRoomCtrl;
  type.Field("roomName", &ConsultationRoomCtrl::roomName)
      .Field("patients", &ConsultationRoomCtrl::patients)
      .Field("scrollRect", &ConsultationRoomCtrl::scrollRect)
      .Field("tobbin1", &ConsultationRoomCtrl::tobbin1)
      .Field("tobbin2", &ConsultationRoomCtrl::tobbin2)
      .Field("tobbinPosIphonePos", &ConsultationRoomCtrl::tobbinPosIphonePos)
      .Field("tobbinPosIpaidPos", &ConsultationRoomCtrl::tobbinPosIpaidPos)
      .Field("topThree", &ConsultationRoomCtrl::topThree)
      .Field("downThree", &ConsultationRoomCtrl::downThree)
      .Field("currentList", &ConsultationRoomCtrl::currentList);
}

namespace game {

void ConsultationRoomCtrl::OnStart() { Msg::Add("PatientSelection", this, &ConsultationRoomCtrl::PatientSelection); }

void ConsultationRoomCtrl::OnEnabled() {
  const auto& places = UIAdaptor::IsIpadScale() ? tobbinPosIpaidPos : tobbinPosIphonePos;
  engine::SceneObject* decorations[2] = {tobbin1.get(), tobbin2.get()};
  for (size_t i = 0; i < 2; ++i)
    if (decorations[i] && i < places.size() && places[i])
      decorations[i]->rect().SetLocalPosition(places[i]->rect().localPosition());
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect("chew ice cream");
  SetAdColor();
  SetVoice();
}

void ConsultationRoomCtrl::OnFrame(float dt) {
  engine::ScrollView* view = scrollRect.get();
  if (view && beginCheckLeft) {
    // From 0.05, a step of 0.08 would give -0.03; the position is then set to 0 and the flag
    // cleared.
    float p = ScrollPosition() - kAutoScrollSpeed * dt;
    if (p <= 0) {
      p = 0;
      beginCheckLeft = false;
    }
    SetScrollPosition(p);
    if (!beginCheckLeft) view->horizontal = false;
  }
  if (view && beginCheckRight) {
    float p = ScrollPosition() + kAutoScrollSpeed * dt;
    if (p >= 1) {
      p = 1;
      beginCheckRight = false;
    }
    SetScrollPosition(p);
    if (!beginCheckRight) view->horizontal = false;
  }
  SetAdColor();
}

float ConsultationRoomCtrl::ScrollPosition() const {
  engine::ScrollView* view = scrollRect.get();
  return view ? view->horizontalNormalizedPosition() : 0.f;
}

void ConsultationRoomCtrl::SetScrollPosition(float value) {
  if (engine::ScrollView* view = scrollRect.get()) {
    view->StopMovement();
    view->SetHorizontalNormalizedPosition(std::clamp(value, 0.f, 1.f));
  }
}

// Between 0.01 and 0.99 nothing is sent, so the colour of the last edge stays while the view
// scrolls.
void ConsultationRoomCtrl::SetAdColor() {
  float p = ScrollPosition();
  if (p <= 0.01f)
    Msg::Send("AdBgOnlySetColor", std::string(kLeftColor));
  else if (p >= 0.99f)
    Msg::Send("AdBgOnlySetColor",
              std::string(roomName == HospitalDataMgr::kAnimalRoom ? kAnimalRightColor : kFamilyRightColor));
}

void ConsultationRoomCtrl::InitRoom() {
  // A room entered afresh starts on its left screen, like a newly loaded one,
  // whichever screen the last visit ended on.
  beginCheckLeft = beginCheckRight = false;
  if (engine::ScrollView* view = scrollRect.get()) view->horizontal = false;
  SetScrollPosition(0);
  currentList = 0;
  for (const auto& p : patients)
    if (engine::SceneObject* o = p.get()) o->SetActive(true);
  object()->SetActive(true);
}

// Both buttons are kept for RefreshRoom, which swaps them when the screen changes. A position of
// exactly 0.5 counts as left, here and there.
void ConsultationRoomCtrl::CheckBtnDir(engine::SceneObject* left, engine::SceneObject* right) {
  leftbtn = left;
  rightbtn = right;
  const bool onRight = ScrollPosition() > 0.5f;
  if (left) left->SetActive(onRight);
  if (right) right->SetActive(!onRight);
}

void ConsultationRoomCtrl::LeftBtn() {
  if (engine::ScrollView* view = scrollRect.get()) view->horizontal = true;
  // The opposite flag must go off, or OnFrame would move the view both ways in one frame.
  beginCheckRight = false;
  beginCheckLeft = true;
  StopVoiceRoutine(false);
  StartVoices(topThree, 0);
  currentList = 0;
}

void ConsultationRoomCtrl::RightBtn() {
  if (engine::ScrollView* view = scrollRect.get()) view->horizontal = true;
  beginCheckLeft = false;
  beginCheckRight = true;
  StopVoiceRoutine(false);
  StartVoices(downThree, 0);
  currentList = 1;
}

engine::SceneObject* ConsultationRoomCtrl::Patient(const std::string& name) const {
  for (const auto& p : patients)
    if (engine::SceneObject* o = p.get(); o && o->name() == name) return o;
  return nullptr;
}

bool ConsultationRoomCtrl::AnyShown(size_t from, size_t to) const {
  for (size_t i = from; i < to && i < patients.size(); ++i)
    if (engine::SceneObject* o = patients[i].get(); o && o->activeSelf()) return true;
  return false;
}

// Hides the named patient and, if a screen has nobody left, jumps to the other one. The flag makes
// OnFrame switch scrolling off again on its next pass. With both screens empty both blocks run and
// the second wins, leaving the view on the left.
void ConsultationRoomCtrl::RefreshRoom(const std::string& name) {
  if (engine::SceneObject* figure = Patient(name)) figure->SetActive(false);
  engine::ScrollView* view = scrollRect.get();
  if (!AnyShown(0, 3)) {
    SetScrollPosition(1);
    if (view) view->horizontal = true;
    beginCheckLeft = false;
    beginCheckRight = true;
  }
  if (!AnyShown(3, 6)) {
    SetScrollPosition(0);
    if (view) view->horizontal = true;
    beginCheckRight = false;
    beginCheckLeft = true;
  }
  StopVoiceRoutine(false);
  // Read after the jumps above, so the buttons and voices match the screen now in view.
  if (ScrollPosition() <= 0.5f) {
    if (engine::SceneObject* l = leftbtn.get()) l->SetActive(false);
    if (engine::SceneObject* r = rightbtn.get()) r->SetActive(true);
    currentList = 0;
    StartVoices(topThree, 0);
  } else {
    if (engine::SceneObject* l = leftbtn.get()) l->SetActive(true);
    if (engine::SceneObject* r = rightbtn.get()) r->SetActive(false);
    currentList = 1;
    StartVoices(downThree, 0);
  }
  SetAdColor();
}

void ConsultationRoomCtrl::SetVoice() {
  StopVoiceRoutine(false);
  StartVoices(currentList == 1 ? downThree : topThree, kShowDelay);
}

void ConsultationRoomCtrl::StartVoices(const std::vector<engine::Ref<RoomPatientCtrl>>& list, float delay) {
  if (!object()->activeInHierarchy()) return;
  voiceRoutine = StartRoutine(RandomSound(list, delay));
}

// With atOnce false the routine ends at its own next check, so a call being spoken is heard to its
// end. With true it is stopped in mid-call, so the voice and the mark that Speak would have put
// away are dealt with here.
void ConsultationRoomCtrl::StopVoiceRoutine(bool atOnce) {
  loop = false;
  ++voiceGeneration_;
  if (!atOnce) return;
  StopRoutine(voiceRoutine);
  voiceRoutine = {};
  if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(false);
  if (RoomPatientCtrl* p = speaking_.get())
    if (engine::SceneObject* mark = p->lineObj.get()) mark->SetActive(false);
  speaking_.reset();
}

void ConsultationRoomCtrl::PatientSelection(const EventOptions&) {
  if (voiceRoutine.running()) StopVoiceRoutine(true);
}

// The list is taken by value because the routine lives on across its waits, after the call that
// started it has returned.
engine::Routine ConsultationRoomCtrl::RandomSound(std::vector<engine::Ref<RoomPatientCtrl>> list, float delay) {
  // A new routine sets loop back to true, so loop alone could not end an older one that is still
  // waiting; its outdated generation does.
  const uint64_t generation = ++voiceGeneration_;
  loop = true;
  auto going = [this, generation] { return loop && generation == voiceGeneration_; };
  // Zero has to be skipped, since GetWait would turn it into 0.01 s.
  if (delay != 0) co_await WaitHelper::GetWait(delay);
  if (!going()) co_return;

  std::vector<engine::Ref<RoomPatientCtrl>> shown;
  for (const auto& p : list)
    if (p && p->shown()) shown.push_back(p);
  if (shown.empty()) co_return;
  const int count = int(shown.size());
  int current = 0;
  int last = 0;
  std::uniform_int_distribution<int> pick(0, count - 1);
  while (going()) {
    co_await WaitHelper::GetWait(kCallInterval);
    if (!going()) break;
    if (count == 1) {
      co_await Speak(shown[0]);
      continue;
    }
    const int drawn = pick(rng_);
    const bool present = shown[size_t(drawn)] && shown[size_t(drawn)]->shown();
    if (count == 2) {
      // current starts at 0, so a first draw of 0 is passed over and patient 1 calls first; after
      // that the two alternate. A rejected draw costs another kCallInterval.
      if (drawn == current || !present) continue;
      current = drawn;
    } else {
      // Neither of the last two callers is taken. With three shown, a first draw of 1 gives
      // current 1 and last 0, so the next caller can only be 2, and then 0.
      if (drawn == current || drawn == last || !present) continue;
      last = current;
      current = drawn;
    }
    co_await Speak(shown[size_t(drawn)]);
  }
}

engine::Routine ConsultationRoomCtrl::Speak(engine::Ref<RoomPatientCtrl> patient) {
  RoomPatientCtrl* p = patient.get();
  if (!p) co_return;
  speaking_ = patient;
  if (engine::SceneObject* mark = p->lineObj.get()) mark->SetActive(true);
  engine::SoundClipPtr clip = p->CallClip();
  if (clip)
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(clip);
  co_await WaitHelper::GetWait(clip ? float(clip->length()) : 0.f);
  // Fetched again, since the patient may have gone during the wait.
  if (RoomPatientCtrl* still = patient.get())
    if (engine::SceneObject* mark = still->lineObj.get()) mark->SetActive(false);
  // A newer routine may have set another speaker meanwhile, and that entry must stay.
  if (speaking_ == patient) speaking_.reset();
}

}  // namespace game
