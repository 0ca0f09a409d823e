#include "game/treatment/hint_slide.h"

namespace game {

void ShowSlideBetween(HandTip* tip, const engine::SceneObject* from, const engine::SceneObject* to) {
  if (!tip || !from || !to) return;
  engine::SceneObject* parent = tip->object()->parent();
  auto local = [parent](const engine::SceneObject* o) {
    const glm::vec3 world = o->rect().position();
    return parent ? parent->rect().InverseTransformPoint(world) : world;
  };
  // Activation hides a hint, so the hand is shown before it is armed.
  tip->object()->SetActive(true);
  tip->ShowHandTipDraw(local(from), local(to), 0, "", true);
}

}  // namespace game
