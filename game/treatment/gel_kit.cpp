/*
 * Treats germs with gel, from the first touch of the applicator to the message that all targets
 * are done. PillTrigger times the tool's contact with a zone and reports to PillTriggerCtrl, which
 * starts MomFinkoDestoryGerm when all its zones are covered. That one plays the removal and sends
 * "MomFinkoDesGerm" with its marker; MomFinkoDentalFiler counts these messages and sends the
 * finish. While the applicator isn't held, it also makes a random remaining PillRt marker blink as
 * a hint.
 */
#include "game/treatment/gel_kit.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/animation_util.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"
#include "game/treatment/show_util.h"

namespace game {

namespace {
constexpr const char* kApplyGel = "apply gel";
constexpr float kGelShowTime = 0.5f, kGelHideTime = 0.6f;
constexpr float kGermGrowTime = 0.8f, kGermScale = 0.8f;
constexpr float kSwellingHeadStart = 0.5f;  // the swelling goes this much sooner than the gum

// Fades `image` out over `seconds`, then hides its object.
void FadeAndHide(engine::Image* image, float seconds) {
  if (!image) return;
  engine::Ref<engine::SceneObject> obj(image->object());
  // The callback holds a Ref, not a pointer, because the object may be gone by the time the fade
  // ends.
  engine::FadeTo(image, 0.f, seconds).OnDone([obj] {
    if (engine::SceneObject* o = obj.get()) o->SetActive(false);
  });
}
}  // namespace

// --- PillRt ---------------------------------------------------------------------------

void PillRt::OnStart() { Msg::Add("PaperDraw", this, &PillRt::StopBlink); }

void PillRt::Blink(int count) {
  // Remove sets the lock, so a treated marker can't be made to blink again.
  if (isLock) return;
  if (blink_.running()) StopRoutine(blink_);
  blink_ = StartRoutine(BlinkRoutine(count));
}

engine::Routine PillRt::BlinkRoutine(int count) {
  for (int i = 0; i < count; ++i) {
    if (engine::Image* img = image.get()) engine::FadeTo(img, 1.f, kRiseTime);
    // The wait starts together with the fade, so kShowTime includes the rise. After the last blink
    // the outline rests at kLowAlpha; StopBlink is what takes it to 0.
    co_await WaitHelper::GetWait(kShowTime);
    if (engine::Image* img = image.get()) engine::FadeTo(img, kLowAlpha, kRiseTime);
    co_await WaitHelper::GetWait(kShowTime);
  }
}

void PillRt::StopBlink() {
  engine::Image* img = image.get();
  // The painting surface reports every frame it is painted on: an outline
  // already out of sight has nothing to stop.
  if (!blink_.running() && (!img || img->alpha() <= 0.f)) return;
  if (blink_.running()) StopRoutine(blink_);
  blink_ = {};
  if (!img) return;
  // Stopping the routine doesn't stop a fade it has already started, and that fade would work
  // against this one.
  engine::KillTweensOf(img);
  engine::FadeTo(img, 0.f, kStopTime);
}

// --- PillTrigger -------------------------------------------------------------------------

void PillTrigger::Gel(engine::Collider& other) {
  // Only the tool with this name counts; other colliders neither add time nor make a sound.
  if (other.object()->name() != kToolName) return;
  timeCount = clock_.Tick();
  if (AudioManager* audio = Audio()) audio->PlayEffectIfIdle(kApplyGel, false);
  // The sound goes on after the zone has counted, but lockBool lets it count only once.
  if (lockBool || !clock_.Reached(timeNum)) return;
  lockBool = true;
  if (PillTriggerCtrl* target = ctrl.get()) target->CountZone();
  object()->SetActive(false);
}

// --- PillTriggerCtrl ---------------------------------------------------------------------

void PillTriggerCtrl::OnWake() {
  int zones = 0;
  // Only zones that point back to this controller count. If there are none, the `posNum` from
  // content stays.
  for (PillTrigger* zone : object()->FindAllInChildren<PillTrigger>(true))
    if (zone->ctrl.get() == this) ++zones;
  if (zones > 0) posNum = float(zones);
}

void PillTriggerCtrl::OnEnabled() {
  if (engine::RawImage* gel = rawImage.get()) engine::FadeTo(gel, 1.f, kGelShowTime);
}

void PillTriggerCtrl::CountZone() {
  if (done_) return;
  posCount += 1;
  // With three zones, the first two calls return here and the third starts the removal.
  if (posCount < posNum) return;
  done_ = true;
  if (MomFinkoDestoryGerm* germ = momFinkoDestoryGerm.get()) germ->StartRemoval();
  if (engine::RawImage* gel = rawImage.get()) {
    // The gel may still be fading in from OnEnabled; that tween has to go before the fade out.
    engine::KillTweensOf(gel);
    engine::FadeTo(gel, 0.f, kGelHideTime);
  }
}

// --- MomFinkoDestoryGerm -------------------------------------------------------------------

void MomFinkoDestoryGerm::OnStart() { Msg::Add("ShowGerm", this, &MomFinkoDestoryGerm::ShowGerm); }

void MomFinkoDestoryGerm::ShowGerm() {
  engine::SkeletonImage* germ = germAnim.get();
  // Once the removal has started, a late "ShowGerm" must not bring the germ back.
  if (!germ || removed_ || started_) return;
  germ->SetEnabled(true);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_come, false);
  engine::ScaleTo(germ->object(), kGermScale, kGermGrowTime).OnDone([] {
    if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_jump, false);
  });
}

