// World placement of 5,000 objects: 50 roots, each with 9 children of 10
// children each (100 objects per root). Every frame the roots move (and, in
// the rotating case, turn), and the world position of every object is read,
// which recomputes the world matrices the move made stale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"

namespace {

constexpr int kRoots = 50;
constexpr int kChildren = 9;
constexpr int kGrandchildren = 10;

struct Forest {
  std::vector<engine::SceneObject*> roots;
  std::vector<engine::SceneObject*> all;
};

Forest MakeForest(bool rects) {
  Forest f;
  auto place = [&](engine::SceneObject* o, float x, float y) {
    if (rects) {
      o->rect().MakeRect();
      o->rect().SetSizeDelta({100, 50});
      o->rect().SetAnchoredPosition({x, y});
    } else {
      o->rect().SetLocalPosition({x, y, 0});
    }
    f.all.push_back(o);
  };
  for (int r = 0; r < kRoots; ++r) {
    auto* root = engine::SceneObject::Create("root");
    place(root, float(r), 0);
    f.roots.push_back(root);
    for (int c = 0; c < kChildren; ++c) {
      auto* child = engine::SceneObject::Create("child", root);
      place(child, float(c), 1);
      child->rect().SetLocalEulerAngles({0, 0, float(c * 10)});
      for (int g = 0; g < kGrandchildren; ++g) place(engine::SceneObject::Create("leaf", child), 0.5f, float(g));
    }
  }
  return f;
}

void Run(benchmark::State& state, bool rects, bool rotate) {
  engine::Runtime rt;
  Forest f = MakeForest(rects);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < f.roots.size(); ++i) {
      engine::UiRect& r = f.roots[i]->rect();
      r.SetLocalPosition({float(i) + std::sin(frame * 0.1f), std::cos(frame * 0.1f), 0});
      if (rotate) r.SetLocalEulerAngles({0, 0, float(frame % 360)});
    }
    float sum = 0;
    for (engine::SceneObject* o : f.all) sum += o->rect().position().x;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(f.all.size()));
}

void BM_Move5kObjects(benchmark::State& state) { Run(state, false, false); }
void BM_MoveAndTurn5kObjects(benchmark::State& state) { Run(state, false, true); }
void BM_Move5kRects(benchmark::State& state) { Run(state, true, false); }
BENCHMARK(BM_Move5kObjects);
BENCHMARK(BM_MoveAndTurn5kObjects);
BENCHMARK(BM_Move5kRects);

}  // namespace
