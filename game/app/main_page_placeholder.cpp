/*
 * Turns three bus messages into ways off the home screen: two store a room name and go through the
 * loading screen to the game flow, the third opens the cinema. They share isSelect, so the first
 * choice blocks further ones until Enable runs or the cinema turns out not to have opened.
 */
#include "game/app/main_page_placeholder.h"

#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "game/app/game_mgr.h"
#include "game/app/msg.h"
#include "game/app/ui_mgr.h"
#include "game/hospital/hospital_data_mgr.h"

ENGINE_COMPONENT(game::MainPagePlaceholder) { type.Base<game::UIBase>(); }

namespace game {

void MainPagePlaceholder::OnStart() {
  RegisterEventFun();
  Init();
}

void MainPagePlaceholder::Enable() { isSelect = false; }

void MainPagePlaceholder::RegisterEventFun() {
  Msg::Add("EnterHospitalFinkoFamily", this, &MainPagePlaceholder::EnterFinkoFamily);
  Msg::Add("EnterHospitalAnimal", this, &MainPagePlaceholder::EnterAnimal);
  Msg::Add("EnterHospitalVideo", this, &MainPagePlaceholder::EnterVideo);
}

void MainPagePlaceholder::EnterFinkoFamily() {
  if (isSelect) return;
  isSelect = true;
  EnterHospital(HospitalDataMgr::kFinkoFamilyRoom);
}

void MainPagePlaceholder::EnterAnimal() {
  if (isSelect) return;
  isSelect = true;
  EnterHospital(HospitalDataMgr::kAnimalRoom);
}

void MainPagePlaceholder::EnterVideo() {
  if (isSelect) return;
  isSelect = true;
  StartRoutine(OpenCinema());
}

engine::Routine MainPagePlaceholder::OpenCinema() {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) co_return;
  co_await ui->OpenUI(UIInfo::CinemaPanel);
  // Stay on the home screen when the video room could not be opened.
  if (ui->pageDic.count(UIInfo::CinemaPanel))
    ui->CloseUI(UIInfo::MainPage);
  else
    isSelect = false;
}

void MainPagePlaceholder::EnterHospital(const std::string& roomName) {
  // Stored before loading starts, so the name is in place when the callback reaches OpenStep.
  if (HospitalDataMgr* data = HospitalDataMgr::Instance()) data->currentConsultationRoomName = roomName;
  // The callback may run after this page is gone; it goes through the Ref and then does nothing.
  engine::Ref<MainPagePlaceholder> self(this);
  if (UIMgr* ui = UIMgr::Instance())
    ui->OpenLoading(LoadingType::BrushTeeth, [self] {
      if (MainPagePlaceholder* page = self.get()) page->Function();
    });
}

void MainPagePlaceholder::Function() {
  if (GameMgr* flow = GameMgr::Instance()) flow->OpenStep();
}

}  // namespace game
