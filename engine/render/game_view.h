#pragma once
// Where the game's picture sits in a window, and where a point of the window
// lands in the game. The game draws at its own size (1920x1080) and a window
// of any size shows it scaled, whole and centred: a window of another shape
// gets bars above and below (letterbox) or left and right (pillarbox).
//
//   GameView view = FitGameView(outputPixels, {1920, 1080});
//   GamePoint p = WindowToGame(mouse + 0.5f, windowSize, outputPixels, view, {1920, 1080});
//   if (p.inside) pointer.Press(p.at);
#include <glm/glm.hpp>

namespace engine {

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
