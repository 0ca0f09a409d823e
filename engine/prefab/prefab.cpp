/*
 * Reads prefab, scene and record JSON and turns it into live objects. Parsing fills a PrefabPlan,
 * a flat list of node specs linked by index: first the tree with its components, then the field
 * setters, then the overrides, because references need the finished tree. Nested prefabs come
 * through the asset resolver and are copied into the plan. Building then creates the objects and
 * runs the stored setters on them. Problems collect in a ParseContext, and a plan with a fault is
 * discarded. A record has no tree, so its setter runs as soon as it is parsed.
 */
#include "engine/prefab/prefab.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"

namespace engine {
namespace detail {

// Where a node sits. Euler angles are kept as written so the build applies
// them through the placement's own convention.
struct PlacementSpec {
  bool isRect = false;
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.f};
  glm::vec3 anchoredPosition{0};  // x, y anchored; z the depth
  glm::vec3 position{0};          // plain objects
  std::optional<glm::vec3> euler;
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
};

// One value read for one field. `base` places the node numbers the setter
// uses (see BuildContext); `owner` is the registered type declaring the field.
struct FieldApply {
  // 0 for a field parsed in this plan. ParseInstance adds the copy offset whenever the node is
  // nested, so several levels add up.
  int base = 0;
  const TypeInfo* owner = nullptr;
  std::shared_ptr<const ErasedSetter> set;
};

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldApply> fields;  // applied in order; overrides come last
};

// A node of the flat tree. Links are indexes into PrefabPlan::nodes rather than pointers, so they
// survive the vector growing and can be shifted when a plan is copied into another.
struct NodeSpec {
  std::string name;
  bool active = true;
  std::string tag = "Untagged";
  int layer = 0;
  PlacementSpec placement;
  int parent = -1;
  std::vector<int> children;
  std::vector<ComponentSpec> components;
};

struct PrefabPlan {
  std::string file;
  bool scene = false;
  std::vector<NodeSpec> nodes;  // nested prefabs copied in
  std::vector<int> roots;

  static const PrefabPlan& Of(const Prefab& p) { return *p.plan_; }

  std::vector<SceneObject*> Build(SceneObject* parent) const;
  SceneObject* BuildNode(int i, SceneObject* parent, std::vector<SceneObject*>& objects,
                         std::vector<std::vector<Component*>>& components) const;
};

}  // namespace detail

namespace {

using detail::ComponentSpec;
using detail::FieldApply;
using detail::NodeSpec;
using detail::PlacementSpec;
using detail::PrefabPlan;

// Asset keys of the prefabs being read, outermost first: a prefab that
// appears in its own chain would nest forever.
std::vector<std::string>& LoadingChain() {
  // Per thread, so two threads loading the same prefab at once don't look like a prefab inside
  // itself.
  thread_local std::vector<std::string> chain;
  return chain;
}

// Keeps a key on the chain for the length of one FromJson call and takes it off on an early return
// or an exception too.
class ChainEntry {
 public:
  // With an empty key nothing is pushed, and pushed_ then keeps the destructor from popping a key
  // that belongs to an outer prefab.
  explicit ChainEntry(const std::string& key) : pushed_(!key.empty()) {
    if (pushed_) LoadingChain().push_back(key);
  }
  ~ChainEntry() {
    if (pushed_) LoadingChain().pop_back();
  }

 private:
  bool pushed_;
};

LoadResult<Json> ReadJson(std::string_view text, const std::string& file) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    std::string what = e.what();
    if (size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    return LoadError::Of(file, "invalid JSON: " + what);
  }
}

// Faults every member of `j` that is not in `allowed`.
void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, FaultSink& sink) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      sink.Fail("unknown member \"" + it.key() + "\"");
}

// Reads minN..maxN numbers into `out`.
bool ReadFloats(const Json& v, size_t minN, size_t maxN, float* out, FaultSink& sink) {
  // When 2 or 3 numbers are allowed, a two-number array leaves out[2] as the caller set it, which
  // is how callers give a default z. After a false return `out` may be partly written.
  std::string want = minN == maxN ? std::to_string(minN) : std::to_string(minN) + " or " + std::to_string(maxN);
  if (!v.is_array() || v.size() < minN || v.size() > maxN) {
    sink.Fail("expected an array of " + want + " numbers, got " + detail::DescribeJson(v));
    return false;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) {
      sink.Fail("expected an array of " + want + " numbers, element " + std::to_string(i) + " is " +
                detail::DescribeJson(v[i]));
      return false;
    }
    out[i] = v[i].get<float>();
  }
  return true;
}

const char* const kNodeKeys[] = {"name",  "active",     "tag",   "layer",      "rect",    "position",
                                 "euler", "quaternion", "scale", "components", "children"};

