// Sending one event to 10, 100 and 1,000 registrations of its name.
//
// BM_SendAllLive: every owner alive and active; the steady state of a send.
// BM_SendHalfDead: every other registration belongs to a destroyed owner, as
// after a page with many listeners closed. The first send after that drops
// the dead registrations, so a repeated send would only measure the live
// half again; instead each iteration rebuilds the interleaved list (untimed)
// and times exactly one send, the one that meets and drops the dead owners.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "game/base/msg.h"

namespace {

using game::Callback;
using game::Msg;

class Counter : public engine::Named<Counter> {
 public:
  void Hit(int v) { sum += v; }
  long sum = 0;
};

struct Registration {
  Callback<int> cb;
  engine::Ref<engine::Component> owner;
};

// `live` registrations of live owners and `dead` of destroyed ones, interleaved.
std::vector<Registration> MakeRegistrations(engine::Runtime& rt, int live, int dead) {
  std::vector<Registration> out;
  std::vector<engine::SceneObject*> doomed;
  for (int i = 0; i < live + dead; ++i) {
    bool isDead = dead > 0 && (i % 2 == 1 || i >= 2 * live);
    auto* o = engine::SceneObject::Create(isDead ? "dead" : "live");
    Counter* c = o->Add<Counter>();
    out.push_back({Callback(c, &Counter::Hit), engine::Ref<engine::Component>(c)});
    if (isDead) doomed.push_back(o);
  }
  for (auto* o : doomed) o->Destroy();
  rt.Step(1.f / 60.f);  // the destroyed owners are gone; their handles read empty
  return out;
}

void BM_SendAllLive(benchmark::State& state) {
  engine::Runtime rt;
  Msg::Cleanup();
  int n = int(state.range(0));
  for (auto& r : MakeRegistrations(rt, n, 0)) Msg::Add("Hit", r.cb, r.owner);
  for (auto _ : state) Msg::Send("Hit", 1);
  state.SetItemsProcessed(state.iterations() * n);
  Msg::Cleanup();
}
BENCHMARK(BM_SendAllLive)->Arg(10)->Arg(100)->Arg(1000);

void BM_SendHalfDead(benchmark::State& state) {
  engine::Runtime rt;
  Msg::Cleanup();
  int n = int(state.range(0));
  std::vector<Registration> regs = MakeRegistrations(rt, n / 2, n - n / 2);
  for (auto _ : state) {
    Msg::Cleanup();
    for (auto& r : regs) Msg::Add("Hit", r.cb, r.owner);
    auto start = std::chrono::steady_clock::now();
    Msg::Send("Hit", 1);
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  if (Msg::Count("Hit") != size_t(n / 2)) state.SkipWithError("dead registrations were not dropped");
  state.SetItemsProcessed(state.iterations() * n);
  Msg::Cleanup();
}
BENCHMARK(BM_SendHalfDead)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();

}  // namespace
