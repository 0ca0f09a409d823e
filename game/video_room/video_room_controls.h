#pragma once
// The small controls of the video room:
//   - VideoImageCtrl colours a cinema list entry blue or red so the colours
//     alternate down the list, counting the native-ad entry as a row when it shows.
//   - UICustomButton is a button that shows its pressed look as soon as a
//     finger slides onto it while pressing, and its normal look when it leaves.
//   - CinemaVideoButton, on a list entry, plays the entry's episode.
//   - VideoControlButton, on the video page, plays, pauses, or changes episode.
#include <memory>

#include "engine/assets/sprite_field.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/ui/custom_btn.h"
#include "game/video_room/video_play_info.h"

namespace game {

class MainVideoPlayer;
class UICinemaPanel;

class VideoImageCtrl : public engine::Named<VideoImageCtrl> {
 public:
  std::shared_ptr<engine::Sprite> blueSpr;
  std::shared_ptr<engine::Sprite> redSpr;
  std::shared_ptr<engine::Sprite> blueMarkSpr;
  std::shared_ptr<engine::Sprite> redMarkSpr;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> markImg;
  engine::Ref<engine::SceneObject> adItemObj;
  int index = 0;

  // True when the entry is blue now.
  bool IsBlue() const;
  void OnFrame(float dt) override;
};

class UICustomButton : public engine::Named<UICustomButton, engine::Button> {
 public:
  // The tint of the pressed look.
  static constexpr float kPressedShade = 0.78f;

  void OnPointerEnter(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;
  // Sizes the button's image to its picture.
  void SetNativeSize();
  bool showsPressed() const { return pressedLook_; }

 private:
  void ShowPressed(bool pressed);
  bool pressedLook_ = false;
};

class CinemaVideoButton : public engine::Named<CinemaVideoButton, CustomBtn> {
 public:
  engine::Ref<VideoInfo> videoInfo;
  engine::Ref<UICinemaPanel> cinemaPanel;
  engine::Routine Excute() override;
};

enum class VideoControl { Play = 0, Pause = 1, Next = 2, Previous = 3 };

class VideoControlButton : public engine::Named<VideoControlButton, CustomBtn> {
 public:
  engine::Ref<MainVideoPlayer> player;
  VideoControl control = VideoControl::Play;
  engine::Routine Excute() override;
};

}  // namespace game
