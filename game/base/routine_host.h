#pragma once
// RoutineHost: a throw-away component that runs one routine for an object
// that is not itself a component (a download, a content-group fetch) and then
// disposes of its own scene object.
//
//   auto* host = engine::SceneObject::Create("download")->Add<RoutineHost>();
//   RoutineHandle h = host->DestroyWhenComplete(Download(url), false);
//   ...
//   host->StopRoutine(h);  // cancel: the host goes at the end of the frame
#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class RoutineHost : public engine::Named<RoutineHost> {
 public:
  // Runs `routine` on this host (kept across scene loads when `persistent`);
  // once it has finished, the host's scene object is destroyed and unused
  // assets are unloaded. Returns the handle of the routine that does all this.
  engine::RoutineHandle DestroyWhenComplete(engine::Routine routine, bool persistent);

  // Cancels: stops `handle` when given, and with it everything this host runs,
  // then destroys the host's scene object (at the end of this frame).
  void StopRoutine(engine::RoutineHandle handle);

  // How unused assets are unloaded; the asset layer installs it at start-up.
  static void SetUnusedAssetUnloader(std::function<void()> unloader);

 private:
  engine::Routine RunThenDispose(engine::Routine routine);
};

}  // namespace game
