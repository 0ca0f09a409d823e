#pragma once
// WaterOrderLayerCtrl: keeps a bar that moves along a row of teeth (a water
// line, a floss) in the right drawing order among them. Every frame the bar's
// sibling index (later siblings draw on top) follows where `pivot` stands
// against each tooth's left edge: left of tooth i puts the bar just after
// sibling i; right of the first tooth's edge puts it first, under every
// tooth. Teeth are checked in list order and the last decision of the pass
// stands.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace game {

class WaterOrderLayerCtrl : public engine::Named<WaterOrderLayerCtrl> {
 public:
  std::vector<engine::Ref<engine::SceneObject>> teeth;
  std::vector<engine::Ref<engine::Image>> teethImg;  // the same teeth's images, same order
  engine::Ref<engine::SceneObject> pivot;            // its world x decides the order
  engine::Ref<engine::SceneObject> bar;              // the object reordered

  // World x of the left edge of an image's rectangle.
  static float LeftEdge(const engine::Image& image);

  void OnFrame(float dt) override;
};

}  // namespace game
