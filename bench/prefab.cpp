// Building a 300-object prefab: read once and built, read and built, and cloned.
#include "engine/prefab/prefab.h"

#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"

namespace {

// A stand-alone asset type that needs no file on disk: Fixture registers a loader that makes one
// from the key alone, so asset reading does not weigh on the figures.
struct BenchIcon {
  static constexpr const char* kAssetType = "benchicon";
  std::string key;
};

// Holds one field of each kind the benchmarks exercise: plain numbers, text, a colour, a list,
// references to an object and to a component, and an asset.
class BenchItem : public engine::Named<BenchItem> {
 public:
  int index = 0;
  float speed = 0;
  std::string label;
  glm::vec4 colour{1};
  std::vector<int> steps;
  engine::Ref<engine::SceneObject> next;
  engine::Ref<BenchItem> owner;
  engine::AssetRef<BenchIcon> icon;
};

}  // namespace

// The names given here are the keys that Item() and Document() write under "fields", so a rename
// has to be made in both places.
ENGINE_COMPONENT(BenchItem) {
  type.Field("index", &BenchItem::index)
      .Field("speed", &BenchItem::speed)
      .Field("label", &BenchItem::label)
      .Field("colour", &BenchItem::colour)
      .Field("steps", &BenchItem::steps)
      .Field("next", &BenchItem::next)
      .Field("owner", &BenchItem::owner)
      .Field("icon", &BenchItem::icon);
}

namespace {

constexpr int kPanels = 13;
constexpr int kItemsPerPanel = 22;  // 1 root + 13 panels + 286 items = 300 objects

// The items of a panel form a ring through "next": item 0 names Item1, which comes later in the
// document, and item 21 wraps to (21 + 1) % 22 = 0. The icons repeat after four keys, so 286 items
// share icons/0 to icons/3.
engine::Json Item(int panel, int i) {
  engine::Json fields = {{"index", i},
                         {"speed", 0.5 * i},
                         {"label", "item" + std::to_string(i)},
                         {"colour", "#80FF00FF"},
                         {"steps", {1, 2, 3}},
                         {"next", "Panel" + std::to_string(panel) + "/Item" + std::to_string((i + 1) % kItemsPerPanel)},
                         {"owner", "Panel" + std::to_string(panel)},
                         {"icon", "icons/" + std::to_string(i % 4)}};
  return {{"name", "Item" + std::to_string(i)},
          {"rect",
           {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"sizeDelta", {80, 80}}, {"anchoredPosition", {i * 90, 0}}}},
          {"components", {{{"type", "BenchItem"}, {"fields", fields}}}}};
}

// The root and the panels carry a BenchItem too, so the 300 objects have 300 components.
engine::Json Document() {
  engine::Json panels = engine::Json::array();
  for (int p = 0; p < kPanels; ++p) {
    engine::Json items = engine::Json::array();
    for (int i = 0; i < kItemsPerPanel; ++i) items.push_back(Item(p, i));
    panels.push_back({{"name", "Panel" + std::to_string(p)},
                      {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                      {"components", {{{"type", "BenchItem"}, {"fields", {{"index", p}, {"owner", ""}}}}}},
                      {"children", items}});
  }
  return {{"prefab", 1}, {"root", {{"name", "Root"}, {"components", {{{"type", "BenchItem"}}}}, {"children", panels}}}};
}

// Builds the JSON text once, before any timed loop. Each benchmark declares it first, so the
// resolver outlives the runtime and the prefab that was parsed with its address.
struct Fixture {
  Fixture() {
    engine::Log::SetEcho(false);
    assets.SetLoader<BenchIcon>(
        [](const std::string& key, std::string&) { return std::make_shared<BenchIcon>(BenchIcon{key}); });
    text = Document().dump();
  }
  engine::AssetResolver assets;
  std::string text;
};

// The step of zero seconds runs a frame without advancing game time, so work the destruction
// leaves to the frame is done here and not in the next timed pass.
void DestroyAll(engine::Runtime& rt, engine::SceneObject* root) {
  root->Destroy();
  rt.Step(0);
}

void BM_InstantiateReadPrefab(benchmark::State& state) {
  Fixture f;
  engine::Runtime rt;
  auto prefab = engine::Prefab::Parse(f.text, "bench.json", "", &f.assets);
  // The count is checked because the item rate below is worked out from a fixed 300.
  if (!prefab || prefab.value()->objectCount() != 300) {
    state.SkipWithError("the bench prefab didn't load");
    return;
  }
  for (auto _ : state) {
    engine::SceneObject* root = prefab.value()->Instantiate();
    benchmark::DoNotOptimize(root);
    // Tearing the tree down is left out of the time, which covers Instantiate alone.
    state.PauseTiming();
    DestroyAll(rt, root);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_InstantiateReadPrefab)->Unit(benchmark::kMicrosecond);

// Parsing is inside the loop here, and so is the release of the prefab, which goes out of scope
// after timing has resumed.
void BM_ReadAndInstantiatePrefab(benchmark::State& state) {
  Fixture f;
  engine::Runtime rt;
  for (auto _ : state) {
    auto prefab = engine::Prefab::Parse(f.text, "bench.json", "", &f.assets);
    engine::SceneObject* root = prefab.value()->Instantiate();
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    DestroyAll(rt, root);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_ReadAndInstantiatePrefab)->Unit(benchmark::kMicrosecond);

// The source tree stays alive throughout, so each copy is made in a runtime that already holds 300
// objects, and only the copy is destroyed after each pass.
void BM_CloneBuiltPrefab(benchmark::State& state) {
  Fixture f;
  engine::Runtime rt;
  auto prefab = engine::Prefab::Parse(f.text, "bench.json", "", &f.assets);
  engine::SceneObject* source = prefab.value()->Instantiate();
  for (auto _ : state) {
    engine::SceneObject* copy = source->Clone(nullptr);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    DestroyAll(rt, copy);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_CloneBuiltPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
