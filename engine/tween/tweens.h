#pragma once
// Making tweens. Include this one header to animate engine objects:
//
//   MoveLocalAxisTo(book, Axis::Y, 0.f, 1.5f).UseEase(Ease::InOutExpo);
//   ScaleTo(button, 0.9f * startScale, 0.1f);
//   FadeTo(glowImage, 1.f, 0.5f).OnDone([this] { ... });
//
// Every function returns the new tween, already playing (its first step comes
// with this frame's tween update); chain settings on it in the same frame.
// The target of the tweens below is the scene object, so KillTweensOf(object)
// stops them, and they end quietly when the object is destroyed. A null
// object is logged and gives a tween that ends at once without effect.
// Positions and scales are those of the object's UiRect.
#include <concepts>
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_sequence.h"

namespace engine {

enum class Axis { X, Y, Z };

// --- Position ------------------------------------------------------------
Tween& MoveTo(SceneObject* object, glm::vec3 world, float duration);
Tween& MoveLocalTo(SceneObject* object, glm::vec3 local, float duration);
// One coordinate only; the others stay free for other tweens and code.
Tween& MoveAxisTo(SceneObject* object, Axis axis, float world, float duration);
Tween& MoveLocalAxisTo(SceneObject* object, Axis axis, float local, float duration);
// The anchored position of a UI rectangle (the object becomes a rectangle).
Tween& MoveAnchoredTo(SceneObject* object, glm::vec2 anchored, float duration);
Tween& MoveAnchoredAxisTo(SceneObject* object, Axis axis, float value, float duration);
// Relative moves: to the start position plus `offset`.
Tween& MoveBy(SceneObject* object, glm::vec3 worldOffset, float duration);
Tween& MoveLocalBy(SceneObject* object, glm::vec3 offset, float duration);
// Additive moves: each frame adds its share of `offset` to wherever the object
// is, so several additive moves on one object add up instead of replacing
// each other (and other code may move the object meanwhile).
Tween& MoveByAdditive(SceneObject* object, glm::vec3 worldOffset, float duration);
Tween& MoveLocalByAdditive(SceneObject* object, glm::vec3 offset, float duration);

// --- Scale (local) ---------------------------------------------------------
Tween& ScaleTo(SceneObject* object, glm::vec3 scale, float duration);
Tween& ScaleTo(SceneObject* object, float uniform, float duration);  // all three axes
Tween& ScaleAxisTo(SceneObject* object, Axis axis, float scale, float duration);
Tween& ScaleByAdditive(SceneObject* object, glm::vec3 offset, float duration);

// --- Rotation (Euler degrees, as UiRect reads them) ------------------------
// To an orientation, each angle the short way round.
Tween& RotateTo(SceneObject* object, glm::vec3 worldDegrees, float duration);
Tween& RotateLocalTo(SceneObject* object, glm::vec3 localDegrees, float duration);
// Turns by `degrees` from the start (360 about z is one full turn).
Tween& RotateLocalBy(SceneObject* object, glm::vec3 degrees, float duration);

// --- UI rectangle size (sizeDelta) -----------------------------------------
Tween& SizeTo(SceneObject* object, glm::vec2 sizeDelta, float duration);

// --- Punch and shake --------------------------------------------------------
// A punch swings the value out by `punch` from where it starts and back,
// `vibrato` swings per second (at least two swings: out and home), each
// back-swing `elasticity` (0..1) times as far as the swing before, shrinking
// to the end. The ease shapes every swing.
Tween& PunchScale(SceneObject* object, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween& PunchRotation(SceneObject* object, glm::vec3 punchDegrees, float duration, int vibrato = 10,
                     float elasticity = 1);
Tween& PunchPosition(SceneObject* object, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// A shake jumps around the start value: `vibrato` swings per second (at least
// two), each heading roughly opposite to the last (off by up to `randomness`
// degrees), `strength` per axis, shrinking to nothing if `fadeOut`, and always
// ending where it began. Repeatable: the randomness comes from the manager's
// seeded generator.
Tween& ShakeScale(SceneObject* object, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                  bool fadeOut = true);
Tween& ShakeScale(SceneObject* object, float duration, float strength, int vibrato = 10, float randomness = 90,
                  bool fadeOut = true);
Tween& ShakeRotation(SceneObject* object, float duration, glm::vec3 strengthDegrees, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);
Tween& ShakePosition(SceneObject* object, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);

// --- Values through a getter and a setter -----------------------------------
namespace detail {
Tween& MakeValueTween(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                      const Object* target, bool hasTarget);
Tween& MakeValueTween(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration,
                      const Object* target, bool hasTarget);
Tween& MakeValueTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration,
                      const Object* target, bool hasTarget);
Tween& MakeValueTween(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration,
                      const Object* target, bool hasTarget);
}  // namespace detail

// Tweens any float / vec2 / vec3 / vec4 from `get()` at the start to `to`.
// With an `owner`, the tween is one of the owner's tweens (KillTweensOf) and
// ends quietly when the owner is destroyed; the getter and setter must then
// stay safe to call until that moment.
template <class V, class Get, class Set>
Tween& TweenValue(Get&& get, Set&& set, V to, float duration, const Object* owner = nullptr) {
  return detail::MakeValueTween(std::function<V()>(std::forward<Get>(get)),
                                std::function<void(V)>(std::forward<Set>(set)), to, duration, owner, false);
}

// --- Colour and opacity -------------------------------------------------------
// Anything with a colour: images, texts, skeletal graphics.
template <class T>
concept ColorTarget = std::derived_from<T, Object> && requires(const T& c, T& m, glm::vec4 v) {
  { c.color() } -> std::convertible_to<glm::vec4>;
  m.SetColor(v);
};

// The target of these is the graphic itself (KillTweensOf(graphic)).
template <ColorTarget T>
Tween& ColorTo(T* graphic, glm::vec4 color, float duration) {
  Ref<T> ref(graphic);
  return detail::MakeValueTween(
      std::function<glm::vec4()>([ref] { return ref ? glm::vec4(ref->color()) : glm::vec4(0); }),
      std::function<void(glm::vec4)>([ref](glm::vec4 c) {
        if (T* g = ref.get()) g->SetColor(c);
      }),
      color, duration, graphic, true);
}

// Only the opacity (alpha) changes.
template <ColorTarget T>
Tween& FadeTo(T* graphic, float alpha, float duration) {
  Ref<T> ref(graphic);
  return detail::MakeValueTween(std::function<float()>([ref] { return ref ? glm::vec4(ref->color()).a : 0.f; }),
                                std::function<void(float)>([ref](float a) {
                                  if (T* g = ref.get()) {
                                    glm::vec4 c = g->color();
                                    c.a = a;
                                    g->SetColor(c);
                                  }
                                }),
                                alpha, duration, graphic, true);
}

}  // namespace engine
