#pragma once
// Daddy Finko headless on the shared patient fixture (patient_fixture.h),
// with the x-ray video's player and the forceps' drag of his own tests.
#include <functional>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "game/patients/daddyFinko/daddy_finko_ctrl.h"
#include "game/treatment/forceps_kit.h"
#include "tests/game/patients/patient_fixture.h"

namespace daddy_test {

using namespace engine;

class DaddyTest : public patient_test::PatientTest {
 protected:
  DaddyTest() : PatientTest("daddyFinko") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e : {"ToothExtraction", "OpenDentalForceps", "CloseTipsGuide"}) bus->Listen(e);
    bus->ListenInt("TipsGlowGuide");
  }

  // Places the patient as the treatment room does and masks it ("MoveIn").
  void PlacePatient() { ctrl = PatientTest::PlacePatient<game::DaddyFinkoCtrl>(); }

  VideoPlayer* Player() const { return Find("StepOne/Video")->Get<VideoPlayer>(); }

  // Drags the forceps (pressing them first when the finger is up) towards
  // `local` in StepTwo, until `done` holds or they stand there.
  bool DragForcepsTo(glm::vec2 local, const std::function<bool()>& done = nullptr) {
    SceneObject* forceps = Find("StepTwo/Forceps");
    if (!rt.pointer().held()) Press(forceps->rect().position());
    const glm::vec3 grab = camera->ScreenToWorld(rt.pointer().position()) - forceps->rect().position();
    const glm::vec3 target = Find("StepTwo")->rect().TransformPoint(glm::vec3(local, 0));
    MoveTo(target + glm::vec3(grab.x, grab.y, 0));
    return RunUntil(
        [&] {
          if (done && done()) return true;
          return glm::length(glm::vec2(forceps->rect().localPosition()) - local) < 1.f;
        },
        3);
  }

  game::DaddyFinkoCtrl* ctrl = nullptr;
};

}  // namespace daddy_test
