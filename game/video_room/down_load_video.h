#pragma once
// DownLoadVideo: on a cinema list entry, fetches the entry's episode each
// time the entry is shown, with a progress bar while it downloads, and knows
// where the file is once it is on the device. The store address is built
// from the game's one server base; with none set nothing is requested and
// the entry stays "not downloaded".
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/video_room/http_manager.h"
#include "game/video_room/video_play_info.h"

namespace game {

class DownLoadVideo : public engine::Named<DownLoadVideo> {
 public:
  engine::Ref<VideoInfo> videoInfo;
  // The progress bar (filled image) and its object, shown while downloading.
  engine::Ref<engine::Image> sliderImg;
  engine::Ref<engine::SceneObject> slideObj;
  // Path of the video store on the server.
  std::string videoStr = "dentist/videos/";
  // The downloaded file; empty until it is on the device.
  std::string localUrl;
  // The file is on the device.
  bool m_isVaildBundle = false;
  std::unique_ptr<HttpManager> http;

  // "pad" when the screen is at most 16:9 wide, else "phone".
  static std::string ScreenForm();
  // The store address of this entry's episode in the current language and
  // screen form; empty when no server is set.
  std::string GetUrl() const;

  void OnWake() override;
  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  void OnProgress(float progress, const std::string& url);
  void OnDownloaded(const std::string& file);
};

}  // namespace game
