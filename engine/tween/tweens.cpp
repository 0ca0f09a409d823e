/*
 * Builds the ready-made tweens for scene objects: moves, scales, turns, resizes, punches and
 * shakes. A public function picks a getter and setter of UiRect, and a Make helper wraps them in
 * closures that look the object up by Ref, then passes the new tween to TweenManager::AdoptNew.
 * From then on the manager or a sequence drives it: Begin captures the start state and Apply
 * writes a value for the given progress. The tween classes differ in how they get that value:
 * blending between two ends, taking the short way round, adding increments, or swinging through a
 * list of offsets.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// From the start value to `to` (or to start + `to` when relative).
template <class V>
class ValueTween final : public Tween {
 public:
  // hasTarget is separate from target so that a missing object (null, true) can be told from a
  // tween that never had an owner (null, false).
  ValueTween(std::function<V()> get, std::function<void(V)> set, V to, float duration, const Object* target,
             bool hasTarget)
      : Tween(duration, target, hasTarget), get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  void Begin() override {
    from_ = get_();
    // The end is fixed here, once. Starting from 10 with to_ at 4, the tween ends at 14 when
    // relative and at 4 otherwise.
    end_ = relative_ ? from_ + to_ : to_;
  }
  // t is not clamped, so an ease that goes beyond 0 or 1 carries the value past its ends. From 10
  // to 14, a t of 1.1 gives 14.4.
  void Apply(double t) override { set_(from_ + (end_ - from_) * float(t)); }

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V to_, from_{}, end_{};
};

// Euler angles: to the target orientation the short way round each axis, or
// (relative) by exactly the given turn.
class RotationTween final : public Tween {
 public:
  // Passes true for hasTarget, so a null object counts as a missing target and the tween ends
  // quietly.
  RotationTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration,
                const Object* target)
      : Tween(duration, target, true), get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  void Begin() override {
    from_ = get_();
    // A relative turn is not shortened: 720 degrees makes two full turns.
    if (relative_) {
      end_ = from_ + to_;
      return;
    }
    for (int i = 0; i < 3; ++i) {
      // fmod keeps the sign of the difference and leaves it within 360 degrees either way; the two
      // tests below bring it to -180..180. From 350 to 10 the difference is -340, which becomes
      // 20, so the end is 370 and not 10. From 10 to 350 it is 340, which becomes -20, and the end
      // is -10. Ends outside 0..360 are intended, since blending towards 10 from 350 would go the
      // long way back.
      float d = std::fmod(to_[i] - from_[i], 360.f);
      if (d > 180.f) d -= 360.f;
      if (d < -180.f) d += 360.f;
      end_[i] = from_[i] + d;
    }
  }
  void Apply(double t) override { set_(from_ + (end_ - from_) * float(t)); }

 private:
  std::function<glm::vec3()> get_;
  std::function<void(glm::vec3)> set_;
  glm::vec3 to_, from_{0}, end_{0};
};

// Adds each frame's share of `by`; several of these add up on one value.
class AdditiveTween final : public Tween {
 public:
  // Takes no getter: the tween knows nothing of the value it changes, only how much it has added
  // so far.
  AdditiveTween(std::function<void(glm::vec3)> add, glm::vec3 by, float duration, const Object* target)
      : Tween(duration, target, true), add_(std::move(add)), by_(by) {}

 protected:
  void Begin() override { applied_ = 0; }
  void Apply(double t) override {
    // Adds the difference from the previous step. With by_ at 10, steps to t = 0.25 and then 0.6
    // add 2.5 and 3.5, which makes 6 in all. When t falls, the share is negative and takes back
    // what was added.
    add_(by_ * float(t - applied_));
    applied_ = t;
  }

 private:
  std::function<void(glm::vec3)> add_;
  glm::vec3 by_;
  double applied_ = 0;
};

// Punches and shakes: a chain of swings between offsets from the start value,
// the last one back to no offset.
class SwingTween final : public Tween {
 public:
  // offsets must not be empty, since Apply uses n - 1 as an index. SwingCount guarantees at least
  // two for the lists built below.
  SwingTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, std::vector<glm::vec3> offsets,
             float duration, const Object* target)
      : Tween(duration, target, true), get_(std::move(get)), set_(std::move(set)), offsets_(std::move(offsets)) {}

 protected:
  // Apply needs linear progress to split the time evenly among the swings; the ease is used inside
  // each swing instead.
  bool EasesTime() const override { return false; }
  // Offsets are added to this fixed base and not to the current value, so they do not pile up from
  // frame to frame.
  void Begin() override { base_ = get_(); }
  void Apply(double t) override {
    const size_t n = offsets_.size();
    // The whole part of x picks the swing and the rest is the progress within it. With 4 offsets,
    // t = 0.625 gives x = 2.5, so swing 2 is half way in time from offset 1 to offset 2.
    double x = std::clamp(t, 0.0, 1.0) * double(n);
    // At t = 1, x equals n, one past the last swing; the limit keeps i at n - 1 with local at 1,
    // which lands on the last offset.
    size_t i = std::min(n - 1, size_t(x));
    float local = float(x - double(i));
    glm::vec3 from = i == 0 ? glm::vec3(0) : offsets_[i - 1];
    set_(base_ + from + (offsets_[i] - from) * EaseValue(ease_, local));
  }

 private:
  std::function<glm::vec3()> get_;
  std::function<void(glm::vec3)> set_;
  std::vector<glm::vec3> offsets_;
  glm::vec3 base_{0};
};

// vibrato counts swings per second: 10 over 0.5 seconds gives 5. The minimum of 2 leaves room for
// one swing out and one back, and keeps the divisor n - 1 in the offset builders above zero. A
// negative vibrato counts as 0.
int SwingCount(int vibrato, float duration) { return std::max(2, int(float(std::max(vibrato, 0)) * duration)); }

// The first swing goes to the full punch; the ones after it alternate sides and shrink in a
// straight line. With 5 swings and elasticity 1 the factors are 1, -0.75, 0.5, -0.25 and 0.
// Elasticity scales the swings after the first, so at 0 the value goes out once, returns and stays
// at its start.
std::vector<glm::vec3> PunchOffsets(glm::vec3 punch, int vibrato, float duration, float elasticity) {
  const int n = SwingCount(vibrato, duration);
  elasticity = std::clamp(elasticity, 0.f, 1.f);
  std::vector<glm::vec3> out(size_t(n), glm::vec3(0));
  out[0] = punch;
  // Stops before the last entry, which stays at zero so that the punch ends on the start value.
  for (int i = 1; i < n - 1; ++i) {
    float decay = float(n - 1 - i) / float(n - 1);
    out[size_t(i)] = punch * (decay * elasticity * ((i & 1) ? -1.f : 1.f));
  }
  return out;
}

// Advances the caller's state by one xorshift32 step, which must start from a value other than
// zero.
float Random01(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The upper 24 bits fit a float exactly, and dividing them by 2^24 gives a result from 0 up to
  // but not including 1.
  return float(state >> 8) * (1.f / 16777216.f);
}

// Gives a list of offsets in changing directions, ending in zero so that the shake returns to its
// start value. The same seed and settings give the same list.
std::vector<glm::vec3> ShakeOffsets(glm::vec3 strength, int vibrato, float duration, float randomness, bool fadeOut,
                                    uint32_t seed) {
  const int n = SwingCount(vibrato, duration);
  // A zero state would make Random01 return 0 for ever.
  uint32_t state = seed ? seed : 1;
  randomness = std::clamp(randomness, 0.f, 180.f);
  std::vector<glm::vec3> out(size_t(n), glm::vec3(0));
  float angle = Random01(state) * 360.f;
  for (int i = 0; i < n - 1; ++i) {
    // Each swing heads for the opposite side, give or take `randomness` degrees. At 0 the shake
    // runs back and forth along one line; at 90 the next direction lies 90 to 270 degrees from the
    // last; at 180 it can be any direction.
    if (i > 0) angle += 180.f + (Random01(state) * 2.f - 1.f) * randomness;
    float r = glm::radians(angle);
    // With 5 swings and fading on, the strength goes 1, 0.75, 0.5, 0.25 before the final zero.
    // Without fading it stays full until the last swing brings the value back.
    float fade = fadeOut ? float(n - 1 - i) / float(n - 1) : 1.f;
    // x and z follow the cosine, y the sine, so a shake about z alone still
    // swings back and forth.
    out[size_t(i)] = glm::vec3(std::cos(r), std::sin(r), std::cos(r)) * strength * fade;
  }
  return out;
}

// Draws a new seed for each shake made, so shakes differ from one another, and their order of
// creation decides which seed each gets. The constant serves when there is no manager, where
// AdoptNew kills the tween anyway.
uint32_t ShakeSeed() {
  TweenManager* m = TweenManager::Current();
  return m ? m->NextRandomSeed() : 0x2545F491u;
}

// Getters and setters on a scene object, held by handle.
struct Placement {
  // The closures keep this Ref rather than a raw pointer, because the tween may outlive the
  // object.
  Ref<SceneObject> ref;
  // Looked up anew on each use; null once the object is gone, so callers must test the result.
  UiRect* rect() const {
    SceneObject* o = ref.get();
    return o ? &o->rect() : nullptr;
  }
};

// Just logs. The tween is still made, so the caller can chain settings on it, and it ends through
// its missing target.
void WarnIfMissing(const SceneObject* object, const char* what) {
  if (!object) Log::Warning(std::string(what) + ": the object to animate is missing");
}

template <class V>
Tween& Make(std::function<V()> get, std::function<void(V)> set, V to, float duration, const SceneObject* o,
            const char* what) {
  // All helpers warn here with the name of the public function, so the log points at the call that
  // was made.
  WarnIfMissing(o, what);
  return TweenManager::AdoptNew(std::make_unique<ValueTween<V>>(std::move(get), std::move(set), to, duration, o, true));
}

using Vec3Get = glm::vec3 (UiRect::*)() const;
using Vec3Set = void (UiRect::*)(glm::vec3);

// The member function pointers let one helper serve world position, local position and local scale
// alike.
Tween& MakeVec3(SceneObject* o, Vec3Get get, Vec3Set set, glm::vec3 to, float duration, const char* what) {
  Placement p{o};
  return Make<glm::vec3>(
      [p, get] {
        UiRect* r = p.rect();
        // Zero is a harmless filler that satisfies the return type when the object is gone; the
        // setter then writes nothing.
        return r ? (r->*get)() : glm::vec3(0);
      },
      [p, set](glm::vec3 v) {
        if (UiRect* r = p.rect()) (r->*set)(v);
      },
      to, duration, o, what);
}

Tween& MakeAxis(SceneObject* o, Axis axis, Vec3Get get, Vec3Set set, float to, float duration, const char* what) {
  Placement p{o};
  // Used as an index into a vec3, so the axis must convert to 0, 1 or 2.
  const int a = int(axis);
  return Make<float>(
      [p, get, a] {
        UiRect* r = p.rect();
        return r ? (r->*get)()[a] : 0.f;
      },
      [p, get, set, a](float v) {
        if (UiRect* r = p.rect()) {
          // Reads the whole vector again on each write and replaces one component. This lets a
          // tween on x and another on y run on the same object without undoing each other.
          glm::vec3 cur = (r->*get)();
          cur[a] = v;
          (r->*set)(cur);
        }
      },
      to, duration, o, what);
}

Tween& MakeAdditive(SceneObject* o, Vec3Get get, Vec3Set set, glm::vec3 by, float duration, const char* what) {
  WarnIfMissing(o, what);
  Placement p{o};
  return TweenManager::AdoptNew(std::make_unique<AdditiveTween>(
      [p, get, set](glm::vec3 d) {
        // Adds to whatever the value is now, so changes made by other tweens or by game code in
        // the meantime are kept.
        if (UiRect* r = p.rect()) (r->*set)((r->*get)() + d);
      },
      by, duration, o));
}

Tween& MakeRotation(SceneObject* o, Vec3Get get, Vec3Set set, glm::vec3 to, float duration, bool relative,
                    const char* what) {
  WarnIfMissing(o, what);
  Placement p{o};
  Tween& t = TweenManager::AdoptNew(std::make_unique<RotationTween>(
      [p, get] {
        UiRect* r = p.rect();
        return r ? (r->*get)() : glm::vec3(0);
      },
      [p, set](glm::vec3 v) {
        if (UiRect* r = p.rect()) (r->*set)(v);
      },
      to, duration, o));
  // Setting this after the tween was adopted is in time, because relative_ is read in Begin, when
  // the tween starts.
  return t.Relative(relative);
}

// The offsets are settled when the tween is made, while the base they are added to is read when it
// starts.
Tween& MakeSwing(SceneObject* o, Vec3Get get, Vec3Set set, std::vector<glm::vec3> offsets, float duration,
                 const char* what) {
  WarnIfMissing(o, what);
  Placement p{o};
  return TweenManager::AdoptNew(std::make_unique<SwingTween>(
      [p, get] {
        UiRect* r = p.rect();
        return r ? (r->*get)() : glm::vec3(0);
      },
      [p, set](glm::vec3 v) {
        if (UiRect* r = p.rect()) (r->*set)(v);
      },
      std::move(offsets), duration, o));
}

}  // namespace

namespace detail {
// The four overloads differ in value type alone. No warning is logged here for a null target;
// hasTarget tells the tween whether one was expected.
Tween& MakeValueTween(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                      const Object* target, bool hasTarget) {
  return TweenManager::AdoptNew(
      std::make_unique<ValueTween<float>>(std::move(get), std::move(set), to, duration, target, hasTarget));
}
Tween& MakeValueTween(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration,
                      const Object* target, bool hasTarget) {
  return TweenManager::AdoptNew(
      std::make_unique<ValueTween<glm::vec2>>(std::move(get), std::move(set), to, duration, target, hasTarget));
}
Tween& MakeValueTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration,
                      const Object* target, bool hasTarget) {
  return TweenManager::AdoptNew(
      std::make_unique<ValueTween<glm::vec3>>(std::move(get), std::move(set), to, duration, target, hasTarget));
}
Tween& MakeValueTween(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration,
                      const Object* target, bool hasTarget) {
  return TweenManager::AdoptNew(
      std::make_unique<ValueTween<glm::vec4>>(std::move(get), std::move(set), to, duration, target, hasTarget));
}
}  // namespace detail

// --- Position ------------------------------------------------------------

Tween& MoveTo(SceneObject* o, glm::vec3 world, float duration) {
  return MakeVec3(o, &UiRect::position, &UiRect::SetPosition, world, duration, "MoveTo");
}
Tween& MoveLocalTo(SceneObject* o, glm::vec3 local, float duration) {
  return MakeVec3(o, &UiRect::localPosition, &UiRect::SetLocalPosition, local, duration, "MoveLocalTo");
}
Tween& MoveAxisTo(SceneObject* o, Axis axis, float world, float duration) {
  return MakeAxis(o, axis, &UiRect::position, &UiRect::SetPosition, world, duration, "MoveAxisTo");
}
Tween& MoveLocalAxisTo(SceneObject* o, Axis axis, float local, float duration) {
  return MakeAxis(o, axis, &UiRect::localPosition, &UiRect::SetLocalPosition, local, duration, "MoveLocalAxisTo");
}
// Has its own closures because the anchored position is a vec2, which MakeVec3 cannot take.
Tween& MoveAnchoredTo(SceneObject* o, glm::vec2 anchored, float duration) {
  Placement p{o};
  return Make<glm::vec2>(
      [p] {
        UiRect* r = p.rect();
        return r ? r->anchoredPosition() : glm::vec2(0);
      },
      [p](glm::vec2 v) {
        if (UiRect* r = p.rect()) r->SetAnchoredPosition(v);
      },
      anchored, duration, o, "MoveAnchoredTo");
}
Tween& MoveAnchoredAxisTo(SceneObject* o, Axis axis, float value, float duration) {
  // Uses the 3D form of the anchored position, since MakeAxis works on vec3 getters and setters.
  return MakeAxis(o, axis, &UiRect::anchoredPosition3D, &UiRect::SetAnchoredPosition3D, value, duration,
                  "MoveAnchoredAxisTo");
}
Tween& MoveBy(SceneObject* o, glm::vec3 worldOffset, float duration) {
  // The end is the start value plus the offset, and each frame writes an absolute position. Two of
  // these started together on one object overwrite each other: two moves by 3 end at 3, where two
  // MoveByAdditive calls end at 6.
  return MoveTo(o, worldOffset, duration).Relative();
}
Tween& MoveLocalBy(SceneObject* o, glm::vec3 offset, float duration) {
  return MoveLocalTo(o, offset, duration).Relative();
}
Tween& MoveByAdditive(SceneObject* o, glm::vec3 worldOffset, float duration) {
  return MakeAdditive(o, &UiRect::position, &UiRect::SetPosition, worldOffset, duration, "MoveByAdditive");
}
Tween& MoveLocalByAdditive(SceneObject* o, glm::vec3 offset, float duration) {
  return MakeAdditive(o, &UiRect::localPosition, &UiRect::SetLocalPosition, offset, duration, "MoveLocalByAdditive");
}

// --- Scale -----------------------------------------------------------------

Tween& ScaleTo(SceneObject* o, glm::vec3 scale, float duration) {
  return MakeVec3(o, &UiRect::localScale, &UiRect::SetLocalScale, scale, duration, "ScaleTo");
}
// Sets the same scale on all three axes. If made relative, the number is added and not multiplied:
// 0.5 on a scale of 1 ends at 1.5.
Tween& ScaleTo(SceneObject* o, float uniform, float duration) { return ScaleTo(o, glm::vec3(uniform), duration); }
Tween& ScaleAxisTo(SceneObject* o, Axis axis, float scale, float duration) {
  return MakeAxis(o, axis, &UiRect::localScale, &UiRect::SetLocalScale, scale, duration, "ScaleAxisTo");
}
Tween& ScaleByAdditive(SceneObject* o, glm::vec3 offset, float duration) {
  // The offset is a sum, not a factor: 0.2 takes a scale of 2 to 2.2.
  return MakeAdditive(o, &UiRect::localScale, &UiRect::SetLocalScale, offset, duration, "ScaleByAdditive");
}

// --- Rotation ----------------------------------------------------------------

Tween& RotateTo(SceneObject* o, glm::vec3 worldDegrees, float duration) {
  return MakeRotation(o, &UiRect::eulerAngles, &UiRect::SetEulerAngles, worldDegrees, duration, false, "RotateTo");
}
Tween& RotateLocalTo(SceneObject* o, glm::vec3 localDegrees, float duration) {
  // Absolute, so whole turns drop out: asking for 360 from 0 does not move the object.
  return MakeRotation(o, &UiRect::localEulerAngles, &UiRect::SetLocalEulerAngles, localDegrees, duration, false,
                      "RotateLocalTo");
}
Tween& RotateLocalBy(SceneObject* o, glm::vec3 degrees, float duration) {
  // Relative, so the turn is made in full: 360 spins the object once round.
  return MakeRotation(o, &UiRect::localEulerAngles, &UiRect::SetLocalEulerAngles, degrees, duration, true,
                      "RotateLocalBy");
}

// --- Size ----------------------------------------------------------------------

Tween& SizeTo(SceneObject* o, glm::vec2 sizeDelta, float duration) {
  Placement p{o};
  return Make<glm::vec2>(
      [p] {
        UiRect* r = p.rect();
        return r ? r->sizeDelta() : glm::vec2(0);
      },
      [p](glm::vec2 v) {
        if (UiRect* r = p.rect()) r->SetSizeDelta(v);
      },
      sizeDelta, duration, o, "SizeTo");
}

// --- Punch and shake ------------------------------------------------------------

Tween& PunchScale(SceneObject* o, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  // The punch is an offset from the current scale: 0.2 on a scale of 1 peaks at 1.2 on the first
  // swing and ends at 1.
  return MakeSwing(o, &UiRect::localScale, &UiRect::SetLocalScale, PunchOffsets(punch, vibrato, duration, elasticity),
                   duration, "PunchScale");
}
Tween& PunchRotation(SceneObject* o, glm::vec3 punchDegrees, float duration, int vibrato, float elasticity) {
  return MakeSwing(o, &UiRect::localEulerAngles, &UiRect::SetLocalEulerAngles,
                   PunchOffsets(punchDegrees, vibrato, duration, elasticity), duration, "PunchRotation");
}
Tween& PunchPosition(SceneObject* o, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return MakeSwing(o, &UiRect::localPosition, &UiRect::SetLocalPosition,
                   PunchOffsets(punch, vibrato, duration, elasticity), duration, "PunchPosition");
}
Tween& ShakeScale(SceneObject* o, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
  // ShakeSeed runs when the shake is made and not when it starts, so a delay does not change the
  // motion.
  return MakeSwing(o, &UiRect::localScale, &UiRect::SetLocalScale,
                   ShakeOffsets(strength, vibrato, duration, randomness, fadeOut, ShakeSeed()), duration, "ShakeScale");
}
Tween& ShakeScale(SceneObject* o, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  // Gives equal strength to the axes, though x and z move together on the cosine and y follows the
  // sine.
  return ShakeScale(o, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween& ShakeRotation(SceneObject* o, float duration, glm::vec3 strengthDegrees, int vibrato, float randomness,
                     bool fadeOut) {
  // The offsets are added to the Euler angles as they are, without the short-way handling of
  // RotationTween.
  return MakeSwing(o, &UiRect::localEulerAngles, &UiRect::SetLocalEulerAngles,
                   ShakeOffsets(strengthDegrees, vibrato, duration, randomness, fadeOut, ShakeSeed()), duration,
                   "ShakeRotation");
}
Tween& ShakePosition(SceneObject* o, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return MakeSwing(o, &UiRect::localPosition, &UiRect::SetLocalPosition,
                   ShakeOffsets(strength, vibrato, duration, randomness, fadeOut, ShakeSeed()), duration,
                   "ShakePosition");
}

}  // namespace engine
