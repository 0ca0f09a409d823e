/*
 * Turns the player's handling of the lion's three tools into progress on the patient. While a tool
 * is held, its local position picks the picture or erase tip that faces the gum. Contacts are told
 * apart by the name of the other collider's object, so renaming those objects in the prefab stops
 * the treatment. An ointment contact passes from the spot to its area, which counts it and runs
 * the wipe; a light contact adds time at the mouth. Results leave as bus messages, each "DrawEnd"
 * and "LionLightInspectionEnd" guarded by its sender's isSend flag.
 */
#include "game/patients/lion/lion_tools.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/patients/lion/lion_sound_names.h"
#include "game/treatment/show_util.h"

namespace game {

namespace {

// Contacts are reported once per physics step, so one step is the time of a contact report.
float LionPhysicsStep() {
  engine::Runtime* rt = engine::Runtime::Current();
  // Without a runtime a report still counts as 0.02 s, so one second of light takes 50 reports.
  return rt ? rt->time().fixedDeltaTime : 0.02f;
}

}  // namespace

// --- OintmentMachineLion --------------------------------------------------------------

void OintmentMachineLion::OnFixedStep(float dt) {
  Drag::OnFixedStep(dt);
  if (refreshPos) Aim();
}

// The picture changes sides at y = 0, and at exactly 0 nothing changes. Between x = -300 and 300
// the last mirroring stays, so the picture does not flip back and forth near the middle: mirrored
// at (350, 40), it is still mirrored at (100, 40) and turns back only left of -300.
void OintmentMachineLion::Aim() {
  const glm::vec3 p = rect().localPosition();
  engine::SceneObject* top = topObj.get();
  engine::SceneObject* bottom = bottomObj.get();
  if (p.y > 0) {
    SetShown(topObj, true);
    SetShown(bottomObj, false);
    if (!top) return;
    if (p.x > 300)
      top->rect().SetLocalScale({-1, 1, 1});
    else if (p.x < -300)
      top->rect().SetLocalScale({1, 1, 1});
  } else if (p.y < 0) {
    SetShown(bottomObj, true);
    SetShown(topObj, false);
    if (!bottom) return;
    if (p.x > 300) {
      // The lower picture is tilted as well as mirrored; angle and scale change sign together, so
      // the two sides are mirror images.
      bottom->rect().SetLocalEulerAngles({0, 0, -120});
      bottom->rect().SetLocalScale({-1, 1, 1});
    } else if (p.x < -300) {
      bottom->rect().SetLocalEulerAngles({0, 0, 120});
      bottom->rect().SetLocalScale({1, 1, 1});
    }
  }
}

// --- PillTriggerForLion ------------------------------------------------------------------

void PillTriggerForLion::OnTriggerBegin(engine::Collider& other) {
  if (counted_ || other.object()->name() != kApplicator) return;
  // Marked before the area hears of it, so a further contact with the same spot cannot count
  // twice.
  counted_ = true;
  if (PillTriggerCtrlForLion* area = pillTriggerCtrlForLion.get())
    area->CountSpot();
  else
    engine::Log::Error("PillTriggerForLion '" + object()->name() + "': no area to count at");
  // The spot disappears even when it has no area to report to.
  object()->SetActive(false);
}

// --- PillTriggerCtrlForLion ----------------------------------------------------------------

float PillTriggerCtrlForLion::TargetFor(int spots, float percent) {
  // In whole hundredths, so that 20 spots at 50 % need exactly 10.
  const double target = double(spots) * double(percent) / 100.0;
  // The clamp keeps the target within reach: 150 % of 20 spots would be 30 and becomes 20.
  return float(std::clamp(target, 0.0, double(spots)));
}

// Only direct children of the surface that carry the spot component count; other children do not
// raise the target. Until this has run the target is 0, and the first covered spot would start the
// wipe.
void PillTriggerCtrlForLion::OnStart() {
  childNum = 0;
  if (Paper* surface = paper.get())
    for (size_t i = 0; i < surface->object()->childCount(); ++i)
      if (surface->object()->child(i)->Get<PillTriggerForLion>()) ++childNum;
  // The target may be a fraction: 7 spots at 50 % give 3.5, so the fourth spot starts the wipe.
  targetCount = TargetFor(childNum, fate);
  if (childNum == 0) engine::Log::Error("PillTriggerCtrlForLion '" + object()->name() + "': no spots to cover");
}

void PillTriggerCtrlForLion::CountSpot() {
  if (isSend) return;
  ++childCount;
  // The small slack absorbs rounding in the float target and is far less than one spot.
  if (float(childCount) + 1e-4f >= targetCount) StartWipe();
}

void PillTriggerCtrlForLion::StartWipe() {
  // The treated gum has to be active before the mask grows, or the wipe would uncover nothing.
  SetShown(blueObj, true);
  engine::SceneObject* wipe = infusionMaskRect.get();
  if (!wipe) {
    // With no wipe to play the area ends at once, so the step can still be completed.
    WipeEnded();
    return;
  }
  // A later spot starts the wipe again; whichever wipe ends first announces.
  engine::KillTweensOf(wipe);
  wipe->rect().SetSizeDelta({kWipeStartSize, kWipeStartSize});
  engine::Runtime* rt = engine::Runtime::Current();
  // A screen 1080 wide gives an end size of 3240.
  const float end = std::floor(3.f * float(rt ? rt->screenWidth() : 0));
  wiping_ = true;
  // The tween may end after the area is gone, so the callback goes through a Ref and checks it.
  engine::Ref<PillTriggerCtrlForLion> self(this);
  engine::SizeTo(wipe, {end, end}, timeAni).OnDone([self] {
    if (PillTriggerCtrlForLion* area = self.get()) area->WipeEnded();
  });
}

void PillTriggerCtrlForLion::WipeEnded() {
  wiping_ = false;
  if (isSend) return;
  // Set before the message is sent, so nothing that happens during the sending can announce the
  // area again.
  isSend = true;
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  // The spots are children of the surface and go with it.
  if (Paper* surface = paper.get()) surface->object()->SetActive(false);
  Msg::Send("DrawEnd");
}

// --- DentalMasticLion ------------------------------------------------------------------------

void DentalMasticLion::OnPointerPress(const engine::PointerEvent& e) {
  Drag::OnPointerPress(e);
  // The base handles the event first, so the tip works from the tool's updated state. The tip is
  // looked up at each event, so touches follow whichever one Aim chose last; with none set the
  // tool can still be dragged.
  if (Scratch* tip = currentScratch.get()) tip->PointerDown(e);
}

void DentalMasticLion::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  if (Scratch* tip = currentScratch.get()) tip->Drag(e);
}

