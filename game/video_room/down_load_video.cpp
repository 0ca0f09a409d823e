/*
 * Fetches the episode of a list entry whenever the entry is enabled and mirrors the download in a
 * progress bar. OnEnabled hands the address from GetUrl to the entry's own HttpManager, whose
 * callbacks lead to OnProgress and OnDownloaded. The manager is made in OnWake and must exist
 * before OnEnabled, which otherwise requests nothing.
 */
#include "game/video_room/down_load_video.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "game/base/game_data.h"
#include "game/base/language_code.h"
#include "game/base/server_address.h"

ENGINE_COMPONENT(game::DownLoadVideo) {
  using game::DownLoadVideo;
  type.Field("videoInfo", &DownLoadVideo::videoInfo)
      .Field("sliderImg", &DownLoadVideo::sliderImg)
      .Field("slideObj", &DownLoadVideo::slideObj)
      .Field("videoStr", &DownLoadVideo::videoStr);
}

namespace game {

std::string DownLoadVideo::ScreenForm() {
  const engine::Runtime* rt = engine::Runtime::Current();
  // Without a runtime or a valid height there is no ratio to compute, and the division by zero is
  // avoided.
  if (!rt || rt->screenHeight() <= 0) return "phone";
  // Divided as doubles, since whole numbers would cut the ratio. 1920x1080 is exactly 16:9 and
  // gives "pad"; 2400x1080 is about 2.22 and gives "phone".
  return double(rt->screenWidth()) / double(rt->screenHeight()) <= 16.0 / 9.0 ? "pad" : "phone";
}

std::string DownLoadVideo::GetUrl() const {
  const VideoInfo* info = videoInfo.get();
  if (!info) return {};
  const std::string& id = info->VideoName;
  const std::string code = LanguageCode::ContentsCode(GameData::GetCurLanguage());
  // With the default videoStr, id "video3", code "en" and a pad screen the path is
  // "dentist/videos/video3/en/pad/video3.mp4".
  return ServerAddress::Url(videoStr + id + "/" + code + "/" + ScreenForm() + "/" + id + ".mp4");
}

void DownLoadVideo::OnWake() { http = std::make_unique<HttpManager>(); }

void DownLoadVideo::OnEnabled() {
  if (engine::SceneObject* bar = slideObj.get()) bar->SetActive(false);
  const VideoInfo* info = videoInfo.get();
  if (!info || !http) return;
  // The callbacks hold a reference that they test on each call, so a report does nothing once the
  // entry is gone.
  engine::Ref<DownLoadVideo> self(this);
  http->DownLoadVideo(
      info->VideoName, GetUrl(),
      [self](float p, const std::string& url) {
        if (DownLoadVideo* d = self.get()) d->OnProgress(p, url);
      },
      [self](const std::string& file) {
        if (DownLoadVideo* d = self.get()) d->OnDownloaded(file);
      });
}

void DownLoadVideo::OnProgress(float progress, const std::string& url) {
  engine::SceneObject* bar = slideObj.get();
  // A report for another address (the language or the screen changed) is not this entry's.
  if (url != GetUrl()) {
    if (bar) bar->SetActive(false);
    return;
  }
  if (bar) bar->SetActive(true);
  // While bytes still arrive the entry counts as not downloaded, even if an earlier episode file
  // had been reported.
  m_isVaildBundle = false;
  if (engine::Image* img = sliderImg.get()) img->fillAmount = progress;
}

void DownLoadVideo::OnDownloaded(const std::string& file) {
  localUrl = file;
  engine::Log::Debug("DownLoadVideo: the episode is at " + file);
  if (engine::SceneObject* bar = slideObj.get()) bar->SetActive(false);
  m_isVaildBundle = true;
}

// Destroying the manager aborts a running download, so its routine makes no further calls.
void DownLoadVideo::OnDestroyed() { http.reset(); }

}  // namespace game
