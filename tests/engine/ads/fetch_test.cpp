// The inventory fetched from an address, against a real HTTP server on
// 127.0.0.1: loads wait for the fetch, pictures named by address are fetched
// with the ad, and a failed fetch fails like a network without fill and is
// tried again by the next load.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "engine/ads/full_screen_ad.h"
#include "engine/net/http_client.h"
#include "engine/render/sprite_cache.h"
#include "tests/engine/ads/ads_fixture.h"
#include "tests/support/local_http_server.h"

namespace adstest {
namespace {

// Puts the ad network on top of the real HTTP client and a live local server, and looks at what a
// load answers when the fetch works, fails or brings nonsense. The client runs as a system of the
// runtime, so RunNetUntil alternates frames with short waits until the callbacks have recorded
// their answers. The server's handlers run on its own threads, which is why the counters and the
// failure switch they share with the tests are atomic. Each network is also given a local
// inventory with the id "shipped", so the id of a served ad tells which document it came from.
class FetchTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    rt.AddSystem(&http);
    server.server().Get("/ads/inventory.json", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the failure switch is looked at, so refused requests are included.
      ++inventoryHits;
      if (failing) {
        res.status = 500;
        return;
      }
      // The picture is named relative to the document: served from /ads/inventory.json, it has to
      // be asked for at /ads/pics/poster.svg.
      res.set_content(
          R"({"ads": [{"id": "remote", "headline": "Fetched", "link": "https://www.example.org/r",
                       "image": "pics/poster.svg"}]})",
          "application/json");
    });
    server.server().Get("/ads/pics/poster.svg", [this](const httplib::Request&, httplib::Response& res) {
      ++pictureHits;
      res.set_content(Svg("poster.svg"), "image/svg+xml");
    });
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    // The network holds a pointer to the client and goes first. The client then has to leave the
    // runtime, because it is a member of this class and is destroyed before the base fixture's
    // members.
    net.reset();
    rt.RemoveSystem(&http);
    AdsTest::TearDown();
  }

  // Steps frames, letting the network work between them, until `done`.
  bool RunNetUntil(const std::function<bool()>& done) {
    // Real time, not game time. Twenty seconds is well beyond the five-second fetch timeout, so a
    // load that fails by timing out can still answer; past that, false ends the test instead of
    // letting it hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
      http.Wait(5);
    }
    return true;
  }

  struct Answer {
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
    bool done = false;
  };
  std::shared_ptr<Answer> Load() {
    // The callback shares ownership of the record, so an answer that comes after a test has given
    // up still has somewhere to go.
    auto a = std::make_shared<Answer>();
    InterstitialAd::Load("house/interstitial", {}, [a](std::shared_ptr<InterstitialAd> ad, const AdError* e) {
      a->done = true;
      a->ad = ad;
      // The error is copied because the pointer is not kept beyond the callback.
      if (e) a->error = *e;
    });
    return a;
  }
  void MakeFetchingNetwork(const std::string& url) {
    AdNetworkOptions o;
    o.inventoryFile = WriteInventory({Entry("shipped")});
    o.inventoryUrl = url;
    o.http = &http;
    o.fetchTimeoutSeconds = 5;
    net = std::make_unique<AdNetwork>(rt, o);
  }

  // The server outlives the client, whose kept-alive connections close first.
  testnet::LocalHttpServer server;
  HttpClient http;
  std::atomic<int> inventoryHits{0};
  std::atomic<int> pictureHits{0};
  std::atomic<bool> failing{false};
};

TEST_F(FetchTest, AFetchedInventoryReplacesTheShippedOneAndItsPicturesComeWithTheAd) {
  MakeFetchingNetwork(server.url("/ads/inventory.json"));
  std::optional<AdInitStatus> init;
  net->Initialize([&](const AdInitStatus& s) { init = s; });
  // Initialize() returns while the fetch is still under way, so both loads below begin without an
  // inventory.
  EXPECT_EQ(net->inventoryState(), AdNetwork::InventoryState::Loading);
  auto first = Load();
  auto second = Load();
  ASSERT_TRUE(RunNetUntil([&] { return first->done && second->done && init; }));
  EXPECT_TRUE(init->ready);
  ASSERT_TRUE(first->ad) << first->error->ToString();
  EXPECT_EQ(first->ad->creative().id, "remote");
  const std::string picture = server.url("/ads/pics/poster.svg");
  EXPECT_EQ(first->ad->creative().image, picture);
  EXPECT_TRUE(second->ad);
  EXPECT_EQ(inventoryHits, 1) << "both loads waited for one fetch";
  EXPECT_EQ(pictureHits, 1) << "the picture is fetched once";
  EXPECT_TRUE(SpriteCache::Shared().LoadTexture(picture)) << "the fetched picture is what the overlay draws";
}

TEST_F(FetchTest, AFailedFetchFailsTheLoadAndTheNextLoadFetchesAgain) {
  failing = true;
  MakeFetchingNetwork(server.url("/ads/inventory.json"));
  auto failed = Load();
  ASSERT_TRUE(RunNetUntil([&] { return failed->done; }));
  EXPECT_FALSE(failed->ad);
  EXPECT_EQ(failed->error->code, AdErrorCode::NetworkError) << "not the shipped inventory either";
  // This state is not final: the load after it starts a new fetch.
  EXPECT_EQ(net->inventoryState(), AdNetwork::InventoryState::Failed);

  failing = false;
  auto next = Load();
  ASSERT_TRUE(RunNetUntil([&] { return next->done; }));
  ASSERT_TRUE(next->ad);
  EXPECT_EQ(next->ad->creative().id, "remote");
  // One request answered with status 500 and one with the document.
  EXPECT_EQ(inventoryHits, 2);
}

TEST_F(FetchTest, AnAddressThatDoesNotAnswerOrServesNoInventoryFailsLikeNoNetwork) {
  server.server().Get("/ads/garbage.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not here</html>", "text/html");
  });
  // The first address is a local port where no server is expected, so the connection itself fails;
  // the second answers normally but with a page that is no inventory. Both must give the same
  // error code.
  for (const std::string& url :
       {std::string("http://127.0.0.1:1/ads/inventory.json"), server.url("/ads/garbage.json")}) {
    SCOPED_TRACE(url);
    // A new network for each address, so the failed state of the first cannot colour the second.
    MakeFetchingNetwork(url);
    auto a = Load();
    ASSERT_TRUE(RunNetUntil([&] { return a->done; }));
    EXPECT_FALSE(a->ad);
    EXPECT_EQ(a->error->code, AdErrorCode::NetworkError);
  }
}

}  // namespace
}  // namespace adstest
