#pragma once
// The stage every patient test starts from: the game's singletons, bus,
// settings and resources reset, the built-in assets and generated media as
// resource roots, headless sound on game time, and a camera with a
// camera-space "Page" canvas for the patient to be placed on.
#include <string>

#include "engine/assets/asset_kinds.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/services/ky_language_manager.h"
#include "tests/support/globals.h"

namespace patient_test {

struct PatientStage {
  engine::Camera* camera = nullptr;
  engine::SceneObject* page = nullptr;
};

// Readies `rt` for treating `patient` (its prefab is found in patients/<patient>).
inline PatientStage PreparePatientStage(engine::Runtime& rt, const std::string& patient) {
  using namespace engine;
  test_support::ResetGlobals();
  Application::SetSystemLanguage(SystemLanguage::English);
  StoredSettings::Get().DeleteAll();
  const std::string assets = std::string(DENTIST_SOURCE_DIR) + "/assets";
  Resources::SetRoots({assets, std::string(DENTIST_GENERATED_DIR)});
  Application::SetDataPath(assets);
  InstallEngineAssetKinds();
  game::AssetLoader::SetBuiltInFolders({"pages", "scenes", "patients/" + patient});
  game::HospitalDataMgr::Instance()->currentPatientName = patient;

  PatientStage stage;
  rt.SetScreenSize(1280, 720);
  SceneObject* cam = SceneObject::Create("Main Camera");
  cam->rect().SetPosition({0, 0, -10});
  stage.camera = cam->Add<Camera>();
  stage.page = SceneObject::Create("Page");
  Canvas* canvas = stage.page->Add<Canvas>();
  canvas->renderMode = CanvasRenderMode::CameraSpace;
  stage.page->Add<CanvasScaler>()->matchWidthOrHeight = 1;
  canvas->Refresh();
  return stage;
}

// Undoes what the stage and the treatment left in the process-wide state.
inline void ClearPatientStage() {
  engine::StoredSettings::Get().DeleteAll();
  test_support::ResetGlobals();
}

}  // namespace patient_test
