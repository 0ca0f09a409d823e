/*
 * Turns collider contacts and finger drags into the elephant's treatment effects. Each piece
 * recognises its tool by object name, latches a flag so that it reacts once, fades, and reports on
 * the message bus from a routine when its effect has played. The tools build on the shared drag
 * and curing light classes and add sound, aiming, debris and water. Pieces and tools know each
 * other through names and messages: a washed flake's report, for instance, is what raises the
 * jet's water. The object names compared here must therefore match those in the prefab.
 */
#include "game/patients/elephant/elephant_tools.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/base/bone_anim_util.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/elephant/elephant_sound_names.h"
#include "game/sound/audio_manager.h"

namespace game {

namespace {
// Falls back to 0.02 s when no runtime is current, so the contact clocks still advance.
float FixedDt() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? rt->time().fixedDeltaTime : 0.02f;
}
}  // namespace

// --- BigTartarCtrlElephant ----------------------------------------------------------

void BigTartarCtrlElephant::Drilled(engine::Collider& other) {
  // Both the first contact and every later one land here. The time adds up over separate touches,
  // because nothing resets it when the drill leaves the lump.
  if (other.object()->name() != "drillObj") return;
  // Contacts are reported once per fixed step, so a fixed step is the time drilled.
  triggerTimeCount += FixedDt();
  // The small tolerance absorbs float rounding in the sum. With steps of 0.02 s and a triggerTime
  // of 0.75, contact 37 gives 0.74 and returns, and contact 38 gives 0.76 and breaks the lump.
  if (isFirst || triggerTimeCount < triggerTime - 1e-4f) return;
  // Set before the routine starts, since contacts can go on while the lump fades; without it each
  // would start another Crumble and send the message again.
  isFirst = true;
  if (engine::SceneObject* guide = guideObj.get()) guide->SetActive(false);
  if (engine::Image* img = selfImg.get()) engine::FadeTo(img, 0.f, triggerAniTime);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, 0.7f, false);
  routine = StartRoutine(Crumble());
}

// Brings in one flake per frame while the lump itself fades out. An empty entry in smallTartar
// still costs its frame but is otherwise skipped.
engine::Routine BigTartarCtrlElephant::Crumble() {
  for (const auto& flake : smallTartar) {
    if (engine::Image* img = flake.get()) {
      img->object()->SetActive(true);
      img->SetAlpha(0);
      engine::FadeTo(img, 1.f, 1.2f);
    }
    co_await engine::NextFrame{};
  }
  // This wait is fixed and does not follow triggerAniTime: a fade set much longer than a second
  // would be cut off when the lump is deactivated below. The last flake, with its 1.2 s fade, is
  // still coming in when the message goes out.
  co_await WaitHelper::GetWait(1.f);
  Msg::Send("BigTriggerCtrlElephant");
  object()->SetActive(false);
}

// --- SmallTartarCtrlElephant ----------------------------------------------------------

void SmallTartarCtrlElephant::OnTriggerBegin(engine::Collider& other) {
  // A single touch is enough here, unlike the big lump, so there is no contact clock and no stay
  // handler.
  if (washed_ || other.object()->name() != "Rush_machineNode") return;
  washed_ = true;
  if (engine::Image* img = selfImg.get()) engine::FadeTo(img, 0.f, 0.8f);
  if (engine::SceneObject* guide = guideObj.get()) guide->SetActive(false);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, 0.5f, false);
  routine = StartRoutine(WashOff());
}

engine::Routine SmallTartarCtrlElephant::WashOff() {
  // Outlasts the 0.8 s fade, so the flake is invisible before it is reported and deactivated.
  co_await WaitHelper::GetWait(1.f);
  Msg::Send("SmallTriggerCtrlElephant");
  object()->SetActive(false);
}

// --- DrillDragElephant ------------------------------------------------------------------

void DrillDragElephant::OnWake() {
  Drag::OnWake();
  // A template already set on the pool wins over the prefab's debrisTemplate.
  if (!objPool.objTemplate) objPool.objTemplate = debrisTemplate;
}

void DrillDragElephant::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  if (AudioManager* audio = Audio()) audio->PlayEffectIfIdle(CommonSoundNames::SFX_drilling, true);
}

void DrillDragElephant::OnDragEnd(const engine::PointerEvent& e) {
  Drag::OnDragEnd(e);
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_drilling);
}

