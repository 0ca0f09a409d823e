#pragma once
// A headless runtime with the UI (touch events and canvas layers) and an ad
// network over a small inventory of tiny pictures written to a temporary
// folder. Helpers script taps and step frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/ads/ad_views.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_system.h"

namespace adstest {

using namespace engine;

// A link gate that remembers what it was asked and answers when told.
struct ScriptedGate {
  struct Question {
    SceneObject* over = nullptr;
    std::string link;
    std::function<void(bool)> answer;
  };
  std::vector<Question> asked;
  AdLinkGate Hook() {
    return [this](SceneObject* over, const std::string& link, std::function<void(bool)> answer) {
      asked.push_back({over, link, std::move(answer)});
    };
  }
};

class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Application::ResetForTests();
    static int counter = 0;
    temp = std::filesystem::temp_directory_path() /
           ("ads_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(temp);
    std::filesystem::create_directories(temp);
    for (const char* name : {"poster.svg", "strip.svg", "icon.svg"}) WriteFileAtomic((temp / name).string(), Svg(name));
    rt.SetScreenSize(1280, 720);
    ui = std::make_unique<UiSystem>(rt);
  }

  void TearDown() override {
    net.reset();
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
  }

  static std::string Svg(const std::string& name) {
    const bool wide = name == "strip.svg";
    const int w = wide ? 800 : (name == "icon.svg" ? 64 : 160);
    const int h = wide ? 50 : (name == "icon.svg" ? 64 : 90);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"#3388CC\"/></svg>";
  }

  // One inventory entry as JSON; pictures name the files written at set-up.
  static std::string Entry(const std::string& id, bool banner = true, bool icon = true) {
    return R"({"id": ")" + id + R"(", "headline": "Headline )" + id + R"(", "body": "Body )" + id +
           R"(", "callToAction": "Go", "link": "https://www.example.org/)" + id + R"(", "image": "poster.svg")" +
           (banner ? R"(, "banner": "strip.svg")" : "") + (icon ? R"(, "icon": "icon.svg")" : "") + "}";
  }
  // Writes an inventory of `entries` (JSON objects) and returns its path.
  std::string WriteInventory(const std::vector<std::string>& entries) {
    std::string doc = R"({"ads": [)";
    for (size_t i = 0; i < entries.size(); ++i) doc += (i ? ", " : "") + entries[i];
    doc += "]}";
    const std::string path = (temp / "inventory.json").string();
    EXPECT_TRUE(WriteFileAtomic(path, doc));
    return path;
  }
  // A network over an inventory of `entries` (none: an empty inventory).
  AdNetwork& MakeNetwork(const std::vector<std::string>& entries, AdNetworkOptions options = {}) {
    options.inventoryFile = WriteInventory(entries);
    net = std::make_unique<AdNetwork>(rt, std::move(options));
    net->SetLinkGate(gate.Hook());
    return *net;
  }

  void Frame() { rt.Step(kFrame); }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void RunSeconds(double seconds) {
    const double end = rt.time().unscaledTime + seconds - 1e-6;
    while (rt.time().unscaledTime < end) Frame();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
  }
  // The centre of an object's rectangle in screen pixels (screen-space canvases).
  static glm::vec2 ScreenCentre(const SceneObject* o) {
    glm::vec3 sum{0};
    for (const glm::vec3& c : o->rect().WorldCorners()) sum += c;
    return glm::vec2(sum) / 4.f;
  }
  void Tap(glm::vec2 at) {
    rt.pointer().Press(at);
    Frame();
    rt.pointer().Release(at);
    Frame();
  }

  Runtime rt;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<AdNetwork> net;
  ScriptedGate gate;
  std::filesystem::path temp;
};

}  // namespace adstest