// Fills a PrefabPlan from a document and, as the reference scope, answers the path lookups that
// field parsers make meanwhile. One parser serves one document, as its pending lists are not
// cleared.
class PlanParser final : public ReferenceScope {
 public:
  PlanParser(PrefabPlan& plan, const std::string& file, AssetResolver& assets)
      : plan_(plan), ctx_(file, assets, this) {}

  // The parser keeps pointers into `doc` between its passes, so the document must stay alive and
  // unchanged until this returns.
  void ParseDocument(const Json& doc);
  std::vector<Fault> TakeFaults() { return ctx_.TakeFaults(); }
  size_t faultCount() const { return ctx_.faultCount(); }

  int FindNode(std::string_view path) const override;
  int FindComponent(int node, std::type_index type, int nth) const override;

 private:
  // Field values set aside until the tree is complete. `fields` points into the document; node and
  // component are indexes because the vectors still grow; `path` names the object in later faults.
  struct PendingComponent {
    int node;
    size_t component;
    const Json* fields;
    std::string path;
  };
  struct PendingOverrides {
    int instance;
    const Json* list;
    std::string path;
  };

  int AddNode(NodeSpec spec, int parent);
  int ParseNode(const Json& j, int parent, const std::string& parentPath);
  int ParseInstance(const Json& j, int parent, const std::string& parentPath);
  void ParseProperties(const Json& j, int node);
  void ParsePlacement(const Json& j, PlacementSpec& p);
  void ParseComponents(const Json& list, int node, const std::string& path);
  void ParseFields(const Json& fields, int node, size_t component);
  void ParseOverrides(const PendingOverrides& po);
  int FindFrom(int node, std::string_view path) const;

  PrefabPlan& plan_;
  ParseContext ctx_;
  std::vector<PendingComponent> pending_;
  std::vector<PendingOverrides> overrides_;
};

// Three passes in a fixed order: the tree with its components, the components' fields, then the
// overrides. A field may refer to an object that comes later in the document, so no field is
// parsed before the last node exists.
void PlanParser::ParseDocument(const Json& doc) {
  if (!doc.is_object()) {
    ctx_.Fail("expected a prefab or scene document (an object), got " + detail::DescribeJson(doc));
    return;
  }
  auto version = [&](const char* key) {
    const Json& v = doc[key];
    // The integer test comes first because get<long long> would turn 1.5 into 1 and would throw
    // for a string.
    if (!v.is_number_integer() || v.get<long long>() != 1) {
      auto scope = ctx_.Field(key);
      ctx_.Fail("unsupported format version " + detail::DescribeJson(v) + " (this engine reads 1)");
    }
  };
  if (doc.contains("prefab")) {
    CheckKeys(doc, {"prefab", "root"}, ctx_);
    version("prefab");
    auto root = doc.find("root");
    if (root == doc.end()) {
      ctx_.Fail("a prefab needs a \"root\" object");
      return;
    }
    ParseNode(*root, -1, "");
  } else if (doc.contains("scene")) {
    plan_.scene = true;
    CheckKeys(doc, {"scene", "objects"}, ctx_);
    version("scene");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
      ctx_.Fail("a scene needs an \"objects\" list");
      return;
    }
    for (const Json& o : *objects) ParseNode(o, -1, "");
  } else {
    ctx_.Fail("not a prefab or scene document: expected a \"prefab\" or \"scene\" member");
    return;
  }
  if (plan_.roots.empty()) return;
  for (const PendingComponent& p : pending_) {
    ctx_.SetObject(p.path);
    ParseFields(*p.fields, p.node, p.component);
  }
  // Setters run in list order at build time, so parsing overrides last puts their setters after
  // the ones they replace.
  for (const PendingOverrides& po : overrides_) ParseOverrides(po);
}

// Appends a node and links it both ways. This may reallocate plan_.nodes, so a NodeSpec reference
// held across the call would dangle; callers keep the index.
int PlanParser::AddNode(NodeSpec spec, int parent) {
  int index = int(plan_.nodes.size());
  spec.parent = parent;
  plan_.nodes.push_back(std::move(spec));
  if (parent >= 0)
    plan_.nodes[size_t(parent)].children.push_back(index);
  else
    plan_.roots.push_back(index);
  return index;
}

// ("Room", "Door") gives "Room/Door". An empty name adds nothing, so an override without a path is
// reported under the instance's own path.
std::string JoinPath(const std::string& parent, const std::string& name) {
  if (name.empty()) return parent;
  return parent.empty() ? name : parent + "/" + name;
}

