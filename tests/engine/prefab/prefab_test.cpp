// Building prefabs: every kind of field, nested prefabs with overrides,
// references that land in the right copy, waking only once all is set, the
// round trip through saving, and cloning.
#include "engine/prefab/prefab.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "tests/engine/prefab/test_types.h"

using namespace engine;
using namespace prefab_test;

namespace {

// Its references say "Icon", a path from the button's own root. Each instance must resolve them
// within its own copy, wherever the button is nested. The tests use it both alone and inside
// kPanel.
const char* kButton = R"({"prefab": 1, "root": {
  "name": "Button", "rect": {"sizeDelta": [200, 80]},
  "components": [{"type": "Holder", "fields": {"count": 1, "target": "Icon", "probe": "Icon", "sprite": "ui/star"}}],
  "children": [{"name": "Icon", "components": [{"type": "Probe", "fields": {"label": "icon"}}]}]}})";

// ExpectPanel spells out the values in this document, so the two have to change together. Paths
// start at the document's root, not at the object that holds the field: the Holders on Deep reach
// their own object as "Body/Deep". In an override, "path" is looked up inside the instance, while
// a reference among its fields, such as "target": "Body", is looked up from the panel. The root's
// Probe stands before its Holder on purpose, since the wake test relies on that order.
const char* kPanel = R"({"prefab": 1, "root": {
  "name": "Panel",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
  "components": [
    {"type": "Probe", "fields": {"label": "panel", "watched": "OkButton"}},
    {"type": "Holder", "fields": {
      "count": 3, "big": 5000000000, "speed": 1.25, "flag": true, "text": "안녕", "v2": [1, 2], "v3": [1, 2, 3],
      "colour": "#FF000080", "mood": "Sad", "numbers": [1, 2, 3], "switches": [true, false],
      "stats": [{"hp": 4, "label": "a", "mood": "Sleepy", "weights": [0.5], "icon": "ui/moon"}, {}],
      "single": {"hp": 99}, "options": {"index": "tweezers", "b": "2"},
      "target": "Body/Deep", "probe": "Body/Deep", "other": {"path": "Body/Deep", "index": 1},
      "targets": ["", "Body", null], "sprite": "ui/star", "templ": "ui/button", "ctrl": "Derived"}}],
  "children": [
    {"name": "Body", "position": [10, 20, 0], "euler": [0, 0, 90], "scale": [2, 2, 1], "tag": "Player", "layer": 3,
     "children": [{"name": "Deep", "active": false, "components": [
        {"type": "Probe", "enabled": false, "fields": {"label": "deep"}},
        {"type": "Holder", "fields": {"count": 8, "target": "", "probe": "Body/Deep", "sprite": "ui/moon"}},
        {"type": "Holder", "fields": {"count": 9, "target": "Body", "probe": "Body/Deep", "sprite": "ui/moon"}}]}]},
    {"instance": "ui/button", "name": "OkButton", "rect": {"anchoredPosition": [5, 6]},
     "overrides": [{"type": "Holder", "fields": {"count": 42, "target": "Body"}}, {"path": "Icon", "active": false}],
     "children": [{"name": "Extra"}]},
    {"instance": "ui/button", "name": "CancelButton", "active": false},
    {"name": "Derived", "components": [
      {"type": "DerivedCtrl", "fields": {"baseValue": 5, "ownValue": 6, "baseTarget": "OkButton/Icon"}}]}
  ]}})";

