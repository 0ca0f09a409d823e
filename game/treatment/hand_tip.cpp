/*
 * Counts idle time and shows the hand when the wait is over. The Show methods store positions and
 * waits and arm the timer; OnFrame counts while checkLoop is set, starts over while the pointer is
 * held, and disarms once the hint shows. Because activation runs Hide, the hand object must be
 * active before a hint is armed.
 */
#include "game/treatment/hand_tip.h"

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"

namespace game {

// Restarts the wait from zero for the new hint. The graphic is left alone, so a hand already on
// screen stays until a touch or the next showing.
void HandTip::Arm(HandTipType kind, bool loopAgain) {
  tipType = kind;
  loop = loopAgain;
  checkLoop = true;
  elapsedTime = 0;
}

void HandTip::ShowHandTipClick(glm::vec3 pos, float idle, bool loopAgain) {
  startPos = pos;
  operaionTime = idle;
  Arm(HandTipType::SameClick, loopAgain);
}

void HandTip::ShowHandTipClick(glm::vec3 pos, float first, float idle, bool loopAgain) {
  startPos = pos;
  firstTime = first;
  operaionTime = idle;
  Arm(HandTipType::DistinctiveClick, loopAgain);
}

void HandTip::ShowHandTipDraw(glm::vec3 from, glm::vec3 to, float idle, const std::string&, bool loopAgain) {
  startPos = from;
  endPos = to;
  operaionTime = idle;
  Arm(HandTipType::SameDraw, loopAgain);
}

void HandTip::Hide() {
  tipType = HandTipType::None;
  checkLoop = false;
  loop = false;
  if (engine::SkeletonImage* g = skeletonGraphic.get()) g->SetEnabled(false);
}

void HandTip::OnEnabled() { Hide(); }

void HandTip::OnFrame(float dt) {
  engine::Runtime* rt = engine::Runtime::Current();
  engine::SkeletonImage* hand = skeletonGraphic.get();
  // The one pointer stands for every button and finger.
  if (rt && rt->pointer().held()) {
    // The slide is stopped as well as hidden, or an endless one would go on moving the object.
    engine::KillTweensOf(object());
    elapsedTime = 0;
    if (hand) hand->SetEnabled(false);
    // Without loop the flag keeps its value: a hint still waiting stays armed and starts its wait
    // over, while one already shown stays disarmed.
    if (loop) checkLoop = true;
    return;
  }
  if (!checkLoop) return;

  elapsedTime += dt;
  bool tap = false;
  float wait = 0;
  switch (tipType) {
    case HandTipType::SameClick:
      tap = true, wait = operaionTime;
      break;
    case HandTipType::DistinctiveClick:
      tap = true, wait = firstTime;
      break;
    case HandTipType::SameDraw:
      wait = operaionTime;
      break;
    case HandTipType::DistinctiveDraw:
      wait = firstTime;
      break;
    case HandTipType::None:
      return;
  }
  // With firstTime 0 and operaionTime 1, a DistinctiveClick passes on the first frame without a
  // touch; after a touch it needs 1 s, because its kind has become SameClick by then.
  if (elapsedTime < wait) return;

  // An earlier slide leaves the object somewhere along its path, so each showing sets the start
  // again.
  rect().SetLocalPosition(startPos);
  if (tap) {
    if (hand) {
      hand->SetEnabled(true);
      hand->timeScale = 1;
    }
    tipType = HandTipType::SameClick;
  } else {
    if (hand) {
      hand->SetEnabled(true);
      // Freezes the tapping animation so that the hand slides in one pose; the tap branch sets the
      // speed back to 1.
      hand->timeScale = 0;
    }
    engine::KillTweensOf(object());
    // One pass takes 1 s. Without loop the hand then rests at endPos until a touch hides it.
    engine::MoveLocalTo(object(), endPos, 1.f).UseEase(ease).Loop(loop ? engine::kLoopForever : 1, looptype);
    tipType = HandTipType::SameDraw;
  }
  // Left armed, the next frame would pass the wait again and put the slide back at its start.
  checkLoop = false;
}

namespace {

// The tweening library's ease and loop kinds, by name, for the slide's editor
// values. Other kit components name them too, so whoever comes first registers.
const bool kTweenEnumsRegistered = [] {
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  if (!registry.FindEnum(typeid(engine::Ease)))
    registry.AddEnum<engine::Ease>("engine::Ease", [](engine::EnumBuilder<engine::Ease>& type) {
      // Relies on the ease values being consecutive from Linear to InOutBounce; a value outside
      // that range would not be registered.
      for (int i = int(engine::Ease::Linear); i <= int(engine::Ease::InOutBounce); ++i)
        type.Value(std::string(engine::EaseName(engine::Ease(i))), engine::Ease(i));
    });
  if (!registry.FindEnum(typeid(engine::LoopMode)))
    registry.AddEnum<engine::LoopMode>("engine::LoopMode", [](engine::EnumBuilder<engine::LoopMode>& type) {
      type.Value("Restart", engine::LoopMode::Restart).Value("Yoyo", engine::LoopMode::Yoyo);
    });
  return true;
}();

}  // namespace
}  // namespace game

ENGINE_ENUM(game::HandTipType) {
  type.Value("None", game::HandTipType::None)
      .Value("SameClick", game::HandTipType::SameClick)
      .Value("DistinctiveClick", game::HandTipType::DistinctiveClick)
      .Value("SameDraw", game::HandTipType::SameDraw)
      .Value("DistinctiveDraw", game::HandTipType::DistinctiveDraw);
}

ENGINE_COMPONENT(game::HandTip) {
  type.Field("skeletonGraphic", &game::HandTip::skeletonGraphic)
      .Field("startPos", &game::HandTip::startPos)
      .Field("endPos", &game::HandTip::endPos)
      .Field("operaionTime", &game::HandTip::operaionTime)
      .Field("checkLoop", &game::HandTip::checkLoop)
      .Field("loop", &game::HandTip::loop)
      .Field("firstTime", &game::HandTip::firstTime)
      .Field("elapsedTime", &game::HandTip::elapsedTime)
      .Field("tipType", &game::HandTip::tipType)
      .Field("ease", &game::HandTip::ease)
      .Field("looptype", &game::HandTip::looptype);
}
