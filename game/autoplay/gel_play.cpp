/*
 * Rubs an applicator's tip over the zones of a gel target, one move per leg, until the target is
 * done or the legs run out.
 */
#include "game/autoplay/gel_play.h"

#include <vector>

#include "game/treatment/gel_kit.h"

namespace game::autoplay {

engine::Routine AnointTarget(PatientPlay& play, engine::SceneObject* applicator, std::function<glm::vec2()> tip,
                             engine::SceneObject* target, int legs) {
  engine::Ref<engine::SceneObject> tool(applicator);
  engine::Ref<PillTriggerCtrl> gel(target ? target->Get<PillTriggerCtrl>() : nullptr);
  if (!gel) co_return;
  std::vector<engine::Ref<engine::SceneObject>> zones;
  for (PillTrigger* zone : target->FindAllInChildren<PillTrigger>())
    zones.push_back(engine::Ref<engine::SceneObject>(zone->object()));
  // A target without zones of its own is rubbed where it stands.
  if (zones.empty()) zones.push_back(engine::Ref<engine::SceneObject>(target));
  for (int leg = 0; leg < legs && gel && !gel->done() && tool; ++leg) {
    // With 3 zones, legs 0 to 4 go to zones 0, 1, 2, 0, 1. A hidden zone still uses up its leg, so
    // the loop ends even if none shows.
    engine::SceneObject* zone = zones[size_t(leg) % zones.size()].get();
    if (!PatientPlay::Shown(zone)) continue;
    co_await play.BringPoint(tool.get(), tip, play.ScreenOfPivot(*zone), 1, 6);
    co_await play.finger().Hold(0.2f);
  }
}

}  // namespace game::autoplay
