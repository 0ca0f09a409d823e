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
    if (width > 0 && height > 0) {
      o.screenWidth = width;
      o.screenHeight = height;
    }
    host_ = std::make_unique<app::GameHost>(o);
    ASSERT_TRUE(host_->ok());
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(root());
    engine::Log::SetEcho(true);
  }
  // A fresh folder for this test's files.
  std::filesystem::path root() const {
    return std::filesystem::temp_directory_path() / ("scenario-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  // Steps frames until `done` holds; false after `seconds` of game time.
  // Videos open on a worker thread, so each frame also gives it a moment.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      host_->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  void Wait(float seconds) {
    StepUntil([] { return false; }, seconds);
  }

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
  // A finger tap on the centre of an object.
  void Tap(engine::SceneObject* o) {
    ASSERT_NE(o, nullptr) << "nothing to tap";
    glm::vec2 at = app::GameHost::ScreenPointOf(*o);
    host_->runtime().pointer().Press(at);
    host_->Step();
    host_->Step();
    host_->runtime().pointer().Release(at);
    host_->Step();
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
};

}  // namespace scenario_test
