#pragma once
// A headless runtime with the UI, the game's assets as built-in resources
// (for the parental gate's page) and, when a test makes one, an ad network
// over a small inventory written to a temporary folder. Bus events the ads
// raise are counted by a listener component.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_kit.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/services/parental_gate.h"
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/globals.h"
#include "tests/support/runtime_fixture.h"

namespace adsmgrtest {

using namespace engine;

class AdsMgrTest : public test_support::RuntimeFixture {
 protected:
  void SetUp() override {
    test_support::ResetGlobals();
    game::AdsKit::SetEventSink([this](const std::string& name, const game::AdsKit::EventParams& p) {
      events.push_back({name, p});
    });
    temp = folder.path();
    const std::string assets = std::string(DENTIST_SOURCE_DIR) + "/assets";
    Resources::SetRoots({assets, std::string(DENTIST_GENERATED_DIR)});
    Application::SetDataPath(assets);
    rt.SetScreenSize(1280, 720);
    ui = std::make_unique<UiSystem>(rt);
    listener = SceneObject::Create("Listener")->Add<Counter>();
    for (const char* name : {"HideAdBg", "RewardSuccess"})
      game::Msg::Add(name, game::Callback<>([this, n = std::string(name)] { ++raised[n]; }), listener);
    game::Msg::Add("AddBannerRect", game::Callback<Ref<SceneObject>>([this](Ref<SceneObject> band) {
                     ++raised["AddBannerRect"];
                     bannerRect = band;
                   }),
                   listener);
  }

  void TearDown() override {
    net.reset();
    test_support::ResetGlobals();
  }

  // A network over `ads` house ads (each with every picture); 0: an empty inventory.
  AdNetwork& MakeNetwork(int ads, float closeDelay = 3) {
    WriteFileAtomic(
        (temp / "p.svg").string(),
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9"><rect width="16" height="9" fill="#48c"/></svg>)");
    std::string doc = R"({"ads": [)";
    for (int i = 0; i < ads; ++i)
      doc +=
          std::string(i ? ", " : "") + R"({"id": "ad)" + std::to_string(i) +
          R"(", "headline": "Brush!", "body": "Twice a day", "callToAction": "Go", "link": "https://www.example.org/)" +
          std::to_string(i) + R"(", "image": "p.svg", "banner": "p.svg", "icon": "p.svg"})";
    doc += "]}";
    AdNetworkOptions o;
    o.inventoryFile = (temp / "inventory.json").string();
    o.closeDelaySeconds = closeDelay;
    WriteFileAtomic(o.inventoryFile, doc);
    net = std::make_unique<AdNetwork>(rt, o);
    return *net;
  }
  // Requests the network recorded for `format`.
  std::vector<AdRequestRecord> Requests(AdFormat format) const {
    std::vector<AdRequestRecord> out;
    for (const AdRequestRecord& r : net->requests())
      if (r.format == format) out.push_back(r);
    return out;
  }

  // Where an object is drawn, in screen pixels.
  static glm::vec2 ScreenCentre(const SceneObject* o) { return test_support::Finger::On(*o); }
  void Tap(glm::vec2 at) { finger.Tap(at); }

  // The parental gate on screen, if any.
  game::ParentalGate* ShownGate() {
    for (game::ParentalGate* g : rt.FindAll<game::ParentalGate>())
      if (g->showing()) return g;
    return nullptr;
  }
  // Types the right (or a wrong) answer into the gate on screen.
  void AnswerGate(bool right) {
    game::ParentalGate* g = ShownGate();
    ASSERT_NE(g, nullptr);
    int sum = g->first() + g->second() + (right ? 0 : 1);
    if (sum > 99) sum -= 2;
    g->TypeDigit(sum / 10);
    g->TypeDigit(sum % 10);
  }

  class Counter : public Named<Counter> {};

  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<AdNetwork> net;
  Counter* listener = nullptr;
  std::map<std::string, int> raised;
  Ref<SceneObject> bannerRect;
  std::vector<std::pair<std::string, game::AdsKit::EventParams>> events;
  test_support::TempFolder folder{"game-ads"};
  std::filesystem::path temp;
};

}  // namespace adsmgrtest
