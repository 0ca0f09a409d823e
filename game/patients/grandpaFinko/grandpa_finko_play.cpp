// How the self-playing demo treats Grandpa Finko, one finger on the live
// patient (the demo has already tapped the step's tool, and waits for
// "FinishStep" afterwards):
//   1. once the syringe has slid in, its needle is brought onto each gum
//      target still waiting, and the finger lets go while the injection plays;
//   2. the drill's tip is held on each gum until the gum is open (its stages
//      follow each other on the same place);
//   3. each hammer is tapped four times where its hint shows, a tap once the
//      last one has played.
#include <string>

#include "engine/physics/collider.h"
#include "game/autoplay/patient_play.h"
#include "game/patients/grandpaFinko/grandpa_drill.h"
#include "game/patients/grandpaFinko/grandpa_hammer.h"
#include "game/patients/grandpaFinko/grandpa_injection.h"
#include "game/treatment/drag.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;

// --- Step 1: both injections ------------------------------------------------------

Routine PlayInjections(PatientPlay& play) {
  Ref<SceneObject> syringe(play.Find("StepOne/syring"));
  co_await play.WaitArrived(syringe.get(), play.Find("StepOne/SyringPos"), 3);
  Ref<engine::BoxCollider> needle(syringe ? syringe->Get<engine::BoxCollider>() : nullptr);
  Ref<GrandpaStepOneCtrl> injections(play.Find("StepOne") ? play.Find("StepOne")->Get<GrandpaStepOneCtrl>() : nullptr);
  if (!needle || !injections) co_return;
  for (const char* name : {"StepOne/target1", "StepOne/target2"}) {
    Ref<SyringGumCtrl> gum(play.Find(name) ? play.Find(name)->Get<SyringGumCtrl>() : nullptr);
    Ref<engine::Collider> area(gum ? gum->collision : Ref<engine::Collider>());
    if (!gum || !area || gum->used()) continue;
    // Between the injections the syringe comes back on its own.
    co_await play.WaitFor(
        [syringe, injections] {
          return !injections || (!injections->injecting() && PatientPlay::Shown(syringe.get()));
        },
        4);
    if (!syringe || !PatientPlay::Shown(syringe.get())) co_return;
    co_await play.BringPoint(
        syringe.get(), [&play, needle] { return needle ? play.ScreenOfCollider(*needle) : glm::vec2(0); },
        play.ScreenOfCollider(*area), 4, 8, [gum] { return !gum || gum->used(); });
    co_await play.finger().Release();
    if (gum && gum->used() && gum->isUp) {
      co_await play.WaitFor([] { return false; }, 0.6f);
      play.Picture("injection");  // the plunger half way down
    }
  }
}

// --- Step 2: both gums drilled open ----------------------------------------------------

// The stage of a gum the drill works on now: the first of its chain still shown.
GrandpaGumCtrl* OpenStage(PatientPlay& play, const std::string& gum) {
  for (const char* stage : {"1", "2", "3"})
    if (SceneObject* o = play.Find("StepTwo/" + gum + stage); PatientPlay::Shown(o)) return o->Get<GrandpaGumCtrl>();
  return nullptr;
}

Routine PlayDrilling(PatientPlay& play) {
  Ref<SceneObject> drill(play.Find("StepTwo/drillObj"));
  co_await play.WaitFor([drill] { return PatientPlay::Shown(drill.get()); }, 3);
  Ref<engine::PolygonCollider> tip(drill ? drill->Get<engine::PolygonCollider>() : nullptr);
  if (!tip) co_return;
  for (const char* gum : {"Upper", "Lower"}) {
    GrandpaGumCtrl* stage = OpenStage(play, gum);
    if (!stage) continue;
    Ref<SceneObject> place(stage->object());
    const glm::vec2 target = play.ScreenOfPivot(*place);
    // Held on the place (with a little wiggle, as a child drills) until the
    // last stage has faded into the hole.
    co_await play.BringPoint(
        drill.get(), [&play, tip] { return tip ? play.ScreenOfCollider(*tip) : glm::vec2(0); }, target, 3, 6);
    const glm::vec2 at = play.finger().position();
    for (int i = 0; i < 40 && OpenStage(play, gum); ++i) {
      co_await play.finger().Glide(at + glm::vec2(i % 2 ? -3.f : 3.f, 0), 0.1f);
      if (i == 12 && std::string(gum) == "Lower") play.Picture("drilling");  // the upper gum open, the lower cut
    }
  }
  co_await play.finger().Release();
}

// --- Step 3: four taps on each hammer ------------------------------------------------------

Routine PlayHammers(PatientPlay& play) {
  for (const char* name : {"StepThree/hammer_upper", "StepThree/hammer_lower"}) {
    Ref<SceneObject> setup(play.Find(name));
    co_await play.WaitFor([setup] { return PatientPlay::Shown(setup.get()); }, 4);
    Ref<GrandpaHammerCtrl> hammer(setup ? setup->Get<GrandpaHammerCtrl>() : nullptr);
    // The step's button lies over the whole mouth; the finger taps where the hint shows.
    SceneObject* spot = play.Find(std::string(name) + "/GuidePos");
    if (!hammer || !spot) co_return;
    const glm::vec2 at = play.ScreenOfPivot(*spot);
    while (hammer && hammer->clickCount < GrandpaHammerCtrl::kTaps) {
      co_await play.WaitFor([hammer] { return !hammer || !hammer->isClick; }, 3);
      co_await play.finger().Tap(at);
      co_await play.WaitFor([hammer] { return !hammer || hammer->isClick; }, 1);
      if (hammer && hammer->clickCount == 2 && std::string(name) == "StepThree/hammer_upper") {
        co_await play.WaitFor([] { return false; }, 0.3f);
        play.Picture("hammer");  // the hammer lands, the stars burst
      }
    }
  }
  Ref<SceneObject> stars(play.Find("StepThree/Stars"));
  co_await play.WaitFor([stars] { return PatientPlay::Shown(stars.get()); }, 3);
  play.Picture("implants");
}

}  // namespace

Routine PlayGrandpaFinko(PatientPlay& play, int step) {
  co_await play.finger().Release();
  switch (step) {
    case 1:
      co_await PlayInjections(play);
      break;
    case 2:
      co_await PlayDrilling(play);
      break;
    case 3:
      co_await PlayHammers(play);
      break;
    default:
      break;
  }
}

}  // namespace game

AUTOPLAY_PATIENT("grandpaFinko", game::PlayGrandpaFinko);