void MomFinkoDestoryGerm::StartRemoval() {
  // A second call would run the whole removal again and report the same target twice.
  if (started_) return;
  started_ = true;
  removeRoutine = StartRoutine(Remove());
}

engine::Routine MomFinkoDestoryGerm::Remove() {
  engine::SkeletonImage* germ = germAnim.get();
  if (germ) {
    // The germ may still be growing from ShowGerm. It is then hidden, and the still picture takes
    // its place for the move.
    engine::KillTweensOf(germ->object());
    germ->SetEnabled(false);
  }
  // With a detumescenceTime of 2 the swelling fades in 1.5 s and the gum in 2 s. Below 0.5 the
  // result would be negative, so it is held at 0.
  FadeAndHide(swollen_gum.get(), std::max(detumescenceTime - kSwellingHeadStart, 0.f));
  FadeAndHide(gum1.get(), detumescenceTime);
  // The applicator keeps this marker in its list until the removal is reported; the lock makes a
  // hint that picks it do nothing.
  if (PillRt* marker = pillRt.get()) {
    marker->StopBlink();
    marker->isLock = true;
  }
  if (engine::Image* tooth = dirtyTooth2.get()) engine::FadeTo(tooth, 0.f, movegermTime);
  if (engine::Image* tooth = dirtyTooth.get()) engine::FadeTo(tooth, 0.f, movegermTime);
  engine::SceneObject* picture = germImgObj.get();
  if (germ && picture) {
    picture->SetActive(true);
    if (engine::SceneObject* to = germPos.get()) engine::MoveLocalTo(picture, to->rect().localPosition(), movegermTime);
  }
  engine::SkeletonImage* bubble = bubbleAnim.get();
  if (bubble) {
    bubble->SetEnabled(true);
    if (engine::SceneObject* to = bubblePos.get())
      engine::MoveLocalTo(bubble->object(), to->rect().localPosition(), movegermTime);
  }
  // Covers the tooth fades and both moves, which all take movegermTime. The gum fades run on their
  // own time and hide their objects themselves.
  co_await WaitHelper::GetWait(movegermTime);

  SetShown(dirtyTooth, false);
  SetShown(dirtyTooth2, false);
  // After the wait `germ` only tells whether there was one; it must not be dereferenced, as the
  // object may be gone.
  if (germ) {
    if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_killed, false);
    SetShown(germImgObj, false);
  }
  // Fetched again after each wait, because the bubble may have been destroyed in the meantime.
  if ((bubble = bubbleAnim.get()) != nullptr) {
    co_await AnimationUtil::Instance()->PlayAndWait(bubble, "xiaoshi");
    if ((bubble = bubbleAnim.get()) != nullptr) bubble->SetEnabled(false);
  }
  removed_ = true;
  PillRt* marker = pillRt.get();
  // Without a marker an empty Ref is sent; the applicator still counts it as a finished target.
  Msg::Send("MomFinkoDesGerm", engine::Ref<engine::SceneObject>(marker ? marker->object() : nullptr));
}

// --- MomFinkoDentalFiler -------------------------------------------------------------------

