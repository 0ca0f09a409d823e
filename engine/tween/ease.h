#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to
// the share of the change applied. Every tween that is not given a curve uses
// kDefaultEase, so "the default ease" means the same motion everywhere.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The curve of every tween that is not given one: out-quad starts quickly and
// settles gently, which suits the UI slides, pops and drifts of the game.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of progress `t` (clamped to [0, 1]). Every curve gives 0 at
// 0 and 1 at 1; back and elastic curves overshoot in between.
float EaseValue(Ease ease, float t);

// The curve's name as written above ("OutQuad"); "Unknown" for other values.
std::string_view EaseName(Ease ease);

}  // namespace engine
