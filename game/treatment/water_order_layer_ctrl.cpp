/*
 * Turns world x comparisons into a sibling index each frame; when no tooth decides, the bar keeps
 * the index it had.
 */
#include "game/treatment/water_order_layer_ctrl.h"

#include "engine/prefab/type_registry.h"

namespace game {

float WaterOrderLayerCtrl::LeftEdge(const engine::Image& image) {
  const engine::UiRect& r = image.rect();
  return r.TransformPoint(glm::vec3(r.rect().min.x, 0, 0)).x;
}

void WaterOrderLayerCtrl::OnFrame(float dt) {
  engine::SceneObject* p = pivot.get();
  engine::SceneObject* b = bar.get();
  if (!p || !b) return;
  const float x = p->rect().position().x;
  // Stops at the shorter list, so a tooth without an image entry is ignored.
  for (size_t i = 0; i < teeth.size() && i < teethImg.size(); ++i) {
    const engine::Image* img = teethImg[i].get();
    if (!img) continue;
    const float edge = LeftEdge(*img);
    // With left edges 300, 200 and 100 and the pivot at 150, tooth 0 sets 1, tooth 1 sets 2, tooth
    // 2 sets nothing: 2 stands.
    if (x < edge)
      b->SetSiblingIndex(int(i) + 1);
    else if (i == 0 && x > edge)
      b->SetSiblingIndex(0);
  }
}

}  // namespace game

ENGINE_COMPONENT(game::WaterOrderLayerCtrl) {
  type.Field("teeth", &game::WaterOrderLayerCtrl::teeth)
      .Field("teethImg", &game::WaterOrderLayerCtrl::teethImg)
      .Field("pivot", &game::WaterOrderLayerCtrl::pivot)
      .Field("bar", &game::WaterOrderLayerCtrl::bar);
}