void DrillDragElephant::OnFrame(float dt) {
  Drag::OnFrame(dt);
  if (engine::Animator* a = animator.get()) a->SetBool(animName, refreshPos);
  RecycleDebris(dt);
  AimHead();
}

// Gives back at most one piece per call. With the default intervals debris appears every 0.2 s but
// returns every 0.5 s, so the list grows during drilling and drains one by one afterwards. An
// empty list resets the clock, so the next first piece stays out for a full interval.
void DrillDragElephant::RecycleDebris(float dt) {
  // Debris destroyed by other means (its lump went away) is dropped from the list.
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
  if (list.empty()) {
    recycleTimeCount = 0;
    return;
  }
  recycleTimeCount += dt;
  if (recycleTimeCount < recycleInterval) return;
  recycleTimeCount = 0;
  // The raw pointer is taken before the erase, which destroys the list's reference to it.
  engine::SceneObject* oldest = list.front().get();
  list.erase(list.begin());
  // Back to the pool, so the next debris reuses it instead of cloning again.
  objPool.Recycle(oldest);
}

// Picks one of four poses from the drill's local position. On the left, heights from 0 to 100
// match no branch, so the last pose stays: moving from (-50, -10) to (-50, 60) keeps the lower
// left pose until y passes 100. Positions exactly on an axis can also leave the pose alone.
void DrillDragElephant::AimHead() {
  engine::SceneObject* head = drillMachine.get();
  const glm::vec3 p = object()->rect().localPosition();
  glm::vec3 rotation;
  glm::vec2 offset;
  if (p.x < 0 && p.y < 0) {
    rotation = {0, 0, -27.17f};
    offset = {-49.81f, -112.f};
  } else if (p.x < 0 && p.y > 100) {
    rotation = {180, 0, -27.17f};
    offset = {-49.5f, 167.3f};
  } else if (p.x > 0 && p.y < 0) {
    rotation = {0, 180, -27.17f};
    offset = {309.2f, -115.3f};
  } else if (p.x > 0 && p.y > 0) {
    rotation = {180, 180, -27.17f};
    offset = {300.8f, 158.2f};
  } else {
    return;
  }
  if (head) {
    head->rect().SetLocalEulerAngles(rotation);
    head->rect().SetLocalPosition({0, 0, 0});
  }
  // The offset belongs to the rotation chosen above, so change the two as a pair. It is applied
  // even when no head is set.
  if (engine::PolygonCollider* c = polygonCollider2D.get()) c->offset = offset;
}

void DrillDragElephant::OnTriggerBegin(engine::Collider& other) {
  engine::SceneObject* parent = other.object()->parent();
  if (!parent || parent->name().find("BigTartar") == std::string::npos) return;
  // Fills the clock so that the first debris appears at the moment of contact instead of one
  // interval later.
  createTimeCount = createInterval;
  OnTriggerStay(other);
}

void DrillDragElephant::OnTriggerStay(engine::Collider& other) {
  engine::SceneObject* parent = other.object()->parent();
  if (!parent || parent->name().find("BigTartar") == std::string::npos) return;
  // After a spawn the clock starts at 0, so with 0.02 s steps and an interval of 0.2 the tenth
  // contact spawns again. One clock serves all lumps, so touching two at once advances it twice
  // per step.
  if (createTimeCount < createInterval - 1e-4f) {
    createTimeCount += FixedDt();
    if (createTimeCount < createInterval - 1e-4f) return;
  }
  SpawnDebris(other);
}

void DrillDragElephant::SpawnDebris(engine::Collider& lump) {
  createTimeCount = 0;
  engine::SceneObject* debris = objPool.GetObj(lump.object(), true);
  if (!debris) return;
  // A reused item keeps the parent it had; debris belongs to the lump drilled now.
  if (debris->parent() != lump.object()) debris->SetParent(lump.object(), true);
  // Placed after any change of parent, so a reused piece starts at the drill's spray point and not
  // where it was last left.
  if (engine::SceneObject* at = pos.get()) debris->rect().SetPosition(at->rect().position());
  if (engine::SkeletonImage* anim = debris->FindInChildren<engine::SkeletonImage>())
    BoneAnimUtil::Instance()->Play(anim, "animation", false);
  list.push_back(debris);
}

void DrillDragElephant::OnDestroyed() {
  list.clear();
  objPool.Clear();
  Drag::OnDestroyed();
}

// --- RushMachineElephant ----------------------------------------------------------------

