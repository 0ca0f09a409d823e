// Resuming 10,000 waiting routines in one frame: the cost of the routine
// scheduler per frame when many tools and effects wait at once. The routines
// are spread over 100 components; each frame every one of them resumes once
// and waits again.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "game/base/singleton.h"
#include "game/base/wait_helper.h"

namespace {

constexpr int kRoutines = 10000;
constexpr int kOwners = 100;

class Waiter : public engine::Named<Waiter> {
 public:
  long resumes = 0;
  engine::Routine EveryFrame() {
    for (;;) {
      co_await engine::NextFrame{};
      ++resumes;
    }
  }
  // A cached 0.01 s wait: shorter than a frame, so it ends every frame.
  engine::Routine EveryHundredth() {
    for (;;) {
      co_await game::WaitHelper::GetWait(0.01f);
      ++resumes;
    }
  }
};

template <engine::Routine (Waiter::*Body)()>
void BM_ResumeWaitingRoutines(benchmark::State& state) {
  game::ResetSingletonsForTests();
  engine::Runtime rt;
  std::vector<Waiter*> owners;
  for (int i = 0; i < kOwners; ++i) owners.push_back(engine::SceneObject::Create("w")->Add<Waiter>());
  for (int i = 0; i < kRoutines; ++i) {
    Waiter* w = owners[size_t(i % kOwners)];
    w->StartRoutine((w->*Body)());
  }
  rt.Step(1.f / 60.f);
  for (auto _ : state) rt.Step(1.f / 60.f);
  long total = 0;
  for (Waiter* w : owners) total += w->resumes;
  if (total < long(state.iterations()) * kRoutines) state.SkipWithError("some routines didn't resume every frame");
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_ResumeWaitingRoutines<&Waiter::EveryFrame>)->Name("BM_Resume10kRoutines/NextFrame");
BENCHMARK(BM_ResumeWaitingRoutines<&Waiter::EveryHundredth>)->Name("BM_Resume10kRoutines/CachedWait");

}  // namespace
