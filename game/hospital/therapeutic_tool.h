#pragma once
// TherapeuticTool: one tool button of the treatment room's toolbox, standing
// for one therapeutic step of the patient. A tool is grey and disabled until
// it becomes the current one, then glows and pulses until it is tapped, then
// shows the tick animation and stays inert (its button still takes taps but
// sends nothing).
//
// Bus: every tool handles "RightAnimFinish" (bool), raised when a tick
// animation ends: it notes that a tick has finished and, when it was tapped
// in the current step, slides the toolbox out for its step ("MoveOut" with
// its step number). It raises "MoveOut", "BeginStep" (int), "MoveOutLast" and
// "RightAnimFinish".
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"

namespace game {

class CustomBtn_Event;
class SelfScaleAndDelay;
struct TherapeuticStep;

class TherapeuticTool : public engine::Named<TherapeuticTool> {
 public:
  // The step's tool name; also the object's name and the value the button sends.
  std::string therapeuticToolName;
  // The button (raising "ClickTherapeutic" with the option "index" = the tool name).
  engine::Ref<CustomBtn_Event> customBtn_Event;
  // The pulse of the current tool (played on its shadow).
  engine::Ref<SelfScaleAndDelay> tipsAnimation;
  // The icon group, hidden once the tool has been used.
  engine::Ref<engine::SceneObject> toolNode;
  engine::Ref<engine::Image> tool_glow;
  engine::Ref<engine::Image> tool_shadow;
  engine::Ref<engine::Image> toolImg;
  engine::Ref<engine::Image> tool_grey;
  // The tick shown over a used tool (its animation "animation").
  engine::Ref<engine::SkeletonImage> rightAnim;
  // Tapped in the current step.
  bool isClickTool = false;
  // A tick animation has finished since this tool was made.
  bool isRightPlayFinish = false;
  // The step number of the last tap.
  int sCount = 0;

  // Takes the step record: the name (also the object's), the four sprites at
  // their native sizes, the button option "index" = the name; stops the pulse.
  void SetInfo(const TherapeuticStep& step);

  // The tap of step `step`, run hosted on the room: clears the sound
  // manager's pending reminder, stops the pulse, waits for the button's
  // release animation, slides the toolbox out (step 1, or once a tick has
  // finished) and starts the step ("BeginStep"), then shrinks the tool a little.
  engine::Routine Tap(int step);
  // The tick over this used tool: after 0.5 s the tick shows, the icons go and
  // the button turns inert; the tick grows and plays, then settles. With
  // `check` it then raises "RightAnimFinish" (true); without, it waits 0.5 s
  // more and raises "MoveOutLast".
  engine::Routine ShowRightAnim(bool check);
  // Starts the pulse on the tool's shadow.
  void PlayTips();
  void StopTips();

  // "RightAnimFinish" handler.
  void RightAnimFinish(bool flag);

  void OnWake() override;
};

}  // namespace game
