#pragma once
// How the self-playing demo treats one patient. Each patient's folder
// registers a play script: a routine that, given the step the treatment room
// has just started, plays it the way a child would, with one finger on the
// screen. The demo taps the tools; the script only does what happens on the
// patient (dragging, holding, tapping what the patient shows).
//
// Everything goes through the runtime's one pointer, one change per frame,
// so the game sees exactly the presses, moves and releases of a finger.
//
//   engine::Routine PlayHippo(game::autoplay::PatientPlay& play, int step) {
//     if (step == 1) {
//       engine::SceneObject* brush = play.Find("StepOne/Brush");
//       co_await play.Bring(brush, brush, play.ScreenOf(*play.Find("StepOne/Tooth")));
//       co_await play.finger().Release();
//     }
//   }
//   AUTOPLAY_PATIENT("hippo", PlayHippo);
//
// Scripts are plain functions (a coroutine lambda's captures would not live
// long enough). The demo decides whether a step worked: it waits for the
// patient's "FinishStep" after the script ends, so a script may simply return
// once it has done everything the step needs.
//
// A step that offers a choice on the treatment room's tray is chosen by the
// script too (the demo taps only the step's tool):
//
//   co_await play.PickTrayItem("cell1");  // a wrong set: the tray comes back
//   co_await play.PickTrayItem("cell2");  // waits for it, then the right one
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace game::autoplay {

// Screen point (pixels, origin bottom-left) of an object: the centre of its
// rectangle, seen through its canvas's camera when the canvas is in camera
// space, otherwise through the main camera for world objects.
glm::vec2 ScreenPointOf(const engine::SceneObject& object);

// The finger: routines that press, move and release the runtime's pointer.
class Finger {
 public:
  explicit Finger(engine::Runtime& runtime) : runtime_(runtime) {}

  bool down() const { return runtime_.pointer().held(); }
  glm::vec2 position() const { return runtime_.pointer().position(); }

  // Press, stay two frames, release (a tap every button takes).
  engine::Routine Tap(glm::vec2 at);
  // Press at a point and stay one frame. A finger already down is lifted first.
  engine::Routine Press(glm::vec2 at);
  // Moves the pressed finger in a straight line to `to` over `seconds` (at
  // least one frame), one move per frame.
  engine::Routine Glide(glm::vec2 to, float seconds = 0.15f);
  // Keeps the finger where it is for `seconds`.
  engine::Routine Hold(float seconds);
  // Lifts the finger where it is and waits one frame; nothing when it is up.
  engine::Routine Release();

 private:
  engine::Runtime& runtime_;
};

// What a play script works with: the placed patient, the finger and helpers
// that find targets in the live scene.
class PatientPlay {
 public:
  PatientPlay(engine::Runtime& runtime, engine::SceneObject* patient)
      : runtime_(runtime), finger_(runtime), patient_(patient) {}

  engine::Runtime& runtime() { return runtime_; }
  Finger& finger() { return finger_; }
  engine::SceneObject* patient() const { return patient_; }
  double now() const { return runtime_.time().time; }

  // An object by path below the patient's root ("StepOne/Garbage1"), or,
  // for a single name, the first object of that name anywhere below it.
  engine::SceneObject* Find(const std::string& path) const;
  // The objects `prefix` + 1 ... `prefix` + count ("Mouth/Teeth/Tooth1", ...), each found as Find does.
  std::vector<engine::SceneObject*> FindNumbered(const std::string& prefix, int count) const;
  // A test of a target by its component C: `done` of the component, true
  // when the target has none.
  template <class C>
  static std::function<bool(engine::SceneObject&)> When(bool (*done)(const C&)) {
    return [done](engine::SceneObject& target) {
      const C* c = target.Get<C>();
      return !c || done(*c);
    };
  }
  // The object is there and shown.
  static bool Shown(const engine::SceneObject* object) { return object && object->activeInHierarchy(); }
  // Screen point of an object (see ScreenPointOf).
  glm::vec2 ScreenOf(const engine::SceneObject& object) const { return ScreenPointOf(object); }
  // Screen point of an object's world position (its pivot, not its rectangle's centre).
  glm::vec2 ScreenOfPivot(const engine::SceneObject& object) const;
  // Screen point of a point given in `space`'s local coordinates.
  glm::vec2 ScreenOfLocal(const engine::SceneObject& space, glm::vec3 local) const;
  // Screen point of a world point, seen the way `seenWith` is seen (through
  // the same canvas camera).
  glm::vec2 ScreenOfWorld(const engine::SceneObject& seenWith, glm::vec3 world) const;
  // Screen point of the centre of a collider's shape where it is now (some
  // tools move their collider's offset with their aim, and a polygon's
  // points need not sit around its offset).
  glm::vec2 ScreenOfCollider(const engine::Collider& collider) const;

  // Drags `tool` so that `node` (the tool itself or one of its parts) comes
  // to rest within `tolerance` pixels of `target` (screen). Presses on the
  // tool first when the finger is up, then moves the finger by the remaining
  // gap and lets the tool follow, again and again, at most `seconds` of game
  // time. The finger stays down at the end.
  engine::Routine Bring(engine::SceneObject* tool, engine::SceneObject* node, glm::vec2 target, float seconds = 4,
                        float tolerance = 4);
  // The same for any screen point `point()` that moves with the tool (the
  // centre of a collider whose offset follows the tool's aim, say), ending
  // early once `stop` holds when one is given.
  engine::Routine BringPoint(engine::SceneObject* tool, std::function<glm::vec2()> point, glm::vec2 target,
                             float seconds = 4, float tolerance = 4, std::function<bool()> stop = {});
  // Moves the pressed finger through `points` (screen), gliding `secondsEach` per leg.
  engine::Routine Stroke(std::vector<glm::vec2> points, float secondsEach = 0.15f);
  // Waits until `done` holds (checked every frame), at most `seconds`.
  engine::Routine WaitFor(std::function<bool()> done, float seconds);
  // Taps `button` once it shows (at most `seconds`) and has stood half a
  // second (a button comes up with a paused video); with `picture`, the
  // screen's picture is asked for just before the tap. Nothing when it
  // never shows.
  engine::Routine TapWhenShown(engine::SceneObject* button, float seconds, std::string picture = {});
  // Waits until `tool` has slid in onto `home` (a marker beside it, under the
  // same parent): shown, its local position within a unit of the marker's.
  engine::Routine WaitArrived(engine::SceneObject* tool, engine::SceneObject* home, float seconds = 3);

  // Paints or erases `mask` with `pen`: brings the pen's nib (its pivot) to
  // path[0], then strokes round the path (points in the mask's local units)
  // one leg at a time until the mask is done, at most `legs` legs. Done is
  // `done()` when given, else the mask hiding itself (an erase mask does at
  // its threshold). The finger stays down.
  engine::Routine PaintMask(engine::SceneObject* pen, engine::SceneObject* mask, std::vector<glm::vec2> path,
                            int legs = 12, std::function<bool()> done = {});

  // A tooth for the forceps: the marker where the forceps stand to grip it,
  // and whether they have gripped it (true from then on).
  struct ToothToPull {
    engine::Ref<engine::SceneObject> grip;
    std::function<bool()> gripped;
  };
  // Pulls the teeth one after another with the forceps: waits until they are
  // shown and `free` (not carrying a tooth), brings them onto the tooth's
  // grip marker until they grip it, lets go, and waits while they carry it
  // off and come back. Teeth already gripped are passed over. Ends with the
  // finger up.
  engine::Routine PullTeeth(engine::SceneObject* forceps, std::vector<ToothToPull> teeth, std::function<bool()> free);

  // Holds `tool` on each of `targets` in turn until `done(target)` says it
  // has had what the tool gives (at most `seconds` a target): waits until
  // the tool shows (at most 3 s) and `settle` seconds more while it fades
  // in, then brings the centre of `tip`'s collider (a part of the tool) onto
  // each target's pivot. Targets already done are passed over. Ends with the
  // finger up.
  engine::Routine HoldOnEach(engine::SceneObject* tool, engine::SceneObject* tip,
                             std::vector<engine::SceneObject*> targets,
                             std::function<bool(engine::SceneObject& target)> done, float seconds, float settle = 1);

  // The suction: once the tube can be taken (its drag enabled, at most
  // `seconds`), brings its mouth (the collider of its WaterAbsorptionTrigger)
  // onto the water (its collider's centre) until it touches it and works by
  // itself, then lifts the finger. Nothing when the tube has sucked already.
  engine::Routine SuckUpWater(engine::SceneObject* tube, engine::SceneObject* water, float seconds = 6);

  // Chooses the treatment room's tray item named `name` ("cell2"): waits
  // until the tray has slid in with that item still to choose, taps it, and
  // waits until the choice is taken (the tray starts to leave), at most
  // `seconds` in all. After a wrong choice a patient brings the tray back;
  // the next call waits for it. A choice that never comes is logged.
  engine::Routine PickTrayItem(std::string name, float seconds = 20);

  // Asks for a picture of the screen as it is now, "<patient>_step<n>_<label>.png"
  // beside the pictures of the steps' starts, when the demo writes pictures
  // (--screenshot-dir); nothing otherwise. For the moments a step's start
  // doesn't show (a wrong choice's scene, say).
  void Picture(const std::string& label) const {
    if (picture_) picture_(label);
  }
  // Set by the demo: where Picture's requests go.
  void SetPictureTaker(std::function<void(const std::string& label)> take) { picture_ = std::move(take); }

 private:
  engine::Runtime& runtime_;
  Finger finger_;
  engine::SceneObject* patient_;
  std::function<void(const std::string&)> picture_;
};

// A play script: plays step `step` (1-based) of the patient.
using StepPlay = engine::Routine (*)(PatientPlay& play, int step);

// Registers the play script of a patient (its asset name, "brotherFinko").
bool RegisterPatientPlay(const std::string& patient, StepPlay play);
// The script of a patient, or nullptr.
StepPlay FindPatientPlay(const std::string& patient);
// Every patient that has a play script, in registration-independent
// (alphabetical) order.
std::vector<std::string> PlayablePatients();

}  // namespace game::autoplay

#define AUTOPLAY_PATIENT_CAT2(a, b) a##b
#define AUTOPLAY_PATIENT_CAT(a, b) AUTOPLAY_PATIENT_CAT2(a, b)
// Registers `fn` as the play script of `patient` from a static initialiser.
#define AUTOPLAY_PATIENT(patient, fn)                                                      \
  [[maybe_unused]] static const bool AUTOPLAY_PATIENT_CAT(autoplayRegistered_, __LINE__) = \
      ::game::autoplay::RegisterPatientPlay(patient, fn)
