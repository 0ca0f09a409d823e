#pragma once
// TweezersCtrlBase: a drag tool with two jaws that close on a piece (a thorn,
// a scrap of dirt, a gauze pad) and open again to drop it. The base holds the
// jaw animation and its state machine; the concrete tweezers decide what is
// picked up, where it is dropped and what is announced.
//
//   Open --ClampRoutine--> PlayAnimation --> Clamp --OpenRoutine--> PlayAnimation --> Open
//
// A subclass starts ClampRoutine() only while Open (when its jaws reach a
// piece) and OpenRoutine() only while Clamp (to drop it); a press in any state
// still moves the tool. Pressing open tweezers snaps the jaws twice as a
// demonstration, unless a clamp has ever cut a demonstration short.
//
// Jaw positions and angles are local to the jaws' parent and set per
// tweezers in the editor. Bus events sent: "TweezersPointerDown" (press) and
// "TweezerHideGuide" (press and every drag move).
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/treatment/drag.h"

namespace game {

enum class TweezersState {
  Open = 0,
  Clamp = 1,
  PlayAnimation = 2,  // a jaw animation runs: no new clamp or open
};

class TweezersCtrlBase : public engine::Named<TweezersCtrlBase, Drag> {
 public:
  // --- Editor fields ---------------------------------------------------
  engine::Ref<engine::SceneObject> downTra, upTra;  // lower and upper jaw
  glm::vec3 downOpenPos{0}, upOpenPos{0};
  glm::vec3 downClampPos{0}, upClampPos{0};
  // The tool's own rotation (degrees) while it opens to drop a piece.
  glm::vec3 selfClampZ{0};
  // Jaw rotations (degrees) when closed; open jaws have rotation 0.
  glm::vec3 downClampZ{0}, upClampZ{0};
  // Seconds of one jaw movement.
  float cellAniTime = 0.1f;
  engine::Ref<engine::SceneObject> fx;         // an effect object for subclasses
  engine::Ref<engine::SceneObject> centerPos;  // a reference point for subclasses

  // --- State -----------------------------------------------------------
  TweezersState tweezersState = TweezersState::Open;
  // Set when the finger lifts, cleared when it presses.
  bool checkMouseUpPos = false;
  // The snap demonstration: running, or kept after a clamp cut it short (so
  // no later press starts another); empty when none ran or it finished.
  engine::RoutineHandle guideRoutine;

  // Straighten (0.2 s), "dirty on tweezer", close the jaws, Show() after
  // cellAniTime + 0.05 s, state Clamp; ends one frame later.
  engine::Routine ClampRoutine();
  // Turn to selfClampZ (0.3 s), open the jaws (cellAniTime), state Open;
  // ends one frame later.
  engine::Routine OpenRoutine();

  // Show or hide the held piece in subclasses; the base cancels every pending
  // delayed call of the tweezers.
  virtual void Show();
  virtual void Hide();
  // Called every frame before the drag update (subclasses check their pieces).
  virtual void UpdateFunction() {}

  // Calls `fn` after `seconds` (through the wait cache) unless cancelled.
  void Invoke(std::function<void()> fn, float seconds);
  void CancelInvoke();
  size_t pendingInvokes() const { return invokes_.size(); }

  void OnStart() override;
  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnFrame(float dt) override;

 protected:
  void CloseJaws();
  void OpenJaws();

 private:
  struct PendingInvoke {
    uint64_t token;
    engine::RoutineHandle routine;
  };
  engine::Routine SnapDemonstration();
  engine::Routine DelayedCall(std::function<void()> fn, float seconds, uint64_t token);

  std::vector<PendingInvoke> invokes_;
  uint64_t nextToken_ = 1;
};

}  // namespace game
