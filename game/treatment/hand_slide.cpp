#include "game/treatment/hand_slide.h"

namespace game {

void ShowSlideBetween(HandTip* tip, engine::SceneObject* from, engine::SceneObject* to) {
  if (!tip || !from || !to) return;
  // The hint takes positions local to the hand's parent.
  engine::SceneObject* parent = tip->object()->parent();
  auto local = [parent](engine::SceneObject* o) {
    const glm::vec3 world = o->rect().position();
    return parent ? parent->rect().InverseTransformPoint(world) : world;
  };
  tip->object()->SetActive(true);
  tip->ShowHandTipDraw(local(from), local(to), 0, "", true);
}

}  // namespace game
