/*
 * Runs the waiting-room page. Each time it shows, Enable sets music, arrows and ad style, then
 * Opening either sets up the chosen room or removes a treated patient before the loading page goes
 * away. Rooms are loaded once, kept in consultationRoomCtrlDic and looked up by HospitalDataMgr's
 * current room name. A tapped patient goes from PatientSelection through the curtain to
 * PickedPatient, which fills in the patient's data and then advances GameMgr::index; the arrows
 * are passed on to the current room.
 */
#include "game/hospital/consultation_room_page.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/asset_loader.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/base/tool_util.h"
#include "game/hospital/consultation_room_ctrl.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/hospital_kit.h"
#include "game/sound/audio_manager.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_adaptor.h"
#include "game/ui/ui_mgr.h"

ENGINE_COMPONENT(game::ConsultationRoomPage) {
  using game::ConsultationRoomPage;
  type.Base<game::UIBase>()
      .Field("leftBtn", &ConsultationRoomPage::leftBtn)
      .Field("rightBtn", &ConsultationRoomPage::rightBtn)
      .Field("leftNormalPos", &ConsultationRoomPage::leftNormalPos)
      .Field("rightNormalPos", &ConsultationRoomPage::rightNormalPos)
      .Field("leftpos2", &ConsultationRoomPage::leftpos2)
      .Field("rightpos2", &ConsultationRoomPage::rightpos2);
}

namespace game {

// The music starts in Enable, every time the page shows (the first time
// too): starting it here as well would play its opening twice.
void ConsultationRoomPage::OnStart() { RegisterEventFun(); }

// Called once, from OnStart. The room registers its own "PatientSelection" handler to silence its
// calls, while the one added here does the picking.
void ConsultationRoomPage::RegisterEventFun() {
  Msg::Add("PatientSelection", this, &ConsultationRoomPage::PatientSelection);
  Msg::Add("LeftBtnOnClick", this, &ConsultationRoomPage::LeftBtnOnClick);
  Msg::Add("RightBtnOnClick", this, &ConsultationRoomPage::RightBtnOnClick);
}

void ConsultationRoomPage::PlaceArrow(CustomBtn* arrow, engine::SceneObject* place) {
  if (arrow && place) arrow->rect().SetPosition(place->rect().position());
}

void ConsultationRoomPage::Enable() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(audio->GetBgmClip("waiting room"));
  const bool iphone = UIAdaptor::IsIphoneScale();
  PlaceArrow(rightBtn.get(), iphone ? rightpos2.get() : rightNormalPos.get());
  PlaceArrow(leftBtn.get(), iphone ? leftpos2.get() : leftNormalPos.get());
  // PatientSelection sets this lock and only a new showing clears it here, so without this line a
  // child coming back could pick nobody.
  lockPatientClick = false;
  if (AdsMgr* ads = AdsMgr::Instance()) ads->SetAdsStyle(AdsStyle::Banner);
  // A routine, because the room's asset may still have to load; Enable returns before the room is
  // there.
  StartRoutine(Opening());
}

// Returns nullptr when there is no data manager, when no room of that name was loaded, or when the
// stored reference is empty, so callers test the result.
ConsultationRoomCtrl* ConsultationRoomPage::CurrentRoom() const {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data) return nullptr;
  auto it = consultationRoomCtrlDic.find(data->currentConsultationRoomName);
  return it == consultationRoomCtrlDic.end() ? nullptr : it->second.get();
}

// The last page decides the path: from the main page the room is set up afresh, from elsewhere it
// is kept, and a patient leaves it only when currentPatientFinish says the treatment was
// completed.
engine::Routine ConsultationRoomPage::Opening() {
  UIMgr* ui = UIMgr::Instance();
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!ui || !data) co_return;
  if (ui->lastPage == UIInfo::MainPage) {
    // Waited for so that the loading page below doesn't close on a room still being loaded. A
    // failed load also returns here, so the loading page closes in that case too.
    co_await RoomSetUp();
  } else if (data->currentPatientFinish) {
    if (ConsultationRoomCtrl* room = CurrentRoom()) room->RefreshRoom(data->currentPatientName);
  }
  ui->CloseUI(UIInfo::LoadingPage);
  // Shown again over itself (the page was already current), the page must
  // not hide what it has just shown.
  if (ui->lastPage != UIInfo::ConsultationRoomPage) ui->CloseUI(ui->lastPage);
  check = true;
}

