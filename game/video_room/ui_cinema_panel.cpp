/*
 * Picking an entry logs it, stores its id as the shared current episode and starts a routine that
 * swaps this page for the video page. The id is the only link between the two pages: the video
 * player reads it when it loads. Showing the list resets that id and decides whether the native ad
 * is visible.
 */
#include "game/video_room/ui_cinema_panel.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/language_code.h"
#include "game/ui/ui_mgr.h"

ENGINE_COMPONENT(game::UICinemaPanel) {
  using game::UICinemaPanel;
  type.Field("nativeAdObj", &UICinemaPanel::nativeAdObj)
      .Field("AdIconTexture", &UICinemaPanel::AdIconTexture)
      .Field("AdHeadline", &UICinemaPanel::AdHeadline)
      .Field("AdDescription", &UICinemaPanel::AdDescription)
      .Field("ctaText", &UICinemaPanel::ctaText)
      .Field("ctaObj", &UICinemaPanel::ctaObj)
      .Field("iconAnim", &UICinemaPanel::iconAnim)
      .Field("VideoScroll", &UICinemaPanel::VideoScroll)
      .Field("scrollObj", &UICinemaPanel::scrollObj)
      .Field("icon", &UICinemaPanel::icon)
      .Field("nativeAdPos", &UICinemaPanel::nativeAdPos);
}

namespace game {

void UICinemaPanel::OnStart() {
  RegisterEventFun();
  if (AdsMgr* ads = AdsMgr::Instance())
    ads->GetRawImageAndText(AdIconTexture, AdHeadline, AdDescription, ctaText, ctaObj);
}

void UICinemaPanel::RegisterEventFun() { Msg::Add("VideoClosePanel", this, &UICinemaPanel::VideoClosePanel); }

void UICinemaPanel::Enable() {
  VideoPlayInfo::SetPlayVideoId("");
  AdsMgr* ads = AdsMgr::Instance();
  if (ads) ads->HideBannerAd();
  // The ad's place in the list shows only when the ad manager exists and holds a native ad.
  if (engine::SceneObject* ad = nativeAdObj.get()) ad->SetActive(ads && ads->nativeAd != nullptr);
}

void UICinemaPanel::OnDisabled() {
  if (GameData* data = GameData::Instance()) data->isChangeLanguage = false;
}

void UICinemaPanel::OnPlayVideoButton(const VideoInfo& videoInfo) {
  LoadVideoScene(videoInfo.object(), videoInfo.VideoName, videoInfo.VideoIndex);
}

void UICinemaPanel::LoadVideoScene(engine::SceneObject*, const std::string& label, const std::string& videoIndex) {
  // An entry without an event name skips this event, but is still reported by SelectSong below.
  if (!videoIndex.empty()) kytheon::util::KyAnalyticsManager::LogPlainEvent(videoIndex);
  kytheon::util::KyAnalyticsManager::SelectSong(label, kytheon::util::LanguageCode::NameOf(GameData::GetCurLanguage()));
  // Must precede opening the page, whose player looks up its file by this id.
  VideoPlayInfo::SetPlayVideoId(label);
  StartRoutine(OpenVideoPage());
}

engine::Routine UICinemaPanel::OpenVideoPage() {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) co_return;
  co_await ui->OpenUI(UIInfo::VideoPanel);
  // The manager is fetched again after the wait. The list closes only if the video page is
  // registered as open, so a failed opening leaves the user on the list.
  if (UIMgr* again = UIMgr::Instance(); again && again->pageDic.count(UIInfo::VideoPanel))
    again->CloseUI(UIInfo::CinemaPanel);
}

}  // namespace game
