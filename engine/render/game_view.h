#pragma once
// Where the game's picture sits in a window, and where a point of the window
// lands in the game. The game is played on an area of the screen whose shape
// stays between 4:3 and 21:9 (ClampPlayArea); a screen of another shape shows
// it whole and centred, with bars above and below (letterbox: narrower than
// 4:3, portrait included) or left and right (pillarbox: wider than 21:9).
//
//   glm::ivec2 game = ClampPlayArea(outputPixels);
//   GameView view = FitGameView(outputPixels, game);
//   GamePoint p = WindowToGame(mouse + 0.5f, windowSize, outputPixels, view, game);
//   if (p.inside) pointer.Press(p.at);
#include <glm/glm.hpp>

namespace engine {

// The narrowest and the widest shape (width / height) the game is laid out at.
inline constexpr float kMinPlayRatio = 4.f / 3.f;
inline constexpr float kMaxPlayRatio = 21.f / 9.f;

// The play area's size on a screen of `screen` pixels: the whole screen when
// its shape lies within [minRatio, maxRatio]; else the full height at
// maxRatio (too wide) or the full width at minRatio (too narrow). Empty for
// an empty screen or ratios that are not positive and ordered.
glm::ivec2 ClampPlayArea(glm::ivec2 screen, float minRatio = kMinPlayRatio, float maxRatio = kMaxPlayRatio);

// The drawn area in output pixels, origin top-left.
struct GameView {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const GameView&) const = default;
};

// The largest rectangle of the game's shape centred in an output of `output`
// pixels. Empty when either size is empty.
GameView FitGameView(glm::ivec2 output, glm::ivec2 game);

// A window point as a game point.
struct GamePoint {
  glm::vec2 at{0};      // game pixels, origin bottom-left; clamped onto the drawn area
  bool inside = false;  // the point is on the drawn area (not in a bar, not off the window)
};

// Maps `point` (window units, origin top-left, continuous: the centre of the
// top-left pixel is 0.5, 0.5) of a window `window` units large, whose
// drawable is `output` pixels (larger on high-density screens) and shows the
// game in `view`, to the game's own pixels. The drawn area is half-open: its
// right and bottom edges belong to the bars.
GamePoint WindowToGame(glm::vec2 point, glm::ivec2 window, glm::ivec2 output, const GameView& view, glm::ivec2 game);

}  // namespace engine