// Adds the node before its children, which need its index as their parent. Returns -1 and adds
// nothing if `j` isn't an object; for an instance the result is the copied root.
int PlanParser::ParseNode(const Json& j, int parent, const std::string& parentPath) {
  if (!j.is_object()) {
    ctx_.SetObject(parentPath);
    ctx_.Fail("expected an object description, got " + detail::DescribeJson(j));
    return -1;
  }
  if (j.contains("instance")) return ParseInstance(j, parent, parentPath);

  // A nameless object still enters the tree, as "?", so that faults below it have a path; its own
  // fault makes FromJson drop the plan.
  std::string name = "?";
  auto n = j.find("name");
  bool named = n != j.end() && n->is_string();
  if (named) name = n->get<std::string>();
  std::string path = JoinPath(parentPath, name);
  ctx_.SetObject(path);
  if (!named) ctx_.Fail("every object needs a \"name\" string");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), it.key()) == std::end(kNodeKeys))
      ctx_.Fail("unknown member \"" + it.key() + "\"");

  NodeSpec spec;
  spec.name = name;
  int index = AddNode(std::move(spec), parent);
  ParseProperties(j, index);
  if (auto c = j.find("components"); c != j.end()) ParseComponents(*c, index, path);
  if (auto ch = j.find("children"); ch != j.end()) {
    if (!ch->is_array()) {
      ctx_.SetObject(path);
      auto scope = ctx_.Field("children");
      ctx_.Fail("expected a list of objects, got " + detail::DescribeJson(*ch));
    } else {
      for (const Json& child : *ch) ParseNode(child, index, path);
    }
  }
  return index;
}

// Loads another prefab, copies its nodes into this plan and then applies the instance's own
// members to the copied root. A failure before the copy returns -1, and the instance's children
// and overrides are then not looked at.
int PlanParser::ParseInstance(const Json& j, int parent, const std::string& parentPath) {
  const Json& keyValue = j["instance"];
  std::string shown = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
  std::string path = JoinPath(parentPath, shown);
  ctx_.SetObject(path);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "instance" && it.key() != "overrides" &&
        std::find(std::begin(kNodeKeys), std::end(kNodeKeys), it.key()) == std::end(kNodeKeys))
      ctx_.Fail("unknown member \"" + it.key() + "\"");
  // An optional, so that the scope can end in mid-function; later faults would otherwise be filed
  // under "instance".
  auto scope = std::make_optional<FaultSink::Scope>(ctx_, "instance");
  if (!keyValue.is_string() || keyValue.get<std::string>().empty()) {
    ctx_.Fail("expected the asset path of a prefab, got " + detail::DescribeJson(keyValue));
    return -1;
  }
  std::string key = keyValue.get<std::string>();
  const auto& chain = LoadingChain();
  // Checked before loading, since loading would recurse. If A holds B and B holds A, the chain is
  // {A, B} when B asks for A, and the fault reads "A > B > A".
  if (std::find(chain.begin(), chain.end(), key) != chain.end()) {
    std::string loop;
    for (auto it = std::find(chain.begin(), chain.end(), key); it != chain.end(); ++it) loop += *it + " > ";
    ctx_.Fail("prefab '" + key + "' contains itself: " + loop + key);
    return -1;
  }
  std::string error;
  AnyAsset asset = ctx_.assets().LoadAny(Prefab::kAssetType, key, typeid(Prefab), &error);
  if (!asset) {
    ctx_.Fail(error);
    return -1;
  }
  const PrefabPlan& nested = PrefabPlan::Of(*static_cast<const Prefab*>(asset.ptr.get()));
  // The copy takes roots[0] as the instance's root, which needs exactly one.
  if (nested.scene || nested.roots.size() != 1) {
    ctx_.Fail("'" + key + "' is a scene, not a prefab");
    return -1;
  }
  scope.reset();

  // Copy the nested tree in; its setters keep their own numbering, shifted by `offset`.
  const int offset = int(plan_.nodes.size());
  // Indexes shift by the number of nodes already here. With 5 nodes in the plan, nested node 0
  // with children {1, 2} becomes node 5 with children {6, 7}, nodes 6 and 7 get parent 5, and node
  // 5 gets the caller's parent.
  for (const NodeSpec& n : nested.nodes) {
    NodeSpec copy = n;
    copy.parent = n.parent < 0 ? parent : n.parent + offset;
    for (int& c : copy.children) c += offset;
    // Setters hold the nested plan's numbers and are shared with it, so base moves instead. A
    // field from a deeper prefab with base 2, copied at offset 5, ends with base 7.
    for (ComponentSpec& cs : copy.components)
      for (FieldApply& fa : cs.fields) fa.base += offset;
    plan_.nodes.push_back(std::move(copy));
  }
  const int root = nested.roots[0] + offset;
  // The loop bypassed AddNode, so the parent's side of the link is made here.
  if (parent >= 0)
    plan_.nodes[size_t(parent)].children.push_back(root);
  else
    plan_.roots.push_back(root);

  if (auto n = j.find("name"); n != j.end()) {
    auto s = ctx_.Field("name");
    if (n->is_string())
      plan_.nodes[size_t(root)].name = n->get<std::string>();
    else
      ctx_.Fail("expected a string, got " + detail::DescribeJson(*n));
  }
  // Worked out again because an instance without a "name" keeps the nested root's name, while
  // `shown` was "?".
  path = JoinPath(parentPath, plan_.nodes[size_t(root)].name);
  ctx_.SetObject(path);
  // Members the instance gives replace those of the nested root, and absent ones keep the nested
  // values. Components and children are added to the nested ones instead.
  ParseProperties(j, root);
  if (auto c = j.find("components"); c != j.end()) ParseComponents(*c, root, path);
  if (auto ch = j.find("children"); ch != j.end()) {
    if (!ch->is_array()) {
      auto s = ctx_.Field("children");
      ctx_.Fail("expected a list of objects, got " + detail::DescribeJson(*ch));
    } else {
      for (const Json& child : *ch) ParseNode(child, root, path);
    }
  }
  // Held back until the tree is done, which also lets an override reach children the instance
  // itself adds.
  if (auto o = j.find("overrides"); o != j.end()) overrides_.push_back({root, &*o, path});
  return root;
}