void MomFinkoDentalFiler::OnStart() {
  Drag::OnStart();
  // The applicator treats the targets it is given: one per marker.
  if (!pillRtList.empty()) finishNum = int(pillRtList.size());
  Msg::Add("MomFinkoDesGerm", this, &MomFinkoDentalFiler::MomFinkoDesGerm);
}

void MomFinkoDentalFiler::OnFrame(float dt) {
  Drag::OnFrame(dt);
  // At -5 the lower view shows; at exactly 0 the upper one does.
  const bool lower = object()->rect().localPosition().y < 0;
  if (engine::SceneObject* d = down.get()) d->SetActive(lower);
  if (engine::SceneObject* t = top.get()) t->SetActive(!lower);
  // Time in the hand isn't counted, but it doesn't reset the count either: the wait goes on from
  // where it stopped.
  if (refreshPos) return;
  waitTimeCount += dt;
  if (waitTimeCount < waitTime || hintRoutine.running()) return;
  std::erase_if(pillRtList, [](const engine::Ref<PillRt>& m) { return !m; });
  // Needed before the draw: with an empty list, `size() - 1` would wrap round to a huge index.
  if (pillRtList.empty()) return;
  std::uniform_int_distribution<size_t> any(0, pillRtList.size() - 1);
  hintRoutine = StartRoutine(Hint(pillRtList[any(pick_)]));
}

engine::Routine MomFinkoDentalFiler::Hint(engine::Ref<PillRt> marker) {
  if (PillRt* m = marker.get()) m->Blink(2);
  // Also ends if the marker is destroyed, so the hint can't hang. The count restarts only
  // afterwards, which puts a full waitTime between the end of one hint and the next.
  co_await engine::Until([marker] { return !marker || !marker->blinking(); });
  waitTimeCount = 0;
}

void MomFinkoDentalFiler::MomFinkoDesGerm(engine::Ref<engine::SceneObject> marker) {
  if (finished_) return;
  // Takes the treated marker out of the hints. finishNum was fixed at the start, so a shorter list
  // doesn't change the goal.
  std::erase_if(pillRtList, [&](const engine::Ref<PillRt>& m) { return !m || m->object() == marker.get(); });
  // With two markers the first message makes 1 and returns; the second makes 2 and sends the
  // finish.
  if (++finishCount < finishNum) return;
  finished_ = true;
  Msg::Send("MomFinkoDentalFilerFinish");
}

}  // namespace game

ENGINE_COMPONENT(game::PillRt) { type.Field("image", &game::PillRt::image).Field("isLock", &game::PillRt::isLock); }

ENGINE_COMPONENT(game::PillTrigger) {
  using T = game::PillTrigger;
  type.Field("timeNum", &T::timeNum).Field("ctrl", &T::ctrl).Field("timeCount", &T::timeCount);
}

// `posNum` is only a fallback, since OnWake overwrites it when it finds zones.
ENGINE_COMPONENT(game::PillTriggerCtrl) {
  using T = game::PillTriggerCtrl;
  type.Field("posNum", &T::posNum)
      .Field("polygonCollider", &T::polygonCollider)
      .Field("rawImage", &T::rawImage)
      .Field("momFinkoDestoryGerm", &T::momFinkoDestoryGerm)
      .Field("paper", &T::paper);
}

ENGINE_COMPONENT(game::MomFinkoDestoryGerm) {
  using T = game::MomFinkoDestoryGerm;
  type.Field("gum1", &T::gum1)
      .Field("swollen_gum", &T::swollen_gum)
      .Field("germAnim", &T::germAnim)
      .Field("germImgObj", &T::germImgObj)
      .Field("bubbleAnim", &T::bubbleAnim)
      .Field("germPos", &T::germPos)
      .Field("bubblePos", &T::bubblePos)
      .Field("detumescenceTime", &T::detumescenceTime)
      .Field("movegermTime", &T::movegermTime)
      .Field("dirtyTooth", &T::dirtyTooth)
      .Field("dirtyTooth2", &T::dirtyTooth2)
      .Field("pillRt", &T::pillRt);
}

// Takes in the fields of Drag as well, so the applicator is set up like any other drag tool.
ENGINE_COMPONENT(game::MomFinkoDentalFiler) {
  using T = game::MomFinkoDentalFiler;
  type.Base<game::Drag>()
      .Field("down", &T::down)
      .Field("top", &T::top)
      .Field("pillRtList", &T::pillRtList)
      .Field("finishNum", &T::finishNum)
      .Field("waitTime", &T::waitTime);
}
