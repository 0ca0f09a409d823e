// Where the 1920x1080 game is drawn in a window, and where window points land.
#include "engine/render/game_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::FitGameView;
using engine::GamePoint;
using engine::GameView;
using engine::WindowToGame;

const glm::ivec2 kGame{1920, 1080};

struct WindowCase {
  const char* what;
  glm::ivec2 window;  // units
  glm::ivec2 output;  // pixels
  GameView view;      // expected drawn area, output pixels
};

const WindowCase kWindows[] = {
    {"scale 1", {1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080}},
    {"scale 0.9", {1728, 972}, {1728, 972}, {0, 0, 1728, 972}},
    {"scale 0.75", {1440, 810}, {1440, 810}, {0, 0, 1440, 810}},
    {"scale 0.5", {960, 540}, {960, 540}, {0, 0, 960, 540}},
    {"letterboxed (bars above and below)", {1000, 800}, {1000, 800}, {0, 118, 1000, 563}},
    {"pillarboxed (bars left and right)", {1600, 600}, {1600, 600}, {266, 0, 1067, 600}},
    {"high-density screen: two pixels a unit", {960, 540}, {1920, 1080}, {0, 0, 1920, 1080}},
};

TEST(GameViewTest, TheGameIsDrawnWholeAndCentred) {
  for (const WindowCase& c : kWindows) EXPECT_EQ(FitGameView(c.output, kGame), c.view) << c.what;
  EXPECT_EQ(FitGameView({0, 600}, kGame), GameView{}) << "a window of no size draws nothing";
}

TEST(GameViewTest, TheCornersAndTheCentreOfTheDrawnGameLandOnTheGamesOwn) {
  for (const WindowCase& c : kWindows) {
    // The drawn area in window units, and one window pixel in game pixels.
    const glm::vec2 perUnit = glm::vec2(c.window) / glm::vec2(c.output);
    const glm::vec2 lo = glm::vec2(c.view.x, c.view.y) * perUnit;
    const glm::vec2 hi = glm::vec2(c.view.x + c.view.w, c.view.y + c.view.h) * perUnit;
    const float slack = 1920.f / (float(c.view.w) * perUnit.x);
    struct Point {
      const char* where;
      glm::vec2 window;  // window units, y down
      glm::vec2 game;    // game pixels, y up
    };
    const Point points[] = {
        {"top-left", lo + 0.5f, {0, 1080}},
        {"top-right", {hi.x - 0.5f, lo.y + 0.5f}, {1920, 1080}},
        {"bottom-left", {lo.x + 0.5f, hi.y - 0.5f}, {0, 0}},
        {"bottom-right", hi - 0.5f, {1920, 0}},
        {"centre", (lo + hi) / 2.f, {960, 540}},
    };
    for (const Point& p : points) {
      const GamePoint g = WindowToGame(p.window, c.window, c.output, c.view, kGame);
      EXPECT_TRUE(g.inside) << c.what << ", " << p.where;
      EXPECT_NEAR(g.at.x, p.game.x, slack) << c.what << ", " << p.where;
      EXPECT_NEAR(g.at.y, p.game.y, slack) << c.what << ", " << p.where;
    }
  }
}

TEST(GameViewTest, TheBarsAndPointsOffTheWindowHitNothingAndClampToTheEdge) {
  struct Case {
    const char* what;
    glm::ivec2 window;
    glm::vec2 point;
    glm::vec2 clamped;
  };
  const Case cases[] = {
      {"letterbox, top bar", {1000, 800}, {500, 50}, {960, 1080}},
      {"letterbox, bottom bar", {1000, 800}, {10, 790}, {19.2f, 0}},
      {"letterbox, just below the game", {1000, 800}, {500, 681.5f}, {960, 0}},
      {"pillarbox, left bar", {1600, 600}, {100, 300}, {0, 540}},
      {"pillarbox, right bar", {1600, 600}, {1500, 0.5f}, {1920, 1079.1f}},
      {"scale 0.75, dragged off the right", {1440, 810}, {1500, 405}, {1920, 540}},
      {"scale 0.75, dragged above the window", {1440, 810}, {720, -30}, {960, 1080}},
  };
  for (const Case& c : cases) {
    const GameView view = FitGameView(c.window, kGame);
    const GamePoint g = WindowToGame(c.point, c.window, c.window, view, kGame);
    EXPECT_FALSE(g.inside) << c.what;
    EXPECT_NEAR(g.at.x, c.clamped.x, 1.f) << c.what;
    EXPECT_NEAR(g.at.y, c.clamped.y, 1.f) << c.what;
  }
}

}  // namespace
