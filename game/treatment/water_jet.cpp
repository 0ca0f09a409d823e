/*
 * Turns a held jet into spray, sound and rising water. Facing, animation and sound are derived
 * anew each frame from the position and the drag's refreshPos, while progress arrives as bus
 * messages. Teeth reached and teeth cleaned are counted apart: the first raise the water part by
 * part, the second decide when FinishWashing fills it up and reports. OnStart has to give the
 * driver its number of parts before the first rise.
 */
#include "game/treatment/water_jet.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"
#include "game/base/bone_anim_util.h"
#include "game/treatment/tool_facing.h"

namespace game {

void WashSisterFinko::OnWake() {
  Drag::OnWake();
  Msg::Add("WashTriggerEnterSisterFinko", this, &WashSisterFinko::WashTriggerEnterSisterFinko);
  Msg::Add("OralIrrigatorFinishListen", this, &WashSisterFinko::OralIrrigatorFinishListen);
  Msg::Add("TriggerExitSisterFinko", this, &WashSisterFinko::TriggerExitSisterFinko);
}

// Finds the driver on first use and keeps it in waterLevel. A failed search isn't remembered, so
// the next call tries again; callers must handle null.
WaterLevel* WashSisterFinko::Level() {
  if (!waterLevel) {
    if (engine::SkeletonImage* water = waterAnim.get()) waterLevel = water->object()->Get<WaterLevel>();
  }
  return waterLevel.get();
}

void WashSisterFinko::OnStart() {
  Drag::OnStart();
  if (WaterLevel* level = Level()) {
    // At least one part, which keeps the division below off zero. With emptyTime 2, a full level
    // of 4 and two teeth, one step is (4 - 2) / 2 = 1 s.
    level->parts = std::max(finishNum, 1);
    waterStepTime = (level->full() - level->emptyTime) / float(level->parts);
    waterStopTime = level->emptyTime;
  } else {
    engine::Log::Error("WashSisterFinko '" + name() + "': no water level for the water");
  }
}

void WashSisterFinko::OnFrame(float dt) {
  Drag::OnFrame(dt);
  const float x = object()->rect().localPosition().x;
  // The gap between the two sides keeps small moves around the centre from flipping the picture
  // back and forth.
  if (x <= -kSideX || x >= kSideX)
    FaceBySide(object(), machine.get(), 0.f, kLeftPicturePos, kLeftPictureRotation, kRightPicturePos,
               kRightPictureRotation);
  AudioManager* audio = AudioManager::Instance();
  const char* want = refreshPos ? kSpraying : kIdle;
  // animationName starts empty, so the first frame plays one of the two; after that only a change
  // does.
  if (animationName != want) {
    animationName = want;
    if (engine::SkeletonImage* anim = boneAnim.get()) BoneAnimUtil::Instance()->Play(anim, want, true);
  }
  if (!audio) return;
  // Requested every frame, unlike the animation, so the effect returns if something else stopped
  // it during the hold.
  if (animationName == kSpraying)
    audio->PlayEffectIfIdle(CommonSoundNames::SFX_squirt, true);
  else
    audio->StopEffect(CommonSoundNames::SFX_squirt);
}

// The silence normally comes from OnFrame, which can't be relied on once the jet is disabled.
void WashSisterFinko::OnDisabled() {
  Drag::OnDisabled();
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(CommonSoundNames::SFX_squirt);
}

void WashSisterFinko::WashTriggerEnterSisterFinko(engine::Ref<engine::SceneObject> tooth) {
  // Contact and water are switched on before the checks below, so a null or already visited tooth
  // still counts as contact.
  isTrigger = true;
  if (engine::SkeletonImage* water = waterAnim.get()) water->SetEnabled(true);
  if (!tooth) return;
  // The tooth itself is recorded: two teeth may well share a name.
  if (std::find(checkList.begin(), checkList.end(), tooth) != checkList.end()) return;
  // Reaching tooth A, then B, then A again raises the water twice, not three times.
  checkList.push_back(tooth);
  isFirstTime = false;
  if (WaterLevel* level = Level()) {
    level->RiseOnePart();
    waterStopTime = level->target();
  }
}

void WashSisterFinko::OralIrrigatorFinishListen() {
  if (finishing_) return;
  // The message names no tooth, so each report counts. With finishNum 2 the first gives 1 and
  // returns, the second gives 2 and goes on.
  if (++finishCount < finishNum) return;
  finishing_ = true;
  StartRoutine(FinishWashing());
}

engine::Routine WashSisterFinko::FinishWashing() {
  if (WaterLevel* level = Level()) {
    // Every tooth is clean: the water stands full, whichever teeth it has
    // seen, before the suction comes.
    level->Fill();
    waterStopTime = level->target();
    // The wait holds a Ref, not the raw pointer: if the driver is destroyed during the rise, the
    // wait ends and the finish is still sent.
    engine::Ref<WaterLevel> ref(level);
    co_await engine::Until([ref] { return !ref || ref->arrived(); });
  }
  // Set before sending, so a listener asking finished() gets true.
  finishSent_ = true;
  Msg::Send("OralIrrigatorFinish");
}

}  // namespace game

ENGINE_COMPONENT(game::WashSisterFinko) {
  using T = game::WashSisterFinko;
  type.Base<game::Drag>()
      .Field("boneAnim", &T::boneAnim)
      .Field("waterAnim", &T::waterAnim)
      .Field("waterLevel", &T::waterLevel)
      .Field("finishNum", &T::finishNum)
      .Field("machine", &T::machine);
}