// The node already has values, defaults or a nested prefab's, and a missing or faulty member
// leaves them in place. The reference `n` stays valid because nothing here adds nodes.
void PlanParser::ParseProperties(const Json& j, int node) {
  NodeSpec& n = plan_.nodes[size_t(node)];
  if (auto a = j.find("active"); a != j.end()) {
    auto s = ctx_.Field("active");
    if (a->is_boolean())
      n.active = a->get<bool>();
    else
      ctx_.Fail("expected true or false, got " + detail::DescribeJson(*a));
  }
  if (auto t = j.find("tag"); t != j.end()) {
    auto s = ctx_.Field("tag");
    if (t->is_string())
      n.tag = t->get<std::string>();
    else
      ctx_.Fail("expected a string, got " + detail::DescribeJson(*t));
  }
  if (auto l = j.find("layer"); l != j.end()) {
    auto s = ctx_.Field("layer");
    if (l->is_number_integer())
      n.layer = l->get<int>();
    else
      ctx_.Fail("expected an integer, got " + detail::DescribeJson(*l));
  }
  ParsePlacement(j, n.placement);
}

// "rect" is read first because a rectangle refuses "position". isRect is switched on but not off,
// so an instance of a rectangle prefab stays a rectangle without giving "rect" itself.
void PlanParser::ParsePlacement(const Json& j, PlacementSpec& p) {
  if (auto r = j.find("rect"); r != j.end()) {
    auto s = ctx_.Field("rect");
    if (!r->is_object()) {
      ctx_.Fail("expected an object, got " + detail::DescribeJson(*r));
    } else {
      p.isRect = true;
      CheckKeys(*r, {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"}, ctx_);
      auto vec2 = [&](const char* key, glm::vec2& out) {
        if (auto v = r->find(key); v != r->end()) {
          auto s2 = ctx_.Field(key);
          float f[2];
          if (ReadFloats(*v, 2, 2, f, ctx_)) out = {f[0], f[1]};
        }
      };
      vec2("anchorMin", p.anchorMin);
      vec2("anchorMax", p.anchorMax);
      vec2("pivot", p.pivot);
      vec2("sizeDelta", p.sizeDelta);
      if (auto v = r->find("anchoredPosition"); v != r->end()) {
        auto s2 = ctx_.Field("anchoredPosition");
        // z starts from the current depth: [10, 20] over a nested (0, 0, 5) gives (10, 20, 5).
        float f[3] = {0, 0, p.anchoredPosition.z};
        if (ReadFloats(*v, 2, 3, f, ctx_)) p.anchoredPosition = {f[0], f[1], f[2]};
      }
    }
  }
  if (auto v = j.find("position"); v != j.end()) {
    auto s = ctx_.Field("position");
    float f[3] = {0, 0, 0};
    if (p.isRect)
      ctx_.Fail("a UI rectangle is placed by rect.anchoredPosition, not by position");
    else if (ReadFloats(*v, 2, 3, f, ctx_))
      p.position = {f[0], f[1], f[2]};
  }
  bool hasEuler = j.contains("euler"), hasQuat = j.contains("quaternion");
  // euler is still read after this fault, so mistakes inside it are reported too.
  if (hasEuler && hasQuat) ctx_.Fail("give the rotation as euler or as quaternion, not both");
  if (hasEuler) {
    auto s = ctx_.Field("euler");
    float f[3];
    if (ReadFloats(j["euler"], 3, 3, f, ctx_)) p.euler = glm::vec3(f[0], f[1], f[2]);
  } else if (hasQuat) {
    auto s = ctx_.Field("quaternion");
    float f[4];
    if (ReadFloats(j["quaternion"], 4, 4, f, ctx_)) {
      // The document lists x, y, z, w while glm's constructor takes w first: [0, 0, 0, 1] becomes
      // quat(1, 0, 0, 0), no rotation. euler is cleared below because BuildNode prefers it
      // whenever it is set.
      glm::quat q(f[3], f[0], f[1], f[2]);
      if (glm::dot(q, q) < 1e-12f)
        ctx_.Fail("a rotation quaternion can't be zero");
      else
        p.rotation = q, p.euler.reset();
    }
  }
  if (auto v = j.find("scale"); v != j.end()) {
    auto s = ctx_.Field("scale");
    // A two-number scale gets z 1, which keeps the object from being flattened.
    float f[3] = {1, 1, 1};
    if (ReadFloats(*v, 2, 3, f, ctx_)) p.scale = {f[0], f[1], f[2]};
  }
}

void PlanParser::ParseComponents(const Json& list, int node, const std::string& path) {
  ctx_.SetObject(path);
  if (!list.is_array()) {
    auto s = ctx_.Field("components");
    ctx_.Fail("expected a list of components, got " + detail::DescribeJson(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    auto s = ctx_.Field("components[" + std::to_string(i) + "]");
    if (!c.is_object()) {
      ctx_.Fail("expected a component object, got " + detail::DescribeJson(c));
      continue;
    }
    CheckKeys(c, {"type", "enabled", "fields"}, ctx_);
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) {
      ctx_.Fail("a component needs a \"type\" string");
      continue;
    }
    const std::string typeName = t->get<std::string>();
    const TypeInfo* info = TypeRegistry::Global().Find(typeName);
    if (!info) {
      ctx_.Fail(TypeRegistry::Global().NotFound(typeName, "component"));
      continue;
    }
    // Building calls CreateComponent and FromComponent without checks of its own, so it relies on
    // this test and the next one.
    if (info->kind() != TypeInfo::Kind::Component) {
      ctx_.Fail("'" + typeName + "' is a data record, not a component");
      continue;
    }
    if (!info->creatable()) {
      ctx_.Fail("'" + typeName + "' can't be created (abstract, or no default constructor)");
      continue;
    }
    ComponentSpec spec;
    spec.type = info;
    if (auto e = c.find("enabled"); e != c.end()) {
      if (e->is_boolean())
        spec.enabled = e->get<bool>();
      else
        ctx_.Fail("\"enabled\": expected true or false, got " + detail::DescribeJson(*e));
    }
    auto f = c.find("fields");
    if (f != c.end() && !f->is_object()) {
      ctx_.Fail("\"fields\": expected an object of field values, got " + detail::DescribeJson(*f));
      // The component is kept without fields, so references to it still resolve and don't add
      // faults of their own.
      f = c.end();
    }
    NodeSpec& n = plan_.nodes[size_t(node)];
    n.components.push_back(std::move(spec));
    // The index comes from the node's list, not from `i`, because skipped entries and a nested
    // prefab's components shift it. After two nested components, the instance's first one gets
    // index 2.
    if (f != c.end()) pending_.push_back({node, n.components.size() - 1, &*f, path});
  }
}

// Turns values into setters and appends them to the component's list, both for the document's own
// fields and for overrides.
void PlanParser::ParseFields(const Json& fields, int node, size_t component) {
  const TypeInfo* info = plan_.nodes[size_t(node)].components[component].type;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    auto s = ctx_.Field(info->name() + "." + it.key());
    // Receives the type that declares the field, which may be a base of `info`; Build needs it to
    // hand the setter a pointer of the right type.
    const TypeInfo* owner = nullptr;
    const FieldDesc* f = info->FindField(it.key(), &owner);
    if (!f) {
      ctx_.Fail(info->name() + " has no field '" + it.key() + "'");
      continue;
    }
    detail::ErasedSetter set = f->parse(it.value(), ctx_);
    // Build calls stored setters without testing them, so an empty one must not be added.
    if (!set) continue;
    // Base 0, because references were just resolved in this plan's numbering, even if the target
    // is a copied node whose older fields carry an offset.
    plan_.nodes[size_t(node)].components[component].fields.push_back(
        FieldApply{0, owner, std::make_shared<const detail::ErasedSetter>(std::move(set))});
  }
}

// Changes nodes that an instance has already copied in. Paths start below the instance's root, and
// an empty path is the root itself: for an instance "Room", "Door" means Room/Door.
void PlanParser::ParseOverrides(const PendingOverrides& po) {
  ctx_.SetObject(po.path);
  if (!po.list->is_array()) {
    auto s = ctx_.Field("overrides");
    ctx_.Fail("expected a list of overrides, got " + detail::DescribeJson(*po.list));
    return;
  }
  for (size_t i = 0; i < po.list->size(); ++i) {
    const Json& o = (*po.list)[i];
    // Set back each round, since the previous override may have moved it to its target.
    ctx_.SetObject(po.path);
    auto s = ctx_.Field("overrides[" + std::to_string(i) + "]");
    if (!o.is_object()) {
      ctx_.Fail("expected an override object, got " + detail::DescribeJson(o));
      continue;
    }
    CheckKeys(o, {"path", "active", "type", "index", "enabled", "fields"}, ctx_);
    std::string path;
    if (auto p = o.find("path"); p != o.end()) {
      if (!p->is_string()) {
        ctx_.Fail("\"path\": expected a string, got " + detail::DescribeJson(*p));
        continue;
      }
      path = p->get<std::string>();
    }
    int target = FindFrom(po.instance, path);
    if (target < 0) {
      ctx_.Fail("no object at path '" + path + "' in the instance");
      continue;
    }
    ctx_.SetObject(JoinPath(po.path, path));
    if (auto a = o.find("active"); a != o.end()) {
      if (a->is_boolean())
        plan_.nodes[size_t(target)].active = a->get<bool>();
      else
        ctx_.Fail("\"active\": expected true or false, got " + detail::DescribeJson(*a));
    }
    auto t = o.find("type");
    // An entry without "type" may still change `active`, but the other members have no component
    // to act on.
    if (t == o.end()) {
      if (o.contains("fields") || o.contains("enabled") || o.contains("index"))
        ctx_.Fail("an override of a component needs its \"type\"");
      continue;
    }
    if (!t->is_string()) {
      ctx_.Fail("\"type\": expected a string, got " + detail::DescribeJson(*t));
      continue;
    }
    const TypeInfo* info = TypeRegistry::Global().Find(t->get<std::string>());
    if (!info || info->kind() != TypeInfo::Kind::Component) {
      ctx_.Fail(TypeRegistry::Global().NotFound(t->get<std::string>(), "component"));
      continue;
    }
    int nth = 0;
    if (auto ix = o.find("index"); ix != o.end()) {
      if (!ix->is_number_integer() || ix->get<long long>() < 0) {
        ctx_.Fail("\"index\": expected a whole number from 0, got " + detail::DescribeJson(*ix));
        continue;
      }
      nth = ix->get<int>();
    }
    int component = FindComponent(target, info->type(), nth);
    if (component < 0) {
      ctx_.Fail("no " + info->name() + (nth ? " number " + std::to_string(nth) : std::string()) + " on " +
                (path.empty() ? std::string("the instance's root") : "'" + path + "'") + " to override");
      continue;
    }
    if (auto e = o.find("enabled"); e != o.end()) {
      if (e->is_boolean())
        plan_.nodes[size_t(target)].components[size_t(component)].enabled = e->get<bool>();
      else
        ctx_.Fail("\"enabled\": expected true or false, got " + detail::DescribeJson(*e));
    }
    // These setters follow the nested ones rather than replace the list, so fields the override
    // leaves out keep their nested values.
    if (auto f = o.find("fields"); f != o.end()) {
      if (!f->is_object())
        ctx_.Fail("\"fields\": expected an object of field values, got " + detail::DescribeJson(*f));
      else
        ParseFields(*f, target, size_t(component));
    }
  }
}

// Walks down by child names. Empty parts are skipped, so "A//B/" equals "A/B"; among siblings with
// the same name the first wins; a missing part makes cur -1 and ends the walk.
int PlanParser::FindFrom(int node, std::string_view path) const {
  int cur = node;
  while (!path.empty() && cur >= 0) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    int next = -1;
    for (int c : plan_.nodes[size_t(cur)].children)
      if (plan_.nodes[size_t(c)].name == part) {
        next = c;
        break;
      }
    cur = next;
  }
  return cur;
}

// In a prefab the path starts below the root, so "" is the root and its name isn't part of the
// path. In a scene the first part names a root: "Canvas/Panel" finds Panel under Canvas.
int PlanParser::FindNode(std::string_view path) const {
  if (plan_.roots.empty()) return -1;
  if (!plan_.scene) return FindFrom(plan_.roots[0], path);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (int r : plan_.roots)
    if (plan_.nodes[size_t(r)].name == first) return FindFrom(r, rest);
  return -1;
}

// Matches by IsA rather than by equal types, and counts matches from 0. For unrelated types A, B,
// A and nth 1, the first A lowers nth to 0, B leaves it alone, and the second A returns index 2.
int PlanParser::FindComponent(int node, std::type_index type, int nth) const {
  const auto& comps = plan_.nodes[size_t(node)].components;
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i].type->IsA(type) && nth-- == 0) return int(i);
  return -1;
}

}  // namespace

