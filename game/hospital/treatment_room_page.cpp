/*
 * Runs a treatment visit as a counted series of steps. Enable starts StartRoom, which waits for
 * the go, builds the tools, places the patient and lights the first tool. After that, messages
 * drive the page: ClickTherapeutic runs the current tool's Tap, and FinishStep raises stepCount
 * and either lights the next tool or, past the last step, starts FinishLastStep. stepCount starts
 * at 1 and decides which tool is current, so the handlers depend on it.
 */
#include "game/hospital/treatment_room_page.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/tool_util.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/hospital_kit.h"
#include "game/services/ky_analytics_manager.h"
#include "game/hospital/therapeutic_tool.h"
#include "game/sound/audio_manager.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"

ENGINE_COMPONENT(game::TreatmentRoomPage) {
  using game::TreatmentRoomPage;
  type.Field("therapeuticTool", &TreatmentRoomPage::therapeuticTool)
      .Field("patientNode", &TreatmentRoomPage::patientNode)
      .Field("toolsParent", &TreatmentRoomPage::toolsParent)
      .Field("rightAudio", &TreatmentRoomPage::rightAudio)
      .Field("ErrorBoxAudio", &TreatmentRoomPage::ErrorBoxAudio)
      .Field("homeBtn", &TreatmentRoomPage::homeBtn);
}

namespace game {
namespace {

// Pause between the previous tool's tick and the next tool's pulse.
constexpr float kTipsAfterTick = 0.9f;

// Stand-in for the analytics log until it lands: the event goes to the
// diagnostic log under this prefix.

void PlayClip(const engine::AssetRef<engine::SoundClip>& clip) {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(clip.shared(), false);
}

}  // namespace

TherapeuticTool* TreatmentRoomPage::ToolOfStep(int step) const {
  // Steps count from 1 and the list from 0: with four tools, step 1 is index 0 and step 4 is index
  // 3, while steps 0 and 5 give nullptr. Callers test the result.
  if (step < 1 || step > int(therapeuticTools.size())) return nullptr;
  return therapeuticTools[step - 1].get();
}

void TreatmentRoomPage::Enable() {
  // Showing the room (again) starts it from the page manager's go.
  if (startRoutine_) StopRoutine(startRoutine_);
  startRoutine_ = StartRoutine(StartRoom());
}

void TreatmentRoomPage::RegisterEventFun() {
  Msg::Add("ClickTherapeutic", this, &TreatmentRoomPage::ClickTherapeutic);
  Msg::Add("FinishStep", this, &TreatmentRoomPage::FinishStep);
  Msg::Add("SelectStep3Item", this, &TreatmentRoomPage::SelectStep3Item);
  Msg::Add("MoveOutFinish", this, &TreatmentRoomPage::MoveOutFinish);
  Msg::Add("GamingBackToConsultationRoom", this, &TreatmentRoomPage::GamingBackToConsultationRoom);
}

engine::Routine TreatmentRoomPage::StartRoom() {
  // Managers are asked for afresh after every wait rather than kept across frames.
  co_await engine::Until([] {
    UIMgr* ui = UIMgr::Instance();
    return ui && ui->isInit;
  });
  // Uses up the go, so the next showing waits for a fresh one.
  UIMgr::Instance()->isInit = false;

  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(audio->GetBgmClip(kMusic), kMusicVolume);
  stepCount = 1;
  finished_ = false;
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  std::shared_ptr<const NpcDataInfo> patient = data ? data->currentPatientData : nullptr;
  if (!patient) {
    engine::Log::Error("TreatmentRoomPage: no current patient record; the room can't start");
    co_return;
  }
  StepNum = float(patient->therapeuticStepList.size());

  // Clearing isInit keeps a later showing from registering the handlers again and appending a
  // second set of tools. A start that ended early for want of a record leaves it set, so the next
  // one still does this work.
  if (isInit) {
    RegisterEventFun();
    BuildTools(*patient);
    isInit = false;
  }
  if (engine::SceneObject* home = homeBtn.get()) home->SetActive(true);

  // The toolbox moves in after the patient is placed. If the patient can't be made, PlacePatient
  // returns without one and the room carries on.
  co_await PlacePatient(data->currentPatientName + "Patient");
  Msg::Send("MoveIn");
  ShowTherapeuticToolTips();

  co_await engine::Until([] {
    UIMgr* ui = UIMgr::Instance();
    return !ui || ui->loadState == LoadUIState::Free;
  });
  if (UIMgr* ui = UIMgr::Instance()) ui->CloseUI(UIInfo::LoadingPage);
}

void TreatmentRoomPage::BuildTools(const NpcDataInfo& patient) {
  const engine::Prefab* templ = therapeuticTool.get();
  engine::SceneObject* parent = toolsParent ? toolsParent.get() : object();
  if (!templ) {
    engine::Log::Error("TreatmentRoomPage: no tool template (therapeuticTool)");
    return;
  }
  const int count = int(patient.therapeuticStepList.size());
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* tool = templ->Instantiate(parent);
    if (!tool) continue;
    // A passing name: SetInfo below renames the object after its tool.
    tool->SetName("Step" + std::to_string(i + 1));
    // When the tools don't fit on one page, only those of steps 1 and 2 start visible;
    // MoveOutFinish later swaps them for the rest.
    tool->SetActive(i == 0 || i == 1 || count <= kToolsOnOnePage);
    therapeuticTools.push_back(tool->Get<TherapeuticTool>());
  }
  for (size_t i = 0; i < therapeuticTools.size(); ++i)
    if (TherapeuticTool* tool = therapeuticTools[i].get()) tool->SetInfo(patient.therapeuticStepList[i]);
}

