/*
 * Turns bus messages into virtual calls on the patient. Waking registers the handlers through a
 * virtual method, so a derived patient adds its own at the same moment. A step message hides the
 * shade and runs one step method, and the step later reports its end with a message of its own.
 */
#include "game/treatment/patient_base.h"

#include "engine/prefab/type_registry.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"

namespace game {

void PatientBase::OnWake() { RegisterEventFun(); }

void PatientBase::RegisterEventFun() {
  Msg::Add("BeginStep", this, &PatientBase::BeginStep);
  Msg::Add("ClosePatientMask", Callback<>([this] { SetMaskActive(false); }), this);
  Msg::Add("OpenPatientMask", Callback<>([this] { SetMaskActive(true); }), this);
  Msg::Add("SelectStep3Item", this, &PatientBase::SelectStep3Item);
}

void PatientBase::SetMaskActive(bool active) {
  if (engine::SceneObject* mask = maskObj.get()) mask->SetActive(active);
}

// The shade goes before the number is looked at, so a 7 still hides it although no step runs.
void PatientBase::BeginStep(int step) {
  SetMaskActive(false);
  switch (step) {
    case 1:
      StepOne();
      break;
    case 2:
      StepTwo();
      break;
    case 3:
      StepThree();
      break;
    case 4:
      StepFour();
      break;
    case 5:
      StepFive();
      break;
    case 6:
      StepSix();
      break;
    default:
      break;
  }
}

void PatientBase::FinishStep() { Msg::Send("FinishStep"); }

// The voice name is taken by value because the routine resumes after the caller's string may be
// gone.
engine::Routine PatientBase::DelayPlayVoice(float delay, std::string voiceName) {
  co_await WaitHelper::GetWait(delay);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(voiceName);
}

}  // namespace game

ENGINE_COMPONENT(game::PatientBase) { type.Field("maskObj", &game::PatientBase::maskObj); }
