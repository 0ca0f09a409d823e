#pragma once
// Small shortcuts for showing and hiding scene pieces held by reference;
// every one does nothing for a piece that is missing or gone.
//
//   SetShown(stepOneObj, true);
//   SetAllShown(guides, false);
//   FadeIn(toolImage.get(), 1.f);  // shown, from transparent to opaque
//   SlideIn(washObj.get(), washAnimPos.get(), 1.f);  // shown, then slides onto the marker
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/graphic.h"
#include "engine/tween/tweens.h"

namespace game {

inline void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (engine::SceneObject* obj = o.get()) obj->SetActive(shown);
}
// The object a component sits on.
template <class C>
void SetShown(const engine::Ref<C>& c, bool shown) {
  if (C* component = c.get()) component->object()->SetActive(shown);
}
inline void SetAllShown(const std::vector<engine::Ref<engine::SceneObject>>& list, bool shown) {
  for (const auto& o : list) SetShown(o, shown);
}
// Shows a graphic's object and fades the graphic from transparent to opaque.
inline void FadeIn(engine::Graphic* g, float seconds) {
  if (!g) return;
  g->object()->SetActive(true);
  g->SetAlpha(0);
  engine::FadeTo(g, 1.f, seconds);
}

// Shows a tool and slides it onto the local position of `to` (a marker under
// the same parent) over `seconds`; without a marker it shows where it stands.
inline void SlideIn(engine::SceneObject* tool, const engine::SceneObject* to, float seconds) {
  if (!tool) return;
  tool->SetActive(true);
  if (to) engine::MoveLocalTo(tool, to->rect().localPosition(), seconds);
}

}  // namespace game
