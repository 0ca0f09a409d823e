#pragma once
// MainScreenScroller: the main page's carousel of hospital buttons. The
// button nearest the centre is full size and the only one that reacts to
// taps; the others shrink with their distance from the centre. While the
// child drags, the sizes follow; when the finger lifts, the carousel snaps the
// nearest button onto the centre.
//
// Distances are measured along x in the units of the root canvas (canvas
// units of the 2560x1440 reference), so the layout is the same on every
// screen and in every canvas render mode.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"

namespace game {

class CustomBtn_Event;

class MainScreenScroller : public engine::Named<MainScreenScroller> {
 public:
  // Scale of the video-room button ("HospitalVideo") away from the centre.
  static constexpr float kVideoSideScale = 0.7f;
  // Buttons farther than this from the centre are never snapped to.
  static constexpr float kSnapRange = 10000.f;

  engine::Ref<engine::ScrollView> scroller;
  // The point the chosen button is centred on.
  engine::Ref<engine::SceneObject> center;
  // The hospital buttons in carousel order.
  std::vector<engine::Ref<engine::SceneObject>> btns;
  // Their event buttons.
  std::vector<engine::Ref<CustomBtn_Event>> eventList;
  // Scale of a button away from the centre; set every frame by the screen kind.
  float sideScale = 0.65f;
  // Distance from the centre over which a button grows from sideScale to 1.
  float centerDistance = 500;

  void OnStart() override;
  void OnFrame(float dt) override;

  // Scales every button by its distance from the centre.
  void Layout();
  // Moves the nearest button onto the centre and lets only it react.
  void Snap();
  // Distance along x between a button and the centre (canvas units).
  float DistanceToCenter(const engine::SceneObject& button) const;
  // The scale Layout gives a button at distance `d`.
  float ScaleAt(float d, bool isVideoRoom) const;

 private:
  engine::Routine FirstLayout();
  // x of a world point in the root canvas's units.
  float CanvasX(const engine::SceneObject& object) const;
  // The screen the buttons were last laid out for (a resized window lays them out again).
  glm::ivec2 laidOutFor_{0};
};

}  // namespace game
