#include "game/treatment/oral_irrigator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/bone_anim_util.h"
#include "game/base/msg.h"

namespace game {

WaterLevel* OralIrrigator::Level() const {
  if (WaterLevel* level = waterLevel.get()) return level;
  engine::SkeletonImage* water = waterAnim.get();
  return water ? water->object()->Get<WaterLevel>() : nullptr;
}

void OralIrrigator::OnStart() {
  Drag::OnStart();
  if (WaterLevel* level = Level()) {
    level->parts = std::max(finishNum, 1);
    waterStepTime = level->Target(1) - level->Target(0);
  } else {
    engine::Log::Error("OralIrrigator '" + name() + "': no water level");
  }
  Msg::Add("ClearTrigger", this, &OralIrrigator::ClearTrigger);
  Msg::Add("StopClearTrigger", this, &OralIrrigator::StopClearTrigger);
  Msg::Add("OralIrrigatorFinishListen", this, &OralIrrigator::OralIrrigatorFinishListen);
}

void OralIrrigator::OnFrame(float dt) {
  Drag::OnFrame(dt);
  const char* want = refreshPos ? "pengshui" : "pengshui-idle";
  if (animationName == want) return;
  animationName = want;
  if (engine::SkeletonImage* anim = boneAnim.get()) BoneAnimUtil::Instance()->Play(anim, want, true);
}

void OralIrrigator::ClearTrigger(engine::Ref<engine::SceneObject> piece) {
  ++spraying_;
  engine::SkeletonImage* water = waterAnim.get();
  if (water) water->SetEnabled(true);
  if (checkList.empty()) {
    if (water) engine::MoveLocalAxisTo(water->object(), engine::Axis::Y, firstWaterY, kWaterMoveTime);
  } else if (checkList.size() == 1) {
    SecondPieceComing();
  }
  WaterLevel* level = Level();
  const bool known = std::find(checkList.begin(), checkList.end(), piece) != checkList.end();
  if (!known) {
    checkList.push_back(piece);
    // A new piece: the water rises one more part (never past full).
    if (level) level->RiseOnePart();
  } else if (level) {
    // A piece sprayed again: the held water goes on to where it was going.
    level->Resume();
  }
  if (level) waterStopTime = level->target();
  isFirstTime = false;
  if (engine::SkeletonImage* anim = boneAnim.get()) BoneAnimUtil::Instance()->Play(anim, "pengshui", true);
}

void OralIrrigator::StopClearTrigger() {
  // The jet may still spray another piece it touches: the water only holds
  // once it sprays none.
  spraying_ = std::max(spraying_ - 1, 0);
  if (spraying_ > 0) return;
  if (WaterLevel* level = Level()) level->Hold();
}

void OralIrrigator::OralIrrigatorFinishListen() {
  if (finished_) return;
  if (++finishCount < finishNum) return;
  finished_ = true;
  StartRoutine(Finish());
}

engine::Routine OralIrrigator::Finish() {
  // The water fills up the rest of the way, even if the jet had left it held.
  if (WaterLevel* level = Level()) {
    level->Fill();
    waterStopTime = level->target();
    engine::Ref<WaterLevel> ref(level);
    co_await engine::Until([ref] { return !ref || ref->arrived(); });
  }
  Msg::Send("OralIrrigatorFinish");
}

}  // namespace game

ENGINE_COMPONENT(game::OralIrrigator) {
  using T = game::OralIrrigator;
  type.Base<game::Drag>()
      .Field("waterJet", &T::waterJet)
      .Field("waterAnim", &T::waterAnim)
      .Field("waterLevel", &T::waterLevel)
      .Field("boneAnim", &T::boneAnim)
      .Field("finishNum", &T::finishNum)
      .Field("firstWaterY", &T::firstWaterY);
}
