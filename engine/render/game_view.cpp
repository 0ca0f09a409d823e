#include "engine/render/game_view.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec2 ClampPlayArea(glm::ivec2 screen, float minRatio, float maxRatio) {
  if (screen.x <= 0 || screen.y <= 0 || !(minRatio > 0) || !(maxRatio >= minRatio)) return {0, 0};
  // Bars only where they are a pixel or more: a 1024x768 screen is played
  // whole although 4/3 is not exact in floating point.
  const double w = screen.x, h = screen.y;
  if (const int narrower = int(std::lround(h * maxRatio)); narrower < screen.x)
    return {std::max(1, narrower), screen.y};
  if (const int lower = int(std::lround(w / minRatio)); lower < screen.y) return {screen.x, std::max(1, lower)};
  return screen;
}

GameView FitGameView(glm::ivec2 output, glm::ivec2 game) {
  if (output.x <= 0 || output.y <= 0 || game.x <= 0 || game.y <= 0) return {};
  GameView v;
  // Compare the shapes exactly in integers: the wider of the two decides
  // which sides get the bars.
  const long long wide = (long long)output.x * game.y, tall = (long long)output.y * game.x;
  if (wide == tall) {
    v.w = output.x;
    v.h = output.y;
  } else if (wide > tall) {  // the window is wider: bars left and right
    v.h = output.y;
    v.w = int(std::lround(double(output.y) * game.x / game.y));
  } else {  // the window is taller: bars above and below
    v.w = output.x;
    v.h = int(std::lround(double(output.x) * game.y / game.x));
  }
  v.w = std::clamp(v.w, 1, output.x);
  v.h = std::clamp(v.h, 1, output.y);
  v.x = (output.x - v.w) / 2;
  v.y = (output.y - v.h) / 2;
  return v;
}

GamePoint WindowToGame(glm::vec2 point, glm::ivec2 window, glm::ivec2 output, const GameView& view, glm::ivec2 game) {
  GamePoint out;
  if (window.x <= 0 || window.y <= 0 || view.w <= 0 || view.h <= 0 || game.x <= 0 || game.y <= 0) return out;
  // Window units to output pixels, then into the drawn area.
  const glm::vec2 pixel = point * glm::vec2(output) / glm::vec2(window);
  const glm::vec2 local = (pixel - glm::vec2(view.x, view.y)) / glm::vec2(view.w, view.h);
  out.inside = local.x >= 0 && local.x < 1 && local.y >= 0 && local.y < 1;
  const glm::vec2 clamped = glm::clamp(local, glm::vec2(0), glm::vec2(1));
  out.at = {clamped.x * float(game.x), (1.f - clamped.y) * float(game.y)};
  return out;
}

}  // namespace engine