void DentalMasticLion::OnPointerRelease(const engine::PointerEvent& e) {
  Drag::OnPointerRelease(e);
  if (Scratch* tip = currentScratch.get()) tip->PointerUp(e);
}

void DentalMasticLion::OnFrame(float dt) {
  Drag::OnFrame(dt);
  if (refreshPos) Aim();
}

// Between y = 0 and 160 the last tip stays in use, which keeps the tips from swapping back and
// forth between the gums: chosen at y = 200, the upper tip is kept at 80 and gives way to the
// lower one below 0.
void DentalMasticLion::Aim() {
  const glm::vec3 p = rect().localPosition();
  Scratch* top = topObj.get();
  Scratch* bottom = bottomObj.get();
  if (p.y > 160) {
    SetShown(bottomObj, false);
    if (!top) return;
    SetShown(topObj, true);
    currentScratch = topObj;
    top->rect().SetLocalPosition({19.78f, 56.78f, 0});
    // Between 360 and 780 the last turn is kept. Sides are mirrored by a half turn about y, not by
    // a negative scale.
    if (p.x > 780)
      top->rect().SetLocalEulerAngles({0, 0, -100});
    else if (p.x < 360)
      top->rect().SetLocalEulerAngles({0, 180, -100});
  } else if (p.y < 0) {
    SetShown(topObj, false);
    if (!bottom) return;
    SetShown(bottomObj, true);
    currentScratch = bottomObj;
    bottom->rect().SetLocalPosition({19.77f, -61, 0});
    // The lower tip has its own limits, 175 and 540, and its half turn belongs to the right side,
    // where the upper tip has it on the left.
    if (p.x > 540)
      bottom->rect().SetLocalEulerAngles({0, 180, 82});
    else if (p.x < 175)
      bottom->rect().SetLocalEulerAngles({0, 0, 82});
  }
}

