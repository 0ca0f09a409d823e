#pragma once
// BrotherFinkoTweezerCtrl: the tweezers that pick pieces (BrotherFinkoThornCtrl)
// out of a mouth and drop them. Also the Crocodile's gauze tweezers.
//
// Clamp(piece), only while Open: remember the piece and its held picture and
// run the clamp routine. When the jaws have closed (Show), the lift:
// "PickUpTheTweezers", the piece hides, its picture shows in the jaws
// (centerImg), and the drop runs on its own:
//   - a hidden copy of the held picture is left under the tweezers' parent,
//     where the jaws are; the jaws open (open routine);
//   - 0.35 s after the lift "remove gauze";
//   - 0.5 s after the lift the jaws' picture hides and the copy shows and
//     falls 2500 units over 5 s (destroyed 1 s after), "tweezer dirty gone";
//   - 1.5 s after the lift "AddGarbage".
// The drop is a routine of its own, not a delayed call, so that the next
// piece's clamp (which cancels pending delayed calls) never loses an
// "AddGarbage" still to come.
//
// The halves' images fade in over 1 s whenever the tweezers become active;
// every drag move silences the voice at once.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/treatment/tweezers_ctrl_base.h"

namespace game {

class BrotherFinkoThornCtrl;

class BrotherFinkoTweezerCtrl : public engine::Named<BrotherFinkoTweezerCtrl, TweezersCtrlBase> {
 public:
  // Shows the held piece between the jaws.
  engine::Ref<engine::Image> centerImg;
  // The piece being held (its BrotherFinkoThornCtrl's object).
  engine::Ref<engine::SceneObject> clampedObj;
  // The held piece's picture.
  std::shared_ptr<engine::Sprite> tweezerSprite;
  // The two halves' images.
  engine::Ref<engine::Image> upImg, downImg;

  // Takes `piece` when the tweezers are Open; ignored otherwise.
  void Clamp(BrotherFinkoThornCtrl* piece);

  // The lift (called by the clamp routine once the jaws have closed).
  void Show() override;
  // Also hides the jaws' picture.
  void Hide() override;

  void OnEnabled() override;
  void OnDragMove(const engine::PointerEvent& e) override;

 private:
  engine::Routine Drop(engine::Ref<engine::SceneObject> copy);
};

}  // namespace game