// --- References ------------------------------------------------------------------

namespace detail {

// Turns a reference into plan numbers at parse time, so a wrong path fails the load instead of the
// build. A null `type` asks for the object itself, and `component` is then left untouched. Use the
// outputs only after a true return.
bool ParseReference(const Json& v, const std::type_info* type, ParseContext& ctx, int& node, int& component) {
  const ReferenceScope* scope = ctx.references();
  if (!scope) {
    ctx.Fail("a data record can't reference scene objects");
    return false;
  }
  std::string path;
  int index = 0;
  if (v.is_string()) {
    path = v.get<std::string>();
  } else if (v.is_object() && v.contains("path") && v["path"].is_string()) {
    path = v["path"].get<std::string>();
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() != "path" && it.key() != "index") {
        ctx.Fail("unknown member \"" + it.key() + "\" in a reference");
        return false;
      }
    if (auto ix = v.find("index"); ix != v.end()) {
      // An index chooses between components of one type, so it is refused when the object itself
      // is wanted.
      if (!type || !ix->is_number_integer() || ix->get<long long>() < 0) {
        ctx.Fail(type ? "\"index\": expected a whole number from 0, got " + DescribeJson(*ix)
                      : "a reference to an object takes no \"index\"");
        return false;
      }
      index = ix->get<int>();
    }
  } else {
    ctx.Fail("expected the path of an object, got " + DescribeJson(v));
    return false;
  }
  node = scope->FindNode(path);
  if (node < 0) {
    ctx.Fail("no object at path '" + path + "'");
    return false;
  }
  if (type) {
    component = scope->FindComponent(node, *type, index);
    if (component < 0) {
      ctx.Fail("no " + ContentTypeName(*type) + (index ? " number " + std::to_string(index) : std::string()) +
               " on the object at path '" + path + "'");
      return false;
    }
  }
  return true;
}

