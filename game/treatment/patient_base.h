#pragma once
// PatientBase: the base of every patient controller. It ties the patient to
// the treatment room through the bus: the room sends "BeginStep" with the
// 1-based number of the step whose tool the child took, the patient runs
// StepOne ... StepSix and ends each step with FinishStep(), which sends
// "FinishStep". The room also shows and hides the patient's shade (maskObj)
// with "OpenPatientMask" and "ClosePatientMask", and hands over the item the
// child chose in a step that offers several ("SelectStep3Item").
//
//   class SealCtrl : public engine::Named<SealCtrl, PatientBase> {
//     void RegisterEventFun() override {
//       PatientBase::RegisterEventFun();
//       Msg::Add("AddGarbage", this, &SealCtrl::AddGarbage);
//     }
//     void StepOne() override { ... }
//   };
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"

namespace game {

class PatientBase : public engine::Named<PatientBase> {
 public:
  // The shade over the patient; may be none.
  engine::Ref<engine::SceneObject> maskObj;

  // Creation: registers the bus events (RegisterEventFun).
  void OnWake() override;
  // First frame: nothing in the base.
  void OnStart() override {}
  virtual void Init() {}
  // Registers, with the patient as owner: "BeginStep" (int) -> BeginStep,
  // "ClosePatientMask" / "OpenPatientMask" -> hide / show maskObj,
  // "SelectStep3Item" (sprite) -> SelectStep3Item. Overrides call the base first.
  virtual void RegisterEventFun();
  // The item (a sprite) the child chose from the toolbox.
  virtual void SelectStep3Item(std::shared_ptr<engine::Sprite> sprite) {}
  virtual void StepOne() {}
  virtual void StepTwo() {}
  virtual void StepThree() {}
  virtual void StepFour() {}
  virtual void StepFive() {}
  virtual void StepSix() {}
  // Sends "FinishStep"; every step ends by calling it once.
  virtual void FinishStep();

  // Hides maskObj, then runs StepOne ... StepSix for 1 ... 6; other numbers start nothing.
  void BeginStep(int step);
  // Routine: waits `delay` seconds, then speaks the patient line `voiceName`.
  engine::Routine DelayPlayVoice(float delay, std::string voiceName);

 private:
  void SetMaskActive(bool active);
};

}  // namespace game
