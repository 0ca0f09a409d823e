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
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/globals.h"
#include "tests/support/runtime_fixture.h"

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

class AdsTest : public test_support::RuntimeFixture {
 protected:
  void SetUp() override {
    test_support::ResetGlobals();
    temp = folder.path();
    for (const char* name : {"poster.svg", "strip.svg", "icon.svg"}) WriteFileAtomic((temp / name).string(), Svg(name));
    rt.SetScreenSize(1280, 720);
    ui = std::make_unique<UiSystem>(rt);
  }

  void TearDown() override { net.reset(); }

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

  // Where an object is drawn, in screen pixels.
  static glm::vec2 ScreenCentre(const SceneObject* o) { return test_support::Finger::On(*o); }
  void Tap(glm::vec2 at) { finger.Tap(at); }

  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<AdNetwork> net;
  ScriptedGate gate;
  test_support::TempFolder folder{"engine-ads"};
  std::filesystem::path temp;
};

}  // namespace adstest