engine::Routine TreatmentRoomPage::PlacePatient(std::string key) {
  // Held in a member, not a local, so that ReleasePatient can reach the instance when the routine
  // is stopped during the wait.
  pendingPatient_ = AssetLoader::InstantiateAsync(key);
  co_await engine::WaitOperation(pendingPatient_);
  engine::SceneObject* placed = pendingPatient_->object();
  // Dropped before currentPatient takes the instance over; with both set, ReleasePatient would
  // come upon the same object twice.
  pendingPatient_.reset();
  if (!placed) co_return;  // the loader has said why
  engine::SceneObject* node = patientNode ? patientNode.get() : object();
  placed->SetParent(node, false);
  ToolUtil::SetLocalAndPivotToFullScreen(placed->rect());
  currentPatient = placed;
  patientHandle = placed;
}

// Runs from OnDisabled and again from OnDestroyed; the resets leave the second call nothing to
// release.
void TreatmentRoomPage::ReleasePatient() {
  if (pendingPatient_) {
    // The room went away while the patient was being made: it must not stay.
    if (engine::SceneObject* orphan = pendingPatient_->object()) AssetLoader::ReleaseInstance(orphan);
    pendingPatient_.reset();
  }
  if (engine::SceneObject* patient = currentPatient.get()) AssetLoader::ReleaseInstance(patient);
  currentPatient.reset();
  patientHandle.reset();
}

// The marks are cleared before the previous tool's tick starts, because that tick ends in
// "RightAnimFinish". On the way to step 2, tool 1 would otherwise still be marked and send
// "MoveOut" for step 1.
void TreatmentRoomPage::ShowTherapeuticToolTips() {
  for (const engine::Ref<TherapeuticTool>& tool : therapeuticTools)
    if (TherapeuticTool* t = tool.get()) t->isClickTool = false;
  StartRoutine(LightCurrentTool());
}

engine::Routine TreatmentRoomPage::LightCurrentTool() {
  // stepCount may move on during the waits below; this copy and the Ref tie the routine to the
  // step it began with.
  const int step = stepCount;
  TherapeuticTool* current = ToolOfStep(step);
  if (!current) co_return;
  engine::Ref<TherapeuticTool> tool(current);
  // The button works at once, before the previous tick has played, which is why Tap may have to
  // hold back "MoveOut".
  if (CustomBtn_Event* btn = current->customBtn_Event.get()) btn->SetBtnEnable(true);
  if (engine::Image* grey = current->tool_grey.get()) grey->object()->SetActive(false);
  if (engine::Image* glow = current->tool_glow.get()) glow->object()->SetActive(true);
  if (step > 1) {
    if (TherapeuticTool* previous = ToolOfStep(step - 1)) co_await previous->ShowRightAnim(true);
    co_await WaitHelper::GetWait(kTipsAfterTick);
  }
  if (TherapeuticTool* t = tool.get()) t->PlayTips();
}

