// Frame cost of the tween manager and of one physics fixed step.
//   BM_TweenFrame: 2,000 tweened objects (moves, scales, additive moves, fades
//   of a value, a few sequences), one tween update - logic only, no drawing.
//   BM_PhysicsStep: 500 colliders (boxes, circles, polygons), 450 of them
//   static zones and 50 moving triggers with contact handlers; the 50 move,
//   then one fixed step finds and reports the contacts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

void BM_TweenFrame(benchmark::State& state) {
  Runtime rt;
  const int n = int(state.range(0));
  std::vector<float> values(size_t(n), 0.f);
  for (int i = 0; i < n; ++i) {
    SceneObject* o = SceneObject::Create("o" + std::to_string(i));
    o->rect().SetLocalPosition({float(i % 50), float(i / 50), 0});
    switch (i % 5) {
      case 0:
        MoveLocalTo(o, {100, 0, 0}, 2.f).Loop(kLoopForever, LoopMode::Yoyo);
        break;
      case 1:
        ScaleTo(o, 1.2f, 0.5f).Loop(kLoopForever, LoopMode::Yoyo).UseEase(Ease::InOutSine);
        break;
      case 2:
        MoveByAdditive(o, {0, 10, 0}, 1.f).Loop(kLoopForever, LoopMode::Yoyo);
        break;
      case 3:
        TweenValue<float>([&values, i] { return values[size_t(i)]; }, [&values, i](float v) { values[size_t(i)] = v; },
                          1.f, 1.f, o)
            .Loop(kLoopForever, LoopMode::Restart);
        break;
      case 4: {
        TweenSequence& s = TweenSequence::Create();
        s.Append(ScaleAxisTo(o, Axis::X, 0.9f, 0.25f)).Append(ScaleAxisTo(o, Axis::X, 1.f, 0.25f));
        s.Loop(kLoopForever);
        break;
      }
    }
  }
  TweenManager* m = TweenManager::Current();
  for (auto _ : state) m->Update(1.f / 60, 1.f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(2000);

class ContactCounter : public Named<ContactCounter>, public TriggerHandler {
 public:
  int64_t calls = 0;
  void OnTriggerBegin(Collider&) override { ++calls; }
  void OnTriggerStay(Collider&) override { ++calls; }
  void OnTriggerEnd(Collider&) override { ++calls; }
};

void BM_PhysicsStep(benchmark::State& state) {
  Runtime rt;
  const int total = 500, moving = int(state.range(0));
  // Static zones on a 30 x 15 grid of 100-unit cells, as UI rectangles would be.
  for (int i = 0; i < total - moving; ++i) {
    SceneObject* o = SceneObject::Create("zone");
    o->rect().SetPosition({float(i % 30) * 100.f, float(i / 30) * 100.f, 0});
    o->rect().SetLocalEulerAngles({0, 0, float(i % 7) * 10.f});
    Collider* c = nullptr;
    if (i % 3 == 0) {
      c = o->Add<BoxCollider>();
    } else if (i % 3 == 1) {
      c = o->Add<CircleCollider>();
    } else {
      auto* p = o->Add<PolygonCollider>();
      p->points = {{-40, -40}, {40, -40}, {40, 40}, {0, 0}, {-40, 40}};
      c = p;
    }
    c->isStatic = true;
  }
  std::vector<SceneObject*> movers;
  ContactCounter* counter = nullptr;
  for (int i = 0; i < moving; ++i) {
    SceneObject* o = SceneObject::Create("tool");
    auto* c = o->Add<CircleCollider>();
    c->radius = 60;
    c->isTrigger = true;
    counter = o->Add<ContactCounter>();
    movers.push_back(o);
  }
  PhysicsWorld* world = PhysicsWorld::Current();
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (int i = 0; i < moving; ++i)
      movers[size_t(i)]->rect().SetPosition(
          {1500.f + 1400.f * std::sin(t * 0.7f + float(i)), 700.f + 650.f * std::cos(t * 1.3f + float(i) * 0.5f), 0});
    world->Step();
  }
  state.counters["contacts"] = double(world->contactCount());
  benchmark::DoNotOptimize(counter->calls);
}
BENCHMARK(BM_PhysicsStep)->Arg(50);

}  // namespace
