/*
 * Takes one toolbox button from its record through its tap to its tick, using two coroutines
 * joined by the message bus. Tap starts the step but may have to leave "MoveOut" to
 * RightAnimFinish, which runs when a tool's ShowRightAnim ends. The flags isClickTool and
 * isRightPlayFinish and the number sCount carry the state between them.
 */
#include "game/hospital/therapeutic_tool.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/animation_util.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data.h"
#include "game/hospital/therapeutic_tool_item.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/self_scale_and_delay.h"
#include "game/ui/custom_btn_event.h"

ENGINE_COMPONENT(game::TherapeuticTool) {
  using game::TherapeuticTool;
  type.Field("therapeuticToolName", &TherapeuticTool::therapeuticToolName)
      .Field("customBtn_Event", &TherapeuticTool::customBtn_Event)
      .Field("tipsAnimation", &TherapeuticTool::tipsAnimation)
      .Field("toolNode", &TherapeuticTool::toolNode)
      .Field("tool_glow", &TherapeuticTool::tool_glow)
      .Field("tool_shadow", &TherapeuticTool::tool_shadow)
      .Field("toolImg", &TherapeuticTool::toolImg)
      .Field("tool_grey", &TherapeuticTool::tool_grey)
      .Field("rightAnim", &TherapeuticTool::rightAnim);
}

namespace game {
namespace {

// The tick grows and settles with this ease.
constexpr engine::Ease kTickEase = engine::Ease::InOutCirc;

}  // namespace

void TherapeuticTool::OnWake() { Msg::Add("RightAnimFinish", this, &TherapeuticTool::RightAnimFinish); }

void TherapeuticTool::SetInfo(const TherapeuticStep& step) {
  therapeuticToolName = step.therapeuticToolName;
  object()->SetName(therapeuticToolName);
  SetRecordSprite(tool_shadow.get(), step.shadowSprite);
  SetRecordSprite(tool_glow.get(), step.glowSprite);
  SetRecordSprite(tool_grey.get(), step.therapeuticGraySprite);
  SetRecordSprite(toolImg.get(), step.therapeuticSprite);
  // The room compares this option with the current tool's name to accept a tap, so both have to
  // come from the same record.
  if (CustomBtn_Event* btn = customBtn_Event.get()) btn->AddEventOption("index", therapeuticToolName);
  StopTips();
}

void TherapeuticTool::PlayTips() {
  if (SelfScaleAndDelay* tips = tipsAnimation.get())
    tips->PlayAddButton(tool_shadow ? tool_shadow->object() : object());
}

void TherapeuticTool::StopTips() {
  if (SelfScaleAndDelay* tips = tipsAnimation.get()) tips->Kill();
}

engine::Routine TherapeuticTool::Tap(int step) {
  // The reminder of the step's instruction must not speak over the new step.
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->clipName.clear();
    audio->nextClipName.clear();
  }
  StopTips();
  // Both are set before the wait below, because a tick can finish during it and RightAnimFinish
  // then reads them.
  isClickTool = true;
  sCount = step;
  engine::Ref<CustomBtn_Event> btn = customBtn_Event;
  co_await engine::Until([btn] { return !btn || !btn->isActionLock; });
  // From step 2 on the box waits for the previous tool's tick, unless one has
  // already finished; RightAnimFinish sends the held-back "MoveOut".
  if (step == 1 || isRightPlayFinish) Msg::Send("MoveOut", step);
  Msg::Send("BeginStep", step);
  object()->rect().SetLocalScale(glm::vec3(0.95f));
}

engine::Routine TherapeuticTool::ShowRightAnim(bool check) {
  co_await WaitHelper::GetWait(0.5f);
  engine::SkeletonImage* tick = rightAnim.get();
  if (tick) tick->SetEnabled(true);
  if (engine::SceneObject* icons = toolNode.get()) icons->SetActive(false);
  if (CustomBtn_Event* btn = customBtn_Event.get()) {
    btn->soundType = SoundType::cant_touch;
    btn->eventName.clear();
  }
  if (tick) {
    // The growth isn't awaited: it runs alongside the animation, whose end sets the pace. Without
    // a tick image the routine still goes on to its message, so the visit doesn't stall.
    engine::ScaleTo(tick->object(), 1.3f, 1.f).UseEase(kTickEase);
    if (AnimationUtil* anim = AnimationUtil::Instance()) co_await anim->PlayAndWait(tick, "animation");
    // Looked up again, since the tick may have gone during the wait.
    if (rightAnim) engine::ScaleTo(rightAnim->object(), 0.8f, 0.5f).UseEase(kTickEase);
  }
  if (check) {
    Msg::Send("RightAnimFinish", true);
    co_return;
  }
  co_await WaitHelper::GetWait(0.5f);
  Msg::Send("MoveOutLast");
}

// The message reaches every tool, so isClickTool picks the one to answer. If tool 2 is tapped
// while tool 1 still ticks, tool 2 holds sCount 2 and sends "MoveOut" with 2 here.
void TherapeuticTool::RightAnimFinish(bool flag) {
  isRightPlayFinish = flag;
  if (flag && isClickTool) Msg::Send("MoveOut", sCount);
}

}  // namespace game
