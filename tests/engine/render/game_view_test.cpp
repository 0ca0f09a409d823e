// The play area a screen of any shape gives the game, where the 1920x1080
// game is drawn in a window, and where window points land.
#include "engine/render/game_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::ClampPlayArea;
using engine::FitGameView;
using engine::GamePoint;
using engine::GameView;
using engine::WindowToGame;

// The full game size, in game pixels, that the first three tests fit and map to. The last test
// uses a clamped play area in its place.
const glm::ivec2 kGame{1920, 1080};

// Units and pixels are kept apart because they can differ: the high-density row has 960x540 units
// backed by 1920x1080 pixels, so half a unit per pixel.
struct WindowCase {
  const char* what;
  glm::ivec2 window;  // units
  glm::ivec2 output;  // pixels
  GameView view;      // expected drawn area, output pixels
};

// The size is rounded to nearest and the offset drops its half. At 1000x800 the scale is
// 1000/1920, so the height is 562.5, taken as 563, and the bar above is (800 - 563) / 2 = 118.5,
// taken as 118.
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
    // The view is in output pixels but WindowToGame takes window units, hence the factor. In the
    // letterboxed row lo is (0, 118) and hi is (1000, 681), with lo at the top because window y
    // runs down.
    const glm::vec2 hi = glm::vec2(c.view.x + c.view.w, c.view.y + c.view.h) * perUnit;
    // At 1000 units wide this is 1.92 game pixels. The corners below are moved in by half a unit,
    // about 0.96 game pixels, so an exact mapping stays within it.
    const float slack = 1920.f / (float(c.view.w) * perUnit.x);
    struct Point {
      const char* where;
      glm::vec2 window;  // window units, y down
      glm::vec2 game;    // game pixels, y up
    };
    // The half-unit inset keeps each corner point within the drawn area instead of on its border,
    // where inside could go either way. Window top pairs with game y 1080, since y flips.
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
  // A point in a bar keeps its position along the free axis and is clamped on the other. For (10,
  // 790), x is 10 * 1920 / 1000 = 19.2, while y lies below the game's last row at 681 and becomes
  // 0.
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
    // The window size is passed as the output size too, so one unit is one pixel here.
    const GamePoint g = WindowToGame(c.point, c.window, c.window, view, kGame);
    EXPECT_FALSE(g.inside) << c.what;
    EXPECT_NEAR(g.at.x, c.clamped.x, 1.f) << c.what;
    EXPECT_NEAR(g.at.y, c.clamped.y, 1.f) << c.what;
  }
}

TEST(GameViewTest, ThePlayAreaKeepsItsShapeBetweenFourThirdsAndTwentyOneNinths) {
  struct Case {
    const char* what;
    glm::ivec2 screen, play;
  };
  // Too wide a screen keeps its height and loses width: 1440 * 21 / 9 = 3360. Too narrow a one
  // keeps its width and loses height: 1023 * 3 / 4 = 767.25, giving 767. For 1x1 the height of
  // 0.75 must come out as 1, not 0.
  const Case cases[] = {
      {"16:9, whole", {1920, 1080}, {1920, 1080}},
      {"4:3, whole", {1024, 768}, {1024, 768}},
      {"2048x1536 tablet, whole", {2048, 1536}, {2048, 1536}},
      {"20:9 phone (2.22, within 21:9), whole", {2400, 1080}, {2400, 1080}},
      {"21:9 itself, whole", {2520, 1080}, {2520, 1080}},
      {"2560x1080 (2.37): bars left and right", {2560, 1080}, {2520, 1080}},
      {"3440x1440 (2.39): bars left and right", {3440, 1440}, {3360, 1440}},
      {"32:9: bars left and right", {3840, 1080}, {2520, 1080}},
      {"portrait phone: the landscape game letterboxed", {1080, 1920}, {1080, 810}},
      {"square window", {800, 800}, {800, 600}},
      {"5:4, just narrower than 4:3", {1280, 1024}, {1280, 960}},
      {"a pixel narrower than 4:3 loses a row", {1023, 768}, {1023, 767}},
      {"one pixel tall and wide", {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClampPlayArea(c.screen), c.play) << c.what;
  EXPECT_EQ(ClampPlayArea({0, 1080}), glm::ivec2(0)) << "no screen, no play area";
  // The lower ratio limit comes before the upper one, so 2 then 1 leaves no valid shape and the
  // result is a zero size.
  EXPECT_EQ(ClampPlayArea({1920, 1080}, 2.f, 1.f), glm::ivec2(0)) << "ratios out of order";

  // A portrait screen: a touch on the letterboxed game lands where it is
  // drawn, one in the bars touches nothing.
  const glm::ivec2 screen{1080, 1920}, play = ClampPlayArea(screen);
  const GameView view = FitGameView(screen, play);
  // The play area is as wide as the screen, so the scale is 1 and the bars share the rest: (1920 -
  // 810) / 2 = 555.
  EXPECT_EQ(view, (GameView{0, 555, 1080, 810}));
  const GamePoint centre = WindowToGame({540, 960}, screen, screen, view, play);
  EXPECT_TRUE(centre.inside);
  EXPECT_NEAR(centre.at.x, 540, 0.5f);
  EXPECT_NEAR(centre.at.y, 405, 0.5f);
  // Half a pixel below the game's top edge at 555, so the flipped y is 810 - 0.5 = 809.5.
  const GamePoint topOfGame = WindowToGame({10, 555.5f}, screen, screen, view, play);
  EXPECT_TRUE(topOfGame.inside);
  EXPECT_NEAR(topOfGame.at.y, 809.5f, 0.5f);
  EXPECT_FALSE(WindowToGame({540, 300}, screen, screen, view, play).inside) << "the bar above";
  // The drawn game ends at 555 + 810 = 1365, so 1700 is past it.
  EXPECT_FALSE(WindowToGame({540, 1700}, screen, screen, view, play).inside) << "the bar below";
}

}  // namespace
