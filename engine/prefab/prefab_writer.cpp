// Writing trees and records back to their documents.
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"

namespace engine {
namespace detail {

// Returns null after recording a fault, which makes the save as a whole fail later. Index 0 is
// implied by a bare path: "Body/Arm" stands alone, while index 2 gives {"path": "Body/Arm",
// "index": 2}.
Json WriteReference(const SceneObject* target, int index, WriteContext& ctx) {
  std::string why;
  std::optional<std::string> path = ctx.PathOf(target, why);
  if (!path) {
    ctx.Fail("the reference can't be saved: " + why);
    return Json();
  }
  if (index == 0) return *path;
  Json o = Json::object();
  o["path"] = *path;
  o["index"] = index;
  return o;
}

}  // namespace detail

namespace {

Json Floats(std::initializer_list<float> v) {
  Json a = Json::array();
  for (float f : v) a.push_back(f);
  return a;
}

// The path of `o` below `top` (exclusive), checking that the path finds it:
// the first sibling of a name wins, so a later namesake can't be named.
std::optional<std::string> RelativePath(const SceneObject* o, const SceneObject* top, std::string& why) {
  std::string path;
  for (const SceneObject* cur = o; cur != top; cur = cur->parent()) {
    const SceneObject* p = cur->parent();
    // A slash in a name would read as two steps of the path, and an empty name as no step.
    if (cur->name().empty() || cur->name().find('/') != std::string::npos) {
      why = "'" + cur->Path() + "' has a name a path can't hold";
      return std::nullopt;
    }
    // Stops at `cur`, so only siblings before it count. With no parent there is nothing to compare
    // and the loop is skipped.
    for (size_t i = 0; p && i < p->childCount(); ++i) {
      const SceneObject* sibling = p->child(i);
      if (sibling == cur) break;
      if (sibling->name() == cur->name()) {
        why = "'" + cur->Path() + "' has an earlier sibling of the same name, so no path finds it";
        return std::nullopt;
      }
    }
    // Built from the leaf upwards: "Hand", then "Arm/Hand", then "Body/Arm/Hand". When `o` is
    // `top` the loop doesn't run and the path stays empty.
    path = path.empty() ? cur->name() : cur->name() + "/" + path;
  }
  return path;
}

// Writes one object and, by recursion, its subtree. `path` only labels faults; references get
// theirs from the context's path function. Values equal to the defaults tested here are left out,
// apart from a rect, which is written in full.
Json WriteNode(const SceneObject& o, WriteContext& ctx, const std::string& path) {
  ctx.SetObject(path);
  Json j = Json::object();
  j["name"] = o.name();
  if (!o.activeSelf()) j["active"] = false;
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (o.layer() != 0) j["layer"] = o.layer();
  const UiRect& r = o.rect();
  if (r.isRect()) {
    Json rect = Json::object();
    rect["anchorMin"] = Floats({r.anchorMin().x, r.anchorMin().y});
    rect["anchorMax"] = Floats({r.anchorMax().x, r.anchorMax().y});
    rect["pivot"] = Floats({r.pivot().x, r.pivot().y});
    rect["sizeDelta"] = Floats({r.sizeDelta().x, r.sizeDelta().y});
    glm::vec3 a = r.anchoredPosition3D();
    rect["anchoredPosition"] = Floats({a.x, a.y, a.z});
    j["rect"] = std::move(rect);
  } else if (glm::vec3 p = r.localPosition(); p != glm::vec3(0)) {
    j["position"] = Floats({p.x, p.y, p.z});
  }
  // glm's constructor takes w first, so this compares with the identity rotation, but the list is
  // written x, y, z, w. A quarter turn about y becomes roughly [0, 0.707, 0, 0.707].
  if (glm::quat q = r.localRotation(); q != glm::quat(1, 0, 0, 0)) j["quaternion"] = Floats({q.x, q.y, q.z, q.w});
  if (glm::vec3 s = r.localScale(); s != glm::vec3(1)) j["scale"] = Floats({s.x, s.y, s.z});

  Json components = Json::array();
  for (size_t i = 0; i < o.components().size(); ++i) {
    const Component* c = o.components()[i].get();
    const TypeInfo* info = TypeRegistry::Global().FindFor(*c);
    if (!info) {
      // The index stands in for the missing registered name in the fault label. The loop goes on
      // so that one save reports every such component.
      auto scope = ctx.Field("components[" + std::to_string(i) + "]");
      ctx.Fail(c->TypeName() + " isn't a registered component type, so it can't be saved");
      continue;
    }
    Json cj = Json::object();
    cj["type"] = info->name();
    if (!c->enabled()) cj["enabled"] = false;
    Json fields = Json::object();
    info->ForEachField(info->FromComponent(c), [&](const FieldDesc& f, const void* p) {
      auto fieldScope = ctx.Field(info->name() + "." + f.name);
      fields[f.name] = f.write(p, ctx);
    });
    if (!fields.empty()) cj["fields"] = std::move(fields);
    components.push_back(std::move(cj));
  }
  if (!components.empty()) j["components"] = std::move(components);

  // Children come after the components because each recursive call points the context at another
  // object, and a component fault recorded later would carry a child's path.
  Json children = Json::array();
  for (size_t i = 0; i < o.childCount(); ++i) {
    const SceneObject* c = o.child(i);
    if (c->destroyRequested()) continue;
    children.push_back(WriteNode(*c, ctx, path + "/" + c->name()));
  }
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

}  // namespace

LoadResult<Json> SavePrefab(const SceneObject& root) {
  // Paths are relative to the root and leave out its name, so the empty string means the root
  // itself.
  WriteContext ctx(root.name(), [&root](const SceneObject* t, std::string& why) -> std::optional<std::string> {
    if (t == &root) return std::string();
    if (!t->IsChildOf(&root)) {
      why = "'" + t->Path() + "' is outside the saved tree";
      return std::nullopt;
    }
    return RelativePath(t, &root, why);
  });
  Json doc = Json::object();
  doc["prefab"] = 1;
  doc["root"] = WriteNode(root, ctx, root.name());
  // Faults don't interrupt the walk; they are gathered and checked once, and a single one discards
  // the whole document.
  if (ctx.faultCount()) return LoadError(ctx.TakeFaults());
  return doc;
}

LoadResult<Json> SaveScene(const Scene& scene) {
  WriteContext ctx(scene.name(), [&scene](const SceneObject* t, std::string& why) -> std::optional<std::string> {
    if (t->scene() != &scene) {
      why = "'" + t->Path() + "' is outside the saved scene";
      return std::nullopt;
    }
    const SceneObject* root = t;
    while (root->parent()) root = root->parent();
    // Roots have no parent, so RelativePath can't see a namesake among them; this loop makes the
    // same check over the scene's root list.
    for (size_t i = 0; i < scene.rootCount(); ++i) {
      const SceneObject* r = scene.root(i);
      if (r == root) break;
      if (r->name() == root->name()) {
        why = "'" + root->name() + "' has an earlier root of the same name, so no path finds it";
        return std::nullopt;
      }
    }
    std::optional<std::string> rest = RelativePath(t, root, why);
    if (!rest) return std::nullopt;
    // Scene paths start with the root's name: "Canvas" for the root, "Canvas/Panel/Title" for an
    // object below it.
    return rest->empty() ? root->name() : root->name() + "/" + *rest;
  });
  Json objects = Json::array();
  for (size_t i = 0; i < scene.rootCount(); ++i) {
    const SceneObject* r = scene.root(i);
    if (!r->destroyRequested()) objects.push_back(WriteNode(*r, ctx, r->name()));
  }
  if (ctx.faultCount()) return LoadError(ctx.TakeFaults());
  Json doc = Json::object();
  doc["scene"] = 1;
  doc["objects"] = std::move(objects);
  return doc;
}

LoadResult<Json> SaveRecordDocument(const std::type_info& type, const void* record) {
  const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
  if (!info || info->kind() != TypeInfo::Kind::Record)
    return LoadError::Of(DemangledName(type.name()), "not a registered record type");
  // A record isn't part of an object tree, so there is no path function to give.
  WriteContext ctx(info->name(), nullptr);
  Json doc = Json::object();
  doc["record"] = info->name();
  {
    auto scope = ctx.Field(info->name());
    doc["fields"] = detail::WriteRecord(std::type_index(type), record, ctx);
  }
  if (ctx.faultCount()) return LoadError(ctx.TakeFaults());
  return doc;
}

}  // namespace engine
