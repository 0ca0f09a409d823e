// The window's mouse and fingers as the game's one pointer: where presses
// land, what is ignored, and how SDL's own event queue delivers them.
#include "app/window_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

namespace {

using app::WindowLayout;
using app::WindowPointer;

const glm::ivec2 kGame{1920, 1080};

WindowLayout Layout(glm::ivec2 window) { return {window, window, engine::FitGameView(window, kGame), kGame}; }

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
  }
  return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id, e.tfinger.touchId = touch;
  return e;
}

// What the game's pointer reads in the next frame.
struct Seen {
  bool pressed, held, released;
  glm::vec2 at;
};
Seen Frame(engine::Pointer& p) {
  p.BeginFrame();
  return {p.pressedThisFrame(), p.held(), p.releasedThisFrame(), p.position()};
}

// Within a window pixel of `at` (up to two game pixels in the smallest windows here).
void ExpectAt(const Seen& s, glm::vec2 at, const char* what) {
  EXPECT_NEAR(s.at.x, at.x, 2.f) << what;
  EXPECT_NEAR(s.at.y, at.y, 2.f) << what;
}

TEST(WindowPointerTest, TheMouseLandsWhereTheGameIsDrawnAtAnyWindowSize) {
  struct Case {
    const char* what;
    glm::ivec2 window;
    glm::ivec2 press;  // window pixel of the animal hospital's door
  };
  // The door at game point (960, 473) (from the top: 607), drawn scaled.
  for (const Case& c : {Case{"scale 0.75", {1440, 810}, {720, 455}}, Case{"scale 0.5", {960, 540}, {480, 303}},
                        Case{"letterboxed", {1000, 800}, {500, 434}}, Case{"pillarboxed", {1600, 600}, {800, 337}}}) {
    engine::Pointer pointer;
    WindowPointer window(pointer);
    window.SetLayout(Layout(c.window));
    ASSERT_TRUE(window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, c.press.x, c.press.y)));
    Seen s = Frame(pointer);
    EXPECT_TRUE(s.pressed) << c.what;
    ExpectAt(s, {960, 473}, c.what);
    window.Handle(Mouse(SDL_MOUSEMOTION, c.press.x + 10, c.press.y));
    s = Frame(pointer);
    EXPECT_TRUE(s.held) << c.what;
    EXPECT_GT(s.at.x, 960 + 9) << c.what << ": a drag moves by the game's measure";
    window.Handle(Mouse(SDL_MOUSEBUTTONUP, c.press.x + 10, c.press.y));
    EXPECT_TRUE(Frame(pointer).released) << c.what;
  }
}

TEST(WindowPointerTest, BarsTouchNothingButADragThatLeavesTheGameEndsOnItsEdge) {
  engine::Pointer pointer;
  WindowPointer window(pointer);
  window.SetLayout(Layout({1000, 800}));  // the game is drawn from y 118 to 681
  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 500, 40));
  window.Handle(Mouse(SDL_MOUSEBUTTONUP, 500, 40));
  Seen s = Frame(pointer);
  EXPECT_FALSE(s.pressed || s.released) << "a click in the bar above";
  EXPECT_FALSE(window.held());

  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 500, 400));
  EXPECT_TRUE(Frame(pointer).pressed);
  window.Handle(Mouse(SDL_MOUSEMOTION, 500, 760));
  s = Frame(pointer);
  EXPECT_TRUE(s.held) << "the drag goes on into the bar";
  ExpectAt(s, {960, 0}, "along the bottom edge");
  window.Handle(Mouse(SDL_MOUSEBUTTONUP, 1200, 790));  // released off the window
  s = Frame(pointer);
  EXPECT_TRUE(s.released);
  ExpectAt(s, {1920, 0}, "let go at the corner nearest");
}

