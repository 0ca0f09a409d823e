#pragma once
// ObjPool: reusable scene objects made from one template, for effects spawned
// at a high rate (drill debris and the like). Embedded as a field in the
// component that owns it; it lives as long as that owner.
//
// Every item the pool made is either idle (in poolList, inactive) or handed
// out (in inUseList) until Clear destroys the idle ones. Items the owner
// destroys by other means stay listed in inUseList until recycled; idle items
// destroyed from outside (with a parent that went away) are skipped.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace game {

class ObjPool {
 public:
  // The object new items are cloned from (set in the editor).
  engine::Ref<engine::SceneObject> objTemplate;
  // Idle items, oldest first.
  std::vector<engine::Ref<engine::SceneObject>> poolList;
  // Items handed out, in the order they were handed out.
  std::vector<engine::Ref<engine::SceneObject>> inUseList;

  // An idle item (the first one, keeping the parent it had), or a new clone of
  // the template under `parent` with the template's local placement. Activated
  // or deactivated as `initActive` says. nullptr (logged) without a template.
  engine::SceneObject* GetObj(engine::SceneObject* parent, bool initActive = true);
  // Deactivates `item` and makes it idle. An item that is idle already stays
  // listed once, so it can't be handed out twice.
  void Recycle(engine::SceneObject* item);
  // Recycle(inUseList[index]); an index out of range does nothing.
  void RecycleAt(int index);
  // Deactivates every item of `list`, makes them idle in order (and no longer
  // handed out), then empties `list`.
  void RecycleList(std::vector<engine::Ref<engine::SceneObject>>& list);
  void RecycleAll();
  // Recycles everything, then destroys the idle items, last to first.
  void Clear();

 private:
  void MakeIdle(engine::SceneObject* item);
};

}  // namespace game
