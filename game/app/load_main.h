#pragma once
// The main scene's start-up. LoadDll, the scene's bootstrap component,
// instantiates the object template "LoadMain" when it starts; that object's
// LoadMain initialises the hospital data, the page manager and the game flow,
// in that order.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class LoadDll : public engine::Named<LoadDll> {
 public:
  // The key of the loader's object template.
  static constexpr const char* kLoaderKey = "LoadMain";

  void OnStart() override;

 private:
  engine::Routine LoadLoader();
};

class LoadMain : public engine::Named<LoadMain> {
 public:
  void OnStart() override;

 private:
  // HospitalDataMgr.Init, UIMgr.Init, then GameMgr.Init started on this
  // loader without waiting for it; one frame later it ends.
  engine::Routine Boot();
};

}  // namespace game