// Numbers may differ in their last bits after a trip through the placement maths.
::testing::AssertionResult JsonNear(const Json& a, const Json& b, const std::string& at = "$") {
  // Handled before the types are compared, because JSON keeps integers and floats as different
  // types. A 2 saved once as an integer and once as a float would otherwise count as a difference.
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>(), y = b.get<double>();
    // The tolerance is absolute up to 1 and relative above it: 0 may be off by 0.0001, 200 by
    // 0.02.
    if (std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(x))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
  }
  if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
  if (a.is_array()) {
    // The lengths must match before the loop, which indexes b with the positions of a.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = JsonNear(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_object()) {
    // Equal sizes, together with each key of a being present in b, mean that both have the same
    // keys. The loop therefore needs to run in one direction only.
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << at << ": members differ: " << a.dump() << " vs " << b.dump();
    for (auto it = a.begin(); it != a.end(); ++it) {
      // Tested before b[it.key()] is read: b is const, and reading a missing key of a const object
      // is undefined.
      if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no " << it.key();
      // The path grows with each level, so a mismatch deep down is reported like
      // $.root.children[0].name.
      if (auto r = JsonNear(it.value(), b[it.key()], at + "." + it.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  // What is left here are strings, booleans and null, which must match exactly.
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

class PrefabTest : public ::testing::Test {
 protected:
  // The log and the wake log are shared by the whole process. Clearing them keeps entries of an
  // earlier test from satisfying, or breaking, the checks of this one.
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    WakeLog().clear();
    // kPanel names the button by this key, both as an instance and in "templ", so the key can't
    // change on its own.
    assets.documents["ui/button"] = kButton;
    assets.documents["rooms/panel"] = kPanel;
  }

  // Returns null after a failed load. The check is an EXPECT because the fatal ASSERT forms can't
  // be used in a function that returns a value. The error is read only when the check fails, so a
  // successful result is never asked for one.
  SceneObject* Build(const std::string& key, SceneObject* parent = nullptr) {
    auto r = InstantiatePrefab(key, parent, &assets.resolver);
    EXPECT_TRUE(r.ok()) << r.error().message();
    return r.ok() ? r.value() : nullptr;
  }

  Runtime rt;
  MemoryAssets assets;
};

// Checks the tree built from kPanel, whichever way it was made.
void ExpectPanel(SceneObject* root) {
  // A fatal check leaves only this function. The calling test carries on, so a caller can't take a
  // return from here as proof that the tree is right.
  ASSERT_NE(root, nullptr);
  SceneObject* body = root->FindPath("Body");
  SceneObject* deep = root->FindPath("Body/Deep");
  SceneObject* ok = root->FindPath("OkButton");
  SceneObject* cancel = root->FindPath("CancelButton");
  // The lines below follow these four pointers without testing them again.
  ASSERT_TRUE(body && deep && ok && cancel);

  Holder* h = root->Get<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 3);
  // Too large for 32 bits, so it shows that this field is read at a greater width than count,
  // which refuses the same number.
  EXPECT_EQ(h->big, 5000000000LL);
  EXPECT_FLOAT_EQ(h->speed, 1.25f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->text, "안녕");
  EXPECT_EQ(h->v2, glm::vec2(1, 2));
  EXPECT_EQ(h->v3, glm::vec3(1, 2, 3));
  // The digits are red, green, blue and alpha in pairs: FF is 255/255 = 1 and the final 80 is
  // 128/255, about 0.502. The division is why these are compared with a tolerance.
  EXPECT_NEAR(h->colour.r, 1.f, 1e-6);
  EXPECT_NEAR(h->colour.g, 0.f, 1e-6);
  EXPECT_NEAR(h->colour.a, 128.f / 255.f, 1e-6);
  EXPECT_EQ(h->mood, Mood::Sad);
  EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(h->switches, (std::vector<bool>{true, false}));
  ASSERT_EQ(h->stats.size(), 2u);
  EXPECT_EQ(h->stats[0].hp, 4);
  EXPECT_EQ(h->stats[0].label, "a");
  EXPECT_EQ(h->stats[0].mood, Mood::Sleepy);
  EXPECT_EQ(h->stats[0].weights, (std::vector<float>{0.5f}));
  ASSERT_TRUE(h->stats[0].icon);
  EXPECT_EQ(h->stats[0].icon->key, "ui/moon");
  EXPECT_EQ(h->stats[1].hp, 10) << "record fields left out keep their defaults";
  EXPECT_EQ(h->single.hp, 99);
  EXPECT_EQ(h->single.label, "none");
  EXPECT_EQ(h->options, (std::map<std::string, std::string>{{"index", "tweezers"}, {"b", "2"}}));
  EXPECT_EQ(h->target.get(), deep);
  EXPECT_EQ(h->probe.get(), deep->Get<Probe>());
  ASSERT_EQ(deep->GetAll<Holder>().size(), 2u);
  // The index counts components of the wanted type only. Deep holds a Probe and then two Holders,
  // so index 1 is its third component.
  EXPECT_EQ(h->other.get(), deep->GetAll<Holder>()[1]) << "index picks the second Holder";
  // The null entry keeps its place as an empty reference; dropping it would shift the entries
  // after it.
  ASSERT_EQ(h->targets.size(), 3u);
  EXPECT_EQ(h->targets[0].get(), root);
  EXPECT_EQ(h->targets[1].get(), body);
  EXPECT_FALSE(h->targets[2]);
  ASSERT_TRUE(h->sprite);
  EXPECT_EQ(h->sprite->key, "ui/star");
  ASSERT_TRUE(h->templ);
  // The field holds the prefab itself, not an instance of it. Its two objects are Button and Icon.
  EXPECT_EQ(h->templ->objectCount(), 2u);
  // This reference points into a nested instance, so it can be resolved only once the objects of
  // that instance exist.
  EXPECT_EQ(root->Get<Probe>()->watched.get(), ok->Get<Holder>());

  EXPECT_TRUE(root->rect().isRect());
  EXPECT_EQ(root->rect().anchorMax(), glm::vec2(1, 1));
  EXPECT_EQ(body->rect().localPosition(), glm::vec3(10, 20, 0));
  EXPECT_NEAR(body->rect().localEulerAngles().z, 90.f, 1e-3);
  EXPECT_EQ(body->rect().localScale(), glm::vec3(2, 2, 1));
  EXPECT_EQ(body->tag(), "Player");
  EXPECT_EQ(body->layer(), 3);
  EXPECT_FALSE(deep->activeSelf());
  EXPECT_FALSE(deep->Get<Probe>()->enabled());
  EXPECT_EQ(deep->GetAll<Holder>()[0]->target.get(), root) << "\"\" names the prefab's root";

  // The nested prefab, with its overrides.
  EXPECT_EQ(ok->rect().anchoredPosition(), glm::vec2(5, 6));
  EXPECT_EQ(ok->rect().sizeDelta(), glm::vec2(200, 80)) << "placement not overridden stays the nested prefab's";
  Holder* okHolder = ok->Get<Holder>();
  EXPECT_EQ(okHolder->count, 42);
  EXPECT_EQ(okHolder->target.get(), body) << "an override's reference is the outer prefab's";
  EXPECT_EQ(okHolder->probe.get(), ok->FindPath("Icon")->Get<Probe>()) << "the nested prefab's own reference";
  EXPECT_FALSE(ok->FindPath("Icon")->activeSelf());
  // Children added by the outer document follow the nested prefab's own: Icon is child 0 and Extra
  // is child 1.
  ASSERT_EQ(ok->childCount(), 2u);
  EXPECT_EQ(ok->child(1)->name(), "Extra");
  EXPECT_FALSE(cancel->activeSelf());
  // Both buttons come from the same document. A count of 1 here against 42 on OkButton shows that
  // overrides change one instance and not the shared prefab.
  Holder* cancelHolder = cancel->Get<Holder>();
  EXPECT_EQ(cancelHolder->count, 1);
  EXPECT_EQ(cancelHolder->target.get(), cancel->FindPath("Icon")) << "each instance references its own copy";
  DerivedCtrl* d = root->FindPath("Derived")->Get<DerivedCtrl>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->baseValue, 5);
  EXPECT_EQ(d->ownValue, 6);
  EXPECT_EQ(d->baseTarget.get(), ok->FindPath("Icon"));
  EXPECT_EQ(h->ctrl.get(), d) << "a reference to a base type finds the derived component";
}

TEST_F(PrefabTest, BuildsEveryKindOfFieldAndNestedPrefabs) {
  SceneObject* root = Build("rooms/panel");
  ExpectPanel(root);
  EXPECT_EQ(root->scene(), rt.activeScene());
  EXPECT_EQ(root->parent(), nullptr);
}

TEST_F(PrefabTest, ReferencesLandInTheirOwnInstance) {
  SceneObject* a = Build("rooms/panel");
  // Built underneath the first panel, so the same names now exist twice in one tree. A lookup that
  // began at the parent or at the scene would land in the wrong copy.
  SceneObject* b = Build("rooms/panel", a);
  ExpectPanel(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(b->Get<Holder>()->target.get(), b->FindPath("Body/Deep"));
  EXPECT_EQ(a->Get<Holder>()->target.get(), a->FindPath("Body/Deep"));
}

TEST_F(PrefabTest, NothingWakesBeforeTheWholeTreeIsSet) {
  SceneObject* root = Build("rooms/panel");
  // The root's probe is built first, so it wakes first: every Holder of the
  // tree (the nested ones included) must have its values by then. Inactive
  // objects wait, and the disabled probe wakes without being enabled.
  EXPECT_EQ(WakeLog(), (std::vector<std::string>{"panel:ok", "panel:enabled"}));
  WakeLog().clear();
  // Waking was only put off for the inactive object. Its Probe now logs "deep:ok", but no
  // "deep:enabled" follows because that component is disabled.
  root->FindPath("Body/Deep")->SetActive(true);
  EXPECT_EQ(WakeLog(), (std::vector<std::string>{"deep:ok"}));
}

// The rebuilt tree is checked twice. ExpectPanel compares it with the known values, and the second
// save is compared with the first, which also covers fields that ExpectPanel doesn't look at.
TEST_F(PrefabTest, SavingAndBuildingAgainGivesTheSameTree) {
  SceneObject* first = Build("rooms/panel");
  auto saved = SavePrefab(*first);
  ASSERT_TRUE(saved.ok()) << saved.error().message();
  auto again = Prefab::FromJson(saved.value(), "saved.json", "", &assets.resolver);
  ASSERT_TRUE(again.ok()) << again.error().message();
  SceneObject* second = again.value()->Instantiate();
  ExpectPanel(second);
  auto resaved = SavePrefab(*second);
  ASSERT_TRUE(resaved.ok()) << resaved.error().message();
  EXPECT_TRUE(JsonNear(saved.value(), resaved.value()));
}

// Several things are broken at once and the tree is saved a single time, so the checks below also
// prove that saving collects its faults and doesn't give up at the first.
TEST_F(PrefabTest, SavingRefusesWhatCantBeReadBack) {
  SceneObject* root = Build("rooms/panel");
  SceneObject* outside = SceneObject::Create("Outside");
  root->Get<Holder>()->target = outside;
  SceneObject::Create("Body", root);  // a second "Body": no path reaches it
  // The second "Body" was added last, so it is fetched by position. FindPath("Body") stops at the
  // first one, which is exactly why a reference to the second has no path that could be saved.
  root->FindPath("Derived")->Get<DerivedCtrl>()->baseTarget = root->child(root->childCount() - 1);
  // This reaches the first Body, which had no components until now. The new one therefore gets
  // index 0, as the expected message says.
  root->FindPath("Body")->Add<Unregistered>();
  // Mood values are saved by name, and 77 matches none of Happy, Sad and Sleepy.
  root->Get<Holder>()->mood = static_cast<Mood>(77);
  auto saved = SavePrefab(*root);
  ASSERT_FALSE(saved.ok());
  std::string m = saved.error().message();
  EXPECT_NE(m.find("object 'Panel': field 'Holder.target': the reference can't be saved: 'Outside' is outside"),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("field 'DerivedCtrl.baseTarget'"), std::string::npos) << m;
  EXPECT_NE(m.find("earlier sibling of the same name"), std::string::npos) << m;
  EXPECT_NE(m.find("object 'Panel/Body': field 'components[0]'"), std::string::npos) << m;
  EXPECT_NE(m.find("isn't a registered component type"), std::string::npos) << m;
  EXPECT_NE(m.find("value 77 of Mood has no name"), std::string::npos) << m;
}

TEST_F(PrefabTest, CloneCopiesFieldsAndRemapsInternalReferences) {
  SceneObject* root = Build("rooms/panel");
  SceneObject* outside = SceneObject::Create("Outside");
  // This Holder pointed at Body before. ExpectPanel doesn't check that field, so it can be
  // redirected without upsetting the check on the copy.
  root->FindPath("Body/Deep")->GetAll<Holder>()[1]->target = outside;
  // Building the original has already logged its own wake entries; what follows must come from the
  // clone alone.
  WakeLog().clear();

  SceneObject* copy = root->Clone(nullptr);
  ExpectPanel(copy);
  EXPECT_NE(copy, root);
  EXPECT_EQ(WakeLog(), (std::vector<std::string>{"panel:ok", "panel:enabled"})) << "the copy wakes once it is whole";
  Holder* h = copy->Get<Holder>();
  EXPECT_EQ(h->target.get(), copy->FindPath("Body/Deep"));
  EXPECT_EQ(h->stats[0].icon.get(), root->Get<Holder>()->stats[0].icon.get()) << "assets are shared";
  EXPECT_EQ(copy->FindPath("Body/Deep")->GetAll<Holder>()[1]->target.get(), outside)
      << "a reference outside the source tree is kept";
  // Body lies outside the button but inside the tree being cloned, so the reference moves to the
  // copy's Body.
  EXPECT_EQ(copy->FindPath("OkButton")->Get<Holder>()->target.get(), copy->FindPath("Body"));

  // A subtree clones on its own: references into it move, the rest stay.
  SceneObject* okCopy = root->FindPath("OkButton")->Clone(root);
  // Icon belongs to the cloned subtree, so this reference moves along with it.
  EXPECT_EQ(okCopy->Get<Holder>()->probe.get(), okCopy->FindPath("Icon")->Get<Probe>());
  // The same field moved when the whole panel was cloned. Here Body isn't part of what is copied,
  // so the reference stays with the original.
  EXPECT_EQ(okCopy->Get<Holder>()->target.get(), root->FindPath("Body"));
}

TEST_F(PrefabTest, CloneOfAnUnregisteredComponentMakesNothing) {
  SceneObject* root = Build("ui/button");
  // The component sits on a child, so the clone has to be refused because of something below the
  // object it was asked to copy.
  root->FindPath("Icon")->Add<Unregistered>();
  size_t roots = rt.activeScene()->rootCount();
  // Counted after Add, which itself raises the number of components.
  size_t components = rt.componentCount();
  EXPECT_EQ(root->Clone(nullptr), nullptr);
  EXPECT_TRUE(Log::Contains("Can't clone 'Button'"));
  EXPECT_TRUE(Log::Contains("Unregistered"));
  EXPECT_EQ(rt.activeScene()->rootCount(), roots);
  EXPECT_EQ(rt.componentCount(), components);
}

TEST_F(PrefabTest, APrefabIsReadOnceAndBuiltManyTimes) {
  auto p = Prefab::Parse(kButton, "button.json", "ui/button", &assets.resolver);
  ASSERT_TRUE(p.ok()) << p.error().message();
  EXPECT_EQ(p.value()->objectCount(), 2u);
  SceneObject* a = p.value()->Instantiate();
  // Placed under the first instance, so the tree of a now holds two objects named Icon. Each
  // reference must still find the one in its own instance.
  SceneObject* b = p.value()->Instantiate(a);
  EXPECT_EQ(a->Get<Holder>()->target.get(), a->FindPath("Icon"));
  EXPECT_EQ(b->Get<Holder>()->target.get(), b->FindPath("Icon"));
  // The sprite is the same object in both instances, not loaded or copied for each.
  EXPECT_EQ(a->Get<Holder>()->sprite.get(), b->Get<Holder>()->sprite.get());
}

TEST_F(PrefabTest, RotationAsAQuaternion) {
  // The order is x, y, z, w. A turn of 90 degrees about z has z = sin 45 and w = cos 45, both
  // about 0.7071.
  auto p = Prefab::Parse(R"({"prefab": 1, "root": {"name": "R", "quaternion": [0, 0, 0.70710678, 0.70710678]}})",
                         "q.json", "", &assets.resolver);
  ASSERT_TRUE(p.ok()) << p.error().message();
  SceneObject* o = p.value()->Instantiate();
  EXPECT_NEAR(o->rect().localEulerAngles().z, 90.f, 1e-3);
}

}  // namespace
