/*
 * Registers the video room's controls for content and gives them their behaviour. The list entry's
 * colours are worked out afresh every frame from its index and the ad's visibility, so nothing has
 * to tell it when the ad comes or goes. The two video buttons first wait for the shared CustomBtn
 * routine, then pass the click on to the cinema panel or the main player.
 */
#include "game/video_room/video_room_controls.h"

#include "engine/prefab/type_registry.h"
#include "game/video_room/main_video_player.h"
#include "game/video_room/ui_cinema_panel.h"

ENGINE_COMPONENT(game::VideoImageCtrl) {
  using game::VideoImageCtrl;
  type.Field("blueSpr", &VideoImageCtrl::blueSpr)
      .Field("redSpr", &VideoImageCtrl::redSpr)
      .Field("blueMarkSpr", &VideoImageCtrl::blueMarkSpr)
      .Field("redMarkSpr", &VideoImageCtrl::redMarkSpr)
      .Field("bg", &VideoImageCtrl::bg)
      .Field("markImg", &VideoImageCtrl::markImg)
      .Field("adItemObj", &VideoImageCtrl::adItemObj)
      .Field("index", &VideoImageCtrl::index);
}

ENGINE_COMPONENT(game::UICustomButton) { type.Base<engine::Button>(); }

ENGINE_COMPONENT(game::CinemaVideoButton) {
  type.Base<game::CustomBtn>()
      .Field("videoInfo", &game::CinemaVideoButton::videoInfo)
      .Field("cinemaPanel", &game::CinemaVideoButton::cinemaPanel);
}

ENGINE_ENUM(game::VideoControl) {
  using game::VideoControl;
  type.Value("Play", VideoControl::Play)
      .Value("Pause", VideoControl::Pause)
      .Value("Next", VideoControl::Next)
      .Value("Previous", VideoControl::Previous);
}

ENGINE_COMPONENT(game::VideoControlButton) {
  type.Base<game::CustomBtn>()
      .Field("player", &game::VideoControlButton::player)
      .Field("control", &game::VideoControlButton::control);
}

namespace game {

// A missing ad object counts as hidden. With the ad hidden, index 0 is red and 1 is blue; with it
// shown, every entry moves down a row and the colours swap, so index 0 is blue.
bool VideoImageCtrl::IsBlue() const {
  const engine::SceneObject* ad = adItemObj.get();
  const bool adShown = ad && ad->activeInHierarchy();
  const bool even = index % 2 == 0;
  return even == adShown;
}

void VideoImageCtrl::OnFrame(float) {
  const bool blue = IsBlue();
  if (engine::Image* b = bg.get()) b->sprite = blue ? blueSpr : redSpr;
  if (engine::Image* m = markImg.get()) m->sprite = blue ? blueMarkSpr : redMarkSpr;
}

void UICustomButton::ShowPressed(bool pressed) {
  // The shade is multiplied into the current colour, so a repeated call must not get through: 0.5
  // becomes 0.39 when pressed, and dividing by 0.78 once brings back 0.5.
  if (pressed == pressedLook_) return;
  pressedLook_ = pressed;
  if (auto* img = object()->Get<engine::Image>()) {
    glm::vec4 c = img->color();
    const float f = pressed ? kPressedShade : 1.f / kPressedShade;
    img->SetColor({c.r * f, c.g * f, c.b * f, c.a});
  }
}

void UICustomButton::OnPointerEnter(const engine::PointerEvent& e) {
  engine::Button::OnPointerEnter(e);
  if (e.pressed && IsInteractable()) ShowPressed(true);
}

void UICustomButton::OnPointerExit(const engine::PointerEvent& e) {
  engine::Button::OnPointerExit(e);
  // Not tied to IsInteractable, so a button disabled while pressed still gets its normal look
  // back.
  ShowPressed(false);
}

void UICustomButton::SetNativeSize() {
  if (auto* img = object()->Get<engine::Image>()) img->SetNativeSize();
}

engine::Routine CinemaVideoButton::Excute() {
  co_await CustomBtn::Excute();
  UICinemaPanel* panel = cinemaPanel.get();
  // An entry with no panel set uses the one it sits under. Without a panel or an episode the click
  // plays nothing.
  if (!panel) panel = object()->FindInParents<UICinemaPanel>();
  if (const VideoInfo* info = videoInfo.get(); panel && info) panel->OnPlayVideoButton(*info);
}

engine::Routine VideoControlButton::Excute() {
  co_await CustomBtn::Excute();
  MainVideoPlayer* p = player.get();
  if (!p) co_return;
  // Both player calls take a flag for the opposite action: true pauses in PlayVideo and goes back
  // in NextVideoPlay.
  switch (control) {
    case VideoControl::Play:
      p->PlayVideo(false);
      break;
    case VideoControl::Pause:
      p->PlayVideo(true);
      break;
    case VideoControl::Next:
      p->NextVideoPlay(false);
      break;
    case VideoControl::Previous:
      p->NextVideoPlay(true);
      break;
  }
}

}  // namespace game
