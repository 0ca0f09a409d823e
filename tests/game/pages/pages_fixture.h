#pragma once
// A headless main scene for the frame around a visit: the layer canvases and
// the main page, the game's real assets as built-in resources, and a
// temporary resource folder (searched first) where a test writes tiny pages.
// Test pages carry StepPage, which traces when it is shown, hidden and
// destroyed and can advance the visit the way the real pages do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/touch_event_system.h"
#include "game/ui/ui_base.h"
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/runtime_fixture.h"

namespace pages_test {

// What the test pages did, in order ("show:ConsultationRoomPage", ...).
std::vector<std::string>& Trace();
// Entries of the trace that start with `prefix`.
std::vector<std::string> TraceOf(const std::string& prefix);

// A page of the visit in miniature: once shown it waits `advanceFrames`
// frames (after the page manager's isInit when `waitInit`, which it clears
// like the treatment room), adds 1 to GameMgr.index and sends `sendAfter`.
// advanceFrames 0: it never advances.
class StepPage : public engine::Named<StepPage, game::UIBase> {
 public:
  int advanceFrames = 0;
  bool waitInit = false;
  std::string sendAfter;

  void Enable() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  engine::Routine Advance();
};

class PagesTest : public test_support::RuntimeFixture {
 protected:
  PagesTest() : RuntimeFixture(1200) {}

  void SetUp() override;
  void TearDown() override;

  double Now() const { return rt.time().time; }

  // Writes <temp>/<path>.json (a prefab or record found before the real assets).
  void WriteAsset(const std::string& path, const std::string& json);
  // A page prefab "pages/<name>" whose root carries a StepPage.
  void WriteStepPage(const std::string& name, int advanceFrames, bool waitInit = false,
                     const std::string& sendAfter = "");
  // The five pages of the visit, each advancing like the real one.
  void WriteVisitPages();

  // The main scene's objects: "MainPage", the four layer canvases, "FullRect", "AdRect".
  void BuildMainScene();
  // BuildMainScene, then the start-up of the loader: hospital data, page
  // manager, game flow (Init run to its end).
  void BootGame();

  // A screen-space canvas over the whole screen, for buttons.
  engine::SceneObject* MakeButtonCanvas();
  // A touchable square of `size` pixels centred at `at` (screen pixels) under `canvas`.
  engine::SceneObject* MakeTouchable(engine::SceneObject* canvas, const std::string& name, glm::vec2 at,
                                     float size = 100);
  // Press in one frame, release in the next, at a screen point.
  void Tap(glm::vec2 at);

  std::unique_ptr<engine::TouchEventSystem> events;
  test_support::TempFolder folder{"game-pages"};
  std::filesystem::path temp;
};

}  // namespace pages_test
