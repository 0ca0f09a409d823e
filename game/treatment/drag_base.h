#pragma once
// DragBase: a plain one-to-one drag for scene objects that are not tools.
// While a drag is in progress the object moves by exactly as much as the
// pointer moved since the previous frame, as long as the pointer stays in the
// range that keeps the object inside the drag area; vertical motion also
// needs the pointer within `yLimit` of the grab point. Without a drag area
// the object moves without bounds.
#include <array>
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_events.h"
#include "game/treatment/evt_pack.h"

namespace game {

class DragBase : public engine::Named<DragBase>,
                 public engine::DragBeginHandler,
                 public engine::DragMoveHandler,
                 public engine::DragEndHandler,
                 public engine::PointerPressHandler,
                 public engine::PointerReleaseHandler {
 public:
  // Grow to endScale while pressed.
  bool isScale = false;
  // The area to stay inside (read at start) and the object's own rectangle.
  engine::Ref<engine::SceneObject> dragArea;
  engine::Ref<engine::SceneObject> rectTransform;
  // Scale at rest (recorded at start) and while pressed (startScale x 1.05).
  glm::vec3 startScale{1};
  glm::vec3 endScale{1.05f};
  std::array<glm::vec3, 4> dragAreaFourCornors{};
  // Drag area bounds: min x, max x, max y, min y.
  float left = std::numeric_limits<float>::infinity();
  float right = -std::numeric_limits<float>::infinity();
  float top = -std::numeric_limits<float>::infinity();
  float bottom = std::numeric_limits<float>::infinity();
  // The range the pointer may move in, computed at drag begin.
  float left_r = std::numeric_limits<float>::infinity();
  float right_r = -std::numeric_limits<float>::infinity();
  float top_r = -std::numeric_limits<float>::infinity();
  float bottom_r = std::numeric_limits<float>::infinity();
  bool canDrag = true;
  bool isDragging = false;
  // Announced at drag begin and drag end; their clips play as spoken lines.
  EvtPack beginEvt;
  EvtPack endEvt;
  // Child "anchor", placed at the grab point.
  engine::Ref<engine::SceneObject> anchor;
  // Largest vertical distance between pointer and grab point for vertical motion.
  float yLimit = 5;
  float clampValue = 1;  // not used
  // Pointer world point of the previous frame (z: the object's).
  glm::vec3 lastMousePos{0};

  // Announces a pack; its clip plays as a spoken line.
  void RunEvt(const EvtPack& pack);
  // The pointer's world point through the main camera (screen pixels without one).
  glm::vec3 PointerWorld() const;

  void OnStart() override;
  void OnFrame(float dt) override;
  void OnDragBegin(const engine::PointerEvent& e) override;
  void OnDragMove(const engine::PointerEvent& e) override {}
  void OnDragEnd(const engine::PointerEvent& e) override;
  // One frame of following the pointer (while canDrag and isDragging).
  virtual void Draging();
  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;

 private:
  glm::vec3 PointerAtOwnDepth() const;
};

}  // namespace game
