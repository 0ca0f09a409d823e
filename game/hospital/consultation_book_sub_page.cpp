/*
 * Turns taps in the book chooser into changes of the shared hospital state. Buttons reach it as
 * bus messages: a book tap goes through EnterRoom, which writes the room name and then tells
 * listeners to refresh, while a close goes back to the main page if no room is set.
 */
#include "game/hospital/consultation_book_sub_page.h"

#include "engine/prefab/type_registry.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/treatment/hand_tip.h"
#include "game/ui/ui_mgr.h"

ENGINE_COMPONENT(game::ConsultationBookSubPage) {
  using game::ConsultationBookSubPage;
  type.Base<game::UIBase>()
      .Field("animalBookBtn", &ConsultationBookSubPage::animalBookBtn)
      .Field("occupationBookBtn", &ConsultationBookSubPage::occupationBookBtn)
      .Field("handTip", &ConsultationBookSubPage::handTip);
}

namespace game {

void ConsultationBookSubPage::OnStart() { RegisterEventFun(); }

void ConsultationBookSubPage::RegisterEventFun() {
  Msg::Add("CloseBook", this, &ConsultationBookSubPage::CloseBook);
  Msg::Add("AnimalBookClick", this, &ConsultationBookSubPage::AnimalBookClick);
  Msg::Add("OccupationBookClick", this, &ConsultationBookSubPage::OccupationBookClick);
}

void ConsultationBookSubPage::Enable() {
  if (HandTip* tip = handTip.get()) tip->ShowHandTipClick(tip->rect().localPosition(), kHintIdleSeconds, true);
}

void ConsultationBookSubPage::EnterRoom(const std::string& roomName) {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data) return;
  // Must come before the assignment, or it would wipe the name just set.
  data->ClearRoomName();
  data->currentConsultationRoomName = roomName;
  Msg::Send("RefreshRoom");
}

void ConsultationBookSubPage::AnimalBookClick() { EnterRoom(HospitalDataMgr::kAnimalRoom); }
void ConsultationBookSubPage::OccupationBookClick() { EnterRoom("OccupationRoom"); }

void ConsultationBookSubPage::CloseBook() {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  // With a room already set the message does nothing here, so closing the book does not end a
  // visit.
  if (data && data->currentConsultationRoomName.empty()) StartRoutine(BackToMainPage());
}

engine::Routine ConsultationBookSubPage::BackToMainPage() {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) co_return;
  // The room page stays up until the main page has opened, and is closed after that.
  co_await ui->OpenUI(UIInfo::MainPage);
  ui->CloseUI(UIInfo::ConsultationRoomPage);
}

}  // namespace game
