#pragma once
// The real game booted headless with the program's own set-up, played by
// scripted touches at the screen points of what a child would tap.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/base/singleton.h"
#include "game/ui/ui_mgr.h"
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/frames.h"
#include "tests/support/game_boot.h"

namespace scenario_test {

class GameScenario : public ::testing::Test {
 protected:
  // Starts the game (on a screen of width x height pixels when given); files
  // may be put under `root()` before.
  void StartGame(const std::string& lang, int width = 0, int height = 0) {
    engine::Log::SetEcho(false);
    game::ResetSingletonsForTests();  // a previous game in this process has quit
    app::Options o;
    o.headless = true;
    o.dataDir = (root() / "data").string();
    o.lang = lang;
    o.skipIntro = true;
    if (width > 0 && height > 0) {
      o.screenWidth = width;
      o.screenHeight = height;
    }
    host_ = test_support::BootGame(o);  // a grown-up passed the first start earlier
    ASSERT_TRUE(host_->ok());
    frames_ = std::make_unique<test_support::FrameDriver>(host_->runtime());
    if (pace_) frames_->SetPace(pace_);
    // Videos open on a worker thread: each frame gives it a moment.
    frames_->SetAfterFrame([] { std::this_thread::sleep_for(std::chrono::microseconds(300)); });
    finger_ = std::make_unique<test_support::Finger>(*frames_);
  }
  // Frame times for the games started from now on (1/60 s when unset).
  void SetPace(std::function<float()> pace) {
    pace_ = std::move(pace);
    if (frames_) frames_->SetPace(pace_);
  }
  void TearDown() override {
    finger_.reset();
    frames_.reset();
    host_.reset();
    engine::Log::SetEcho(true);
  }
  // A fresh folder for this test's files, removed with the test (a
  // parameterised test's name has a slash: the folder is made, not named).
  const std::filesystem::path& root() const { return folder_.path(); }

  // Steps frames until `done` holds; false after `seconds`.
  bool StepUntil(const std::function<bool()>& done, float seconds) { return frames_->Until(done, seconds); }
  void Wait(float seconds) { frames_->Seconds(seconds); }

  // An object by name, or "Name/child/path" below the first object of that name.
  engine::SceneObject* Find(const std::string& nameOrPath) {
    size_t slash = nameOrPath.find('/');
    engine::SceneObject* o = host_->runtime().FindObject(nameOrPath.substr(0, slash));
    if (!o || slash == std::string::npos) return o;
    return o->FindPath(nameOrPath.substr(slash + 1));
  }
  bool Shown(const std::string& name) {
    engine::SceneObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  // A finger tap where an object is drawn.
  void Tap(engine::SceneObject* o) {
    ASSERT_NE(o, nullptr) << "nothing to tap";
    finger_->Tap(o);
  }
  void Tap(const std::string& name) {
    engine::SceneObject* o = Find(name);
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    Tap(o);
  }
  // The component of a loaded page, or nullptr.
  template <class T>
  T* PageAs(game::UIInfo page) {
    auto& pages = game::UIMgr::Instance()->pageDic;
    auto it = pages.find(page);
    if (it == pages.end() || !it->second || !it->second->obj) return nullptr;
    return it->second->obj->template FindInChildren<T>(true);
  }
  // Waits for the house ad's close button (it shows after a countdown) and taps it.
  bool CloseInterstitial(float within = 8) {
    if (!StepUntil([&] { return Shown("CloseButton"); }, within)) return false;
    Tap("CloseButton");
    return StepUntil([&] { return !Shown("CloseButton"); }, 2);
  }

  std::unique_ptr<app::GameHost> host_;
  std::unique_ptr<test_support::FrameDriver> frames_;
  std::unique_ptr<test_support::Finger> finger_;
  std::function<float()> pace_;

 private:
  test_support::TempFolder folder_{"scenario"};
};

}  // namespace scenario_test
