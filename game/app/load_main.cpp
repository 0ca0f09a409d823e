/*
 * Chains start-up in two stages: one component instantiates a template and waits for it, the other
 * runs the boot routine. A manager whose Instance() is null is skipped, and the later ones still
 * start.
 */
#include "game/app/load_main.h"

#include "engine/prefab/type_registry.h"
#include "game/base/asset_loader.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"

ENGINE_COMPONENT(game::LoadDll) {}
ENGINE_COMPONENT(game::LoadMain) {}

namespace game {

void LoadDll::OnStart() { StartRoutine(LoadLoader()); }

engine::Routine LoadDll::LoadLoader() {
  auto op = AssetLoader::InstantiateAsync(kLoaderKey);
  co_await engine::WaitOperation(op);
}

void LoadMain::OnStart() { StartRoutine(Boot()); }

engine::Routine LoadMain::Boot() {
  if (HospitalDataMgr* data = HospitalDataMgr::Instance()) data->Init();
  if (UIMgr* ui = UIMgr::Instance()) ui->Init();
  if (GameMgr* flow = GameMgr::Instance()) StartRoutine(flow->Init());
  // This co_await also makes Boot a coroutine; the body has no other coroutine keyword.
  co_await engine::NextFrame{};
}

}  // namespace game
