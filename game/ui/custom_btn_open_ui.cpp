/*
 * Runs a home-button click as one routine whose stages wait for each other: event, silence, ad
 * count, base click, page change. The page manager is asked last, so an interstitial shown on the
 * way has already closed by then.
 */
#include "game/ui/custom_btn_open_ui.h"

#include "engine/prefab/type_registry.h"
#include "game/base/content_bus_names.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/ui/game_data_ads.h"
#include "game/ui/ui_mgr.h"

ENGINE_COMPONENT(game::CustomBtn_OpenUI) {
  type.Base<game::CustomBtn>()
      .Field("eventName", &game::CustomBtn_OpenUI::eventName)
      .Field("uiName", &game::CustomBtn_OpenUI::uiName);
}

namespace game {

engine::Routine CustomBtn_OpenUI::Excute() {
  if (!eventName.empty()) Msg::Send(eventName);
  AudioManager* audio = AudioManager::Instance();
  if (audio) {
    audio->StopVoice(false);
    audio->StopAllEffect();
  }
  if (uiName != UIInfo::MainPage) {
    const bool mayShowAd = uiName == UIInfo::ConsultationRoomPage || uiName == UIInfo::CinemaPanel;
    co_await GameDataAds::AddClickCount(mayShowAd);
    // Runs whether or not an ad appeared. The manager is looked up again because the routine was
    // suspended in between.
    if (AudioManager* a = AudioManager::Instance()) a->ResumeBGM();
  }
  co_await CustomBtn::Excute();
  if (UIMgr* ui = UIMgr::Instance()) ui->CustomOpenUI(uiName);
}

}  // namespace game

DENTIST_CONTENT_BUS_NAMES(game::CustomBtn_OpenUI,
                          [](const game::CustomBtn_OpenUI& b, game::ContentBusNames& n) { n.Sends(b.eventName); });
