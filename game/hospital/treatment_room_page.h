#pragma once
// TreatmentRoomPage: the treatment room. It places the current patient's
// controller (the asset patient name + "Patient") under `patientNode` and
// shows a toolbox with one tool per therapeutic step of the patient. The
// child takes the tools in order: the current tool glows and pulses; tapping
// it slides the toolbox away ("MoveOut" n) and starts the step in the patient
// ("BeginStep" n); when the patient announces the end ("FinishStep") the
// toolbox slides back, the used tool gets its tick and the next one lights
// up. After the last step the visit moves on (GameMgr.index + 1).
//
// The room and the patient talk only through the bus. The page is destroyed
// at every close; it owns the placed patient, releases it when it is hidden
// or destroyed, and gives the current patient's record back when destroyed.
//
// Bus (owner the page, registered at its first start): "ClickTherapeutic"
// (map, "index" = tool name), "FinishStep", "SelectStep3Item" (sprite),
// "MoveOutFinish", "GamingBackToConsultationRoom". Raises "MoveIn",
// "MoveInLast", "MoveCellOut".
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/prefab/prefab.h"
#include "engine/render/texture.h"
#include "game/base/asset_loader.h"
#include "game/hospital/hospital_data.h"
#include "game/ui/custom_btn_event.h"
#include "game/ui/ui_base.h"

namespace game {

class TherapeuticTool;

class TreatmentRoomPage : public engine::Named<TreatmentRoomPage, UIBase> {
 public:
  // Music of the room and its volume.
  static constexpr const char* kMusic = "treatment bgm";
  static constexpr float kMusicVolume = 0.25f;
  // The toolbox shows at most this many tools at once; more are shown in two
  // pages (tools 1 and 2 first).
  static constexpr int kToolsOnOnePage = 4;

  // The template of one tool button.
  engine::AssetRef<engine::Prefab> therapeuticTool;
  // Parent of the placed patient.
  engine::Ref<engine::SceneObject> patientNode;
  // Parent of the tool buttons (a vertical layout).
  engine::Ref<engine::SceneObject> toolsParent;
  // Played when an item of a choice is taken, and when a tool other than the
  // current one reports a tap.
  engine::AssetRef<engine::SoundClip> rightAudio;
  engine::AssetRef<engine::SoundClip> ErrorBoxAudio;
  // The home button, shown once the room starts.
  engine::Ref<engine::SceneObject> homeBtn;

  // The tool buttons in step order.
  std::vector<engine::Ref<TherapeuticTool>> therapeuticTools;
  // The current step, from 1.
  int stepCount = 1;
  // The number of steps of the patient.
  float StepNum = 0;
  // The placed patient.
  engine::Ref<engine::SceneObject> currentPatient;
  engine::Ref<engine::SceneObject> patientHandle;
  // True until the first start has registered the events and built the tools.
  bool isInit = true;

  // Every showing: starts the room (see StartRoom).
  void Enable() override;
  void RegisterEventFun() override;

  // Bus handlers.
  void ClickTherapeutic(const EventOptions& options);
  void FinishStep();
  void SelectStep3Item(std::shared_ptr<engine::Sprite> sprite);
  void MoveOutFinish();
  void GamingBackToConsultationRoom();

  // Lights the current tool: clears every tool's tap, enables the current
  // one, shows its glow, plays the previous tool's tick (if any) and starts
  // the current tool's pulse.
  void ShowTherapeuticToolTips();

  // The tool of step `step` (1-based), or nullptr.
  TherapeuticTool* ToolOfStep(int step) const;

  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  // Waits for the page manager's go (isInit), plays the music, builds the
  // tools on the first start, places the patient, sends "MoveIn", lights the
  // current tool and closes the loading page once the page manager is free.
  engine::Routine StartRoom();
  void BuildTools(const NpcDataInfo& patient);
  engine::Routine PlacePatient(std::string key);
  engine::Routine LightCurrentTool();
  engine::Routine FinishLastStep();
  void ReleasePatient();

  engine::RoutineHandle startRoutine_;
  // The patient being made, until it is placed.
  std::shared_ptr<InstantiateOperation> pendingPatient_;
  // The last step's end has moved the visit on.
  bool finished_ = false;
};

}  // namespace game
