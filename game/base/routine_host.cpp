#include "game/base/routine_host.h"

#include "engine/core/scene_object.h"

namespace game {
namespace {
std::function<void()>& Unloader() {
  static std::function<void()> unloader;
  return unloader;
}
}  // namespace

void RoutineHost::SetUnusedAssetUnloader(std::function<void()> unloader) { Unloader() = std::move(unloader); }

engine::RoutineHandle RoutineHost::DestroyWhenComplete(engine::Routine routine, bool persistent) {
  if (persistent) object()->KeepAcrossLoads();
  return StartRoutine(RunThenDispose(std::move(routine)));
}

engine::Routine RoutineHost::RunThenDispose(engine::Routine routine) {
  engine::RoutineHandle inner = StartRoutine(std::move(routine));
  co_await engine::WaitRoutine(inner);
  object()->Destroy();
  if (Unloader()) Unloader()();
}

void RoutineHost::StopRoutine(engine::RoutineHandle handle) {
  if (handle) Component::StopRoutine(handle);
  // The wrapped routine is this host's too; a cancelled job must not run on
  // until the object actually goes at the end of the frame.
  StopAllRoutines();
  object()->Destroy();
}

}  // namespace game
