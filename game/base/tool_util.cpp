/*
 * Overwrites the local transform of a scene object or UI rectangle with fixed values; a null
 * object is left alone.
 */
#include "game/base/tool_util.h"

namespace game {

void ToolUtil::ResetLocalTransToZero(engine::SceneObject* object) {
  if (!object) return;
  engine::UiRect& r = object->rect();
  r.SetLocalPosition(glm::vec3(0));
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  r.SetLocalRotation(glm::quat(1, 0, 0, 0));
  r.SetLocalScale(glm::vec3(1));
}

void ToolUtil::SetLocalAndPivotToFullScreen(engine::UiRect& rect) {
  rect.SetPivot({0.5f, 0.5f});
  rect.SetInsetAndSizeFromParentEdge(engine::RectEdge::Top, 0, 0);
  rect.SetInsetAndSizeFromParentEdge(engine::RectEdge::Left, 0, 0);
  rect.SetAnchorMax({1, 1});
  rect.SetAnchorMin({0, 0});
  rect.SetLocalScale(glm::vec3(1));
  rect.SetLocalPosition(glm::vec3(0));
}

}  // namespace game