// --- RayLion ------------------------------------------------------------------------------------

void RayLion::OnFrame(float dt) {
  CuringLight::OnFrame(dt);
  // Switching only when the held state and the working state differ avoids switching on again in
  // every frame of a long hold.
  if (refreshPos && !isWork)
    SwitchOn();
  else if (!refreshPos && isWork)
    SwitchOff();
}

void RayLion::SwitchedOn() { Msg::Send("RayLionWork"); }

// --- MouthCtrlLion --------------------------------------------------------------------------------

void MouthCtrlLion::OnTriggerBegin(engine::Collider& other) {
  if (other.object()->name() != kBeam) return;
  engine::Image* green = greenTeeth.get();
  engine::Image* white = whiteTeeth.get();
  if (isFirst) {
    engine::ResumeTweensOf(green);
    engine::ResumeTweensOf(white);
  } else {
    // The first light starts both fades; every later one resumes them.
    isFirst = true;
    // The white teeth take 0.2 s longer: with animationTime 1 the green is gone after 1 s of light
    // and the white is full after 1.2 s.
    if (green) engine::FadeTo(green, 0.f, animationTime);
    if (white) engine::FadeTo(white, 1.f, animationTime + 0.2f);
  }
  // The first contact report counts as light too, not only the ones that follow it.
  Lit();
}

void MouthCtrlLion::OnTriggerStay(engine::Collider& other) {
  if (other.object()->name() == kBeam) Lit();
}

void MouthCtrlLion::OnTriggerEnd(engine::Collider& other) {
  if (other.object()->name() != kBeam) return;
  // Pausing instead of killing keeps the progress of the fades. timeCount also stands still
  // without contact, so the two stay in step over several visits of the beam.
  engine::PauseTweensOf(greenTeeth.get());
  engine::PauseTweensOf(whiteTeeth.get());
}

void MouthCtrlLion::Lit() {
  timeCount += LionPhysicsStep();
  // Adding 0.02 fifty times may land just under 1 in float; the slack keeps that from costing an
  // extra report.
  if (isSend || timeCount < animationTime - 1e-4f) return;
  isSend = true;
  Msg::Send("LionLightInspectionEnd");
}

}  // namespace game

ENGINE_COMPONENT(game::OintmentMachineLion) {
  using T = game::OintmentMachineLion;
  type.Base<game::Drag>().Field("topObj", &T::topObj).Field("bottomObj", &T::bottomObj);
}

ENGINE_COMPONENT(game::PillTriggerForLion) {
  type.Field("pillTriggerCtrlForLion", &game::PillTriggerForLion::pillTriggerCtrlForLion);
}

// The spot counts and the target are not registered, since OnStart works them out from the
// surface's children.
ENGINE_COMPONENT(game::PillTriggerCtrlForLion) {
  using T = game::PillTriggerCtrlForLion;
  type.Field("fate", &T::fate)
      .Field("blueObj", &T::blueObj)
      .Field("paper", &T::paper)
      .Field("infusionMaskRect", &T::infusionMaskRect)
      .Field("timeAni", &T::timeAni);
}

// currentScratch is registered so that a press has a tip to go to before Aim has chosen one.
ENGINE_COMPONENT(game::DentalMasticLion) {
  using T = game::DentalMasticLion;
  type.Base<game::Drag>()
      .Field("topObj", &T::topObj)
      .Field("bottomObj", &T::bottomObj)
      .Field("currentScratch", &T::currentScratch);
}

ENGINE_COMPONENT(game::RayLion) { type.Base<game::CuringLight>(); }

ENGINE_COMPONENT(game::MouthCtrlLion) {
  using T = game::MouthCtrlLion;
  type.Field("greenTeeth", &T::greenTeeth)
      .Field("whiteTeeth", &T::whiteTeeth)
      .Field("animationTime", &T::animationTime)
      .Field("isFirst", &T::isFirst);
}