TEST(WindowPointerTest, OneFingerAtATimeAndNothingCountedTwice) {
  engine::Pointer pointer;
  WindowPointer window(pointer);
  window.SetLayout(Layout({1440, 810}));
  ASSERT_TRUE(window.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1)));
  // SDL's mouse made up from the same touch, and a right click: not counted.
  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 720, 405, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
  Seen s = Frame(pointer);
  EXPECT_TRUE(s.pressed);
  ExpectAt(s, {960, 540}, "the finger");

  window.Handle(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2));  // a second finger
  window.Handle(Finger(SDL_FINGERMOTION, 0.1f, 0.2f, 2));
  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));  // the mouse
  window.Handle(Mouse(SDL_MOUSEMOTION, 10, 10));
  s = Frame(pointer);
  EXPECT_TRUE(s.held);
  ExpectAt(s, {960, 540}, "only the first finger counts");
  window.Handle(Finger(SDL_FINGERUP, 0.1f, 0.2f, 2));
  EXPECT_FALSE(Frame(pointer).released) << "the second finger's lift is not the first's";

  window.Handle(Finger(SDL_FINGERMOTION, 0.75f, 0.25f, 1));
  ExpectAt(Frame(pointer), {1440, 810}, "the first finger moves the pointer");
  window.Handle(Finger(SDL_FINGERUP, 0.75f, 0.25f, 1));
  EXPECT_TRUE(Frame(pointer).released);

  // A touch SDL makes up from the mouse is the mouse's, already counted.
  window.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 3, SDL_MOUSE_TOUCHID));
  EXPECT_FALSE(Frame(pointer).pressed);
  EXPECT_FALSE(window.Handle(SDL_Event{SDL_KEYDOWN})) << "keys are not the pointer's";
}

TEST(WindowPointerTest, APressStillDownIsLetGoWhenTheWindowIsLeft) {
  engine::Pointer pointer;
  WindowPointer window(pointer);
  window.SetLayout(Layout({1440, 810}));
  window.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 720, 405));
  window.Handle(Mouse(SDL_MOUSEMOTION, 900, 405));
  Frame(pointer);
  window.Cancel();
  Seen s = Frame(pointer);
  EXPECT_TRUE(s.released);
  ExpectAt(s, {1200, 540}, "where it last was");
  window.Cancel();
  EXPECT_FALSE(Frame(pointer).released) << "only once";
}

// SDL's renderer rewrites finger events against its viewport as they are
// queued; between frames the viewport covers the window, so fingers and the
// mouse arrive in window terms however the game is drawn.
TEST(WindowPointerTest, EventsThroughSdlsQueueLandWhereTheGameIsDrawn) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();  // the dummy driver in tests
  SDL_Window* sdlWindow = SDL_CreateWindow("test", 0, 0, 1000, 800, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
  {
    engine::Runtime rt;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateForWindow(sdlWindow, false);
    ASSERT_NE(renderer, nullptr);
    renderer->SetLogicalSize(1920, 1080);
    struct Step {
      glm::ivec2 size;
      glm::vec2 finger;  // 0..1 of the window
      glm::ivec2 mouse;  // the same point, in window pixels
      glm::vec2 game;    // where both land
    };
    for (const Step& step : {Step{{1000, 800}, {0.5f, 0.3f}, {500, 240}, {960, 846}},
                             Step{{1600, 600}, {0.25f, 0.5f}, {400, 300}, {241.5f, 540}}}) {
      SDL_SetWindowSize(sdlWindow, step.size.x, step.size.y);
      SDL_PumpEvents();
      renderer->DrawFrame();
      renderer->Present();
      WindowLayout layout;
      SDL_GetWindowSize(sdlWindow, &layout.window.x, &layout.window.y);
      layout.output = renderer->outputSize();
      layout.view = renderer->gameView();
      layout.game = kGame;
      ASSERT_EQ(layout.window, step.size);
      EXPECT_EQ(layout.view, engine::FitGameView(step.size, kGame));

      SDL_Event in = Finger(SDL_FINGERDOWN, step.finger.x, step.finger.y);
      SDL_PushEvent(&in);
      in = Finger(SDL_FINGERUP, step.finger.x, step.finger.y);
      SDL_PushEvent(&in);
      in = Mouse(SDL_MOUSEBUTTONDOWN, step.mouse.x, step.mouse.y);
      in.button.windowID = SDL_GetWindowID(sdlWindow);
      SDL_PushEvent(&in);
      engine::Pointer pointer;
      WindowPointer window(pointer);
      window.SetLayout(layout);
      std::vector<Seen> seen;
      for (SDL_Event e; SDL_PollEvent(&e);)
        if (e.type != SDL_WINDOWEVENT && window.Handle(e)) seen.push_back(Frame(pointer));
      ASSERT_EQ(seen.size(), 3u);
      EXPECT_TRUE(seen[0].pressed);
      ExpectAt(seen[0], step.game, "the finger");
      EXPECT_TRUE(seen[1].released);
      EXPECT_TRUE(seen[2].pressed);
      ExpectAt(seen[2], step.game, "the mouse");
    }
  }
  SDL_DestroyWindow(sdlWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
