// Prefab and scene documents. A document that is read builds exactly the
// objects it promises, every time, and goes away whole; one that is refused
// builds nothing.
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/prefab.h"
#include "fuzz/support.h"
#include "tests/engine/prefab/test_types.h"

namespace {

size_t CountTree(const engine::SceneObject& o) {
  size_t n = 1;
  for (size_t i = 0; i < o.childCount(); ++i) n += CountTree(*o.child(i));
  return n;
}

size_t CountScene(const engine::Runtime& rt) {
  size_t n = 0;
  for (engine::Scene* s : rt.scenes())
    for (size_t i = 0; i < s->rootCount(); ++i) n += CountTree(*s->root(i));
  return n;
}

struct World {
  engine::Runtime rt;
  prefab_test::MemoryAssets assets;
  World() {
    // A nested prefab the inputs may name ("instance": "ui/button").
    assets.documents["ui/button"] = R"({"prefab": 1, "root": {"name": "Button",
      "components": [{"type": "Holder", "fields": {"count": 1, "target": "Icon", "sprite": "ui/star"}}],
      "children": [{"name": "Icon", "components": [{"type": "Probe", "fields": {"label": "icon"}}]}]}})";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  static World* w = new World;
  prefab_test::WakeLog().clear();
  const size_t objectsBefore = CountScene(w->rt);
  const size_t componentsBefore = w->rt.componentCount();

  auto read = engine::Prefab::Parse(fuzz::Text(data, size), "fuzz.json", "fuzz/input", &w->assets.resolver);
  if (!read) {
    FUZZ_CHECK(!read.error().message().empty());
    FUZZ_CHECK(CountScene(w->rt) == objectsBefore);
    FUZZ_CHECK(w->rt.componentCount() == componentsBefore);
    return 0;
  }
  const engine::Prefab& prefab = *read.value();
  // Twice: a plan builds the same tree any number of times.
  for (int build = 0; build < 2; ++build) {
    std::vector<engine::SceneObject*> roots = prefab.InstantiateRoots();
    size_t built = 0;
    for (engine::SceneObject* r : roots) built += CountTree(*r);
    FUZZ_CHECK(built == prefab.objectCount());
    for (engine::SceneObject* r : roots) r->Destroy();
    w->rt.Step(1.f / 60.f);
  }
  FUZZ_CHECK(CountScene(w->rt) == objectsBefore);
  return 0;
}