void RushMachineElephant::OnWake() {
  Drag::OnWake();
  Msg::Add("SmallTriggerCtrlElephant", this, &RushMachineElephant::SmallTriggerCtrlElephant);
}

void RushMachineElephant::OnStart() {
  Drag::OnStart();
  // Splits two seconds of the water animation among the flakes: 8 flakes give 0.25 s each. The
  // zero check avoids a division by zero. A dirtyNum changed after the start has no effect.
  interval = dirtyNum > 0 ? 2.f / float(dirtyNum) : 0.f;
}

void RushMachineElephant::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  if (AudioManager* audio = Audio()) audio->PlayEffectIfIdle(CommonSoundNames::SFX_squirt, true);
}

void RushMachineElephant::OnDragEnd(const engine::PointerEvent& e) {
  Drag::OnDragEnd(e);
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_squirt);
}

void RushMachineElephant::OnFrame(float dt) {
  Drag::OnFrame(dt);
  const char* want = refreshPos ? "pengshui" : "pengshui-idle";
  // Without this return the animation would be started afresh on every frame.
  if (animationName == want) return;
  animationName = want;
  if (engine::SkeletonImage* anim = boneAnim.get()) BoneAnimUtil::Instance()->Play(anim, want, true);
}

void RushMachineElephant::SmallTriggerCtrlElephant() {
  ++count;
  // The slices lie between seconds 2 and 4 of "big". With 8 flakes the first plays 2.0 to 2.25,
  // the third 2.5 to 2.75 and the eighth 3.75 to 4.0, so dirtyNum should equal the number of
  // flakes for the water to end at full height.
  lastSliceStart = 2.f + interval * float(count - 1);
  lastSliceEnd = std::min(2.f + interval * float(count), 4.f);
  if (engine::SkeletonImage* water = waterAnim.get()) {
    water->SetEnabled(true);
    StartRoutine(BoneAnimUtil::Instance()->PlayFromACertainFrame(water, "big", lastSliceStart, lastSliceEnd));
  }
}

// Left and right zones choose the side and take the tilt from the jet's height; top and bottom
// zones keep the side and choose the tilt. At y = -50, entering the right zone gives the plain
// nozzle at -36.5 degrees; entering the top zone next keeps it plain and tilts it to -0.9. At a
// height of exactly 0 nothing changes, whatever the zone.
void RushMachineElephant::EnterZone(const std::string& zone) {
  engine::SceneObject* nozzle = machine.get();
  if (!nozzle) return;
  const float y = object()->rect().localPosition().y;
  if (y == 0) return;
  const bool above = y > 0;
  // Left means the mirrored nozzle (y rotation 180), right the plain one.
  bool mirrored;
  if (zone == "RushTriggerLeft") {
    mirrored = true;
  } else if (zone == "RushTriggerRight") {
    mirrored = false;
  } else if (zone == "RushTriggerBottom" || zone == "RushTriggerTop") {
    // The side is not stored but read back from the nozzle's y rotation, and a half turn may come
    // as 180 or -180. With any other angle the top and bottom zones do nothing until a left or
    // right zone sets the side.
    const float side = nozzle->rect().localEulerAngles().y;
    if (std::abs(side - 180.f) < 0.5f || std::abs(side + 180.f) < 0.5f)
      mirrored = true;
    else if (std::abs(side) < 0.5f)
      mirrored = false;
    else
      return;
    // The bottom zone always gives the lower tilt, the top zone the upper one.
    const bool upper = zone == "RushTriggerTop";
    if (mirrored) {
      nozzle->rect().SetLocalEulerAngles({0, 180, upper ? -0.9f : -36.5f});
      nozzle->rect().SetLocalPosition(upper ? glm::vec3{192, -1162.441f, 0} : glm::vec3{815, -876, 0});
    } else {
      nozzle->rect().SetLocalEulerAngles({0, 0, upper ? -0.9f : -36.5f});
      nozzle->rect().SetLocalPosition(upper ? glm::vec3{-183.81f, -1162.441f, 0} : glm::vec3{-747, -876, 0});
    }
    return;
  } else {
    return;
  }
  if (mirrored) {
    nozzle->rect().SetLocalEulerAngles({0, 180, above ? -0.9f : -36.5f});
    nozzle->rect().SetLocalPosition(above ? glm::vec3{192, -1162.441f, 0} : glm::vec3{815, -876, 0});
  } else {
    nozzle->rect().SetLocalEulerAngles({0, 0, above ? -0.9f : -36.5f});
    nozzle->rect().SetLocalPosition(above ? glm::vec3{-183.81f, -1162.441f, 0} : glm::vec3{-747, -876, 0});
  }
}

