// Remote configuration against a config server on 127.0.0.1, and the values
// the home-button interstitial and the ads read through it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "game/ads/ads_kit.h"
#include "game/app/kit_services.h"
#include "game/base/server_address.h"
#include "game/base/singleton.h"
#include "game/services/ky_application.h"
#include "game/services/ky_remote_config_manager.h"
#include "game/ui/game_data_ads.h"
#include "tests/support/local_http_server.h"

namespace {

using kytheon::util::KyApplication;
using kytheon::util::KyRemoteConfigKey;
using kytheon::util::KyRemoteConfigManager;

// Runs the remote config manager against a local HTTP server whose status and body each test sets,
// then reads the values back directly and through the ads code. SetUp clears earlier state, stores
// consent and starts the server before the kit services are installed, but leaves the server
// address unset, so nothing is fetched until a test sets it. Fetch sets the address, starts a
// request and steps the runtime until the manager is done. The request counter tells a failed
// fetch from one that was never sent.
class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    game::ResetSingletonsForTests();
    KyRemoteConfigManager::ResetForTests();
    game::ServerAddress::ResetForTests();
    engine::StoredSettings::Get().DeleteAll();
    // Without stored consent FetchDataAsync refuses to start, so the tests that fetch need this;
    // one test deletes the key again.
    engine::StoredSettings::Get().SetInt(KyApplication::kConsentKey, 1);
    server_.server().Get("/config/remote_config.json", [this](const httplib::Request&, httplib::Response& res) {
      // The handler runs on the server's thread while the test reads the counter, hence the atomic
      // counter and status.
      ++requests_;
      res.status = status_;
      res.set_content(body_, "application/json");
    });
    ASSERT_TRUE(server_.Start());
    // A server stopped before it listens would never stop.
    while (!server_.server().is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    game::InstallKitServices();
  }
  void TearDown() override {
    game::AdsKit::SetReader(nullptr);
    game::AdsKit::SetEventSink(nullptr);
    game::GameDataAds::SetReturnTriggerAdCountReader(nullptr);
    KyRemoteConfigManager::ResetForTests();
    game::ServerAddress::ResetForTests();
    engine::StoredSettings::Get().DeleteAll();
    game::ResetSingletonsForTests();
    engine::Log::SetEcho(true);
  }
  // Fetches from the test server and waits for the answer.
  bool Fetch() {
    game::ServerAddress::Set(server_.base());
    if (!KyRemoteConfigManager::FetchDataAsync()) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop ends when the manager stops fetching or after ten real seconds, so a lost answer
    // fails the test instead of hanging it.
    while (KyRemoteConfigManager::Instance()->fetching() && std::chrono::steady_clock::now() < end) {
      rt_.Step(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // True means the fetch has ended, not that it succeeded: a 500 or a broken body also gives
    // true.
    return !KyRemoteConfigManager::Instance()->fetching();
  }

  testnet::LocalHttpServer server_;
  engine::Runtime rt_;  // goes first, with the client's open connections
  std::atomic<int> requests_{0};
  std::atomic<int> status_{200};
  std::string body_;
};

TEST_F(RemoteConfigTest, ReadsGiveTheDefaultsWithoutTheService) {
  EXPECT_EQ(KyRemoteConfigManager::GetIntValue(KyRemoteConfigKey::INTERSTITIAL_FREQUENCY), 3);
  EXPECT_EQ(KyRemoteConfigManager::GetIntValue(KyRemoteConfigKey::SOURCE_LOCK), 0);
  EXPECT_EQ(KyRemoteConfigManager::GetIntValue(KyRemoteConfigKey::TOPPING_LOCK), 0);
  EXPECT_EQ(KyRemoteConfigManager::GetStringValue(KyRemoteConfigKey::AD_ENVIRONMENT), "prod");
  // rfind with position 0 tests for a prefix: it gives 0 when the value starts with 1#, and npos
  // otherwise.
  EXPECT_EQ(KyRemoteConfigManager::GetStringValue(KyRemoteConfigKey::CRM_VALUE).rfind("1#", 0), 0u);
  EXPECT_EQ(KyRemoteConfigManager::GetStringValue(KyRemoteConfigKey::LOCK_BTN, "none"), "none");
  EXPECT_EQ(KyRemoteConfigManager::GetIntValue("no_such_key"), 0);
  EXPECT_EQ(game::GameDataAds::ReturnTriggerAdCount(), 3) << "the home clicks count to 3, not 0";
  EXPECT_EQ(game::AdsKit::GetString(game::AdsKit::kAdEnvironment), "prod");
  EXPECT_FALSE(KyRemoteConfigManager::FetchDataAsync()) << "no server, no fetch";
}

TEST_F(RemoteConfigTest, AFetchedValueCountsOnceActiveAndAFailedFetchKeepsWhatHolds) {
  body_ = R"({"return_trigger_ad_count": 5, "ad_environment": "test"})";
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(KyRemoteConfigManager::GetIntValue(KyRemoteConfigKey::INTERSTITIAL_FREQUENCY), 5);
  EXPECT_EQ(game::GameDataAds::ReturnTriggerAdCount(), 5);
  EXPECT_EQ(game::AdsKit::GetString(game::AdsKit::kAdEnvironment), "test");

  struct Fault {
    const char* what;
    int status;
    const char* body;
  };
  // The 5 fetched above must outlive each of these answers. The two bodies sent with status 200
  // show that the status alone is not enough: the body has to parse, and to a JSON object.
  for (const Fault& f : {Fault{"500", 500, "{}"}, Fault{"not an object", 200, "[1, 2]"}, Fault{"not JSON", 200, "{"}}) {
    SCOPED_TRACE(f.what);
    status_ = f.status;
    body_ = f.body;
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(KyRemoteConfigManager::GetIntValue(KyRemoteConfigKey::INTERSTITIAL_FREQUENCY), 5);
  }
}

TEST_F(RemoteConfigTest, A500AtTheFirstFetchKeepsTheDefaults) {
  status_ = 500;
  body_ = R"({"return_trigger_ad_count": 9})";
  ASSERT_TRUE(Fetch());
  // One request was made, so the 3 below comes from turning down the 500 answer, whose body held
  // 9, not from a fetch that never went out.
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(game::GameDataAds::ReturnTriggerAdCount(), 3);
}

TEST_F(RemoteConfigTest, ACountBelowOneWouldPutAnAdBehindEveryClickSoTheDefaultHolds) {
  // Both answers are valid JSON with status 200, so the fetch itself works; it is the number that
  // must be refused in favour of 3.
  for (const char* doc : {R"({"return_trigger_ad_count": 0})", R"({"return_trigger_ad_count": -2})"}) {
    body_ = doc;
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(game::GameDataAds::ReturnTriggerAdCount(), 3) << doc;
  }
}

// Live updates: after SetDefaultConfig the values are fetched again every ten
// minutes of real time and when the game comes back to the foreground.
TEST_F(RemoteConfigTest, LiveUpdatesComeOnTimeAndOnReturnAndAFailedOneKeepsTheValues) {
  game::ServerAddress::Set(server_.base());
  body_ = R"({"return_trigger_ad_count": 5})";
  KyRemoteConfigManager::SetDefaultConfig();
  auto settle = [&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Steps at least once before it tests fetching, because a refresh that falls due may only
    // start its request within a step.
    do {
      rt_.Step(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (KyRemoteConfigManager::Instance()->fetching() && std::chrono::steady_clock::now() < end);
  };
  auto realSeconds = [&](double s) {
    for (double t = 0; t < s; t += 1) rt_.Step(1.f);
  };
  settle();
  ASSERT_EQ(requests_, 1);
  EXPECT_EQ(game::GameDataAds::ReturnTriggerAdCount(), 5);

  // A 500 at the timed refresh keeps 5; the game time may be stopped meanwhile.
  status_ = 500;
  rt_.SetTimeScale(0);
  // Ends five seconds short of the interval; the six seconds that follow carry the clock past it,
  // so the second request must come in that gap.
  realSeconds(KyRemoteConfigManager::kRefreshSeconds - 5);
  EXPECT_EQ(requests_, 1) << "not before ten minutes";
  realSeconds(6);
  settle();
  EXPECT_EQ(requests_, 2);
  EXPECT_EQ(KyRemoteConfigManager::GetIntValue(KyRemoteConfigKey::INTERSTITIAL_FREQUENCY), 5);
  EXPECT_TRUE(engine::Log::Contains("the fetch failed (HTTP status 500)"));

  // The server changes the value; coming back to the game brings it.
  status_ = 200;
  // Only the count differs from what holds, 7 against 5: ad_environment is already prod by
  // default, so it must stay out of the log's list of updated keys.
  body_ = R"({"return_trigger_ad_count": 7, "ad_environment": "prod"})";
  engine::Log::Clear();
  // The return sends both an end of pause and a gain of focus, and the pair must start one fetch,
  // not two.
  rt_.NotifyFocus(false);
  rt_.NotifyPause(true);
  rt_.NotifyPause(false);
  rt_.NotifyFocus(true);
  settle();
  EXPECT_EQ(requests_, 3) << "one fetch per return";
  EXPECT_EQ(game::GameDataAds::ReturnTriggerAdCount(), 7);
  EXPECT_TRUE(engine::Log::Contains("updated keys: return_trigger_ad_count"));
  EXPECT_FALSE(engine::Log::Contains("ad_environment")) << "an unchanged value is not an update";

  // A key the service no longer lists goes back to its default.
  body_ = R"({"ad_environment": "prod"})";
  realSeconds(KyRemoteConfigManager::kRefreshSeconds + 1);
  settle();
  EXPECT_EQ(requests_, 4);
  EXPECT_EQ(game::GameDataAds::ReturnTriggerAdCount(), 3);
}

TEST_F(RemoteConfigTest, NothingIsFetchedBeforeConsent) {
  engine::StoredSettings::Get().DeleteKey(KyApplication::kConsentKey);
  game::ServerAddress::Set(server_.base());
  EXPECT_FALSE(KyRemoteConfigManager::FetchDataAsync());
  for (int i = 0; i < 30; ++i) rt_.Step(1.f / 60.f);
  EXPECT_EQ(requests_, 0);
}

}  // namespace
