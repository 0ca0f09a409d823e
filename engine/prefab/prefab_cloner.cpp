// Cloning trees through the registry: SceneObject::Clone once installed.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"

namespace engine {
namespace {

// One original component, its copy and their common type, kept for the field pass that follows the
// building of the tree.
struct ComponentPair {
  const Component* from;
  Component* to;
  const TypeInfo* type;
};

SceneObject* CopyNode(const SceneObject& src, SceneObject* parent, CopyContext& ctx,
                      std::vector<ComponentPair>& pairs) {
  SceneObject* o = SceneObject::Create(src.name(), parent);
  // Objects and components are entered under their originals' addresses. Field copying waits until
  // this map is complete, because a field may refer to an object that comes later in the tree.
  ctx.copies[&src] = o;
  if (!src.activeSelf()) o->SetActive(false);
  o->SetTag(src.tag());
  o->SetLayer(src.layer());
  const UiRect& s = src.rect();
  UiRect& d = o->rect();
  if (s.isRect()) {
    d.SetAnchors(s.anchorMin(), s.anchorMax());
    d.SetPivot(s.pivot());
    d.SetSizeDelta(s.sizeDelta());
    d.SetAnchoredPosition3D(s.anchoredPosition3D());
  } else {
    d.SetLocalPosition(s.localPosition());
  }
  d.SetLocalRotation(s.localRotation());
  d.SetLocalScale(s.localScale());
  for (auto& c : src.components()) {
    // Used without a null check: CloneTree has already turned away trees holding an unregistered
    // or uncreatable type.
    const TypeInfo* type = TypeRegistry::Global().FindFor(*c);
    std::unique_ptr<Component> copy = type->CreateComponent();
    // Disabled before Attach, so the object doesn't receive the copy in an enabled state.
    if (!c->enabled()) copy->SetEnabled(false);
    Component* made = o->Attach(std::move(copy));
    ctx.copies[c.get()] = made;
    pairs.push_back({c.get(), made, type});
  }
  for (size_t i = 0; i < src.childCount(); ++i)
    if (!src.child(i)->destroyRequested()) CopyNode(*src.child(i), o, ctx, pairs);
  return o;
}

}  // namespace

SceneObject* CloneTree(const SceneObject& source, SceneObject* parent) {
  // Check the whole tree first: a clone is made whole or not at all.
  std::string problem;
  source.VisitSubtree([&](const SceneObject& o) {
    for (auto& c : o.components()) {
      const TypeInfo* t = TypeRegistry::Global().FindFor(*c);
      if (!t)
        problem = "its component " + c->TypeName() + " on '" + o.Path() + "' isn't a registered type";
      else if (!t->creatable())
        problem = "its component " + t->name() + " on '" + o.Path() + "' can't be created";
      if (!problem.empty()) return false;
    }
    return true;
  });
  if (problem.empty() && !Runtime::Current()) problem = "there is no runtime";
  if (!problem.empty()) {
    Log::Error("Can't clone '" + source.name() + "': " + problem);
    return nullptr;
  }
  // Held until return, past the field copying below; components attached by CopyNode could
  // otherwise wake with default field values.
  Runtime::WakeHold hold(*Runtime::Current());
  CopyContext ctx;
  std::vector<ComponentPair> pairs;
  SceneObject* root = CopyNode(source, parent, ctx, pairs);
  for (const ComponentPair& p : pairs) {
    std::vector<void*> targets;
    // Both walks use one TypeInfo, so they visit fields in the same order. With two base fields
    // and one own field, targets[0] and targets[1] point to the copy's base part and targets[2] to
    // the copy as its own type, each matching the source field visited at that step.
    p.type->ForEachField(p.type->FromComponent(p.to), [&](const FieldDesc&, void* q) { targets.push_back(q); });
    size_t i = 0;
    p.type->ForEachField(p.type->FromComponent(p.from),
                         [&](const FieldDesc& f, const void* q) { f.copy(q, targets[i++], ctx); });
  }
  return root;
}

void InstallPrefabCloner() { SceneObject::SetCloner(&CloneTree); }

}  // namespace engine
