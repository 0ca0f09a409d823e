#pragma once
// OralIrrigator: the water jet held over loosened pieces (flakes, teeth).
// Each piece it sprays reports itself ("ClearTrigger", with the piece) and
// the water in the mouth rises one equal part towards full; the jet leaving
// a piece ("StopClearTrigger") holds the water where it is until the jet
// sprays again. Each piece that has cleared reports "OralIrrigatorFinishListen";
// after the last one the water fills to the top and the jet announces
// "OralIrrigatorFinish".
//
// The water is a skeletal graphic driven by a WaterLevel (its animation
// "big" rising over `fullTime` seconds): the parts are computed in floats,
// so the water always ends full whatever the number of pieces. The jet's
// own animation loops "pengshui" while held and "pengshui-idle" otherwise.
//
// Variants place the jet and play its sounds (OralIrrigatorMomFinko); a
// variant may also react when the water has risen for the first piece and
// a second one comes (SecondPieceComing).
//
// Bus events handled (registered when the jet starts): "ClearTrigger"
// (Ref<SceneObject> piece), "StopClearTrigger", "OralIrrigatorFinishListen".
// Sent: "OralIrrigatorFinish".
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/treatment/drag.h"
#include "game/treatment/water_level.h"

namespace game {

class OralIrrigator : public engine::Named<OralIrrigator, Drag> {
 public:
  static constexpr float kWaterMoveTime = 0.5f;

  // --- Content fields ------------------------------------------------------
  engine::Ref<engine::SceneObject> waterJet;     // the jet's transform (placed by a variant)
  engine::Ref<engine::SkeletonImage> waterAnim;  // the water filling the mouth
  // Its level; the WaterLevel on waterAnim's object when unset.
  engine::Ref<WaterLevel> waterLevel;
  engine::Ref<engine::SkeletonImage> boneAnim;  // the jet's own animation
  // Pieces to wash; the patient sets it from the pieces its content holds.
  int finishNum = 0;
  // Where the water goes (local y) when the first piece is sprayed.
  float firstWaterY = -500;

  // --- State ---------------------------------------------------------------
  int finishCount = 0;
  float waterStopTime = 0;  // the level the water rises to now (seconds of its animation)
  float waterStepTime = 0;  // one piece's part of the water
  std::vector<engine::Ref<engine::SceneObject>> checkList;  // pieces sprayed so far
  bool isFirstTime = true;                                  // the water has not started yet
  std::string animationName;

  // Bus handlers.
  void ClearTrigger(engine::Ref<engine::SceneObject> piece);
  void StopClearTrigger();
  void OralIrrigatorFinishListen();

  // The water's level driver (see waterLevel).
  WaterLevel* Level() const;
  // Pieces being sprayed right now.
  int spraying() const { return spraying_; }
  bool finished() const { return finished_; }

  void OnStart() override;
  void OnFrame(float dt) override;

 protected:
  // A piece is sprayed while exactly one has been recorded (the second
  // piece comes, or the first again): nothing in the base.
  virtual void SecondPieceComing() {}

 private:
  engine::Routine Finish();
  int spraying_ = 0;
  bool finished_ = false;
};

}  // namespace game
