#pragma once
// GuidanceEventPenetrate: sits on a spotlight overlay and lets touches inside
// the overlay's hole (the target image's rectangle) reach the target below;
// everywhere else the overlay swallows the touch. Without a target image it
// swallows every touch.
#include <glm/glm.hpp>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"

namespace game {

class GuidanceEventPenetrate : public engine::Named<GuidanceEventPenetrate>, public engine::TouchFilter {
 public:
  // The image under the hole (set in the editor or by the rectangular spotlight).
  engine::Ref<engine::Image> _targetImage;

  void SetTargetImage(engine::Image* image) { _targetImage = image; }
  // Whether the overlay takes a touch at `screenPoint` (seen through `camera`,
  // nullptr for a screen-space canvas): true outside the target's rectangle.
  bool IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* camera) const;

  bool AcceptsTouch(glm::vec2 screen, const engine::Camera* camera) const override {
    return IsRaycastLocationValid(screen, camera);
  }
};

}  // namespace game
