#pragma once
// BrotherFinkoThornCtrl: one removable piece (a scrap of dirt, a thorn, a
// gauze pad) on a 2D trigger collider. It is taken when the tweezers' centre
// node rests on it: every contact that begins or ends resets `stayTime`;
// while a contact goes on, unless the piece is already taken or the tweezers
// are busy (Clamp, PlayAnimation), `stayTime` grows by the step time, and once
// it passes 0.5 s with the piece shown and the touching object's name
// containing "tweezersCenterNode", the piece hides its guide and asks the
// tweezers to clamp it. The Crocodile's gauze pads use it as they are.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/texture.h"

namespace game {

class BrotherFinkoTweezerCtrl;

class BrotherFinkoThornCtrl : public engine::Named<BrotherFinkoThornCtrl>, public engine::TriggerHandler {
 public:
  // Seconds of continuous contact that take the piece.
  static constexpr float kHoldSeconds = 0.5f;

  // The piece's scene object (hidden when it is lifted).
  engine::Ref<engine::SceneObject> thornTra;
  // The picture of the piece held in the tweezers' jaws.
  std::shared_ptr<engine::Sprite> tweezerSprite;
  // The tweezers that pick it.
  engine::Ref<BrotherFinkoTweezerCtrl> tweezerCtrld;
  // Set once the tweezers took the piece; from then on it ignores them.
  bool isSuccess = false;
  // Optional guide over the piece, hidden when it is taken.
  engine::Ref<engine::SceneObject> guideObj;
  // Seconds of the current continuous contact.
  float stayTime = 0;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
};

}  // namespace game
