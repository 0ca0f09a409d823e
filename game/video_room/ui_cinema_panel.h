#pragma once
// UICinemaPanel: the cinema page, a scrolling list of the cartoon episodes
// (each entry downloads its episode, DownLoadVideo) with an optional native
// ad among them. Picking an entry makes its episode the current one and
// opens the video page in place of the list.
//
// Bus (owner the page): "VideoClosePanel" (does nothing).
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_base.h"
#include "game/video_room/video_play_info.h"

namespace game {

class UICinemaPanel : public engine::Named<UICinemaPanel, UIBase> {
 public:
  engine::Ref<engine::SceneObject> nativeAdObj;
  engine::Ref<engine::RawImage> AdIconTexture;
  engine::Ref<engine::Text> AdHeadline;
  engine::Ref<engine::Text> AdDescription;
  engine::Ref<engine::Text> ctaText;
  engine::Ref<engine::SceneObject> ctaObj;
  // Layout references of the page; no behaviour.
  engine::Ref<engine::SceneObject> iconAnim;
  engine::Ref<engine::SceneObject> VideoScroll;
  engine::Ref<engine::SceneObject> scrollObj;
  engine::Ref<engine::SceneObject> icon;
  engine::Ref<engine::SceneObject> nativeAdPos;

  // An entry's button: LoadVideoScene with the entry's episode.
  void OnPlayVideoButton(const VideoInfo& videoInfo);
  // Logs the pick, makes `label` the current episode, opens the video page
  // and then closes this one.
  void LoadVideoScene(engine::SceneObject* clickObj, const std::string& label, const std::string& videoIndex);
  // "VideoClosePanel".
  void VideoClosePanel() {}

  void Enable() override;
  void RegisterEventFun() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  engine::Routine OpenVideoPage();
};

}  // namespace game
