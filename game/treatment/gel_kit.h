#pragma once
// The gel kit: dental gel painted onto sore spots until their germs die.
//
//   PillRt               a target's marker: an outline that blinks to show
//                        where the gel goes, and stops as soon as anything
//                        is painted ("PaperDraw");
//   PillTrigger          one gel zone of a target: covered once the
//                        applicator's tip ("dental_fillerTrigger") has
//                        stayed on it for timeNum seconds in all;
//   PillTriggerCtrl      a target: its painting surface, its zones and its
//                        germs; when every zone is covered the germs go;
//   MomFinkoDestoryGerm  the germs and swelling of one target: shown after
//                        the suction ("ShowGerm"), removed once, then
//                        "MomFinkoDesGerm" (the marker);
//   MomFinkoDentalFiler  the applicator: follows the finger, hints at a
//                        target left to treat after waitTime idle seconds,
//                        and announces "MomFinkoDentalFilerFinish" when the
//                        germs of every target are gone.
//
// The counts that must agree come from the content: a target covers the
// zones it holds (posNum), the applicator treats the markers it lists
// (finishNum), so a patient with more or fewer spots needs no code.
// Nothing here knows which patient uses it; the effect "apply gel" is the
// current patient's own clip.
#include <random>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"
#include "game/treatment/paper.h"
#include "game/treatment/step_clock.h"

namespace game {

class PillTriggerCtrl;

class PillRt : public engine::Named<PillRt> {
 public:
  static constexpr float kRiseTime = 0.2f, kShowTime = 0.5f, kLowAlpha = 0.4f, kStopTime = 0.1f;

  engine::Ref<engine::Image> image;  // the outline
  bool isLock = false;               // treated: no more blinking

  // Blinks `count` times (each: up to opaque over 0.2 s, 0.5 s, down to 0.4
  // over 0.2 s, 0.5 s), restarting a blink in progress; nothing once locked.
  void Blink(int count);
  // Stops the blink and fades the outline out over 0.1 s.
  void StopBlink();
  bool blinking() const { return blink_.running(); }

  void OnStart() override;

 private:
  engine::Routine BlinkRoutine(int count);
  engine::RoutineHandle blink_;
};

class PillTrigger : public engine::Named<PillTrigger>, public engine::TriggerHandler {
 public:
  static constexpr const char* kToolName = "dental_fillerTrigger";

  float timeNum = 1;  // seconds of gel the zone needs
  engine::Ref<PillTriggerCtrl> ctrl;
  float timeCount = 0;  // seconds of gel so far (adds up over contacts)
  bool lockBool = false;

  void OnTriggerBegin(engine::Collider& other) override { Gel(other); }
  void OnTriggerStay(engine::Collider& other) override { Gel(other); }

 private:
  void Gel(engine::Collider& other);
  StepClock clock_;
};

class MomFinkoDestoryGerm;

class PillTriggerCtrl : public engine::Named<PillTriggerCtrl> {
 public:
  // Zones to cover: the zones of this target found under it when it wakes.
  float posNum = 0;
  engine::Ref<engine::PolygonCollider> polygonCollider;
  engine::Ref<engine::RawImage> rawImage;  // the gel picture (the surface's paint)
  float posCount = 0;
  engine::Ref<MomFinkoDestoryGerm> momFinkoDestoryGerm;
  engine::Ref<Paper> paper;

  // A zone is covered; the last one starts the germs' removal and fades the gel out.
  void CountZone();
  bool done() const { return done_; }

  void OnWake() override;
  void OnEnabled() override;

 private:
  bool done_ = false;
};

class MomFinkoDestoryGerm : public engine::Named<MomFinkoDestoryGerm> {
 public:
  engine::Ref<engine::Image> gum1, swollen_gum;
  engine::Ref<engine::SkeletonImage> germAnim;    // may be none
  engine::Ref<engine::SceneObject> germImgObj;    // a still germ picture; may be none
  engine::Ref<engine::SkeletonImage> bubbleAnim;  // may be none ("xiaoshi")
  engine::Ref<engine::SceneObject> germPos, bubblePos;
  float detumescenceTime = 2;
  float movegermTime = 0.5f;
  engine::Ref<engine::Image> dirtyTooth, dirtyTooth2;  // the second may be none
  engine::Ref<PillRt> pillRt;
  engine::RoutineHandle removeRoutine;

  // "ShowGerm": the germ comes (grows to 0.8 over 0.8 s) and jumps.
  void ShowGerm();
  // Starts the removal (once): the swelling goes down, the dirty teeth
  // clear, the germ flies off and the foam pops; then "MomFinkoDesGerm".
  void StartRemoval();
  bool removed() const { return removed_; }

  void OnStart() override;

 private:
  engine::Routine Remove();
  bool started_ = false;
  bool removed_ = false;
};

class MomFinkoDentalFiler : public engine::Named<MomFinkoDentalFiler, Drag> {
 public:
  engine::Ref<engine::SceneObject> down, top;   // pictures for the lower and the upper teeth
  std::vector<engine::Ref<PillRt>> pillRtList;  // markers still to treat
  int finishCount = 0;
  // Targets to treat: the markers listed when the applicator starts.
  int finishNum = 4;
  float waitTime = 3;  // idle seconds before a hint
  float waitTimeCount = 0;
  engine::RoutineHandle hintRoutine;

  // "MomFinkoDesGerm": a target is treated.
  void MomFinkoDesGerm(engine::Ref<engine::SceneObject> marker);

  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  engine::Routine Hint(engine::Ref<PillRt> marker);
  std::mt19937 pick_{20261226u};
  bool finished_ = false;
};

}  // namespace game