// --- Building ----------------------------------------------------------------------

std::vector<SceneObject*> PrefabPlan::Build(SceneObject* parent) const {
  // Without a runtime nothing is created and the list is empty. Otherwise one pass creates the
  // objects and components and a second runs the setters, so a reference to a later node finds it
  // already made.
  Runtime* rt = Runtime::Current();
  if (!rt) {
    Log::Error("Can't build " + file + ": no runtime");
    return {};
  }
  // Both tables get a slot per node now and don't grow later, since BuildContext takes raw
  // pointers into them.
  std::vector<SceneObject*> objects(nodes.size(), nullptr);
  std::vector<std::vector<Component*>> components(nodes.size());
  std::vector<SceneObject*> out;
  // Taken before the first object exists and released on return, so it spans both passes.
  Runtime::WakeHold hold(*rt);
  for (int r : roots) out.push_back(BuildNode(r, parent, objects, components));
  for (size_t i = 0; i < nodes.size(); ++i) {
    const NodeSpec& n = nodes[i];
    for (size_t k = 0; k < n.components.size(); ++k) {
      const ComponentSpec& cs = n.components[k];
      if (cs.fields.empty()) continue;
      // BuildNode made one component per spec in the same order, so k fits both lists.
      void* self = cs.type->FromComponent(components[i][k]);
      // A setter expects a pointer to the declaring type, whose address can differ from `self`
      // when a class has several bases. The base can also differ between fields of one component:
      // nested fields carry their offset, overrides 0.
      for (const FieldApply& fa : cs.fields) {
        BuildContext b{objects.data(), components.data(), fa.base};
        (*fa.set)(cs.type->Upcast(self, fa.owner), b);
      }
    }
  }
  return out;
}

