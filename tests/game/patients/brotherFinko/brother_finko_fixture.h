#pragma once
// Brother Finko headless on the shared patient fixture (patient_fixture.h),
// with the tweezers' and toothbrush's aiming helpers of his own tests.
#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/patients/brotherFinko/brother_finko_ctrl.h"
#include "game/patients/brotherFinko/brother_finko_toothbrush_ctrl.h"
#include "game/patients/brotherFinko/tooth_bubble_ctrl.h"
#include "game/treatment/brother_finko_thorn_ctrl.h"
#include "game/treatment/brother_finko_tweezer_ctrl.h"
#include "game/treatment/garbages_ctrl.h"
#include "tests/game/patients/patient_fixture.h"

namespace finko_test {

using namespace engine;

class FinkoTest : public patient_test::PatientTest {
 protected:
  FinkoTest() : PatientTest("brotherFinko") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e : {"AddGarbage", "ShowBubble", "PickUpTheTweezers"}) bus->Listen(e);
  }

  // Places the patient as the treatment room does and masks it ("MoveIn").
  void PlacePatient() { ctrl = PatientTest::PlacePatient<game::BrotherFinkoCtrl>(); }

  game::BrotherFinkoTweezerCtrl* Tweezers() const { return Find("Tweezers")->Get<game::BrotherFinkoTweezerCtrl>(); }
  // One step of aiming the held tweezers: the finger moves so that their
  // centre node goes to `target` (world); presses on the tool first when
  // the finger is up.
  void AimTip(glm::vec3 target) {
    if (!rt.pointer().held()) Press(Find("Tweezers")->rect().position());
    glm::vec3 d = target - World("Tweezers/tweezersCenterNode");
    d.z = 0;
    MoveTo(camera->ScreenToWorld(rt.pointer().position()) + d);
  }
  // Aims until the centre node rests on `target`.
  void PutTipOn(glm::vec3 target) {
    for (int i = 0; i < 120; ++i) {
      glm::vec3 d = target - World("Tweezers/tweezersCenterNode");
      if (glm::length(glm::vec2(d)) < 0.02f) return;
      AimTip(target);
    }
  }
  bool TipTouches(const std::string& piece) const {
    return PhysicsWorld::Current()->InContact(*Find("Tweezers/tweezersCenterNode")->Get<CircleCollider>(),
                                              *Find(piece)->Get<CircleCollider>());
  }
  // Rests the tweezers' centre node on `piece` until the contact has lasted
  // `hold` seconds, then takes it off; returns the whole contact's length.
  double TouchPiece(const std::string& piece, double hold) {
    const glm::vec3 target = World(piece);
    double begin = -1;
    for (int i = 0; i < 600; ++i) {
      AimTip(target);
      if (begin < 0 && TipTouches(piece)) begin = now();
      if (begin >= 0 && now() - begin >= hold - 1e-6) break;
    }
    const glm::vec3 aside = target + glm::vec3(0, -1.2f, 0);
    while (TipTouches(piece)) AimTip(aside);
    return now() - begin;
  }
  // Where the toothbrush must be (local to its step object) for its
  // collider, which it moves by quadrant, to centre on `spot` (local too).
  static glm::vec2 BrushPlaceFor(glm::vec2 spot) {
    using B = game::BrotherFinkoToothbrushCtrl;
    EXPECT_TRUE(spot.x > B::kOffsetRightX || spot.x < B::kOffsetLeftX) << "a spot the brush can't centre on";
    EXPECT_TRUE(spot.y > B::kOffsetUpperY || spot.y < B::kOffsetLowerY) << "a spot the brush can't centre on";
    return {spot.x > B::kOffsetRightX ? spot.x - B::kOffsetRightX : spot.x - B::kOffsetLeftX,
            spot.y > B::kOffsetUpperY ? spot.y - B::kOffsetUpperY : spot.y - B::kOffsetLowerY};
  }
  // Drags the held toothbrush (pressing it first when needed) so that it
  // stands at `local` in its step object, and lets it settle.
  void BrushTo(glm::vec2 local) {
    SceneObject* brush = Find("StepTwo/Step2");
    if (!rt.pointer().held()) Press(brush->rect().position());
    glm::vec3 target = Find("StepTwo")->rect().TransformPoint(glm::vec3(local, 0));
    glm::vec3 grabOffset = camera->ScreenToWorld(rt.pointer().position()) - brush->rect().position();
    MoveTo(target + glm::vec3(grabOffset.x, grabOffset.y, 0));
    RunUntil([&] { return glm::length(glm::vec2(brush->rect().localPosition()) - local) < 1.f; }, 1.5);
  }

  game::BrotherFinkoCtrl* ctrl = nullptr;
};

}  // namespace finko_test