engine::Routine ConsultationRoomPage::RoomSetUp() {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data) co_return;
  data->GetRoomPatients();
  // Both hospitals share this page, so a kept room of the other one would stay visible. InitRoom
  // shows the chosen one again if it is already loaded.
  for (auto& [name, room] : consultationRoomCtrlDic)
    if (ConsultationRoomCtrl* r = room.get()) r->object()->SetActive(false);

  const std::string roomName = data->currentConsultationRoomName;
  ConsultationRoomCtrl* room = nullptr;
  if (auto it = consultationRoomCtrlDic.find(roomName); it != consultationRoomCtrlDic.end()) room = it->second.get();
  if (!room) {
    auto op = AssetLoader::InstantiateAsync(roomName, object());
    co_await engine::WaitOperation(op);
    engine::SceneObject* instance = op->object();
    room = instance ? instance->Get<ConsultationRoomCtrl>() : nullptr;
    if (!room) {
      engine::Log::Error("ConsultationRoomPage: the room \"" + roomName + "\" could not be loaded");
      // An instance without the controller would be left under the page unused. Nothing is stored
      // in the map on this path, so the next setup tries the load again.
      if (instance) instance->Destroy();
      co_return;
    }
    room->roomName = roomName;
    consultationRoomCtrlDic[roomName] = room;
    // Drawn behind the page's own arrows.
    instance->SetParent(object(), false);
    instance->SetAsFirstSibling();
    ToolUtil::ResetLocalTransToZero(instance);
  } else {
    room->InitRoom();
  }
  // Needed on both paths, since the arrows belong to the page and not to the room. After InitRoom
  // the scroll position is 0, which is not above 0.5, so the right arrow is the one shown.
  room->CheckBtnDir(leftBtn ? leftBtn->object() : nullptr, rightBtn ? rightBtn->object() : nullptr);
}

void ConsultationRoomPage::PatientSelection(const EventOptions& options) {
  // The first tap wins: the curtain takes time to close, and a second pick would start another
  // PickedPatient and move the visit on twice.
  if (lockPatientClick) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(false);
  GameData* game = GameData::Instance();
  // Raised before the report at the end, so the pick is counted in it: with 4 earlier picks,
  // SelectPeople gets 5.
  if (game) ++game->clickPeopleCount;
  auto it = options.find("index");
  str = it == options.end() ? std::string() : it->second;
  // The curtain's callback runs later, so it holds a reference it can test and its own copy of the
  // name instead of reading the member `str`.
  engine::Ref<ConsultationRoomPage> self(this);
  const std::string name = str;
  if (UIMgr* ui = UIMgr::Instance())
    ui->OpenLoading(LoadingType::Curtain, [self, name] {
      if (ConsultationRoomPage* page = self.get()) page->StartRoutine(page->PickedPatient(name));
    });
  lockPatientClick = true;
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  HospitalKit::LogPlainEvent(HospitalKit::GetCharacterName(str) + "_click");
  HospitalKit::SelectPeople(data ? data->currentConsultationRoomName : std::string(), str,
                            game ? game->clickPeopleCount : 0);
}

// Takes the name by value because the routine outlives the call that started it. SetInfo must
// finish before the index moves on, so that the next step finds the patient's data in place.
engine::Routine ConsultationRoomPage::PickedPatient(std::string name) {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data) co_return;
  co_await data->SetInfo(name);
  // Cleared for the new pick; left true from the last treatment, it would make Opening refresh the
  // room even if this patient's treatment was never completed.
  data->currentPatientFinish = false;
  if (GameMgr* flow = GameMgr::Instance()) ++flow->index;
}

// With two screens, just the arrow to the other one is useful, so each handler hides its own arrow
// and shows the opposite one.
void ConsultationRoomPage::LeftBtnOnClick() {
  if (ConsultationRoomCtrl* room = CurrentRoom()) room->LeftBtn();
  if (leftBtn) leftBtn->object()->SetActive(false);
  if (rightBtn) rightBtn->object()->SetActive(true);
}

void ConsultationRoomPage::RightBtnOnClick() {
  if (ConsultationRoomCtrl* room = CurrentRoom()) room->RightBtn();
  if (rightBtn) rightBtn->object()->SetActive(false);
  if (leftBtn) leftBtn->object()->SetActive(true);
}

}  // namespace game