// Creates a node, then its subtree, so a child is created under an existing object. Outside
// rectangles, values equal to the spec's defaults are not set, which relies on a new object
// starting with them.
SceneObject* PrefabPlan::BuildNode(int i, SceneObject* parent, std::vector<SceneObject*>& objects,
                                   std::vector<std::vector<Component*>>& components) const {
  const NodeSpec& n = nodes[size_t(i)];
  SceneObject* o = SceneObject::Create(n.name, parent);
  objects[size_t(i)] = o;
  if (!n.active) o->SetActive(false);
  if (n.tag != "Untagged") o->SetTag(n.tag);
  if (n.layer) o->SetLayer(n.layer);
  const PlacementSpec& p = n.placement;
  UiRect& r = o->rect();
  if (p.isRect) {
    r.SetAnchors(p.anchorMin, p.anchorMax);
    r.SetPivot(p.pivot);
    r.SetSizeDelta(p.sizeDelta);
    r.SetAnchoredPosition3D(p.anchoredPosition);
  } else if (p.position != glm::vec3(0)) {
    r.SetLocalPosition(p.position);
  }
  if (p.euler)
    r.SetLocalEulerAngles(*p.euler);
  else if (p.rotation != glm::quat(1, 0, 0, 0))
    r.SetLocalRotation(p.rotation);
  if (p.scale != glm::vec3(1)) r.SetLocalScale(p.scale);

  auto& made = components[size_t(i)];
  made.reserve(n.components.size());
  for (const ComponentSpec& cs : n.components) {
    std::unique_ptr<Component> c = cs.type->CreateComponent();
    // Done before Attach, so the component is already disabled when the object receives it.
    if (!cs.enabled) c->SetEnabled(false);
    made.push_back(o->Attach(std::move(c)));
  }
  for (int c : n.children) BuildNode(c, o, objects, components);
  return o;
}

}  // namespace detail

// --- Prefab ----------------------------------------------------------------------------

