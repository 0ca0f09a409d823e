// How the self-playing demo treats the crocodile, with one finger:
//   1. the syringe's needle is brought onto every pustule until it bursts;
//   2. each fresh pad is carried onto a gauze spot (the finger lifts once the
//      pad is laid, and presses the next pad when it is offered); then the
//      tweezers' tip rests on every soaked pad until they lift it;
//   3. the filer's nib is rubbed over the zones of every sore spot until its
//      germ is gone.
// Targets are found by name in the live scene; pieces already done are skipped.
#include <functional>
#include <string>

#include "engine/physics/collider.h"
#include "game/autoplay/gel_play.h"
#include "game/autoplay/patient_play.h"
#include "game/patients/crocodile/cotton_ctrl.h"
#include "game/patients/crocodile/crocodile_syring_ctrl.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/brother_finko_tweezer_ctrl.h"

namespace game {
namespace {

using autoplay::PatientPlay;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;

constexpr int kSpots = 5;
// Upper spots first, from the tools' side, then the lower ones.
constexpr int kOrder[kSpots] = {3, 2, 1, 5, 4};

// The screen point of the centre of `tool`'s own collider (its working tip).
std::function<glm::vec2()> TipOf(PatientPlay& play, Ref<SceneObject> tool) {
  return [&play, tool] {
    engine::Collider* c = tool ? tool->Get<engine::Collider>() : nullptr;
    return c ? play.ScreenOfCollider(*c) : play.finger().position();
  };
}

// --- Step 1: the syringe on every pustule -------------------------------------------------

Routine Drain(PatientPlay& play) {
  Ref<SceneObject> syringe(play.Find(CrocodileSyringCtrl::kObjectName));
  co_await play.WaitFor([syringe] { return PatientPlay::Shown(syringe.get()); }, 3);
  if (!syringe) co_return;
  std::function<glm::vec2()> tip = TipOf(play, syringe);
  for (int i : kOrder) {
    SceneObject* pustule = play.Find("StepOne/Pus" + std::to_string(i));
    Ref<CrocodilePusCtrl> pus(pustule ? pustule->Get<CrocodilePusCtrl>() : nullptr);
    if (!pus || pus->burst()) continue;
    std::function<bool()> burst = [pus] { return !pus || pus->burst(); };
    co_await play.BringPoint(syringe.get(), tip, play.ScreenOfPivot(*pustule), 4, 6, burst);
    if (!syringe) co_return;
  }
  co_await play.finger().Release();
}

// --- Step 2: the pads laid, then picked off --------------------------------------------------

Routine LayPads(PatientPlay& play) {
  Ref<SceneObject> tool(play.Find("Cotton"));
  Ref<CottonCtrl> cotton(tool ? tool->Get<CottonCtrl>() : nullptr);
  if (!cotton) co_return;
  std::function<glm::vec2()> pad = TipOf(play, tool);
  for (int i : kOrder) {
    SceneObject* spotObj = play.Find("StepTwo/Spot" + std::to_string(i));
    Ref<CottonColliderCtrl> spot(spotObj ? spotObj->Get<CottonColliderCtrl>() : nullptr);
    if (!spot || !spot->isCollider) continue;
    // The next pad comes once the last one has soaked in a little.
    co_await play.WaitFor([cotton] { return !cotton || cotton->holdsPad(); }, 3);
    if (!cotton || !cotton->holdsPad()) co_return;
    std::function<bool()> laid = [spot] { return !spot || !spot->isCollider; };
    co_await play.BringPoint(tool.get(), pad, play.ScreenOfPivot(*spotObj), 4, 6, laid);
    co_await play.finger().Release();
  }
}

Routine PickPads(PatientPlay& play) {
  Ref<SceneObject> tweezers(play.Find("Tweezers"));
  Ref<SceneObject> tipNode(play.Find("Tweezers/tweezersCenterNode"));
  co_await play.WaitFor([tweezers] { return PatientPlay::Shown(tweezers.get()); }, 5);
  if (!tweezers || !tipNode) co_return;
  // The tweezers fade in while the crocodile says what they are for; a
  // child listens before taking them (taking them cuts the line short).
  co_await play.finger().Hold(1.f);
  co_await play.WaitFor(
      [] {
        AudioManager* audio = Audio();
        engine::SoundSource* voice = audio ? audio->voiceSource.get() : nullptr;
        return !voice || !voice->isPlaying();
      },
      5);
  Ref<BrotherFinkoTweezerCtrl> ctrl(tweezers->Get<BrotherFinkoTweezerCtrl>());
  std::function<glm::vec2()> tip = TipOf(play, tipNode);
  for (int i : kOrder) {
    Ref<SceneObject> pad(play.Find("StepTwo/Spot" + std::to_string(i) + "/Pad"));
    if (!PatientPlay::Shown(pad.get())) continue;
    co_await play.WaitFor([ctrl] { return !ctrl || ctrl->tweezersState == TweezersState::Open; }, 5);
    if (!ctrl) co_return;
    // The tip rests on the pad for half a second; the jaws close and lift it.
    std::function<bool()> lifted = [pad] { return !PatientPlay::Shown(pad.get()); };
    co_await play.BringPoint(tweezers.get(), tip, play.ScreenOfPivot(*pad->parent()), 4, 6, lifted);
    co_await play.WaitFor(lifted, 4);
    co_await play.finger().Release();
  }
}

// --- Step 3: ointment on every sore spot ------------------------------------------------------

Routine Anoint(PatientPlay& play) {
  Ref<SceneObject> filer(play.Find("DentalFiler"));
  Ref<SceneObject> nib(play.Find("DentalFiler/dental_fillerTrigger"));
  co_await play.WaitFor([filer] { return PatientPlay::Shown(filer.get()); }, 3);
  if (!filer || !nib) co_return;
  std::function<glm::vec2()> tip = TipOf(play, nib);
  for (int i : kOrder) {
    Ref<SceneObject> spot(play.Find("Pills/Pill" + std::to_string(i)));
    co_await play.WaitFor([spot] { return PatientPlay::Shown(spot.get()); }, 2);
    if (spot) co_await autoplay::AnointTarget(play, filer.get(), tip, spot.get());
    if (!filer) co_return;
  }
  co_await play.finger().Release();
}

Routine PlayCrocodile(PatientPlay& play, int step) {
  co_await play.finger().Release();  // every step starts with a fresh press
  if (step == 1) co_await Drain(play);
  if (step == 2) {
    co_await LayPads(play);
    co_await PickPads(play);
  }
  if (step == 3) co_await Anoint(play);
}

}  // namespace
}  // namespace game

AUTOPLAY_PATIENT("crocodile", game::PlayCrocodile);
