#pragma once
// Drag: the base of the treatment tools the child moves with a finger
// (syringes, drills, pens, tweezers, brushes...). The tool follows the finger
// smoothly from the point where it was grabbed, stays inside the drag area,
// may grow and tilt while held and may spring back home when let go. It
// announces press and release through two editor-filled event packs; whether
// a step succeeded is for the patient's own triggers to decide.
//
// One press:
//   press     hide the hint, tilt / grow, TouchBegan: note the grab point and
//             announce beginEvt.
//   frames    a held tool stays still for its first 0.36 s (the hold delay),
//             unless a drag event has already seen the finger more than 5
//             pixels from the press point; from then on it follows every
//             frame, closing on the finger at `dragSpeed` per second, jumping
//             there when the grab point is more than 100 world units away.
//   release   untilt / shrink, TouchEnd: stop following; unless a release
//             came less than 0.1 s before, go home (resetPos) and announce
//             endEvt.
//
// Subclasses override OnStart, the pointer handlers and OnFrame, calling the
// base first.
#include <array>
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_events.h"
#include "game/treatment/evt_pack.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/trans_recorder.h"

namespace game {

// The rectangle drags must stay in, asked of the page manager when a drag
// component starts; nullptr when the game has none.
engine::SceneObject* CurrentDragArea();
// Reads `area`'s world corners, and its bounds: left = min x, right = max x,
// top = max y, bottom = min y. Nothing is changed without an area.
void MeasureDragArea(engine::SceneObject* area, std::array<glm::vec3, 4>& corners, float& left, float& right,
                     float& top, float& bottom);
// Extreme world coordinates of a rectangle's corners: (min x, max x, min y, max y).
glm::vec4 RectExtremes(const engine::UiRect& rect);

class Drag : public engine::Named<Drag>,
             public engine::PointerPressHandler,
             public engine::PointerReleaseHandler,
             public engine::DragBeginHandler,
             public engine::DragMoveHandler,
             public engine::DragEndHandler {
 public:
  static constexpr float kHoldDelay = 0.36f;       // seconds a held tool waits before following
  static constexpr float kHoldMovePixels = 5.f;    // a drag this far from the press ends the wait
  static constexpr float kJumpDistance = 100.f;    // world units beyond which the tool jumps
  static constexpr float kReleaseCooldown = 0.1f;  // a second release within this is ignored

  // Local position when the component started.
  glm::vec3 startPos{0};
  // On release, return home through transRecorder.
  bool resetPos = false;
  glm::vec3 targetPos{0};  // not used
  // Keep the tool's x (only y follows) / keep its y (only x follows).
  bool restrict_x = false;
  bool restrict_y = false;
  // True while the finger holds the tool.
  bool refreshPos = false;
  // Home placement; found or added when the component starts.
  engine::Ref<TransRecorder> transRecorder;
  // Converts screen to world points; the main camera, cached on first use.
  engine::Ref<engine::Camera> mainCam;
  // Release debounce, seconds left.
  float touchend_cd = 0;
  // The grab point in the tool's local coordinates, set at press.
  glm::vec2 anchor{0};
  // Tilt by rotationAngle degrees about z while held.
  bool isHoldRotation = false;
  int rotationAngle = 0;
  // Grow by touchScale while held.
  bool isScale = false;
  // Local scale when the component started.
  glm::vec3 startScale{1};
  // Follow rate, per second.
  float dragSpeed = 20;
  // Child "anchor", made at start, used to find the grab point.
  engine::Ref<engine::SceneObject> anchorObj;
  float touchScale = 1.05f;
  EvtPack beginEvt;
  EvtPack endEvt;
  // Hint hidden when the tool is pressed; may be none.
  engine::Ref<HandTip> tip;
  // Pointer position at press, screen pixels.
  glm::vec2 moveStart{0};
  // Largest distance of the pointer from moveStart seen by a drag event of this press.
  float maxXOffset = 0;
  float mouseOffsetX = 0;  // not used
  // Hold delay still to run before the tool follows.
  float startRefreshPos = kHoldDelay;
  // The area the tool stays inside (none: no bounds); read at start.
  engine::Ref<engine::SceneObject> dragArea;
  // The tool's own rectangle.
  engine::Ref<engine::SceneObject> rectTransform;
  std::array<glm::vec3, 4> dragAreaFourCornors{};
  float left = std::numeric_limits<float>::infinity();
  float right = -std::numeric_limits<float>::infinity();
  float top = -std::numeric_limits<float>::infinity();
  float bottom = std::numeric_limits<float>::infinity();

  // Tweens the local position back to startPos over 0.5 s.
  engine::Tween* GoStartPos();
  // transRecorder.Reset().
  void ResetPosAndArea();
  // Tweens the local position home (transRecorder.startLocalPos) over
  // clamp(distance x 0.0012, 0.2, 1.2) seconds, distance in x and y. nullptr
  // without a recorder.
  engine::Tween* ResetPos();
  // The pointer's world point plus anchorObj's local position, z = 0.
  glm::vec3 GetAnchor();
  // Announces a pack; its clip plays as a one-shot effect.
  void RunEvt(const EvtPack& pack);
  // Extreme world x / y of the tool rectangle's corners.
  float GetMinX() const;
  float GetMaxX() const;
  float GetMinY() const;
  float GetMaxY() const;

  // The pointer's world point through mainCam (screen pixels without a camera).
  glm::vec3 PointerWorld();

  void OnStart() override;
  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;
  void OnDragBegin(const engine::PointerEvent& e) override {}
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override {}
  void OnFrame(float dt) override;
  virtual void TouchBegan();
  virtual void TouchEnd();

 protected:
  // One step of following the finger, then LimitRect.
  void RefreshPos();
  // Shifts the tool back inside the drag area.
  void LimitRect();

 private:
  engine::Camera* Cam();
};

}  // namespace game
