#pragma once
// BoneAnimUtil: the shared way of playing skeletal animations on a UI graphic
// by name. Everything acts on track 0 of the graphic's animation state;
// AnimationUtil forwards here.
//
//   BoneAnimUtil::Instance()->Play(curtain, "close", false);
//   co_await BoneAnimUtil::Instance()->PlayAndWait(curtain, "close");
//
// The waiting routines wait the animations' full durations at time scale 1
// (through WaitHelper, so quantised to 0.01 s); pausing or speeding up the
// graphic does not stretch the wait. Look-ups are exact and case-sensitive,
// the first animation of that name wins. A missing graphic, or a graphic
// without skeleton data, is logged and the call does nothing; a missing
// animation is logged and counts as 0 s.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/base/singleton.h"

namespace game {

class BoneAnimUtil : public Singleton<BoneAnimUtil> {
 public:
  // Sets the state's time scale to 1, then plays `name` on track 0, replacing
  // what it played (the state's default mix applies). The graphic's own time
  // scale is left alone, so a paused graphic stays paused.
  void Play(engine::SkeletonImage* graphic, const std::string& name, bool loop);
  // Plays names[0] once, then queues the others one after another; only the
  // last loops, and only when `loop` is set and there are two names or more.
  // An empty list does nothing. The state's time scale is not touched.
  void PlayList(engine::SkeletonImage* graphic, const std::vector<std::string>& names, bool loop);
  // The empty animation on track 0 with no mix: the pose lets go at once.
  void Stop(engine::SkeletonImage* graphic);
  // Play(name, no loop), then waits the animation's duration.
  engine::Routine PlayAndWait(engine::SkeletonImage* graphic, std::string name);
  // Waits the summed durations of `names`; starts nothing (call PlayList first).
  engine::Routine PlayListAndWait(engine::SkeletonImage* graphic, std::vector<std::string> names);
  // Play(name, no loop) limited to [start, end] seconds of the animation (it
  // plays backwards when end < start), then waits |end - start|.
  engine::Routine PlayFromACertainFrame(engine::SkeletonImage* graphic, std::string name, float start, float end);
  // Switches the graphic to `skin` by rebuilding it as on creation (which also
  // restarts its animation state). Does nothing without a graphic, with an
  // empty skin, the skin already set as the initial skin, no skeleton data, or
  // no skin of that name.
  void ChangeSkin(engine::SkeletonImage* graphic, const std::string& skin);

  // Duration in seconds of the animation named exactly `name`; 0 (logged)
  // when the graphic or the animation is missing.
  static float Duration(engine::SkeletonImage* graphic, const std::string& name);

 private:
  // Play, returning the new entry (nullptr when nothing started).
  engine::TrackEntry* Start(engine::SkeletonImage* graphic, const std::string& name, bool loop);
};

}  // namespace game
