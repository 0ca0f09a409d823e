#pragma once
// LimitUIDrag: a plain UI drag that keeps the dragged rectangle inside a
// container rectangle. The grab offset and the allowed range of the
// rectangle's position are fixed when the drag begins.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"

namespace game {

class LimitUIDrag : public engine::Named<LimitUIDrag>,
                    public engine::DragBeginHandler,
                    public engine::DragMoveHandler,
                    public engine::DragEndHandler,
                    public engine::PointerPressHandler,
                    public engine::PointerReleaseHandler {
 public:
  // The rectangle to stay inside.
  engine::Ref<engine::SceneObject> LimitContainer;
  // Its canvas; found on the object named canvasName when not set.
  engine::Ref<engine::Canvas> canvas;
  // The dragged rectangle; this object when not set.
  engine::Ref<engine::SceneObject> rt;
  std::string canvasName;
  // Rectangle position minus the grabbed world point.
  glm::vec3 offset{0};
  // World bounds of the rectangle's position.
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  glm::vec3 starectTranspos{0};  // not used

  // `pos` with x clamped to [minX, maxX] and y to [minY, maxY]; z unchanged.
  glm::vec3 DragRangeLimit(glm::vec3 pos) const;

  void OnStart() override;
  void OnDragBegin(const engine::PointerEvent& e) override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override {}
  void OnPointerPress(const engine::PointerEvent& e) override {}
  void OnPointerRelease(const engine::PointerEvent& e) override {}

 private:
  bool hasRange_ = false;  // a container was there at drag begin; without one nothing bounds the drag
};

}  // namespace game
