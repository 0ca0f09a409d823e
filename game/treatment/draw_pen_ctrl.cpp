/*
 * Keeps one Scratch tip in `current` and hands it the pointer events after the base tool has
 * handled them. In zone mode a trigger contact swaps the tip through TakeOver, and the next fixed
 * step stops the replaced tip's animation. In side mode ChooseBySide sets the tip again on each
 * fixed step. Without a current tip the pen behaves as a plain Drag.
 */
#include "game/treatment/draw_pen_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "game/base/animation_util.h"

namespace game {

namespace {

void Show(Scratch* tip, bool on) {
  if (tip) tip->object()->SetActive(on);
}

}  // namespace

void DrawPenCtrl::OnPointerPress(const engine::PointerEvent& e) {
  Drag::OnPointerPress(e);
  if (Scratch* tip = current.get()) tip->PointerDown(e);
}

void DrawPenCtrl::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  if (Scratch* tip = current.get()) tip->Drag(e);
}

void DrawPenCtrl::OnPointerRelease(const engine::PointerEvent& e) {
  Drag::OnPointerRelease(e);
  if (Scratch* tip = current.get()) tip->PointerUp(e);
}

void DrawPenCtrl::OnFixedStep(float dt) {
  Drag::OnFixedStep(dt);
  if (isCheckDir) {
    // A tip that has just been replaced lets go of its animation.
    if (last && last.get() != current.get() && last->boneAnim)
      if (AnimationUtil* anim = AnimationUtil::Instance()) anim->Stop(last->boneAnim.get());
    // Catching up here makes the stop above run once per change, on the first fixed step after it.
    last = current;
  } else {
    ChooseBySide();
  }
}

void DrawPenCtrl::ChooseBySide() {
  // Exactly 0 counts as the right side. Only the two half tips are switched here; a quarter tip
  // still showing has to be hidden by the caller.
  if (rect().localPosition().x < 0) {
    Show(pen2.get(), false);
    current = pen1;
    Show(pen1.get(), true);
  } else {
    Show(pen1.get(), false);
    current = pen2;
    Show(pen2.get(), true);
  }
}

Scratch* DrawPenCtrl::QuarterTipFor(const std::string& zone, glm::vec2 local) const {
  // `above` is the tip for positive values, `below` for negative ones. At local (-30, 12),
  // "RushTriggerLeft" reads y = 12 and gives left_topPen, while "RushTriggerTop" reads x = -30 and
  // gives the same tip.
  auto pick = [](float v, const engine::Ref<Scratch>& above, const engine::Ref<Scratch>& below) -> Scratch* {
    if (v > 0) return above.get();
    if (v < 0) return below.get();
    return nullptr;
  };
  if (zone == "RushTriggerLeft") return pick(local.y, left_topPen, left_bottomPen);
  if (zone == "RushTriggerRight") return pick(local.y, right_topPen, right_bottomPen);
  if (zone == "RushTriggerBottom") return pick(local.x, right_bottomPen, left_bottomPen);
  if (zone == "RushTriggerTop") return pick(local.x, right_topPen, left_topPen);
  return nullptr;
}

void DrawPenCtrl::OnTriggerBegin(engine::Collider& other) {
  if (!isCheckDir) {
    ChooseBySide();
    return;
  }
  if (Scratch* tip = QuarterTipFor(other.object()->name(), glm::vec2(rect().localPosition()))) TakeOver(tip);
}

void DrawPenCtrl::TakeOver(Scratch* tip) {
  // Entering a zone that picks the tip already in use must not hide and show it again.
  if (!tip || tip == current.get()) return;
  if (Scratch* old = current.get()) {
    old->object()->SetActive(false);
    tip->rect().SetLocalPosition(old->rect().localPosition());
  }
  tip->object()->SetActive(true);
  current = engine::Ref<Scratch>(tip);
}

engine::Routine DrawPenCtrl::RefreshMode() {
  // While this is true the base keeps following the finger and would pull the tool away from home
  // again.
  refreshPos = false;
  isCheckDir = false;
  if (pos) rect().SetLocalPosition(pos->rect().localPosition());
  // `current` may be a quarter tip, which side mode would never hide, so it goes before being
  // replaced.
  Show(current.get(), false);
  Show(pen2.get(), true);
  current = pen2;
  object()->SetActive(false);
  co_await engine::NextFrame{};
}

}  // namespace game

ENGINE_COMPONENT(game::DrawPenCtrl) {
  type.Base<game::Drag>()
      .Field("current", &game::DrawPenCtrl::current)
      .Field("left_bottomPen", &game::DrawPenCtrl::left_bottomPen)
      .Field("left_topPen", &game::DrawPenCtrl::left_topPen)
      .Field("right_bottomPen", &game::DrawPenCtrl::right_bottomPen)
      .Field("right_topPen", &game::DrawPenCtrl::right_topPen)
      .Field("pen1", &game::DrawPenCtrl::pen1)
      .Field("pen2", &game::DrawPenCtrl::pen2)
      .Field("pos", &game::DrawPenCtrl::pos)
      .Field("isCheckDir", &game::DrawPenCtrl::isCheckDir);
}
