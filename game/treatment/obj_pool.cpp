/*
 * Hands out clones of a template and takes them back for reuse instead of destroying them. GetObj
 * moves an item into inUseList, and the recycling methods go through MakeIdle to put it back in
 * poolList. Both lists hold references that can go dead when an object is destroyed elsewhere, so
 * pointers are tested before use.
 */
#include "game/treatment/obj_pool.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

engine::SceneObject* ObjPool::GetObj(engine::SceneObject* parent, bool initActive) {
  engine::SceneObject* item = nullptr;
  // Dead references are dropped on the way, until a live item turns up or the list runs out and a
  // clone is needed.
  while (!item && !poolList.empty()) {
    item = poolList.front().get();
    poolList.erase(poolList.begin());
  }
  if (!item) {
    engine::SceneObject* source = objTemplate.get();
    if (!source) {
      engine::Log::Error("ObjPool has no template to make an item from");
      return nullptr;
    }
    item = source->Clone(parent);
    if (!item) return nullptr;
  }
  item->SetActive(initActive);
  inUseList.push_back(engine::Ref<engine::SceneObject>(item));
  return item;
}

void ObjPool::MakeIdle(engine::SceneObject* item) {
  item->SetActive(false);
  engine::Ref<engine::SceneObject> ref(item);
  if (std::find(poolList.begin(), poolList.end(), ref) == poolList.end()) poolList.push_back(ref);
}

void ObjPool::Recycle(engine::SceneObject* item) {
  if (!item) return;
  MakeIdle(item);
  auto it = std::find(inUseList.begin(), inUseList.end(), engine::Ref<engine::SceneObject>(item));
  if (it != inUseList.end()) inUseList.erase(it);
}

void ObjPool::RecycleAt(int index) {
  if (index < 0 || index >= int(inUseList.size())) return;
  engine::SceneObject* item = inUseList[size_t(index)].get();
  // The entry goes even when its object is already destroyed; only a live item becomes idle.
  inUseList.erase(inUseList.begin() + index);
  if (item) MakeIdle(item);
}

void ObjPool::RecycleList(std::vector<engine::Ref<engine::SceneObject>>& list) {
  std::vector<engine::Ref<engine::SceneObject>> items;
  items.swap(list);  // `list` may be inUseList itself
  for (auto& ref : items) {
    engine::SceneObject* item = ref.get();
    if (!item) continue;
    MakeIdle(item);
    // An idle item is no longer handed out, whichever list it was recycled from.
    auto it = std::find(inUseList.begin(), inUseList.end(), ref);
    // Finds nothing when called from RecycleAll, because the swap has already emptied inUseList.
    if (it != inUseList.end()) inUseList.erase(it);
  }
}

void ObjPool::RecycleAll() {
  RecycleList(inUseList);
  inUseList.clear();
}

void ObjPool::Clear() {
  // Items still handed out become idle first, so the loop below destroys them too.
  RecycleAll();
  for (size_t i = poolList.size(); i-- > 0;)
    if (engine::SceneObject* item = poolList[i].get()) item->Destroy();
  poolList.clear();
}

}  // namespace game
