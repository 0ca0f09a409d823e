/*
 * Runs the treatment as a chain of messages: a step shows its objects, the tools report their
 * progress by message, and a short delayed routine then calls FinishStep. Each step start is
 * latched by its own flag, so a repeated start does nothing. Endings are guarded too, by a flag
 * for the injections and by exact counts for gums and hammers, which keeps a late or extra message
 * from finishing a step twice.
 */
#include "game/patients/grandpaFinko/grandpa_finko_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/grandpaFinko/grandpa_finko_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"

namespace game {

using Names = GrandpaFinkoSoundNames;
using engine::Ref;
using engine::SceneObject;

void GrandpaFinkoCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  // One message per step: the first comes once after both injections, the other two come once per
  // gum and once per hammer.
  Msg::Add("SuccessSyring", this, &GrandpaFinkoCtrl::SuccessSyring);
  Msg::Add("GrandpaGumComplete", this, &GrandpaFinkoCtrl::GrandpaGumComplete);
  Msg::Add("GrandpaHammerComplete", this, &GrandpaFinkoCtrl::GrandpaHammerComplete);
}

void GrandpaFinkoCtrl::OnStart() {
  PatientBase::OnStart();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_grandpa_give_injection, Names::Voice_grandpa_I_give, 1.f, 3.f);
}

// --- Step 1: the two injections -----------------------------------------------

void GrandpaFinkoCtrl::StepOne() {
  if (stepOneBegun_) return;
  stepOneBegun_ = true;
  SetShown(target1, true);
  SetShown(target2, true);
  SceneObject* syringe = syringObj.get();
  if (!syringe || !syringPos) {
    // Without the slide the syringe is simply there to take.
    Msg::Send("ShowHandGuide");
    return;
  }
  // The target is syringPos's local position, so the syringe only lands on it if both share the
  // same parent space. The hand guide waits for the slide to end.
  engine::MoveLocalTo(syringe, syringPos->rect().localPosition(), kSyringSlideTime).OnDone([] {
    Msg::Send("ShowHandGuide");
  });
}

void GrandpaFinkoCtrl::SuccessSyring() {
  if (injectionsDone_) return;
  // Set before the delay starts, so a second message within that second cannot start another
  // ending.
  injectionsDone_ = true;
  StartRoutine(EndStepWith(syringObj, Names::Voice_grandpa_create_holes, Names::Voice_grandpa_lets_create));
}

// The arguments are taken by value because the routine goes on after the caller has returned;
// references to the caller's temporary strings would dangle after the wait.
engine::Routine GrandpaFinkoCtrl::EndStepWith(Ref<SceneObject> tool, std::string voice, std::string reminder) {
  co_await WaitHelper::GetWait(kStepEndDelay);
  SetShown(tool, false);
  if (AudioManager* audio = AudioManager::Instance()) {
    // A drill hidden in the hand hears no end of its drag.
    audio->StopEffect(CommonSoundNames::SFX_drilling);
    audio->PlayVoice(voice, reminder, 0.5f, 3.f);
  }
  // Comes last, so the old tool is already hidden and the next line requested when the step is
  // reported done.
  FinishStep();
}

// --- Step 2: drilling both gums open --------------------------------------------

void GrandpaFinkoCtrl::StepTwo() {
  if (stepTwoBegun_) return;
  stepTwoBegun_ = true;
  SetShown(stepOneObj, false);
  SetShown(stepTwoObj, true);
}

void GrandpaFinkoCtrl::GrandpaGumComplete() {
  ++gumCompleteCount;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  // Each gum gets the chime, but only the count of exactly 2 ends the step: 1 leaves the other gum
  // to drill, and a 3 would start no second ending.
  if (gumCompleteCount == 2)
    StartRoutine(EndStepWith(drillobj, Names::Voice_grandpa_put_teeth, Names::Voice_grandpa_lets_put));
}

// --- Step 3: the implants hammered in -------------------------------------------

void GrandpaFinkoCtrl::StepThree() {
  if (stepThreeBegun_) return;
  stepThreeBegun_ = true;
  SetShown(upper_gum, false);
  SetShown(lower_gum, false);
  SetShown(stepTwoObj, false);
  SetShown(stepThreeObj, true);
}

// The first report brings in the lower hammer, the second shows the star and starts the ending;
// higher counts do nothing.
void GrandpaFinkoCtrl::GrandpaHammerComplete() {
  ++hammerCompleteCount;
  if (hammerCompleteCount == 1) {
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
    SetShown(stepThreeHammer_LowerObj, true);
  } else if (hammerCompleteCount == 2) {
    SetShown(starObj, true);
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
    StartRoutine(EndTreatment());
  }
}

// FinishStep is held back for two seconds so the star can be seen before the step ends.
engine::Routine GrandpaFinkoCtrl::EndTreatment() {
  co_await WaitHelper::GetWait(kTreatmentEndDelay);
  FinishStep();
}

}  // namespace game

// The progress counts and the begun flags are not registered, so they start from their
// initialisers in the class.
ENGINE_COMPONENT(game::GrandpaFinkoCtrl) {
  using T = game::GrandpaFinkoCtrl;
  type.Base<game::PatientBase>()
      .Field("stepOneObj", &T::stepOneObj)
      .Field("stepTwoObj", &T::stepTwoObj)
      .Field("stepThreeObj", &T::stepThreeObj)
      .Field("syringObj", &T::syringObj)
      .Field("drillobj", &T::drillobj)
      .Field("stepThreeHammer_LowerObj", &T::stepThreeHammer_LowerObj)
      .Field("stepThreeHammer_UpperObj", &T::stepThreeHammer_UpperObj)
      .Field("starObj", &T::starObj)
      .Field("target1", &T::target1)
      .Field("target2", &T::target2)
      .Field("syringPos", &T::syringPos)
      .Field("upper_gum", &T::upper_gum)
      .Field("lower_gum", &T::lower_gum);
}