void RushZoneSensorElephant::OnTriggerBegin(engine::Collider& other) {
  // Every contact is passed on unfiltered; EnterZone ignores names that are not zones.
  if (RushMachineElephant* j = jet.get()) j->EnterZone(other.object()->name());
}

// --- RayMachineElephant -----------------------------------------------------------------

void RayMachineElephant::TouchBegan() {
  CuringLight::TouchBegan();
  SwitchOn();
}

void RayMachineElephant::TouchEnd() {
  CuringLight::TouchEnd();
  SwitchOff();
}

void RayMachineElephant::SwitchedOn() { Msg::Send("HideGuide"); }

// --- IvoryCtrl ---------------------------------------------------------------------------

void IvoryCtrl::OnWake() { Msg::Add("DrawIvoryEnd", this, &IvoryCtrl::DrawIvoryEnd); }

void IvoryCtrl::DrawIvoryEnd() {
  // The message names no tusk, so each one that receives it hides its own gel without checking
  // which was painted.
  if (engine::SceneObject* gel = whiteteeth.get()) gel->SetActive(false);
}

void IvoryCtrl::OnTriggerBegin(engine::Collider& other) {
  if (isFirst || other.object()->name() != "Ray_machineLight") return;
  // Keeps a light that sweeps over the tusk again from sending a second "IvoryIlluminatorEnd".
  isFirst = true;
  StartRoutine(Gleam());
}

engine::Routine IvoryCtrl::Gleam() {
  if (engine::Image* rich = richColor.get()) {
    rich->object()->SetActive(true);
    engine::FadeTo(rich, 1.f, 2.f);
  }
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, 1.7f, false);
  // Matches the 2 s fade. The wait and the message do not depend on richColor, so a tusk without
  // that image still reports.
  co_await WaitHelper::GetWait(2.f);
  Msg::Send("IvoryIlluminatorEnd");
}

}  // namespace game

// The strings are the names under which prefab data reaches the members, so renaming one means
// changing the prefabs too. Running state such as isFirst and triggerTimeCount is left out.
ENGINE_COMPONENT(game::BigTartarCtrlElephant) {
  using T = game::BigTartarCtrlElephant;
  type.Field("selfImg", &T::selfImg)
      .Field("smallTartar", &T::smallTartar)
      .Field("triggerAniTime", &T::triggerAniTime)
      .Field("triggerTime", &T::triggerTime)
      .Field("guideObj", &T::guideObj);
}

ENGINE_COMPONENT(game::SmallTartarCtrlElephant) {
  using T = game::SmallTartarCtrlElephant;
  type.Field("selfImg", &T::selfImg).Field("triggerTime", &T::triggerTime).Field("guideObj", &T::guideObj);
}

ENGINE_COMPONENT(game::DrillDragElephant) {
  using T = game::DrillDragElephant;
  // The pool itself is not a field; its template comes in through debrisTemplate and is handed
  // over on wake.
  type.Base<game::Drag>()
      .Field("drillMachine", &T::drillMachine)
      .Field("polygonCollider2D", &T::polygonCollider2D)
      .Field("animator", &T::animator)
      .Field("animName", &T::animName)
      .Field("img", &T::img)
      .Field("recycleInterval", &T::recycleInterval)
      .Field("debrisTemplate", &T::debrisTemplate)
      .Field("pos", &T::pos)
      .Field("createInterval", &T::createInterval);
}

ENGINE_COMPONENT(game::RushMachineElephant) {
  using T = game::RushMachineElephant;
  type.Base<game::Drag>()
      .Field("boneAnim", &T::boneAnim)
      .Field("waterAnim", &T::waterAnim)
      .Field("dirtyNum", &T::dirtyNum)
      .Field("machine", &T::machine);
}

ENGINE_COMPONENT(game::RushZoneSensorElephant) { type.Field("jet", &game::RushZoneSensorElephant::jet); }

ENGINE_COMPONENT(game::RayMachineElephant) { type.Base<game::CuringLight>(); }

ENGINE_COMPONENT(game::IvoryCtrl) {
  using T = game::IvoryCtrl;
  type.Field("whiteteeth", &T::whiteteeth).Field("paleColor", &T::paleColor).Field("richColor", &T::richColor);
}