void TreatmentRoomPage::ClickTherapeutic(const EventOptions& options) {
  auto index = options.find("index");
  // Only the current tool's name is accepted. A tap with another name or without the option gets
  // the error sound and changes nothing, and so does a tap after the last step, when stepCount is
  // past the list.
  TherapeuticTool* tool = ToolOfStep(stepCount);
  if (!tool || index == options.end() || index->second != tool->therapeuticToolName) {
    PlayClip(ErrorBoxAudio);
    return;
  }
  StartRoutine(tool->Tap(stepCount));
}

void TreatmentRoomPage::FinishStep() {
  // With three steps, finishing step 2 makes the count 3 and lights tool 3; finishing step 3 makes
  // it 4, and 3 < 4 ends the treatment.
  ++stepCount;
  if (StepNum < float(stepCount)) {
    // Every announcement counts, but the visit moves on only once: a late
    // extra "FinishStep" must not push the step counter past the ending room.
    if (finished_) return;
    finished_ = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(false);
    StartRoutine(FinishLastStep());
    return;
  }
  Msg::Send("MoveIn");
  ShowTherapeuticToolTips();
}

engine::Routine TreatmentRoomPage::FinishLastStep() {
  Msg::Send("MoveInLast");
  // stepCount is already one past the end, so StepNum names the last tool. Passing false makes its
  // tick end in "MoveOutLast" instead of "RightAnimFinish", and the music and the visit wait until
  // that is sent.
  if (TherapeuticTool* last = ToolOfStep(int(StepNum))) co_await last->ShowRightAnim(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
  if (GameMgr* flow = GameMgr::Instance()) flow->index += 1;
}

// The page needs just the moment of the choice; the sprite in the message is for other handlers.
void TreatmentRoomPage::SelectStep3Item(std::shared_ptr<engine::Sprite>) {
  Msg::Send("MoveCellOut");
  PlayClip(rightAudio);
}

void TreatmentRoomPage::MoveOutFinish() {
  engine::Log::Error("MoveOutFinish");
  if (int(therapeuticTools.size()) <= kToolsOnOnePage) return;
  // Turns the page: indices 0 and 1, the tools of steps 1 and 2, are hidden and those from index 2
  // on are shown.
  for (size_t i = 0; i < therapeuticTools.size(); ++i)
    if (TherapeuticTool* t = therapeuticTools[i].get()) t->object()->SetActive(i >= 2);
  // Index 2 exists thanks to the early return above, as long as kToolsOnOnePage is at least 2. The
  // mark lets this tool's Tap send "MoveOut" without waiting for a tick.
  if (TherapeuticTool* third = therapeuticTools[2].get()) third->isRightPlayFinish = true;
  if (TherapeuticTool* current = ToolOfStep(stepCount)) current->PlayTips();
}

void TreatmentRoomPage::GamingBackToConsultationRoom() {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  kytheon::util::KyAnalyticsManager::LogPlainEvent(
      kytheon::util::KyAnalyticsManager::GetCharacterName(data ? data->currentPatientName : std::string()) + "_back");
}

void TreatmentRoomPage::OnDisabled() {
  // Stopped before the release, so that the routine can't resume and place a patient in a hidden
  // room.
  if (startRoutine_) StopRoutine(startRoutine_);
  startRoutine_ = {};
  ReleasePatient();
}

void TreatmentRoomPage::OnDestroyed() {
  ReleasePatient();
  // The record is cleared here and not in OnDisabled, so hiding the page doesn't take away the
  // data StartRoom reads when it is shown again.
  if (HospitalDataMgr* data = HospitalDataMgr::Instance()) data->Clear();
}

}  // namespace game