Prefab::Prefab(std::unique_ptr<detail::PrefabPlan> plan) : plan_(std::move(plan)) {}
// Defined here, where PrefabPlan is complete, because unique_ptr needs the full type to delete it.
Prefab::~Prefab() = default;

bool Prefab::isScene() const { return plan_->scene; }
const std::string& Prefab::file() const { return plan_->file; }
size_t Prefab::objectCount() const { return plan_->nodes.size(); }

LoadResult<std::shared_ptr<const Prefab>> Prefab::Parse(std::string_view text, std::string file, std::string key,
                                                        AssetResolver* assets) {
  LoadResult<Json> doc = ReadJson(text, file);
  if (!doc) return doc.error();
  return FromJson(doc.value(), std::move(file), std::move(key), assets);
}

LoadResult<std::shared_ptr<const Prefab>> Prefab::FromJson(const Json& document, std::string file, std::string key,
                                                           AssetResolver* assets) {
  // Must stay in scope through ParseDocument, where nested prefabs are loaded and their keys
  // checked against the chain.
  ChainEntry chain(key);
  auto plan = std::make_unique<detail::PrefabPlan>();
  plan->file = file;
  PlanParser parser(*plan, file, assets ? *assets : AssetResolver::Global());
  parser.ParseDocument(document);
  // One fault is enough to refuse the whole plan.
  if (parser.faultCount()) return LoadError(parser.TakeFaults());
  return std::shared_ptr<const Prefab>(new Prefab(std::move(plan)));
}

// Builds the whole plan but returns just the first root; InstantiateRoots gives the full list.
// Null when there is no runtime or the scene is empty.
SceneObject* Prefab::Instantiate(SceneObject* parent) const {
  std::vector<SceneObject*> roots = plan_->Build(parent);
  return roots.empty() ? nullptr : roots.front();
}

std::vector<SceneObject*> Prefab::InstantiateRoots(SceneObject* parent) const { return plan_->Build(parent); }

LoadResult<SceneObject*> InstantiatePrefab(const std::string& key, SceneObject* parent, AssetResolver* assets) {
  AssetResolver& res = assets ? *assets : AssetResolver::Global();
  std::string error;
  AnyAsset a = res.LoadAny(Prefab::kAssetType, key, typeid(Prefab), &error);
  if (!a) return LoadError::Of(key, error);
  // Instantiate reports failure as null, which becomes a fault here, so a successful result holds
  // an object.
  SceneObject* root = static_cast<const Prefab*>(a.ptr.get())->Instantiate(parent);
  if (!root) return LoadError::Of(key, "no runtime to build it in");
  return root;
}

// --- Records ------------------------------------------------------------------------------

LoadResult<AnyAsset> ParseRecordDocument(std::string_view text, std::string file, const std::type_info& wanted,
                                         AssetResolver* assets) {
  LoadResult<Json> parsed = ReadJson(text, file);
  if (!parsed) return parsed.error();
  const Json& doc = parsed.value();
  ParseContext ctx(file, assets ? *assets : AssetResolver::Global(), nullptr);
  // Checks on the record's type return at once with a single fault, because fields can't be read
  // without a known type. Faults inside the fields are collected and returned together.
  if (!doc.is_object() || !doc.contains("record") || !doc["record"].is_string())
    return LoadError::Of(file, "not a record document: expected a \"record\" member naming its type");
  CheckKeys(doc, {"record", "fields"}, ctx);
  const std::string name = doc["record"].get<std::string>();
  const TypeInfo* info = TypeRegistry::Global().Find(name);
  if (!info) return LoadError::Of(file, TypeRegistry::Global().NotFound(name, "record"));
  if (info->kind() != TypeInfo::Kind::Record) return LoadError::Of(file, "'" + name + "' is a component, not a record");
  // typeid(void) means the caller takes a record of any type. Otherwise the types must be equal,
  // so a derived record is refused.
  if (wanted != typeid(void) && info->type() != std::type_index(wanted))
    return LoadError::Of(file, "it holds a " + name + " record, not a " + ContentTypeName(wanted));
  if (!info->creatable())
    return LoadError::Of(file, "'" + name + "' can't be created (abstract, or no default constructor)");
  // Stays empty without "fields", and the record then keeps the values it was created with.
  detail::ErasedSetter set;
  if (auto f = doc.find("fields"); f != doc.end()) {
    auto scope = ctx.Field(name);
    set = detail::ParseRecord(info->type(), *f, ctx);
  }
  if (ctx.faultCount()) return LoadError(ctx.TakeFaults());
  std::shared_ptr<void> record = info->CreateRecord();
  // An empty context is enough: the null scope given to `ctx` makes ParseReference refuse
  // references, so there are no node numbers to resolve.
  if (set) set(record.get(), BuildContext{});
  return AnyAsset{std::move(record), info->type()};
}

}  // namespace engine
