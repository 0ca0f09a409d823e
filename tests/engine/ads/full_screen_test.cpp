// Full-screen ads: loading from the inventory, the overlay with its
// countdown and close button, tapping through the gate, the one-at-a-time
// rule, rewards, and the requests' child-directed records.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ads/full_screen_ad.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ads/ads_fixture.h"

namespace adstest {
namespace {

// Takes full-screen ads through their life: load, show, countdown, tap, close, and the ways each
// step can be refused. LoadInterstitial turns the callback into a plain result by stepping frames,
// and Listen turns the ad's events into a list of words that can be compared in order. The ads
// share two things through the network, the single place on the screen and the list of recorded
// requests, so several tests load more than one ad and watch how they affect each other. Time is
// moved by hand, with checks just before and just after the countdown's end.
struct Loaded {
  std::shared_ptr<InterstitialAd> ad;
  std::optional<AdError> error;
  // Counts callbacks, so that "not answered yet" differs from an answer with neither ad nor error,
  // and waiting can stop at the first one.
  int answers = 0;
};

class FullScreenTest : public AdsTest {
 protected:
  // Loads an interstitial and steps until it answers.
  Loaded LoadInterstitial(const std::string& unit = "house/interstitial") {
    auto out = std::make_shared<Loaded>();
    InterstitialAd::Load(unit, {}, [out](std::shared_ptr<InterstitialAd> ad, const AdError* e) {
      ++out->answers;
      out->ad = ad;
      if (e) out->error = *e;
    });
    // This holds for failures too, since the empty inventory and the empty unit name also pass
    // through here. A load without any network is the exception and answers inside the call.
    EXPECT_EQ(out->answers, 0) << "answers come from a later frame";
    EXPECT_TRUE(RunUntil([&] { return out->answers > 0; }));
    return *out;
  }
  // Records the events of `ad` into `events`.
  static void Listen(FullScreenAd& ad, std::vector<std::string>& events) {
    // The listeners keep a reference to the caller's vector, so it has to live as long as the ad
    // can raise events.
    ad.onOpened.AddListener([&] { events.push_back("opened"); });
    ad.onImpression.AddListener([&] { events.push_back("impression"); });
    ad.onClosed.AddListener([&] { events.push_back("closed"); });
    ad.onClicked.AddListener([&] { events.push_back("clicked"); });
    // The code is written as a number, which lets tests build the expected word from AdErrorCode.
    ad.onFailedToShow.AddListener([&](const AdError& e) { events.push_back("failed:" + std::to_string(int(e.code))); });
  }
  // Null once the ad has no overlay, which is the case before a show and after a close.
  SceneObject* Part(FullScreenAd& ad, const char* path) {
    return ad.overlay() ? ad.overlay()->FindPath(path) : nullptr;
  }
};

TEST_F(FullScreenTest, AnInterstitialShowsItsCloseButtonAfterTheCountdownAndATapClosesIt) {
  MakeNetwork({Entry("a")});
  Loaded l = LoadInterstitial();
  ASSERT_TRUE(l.ad) << l.error->ToString();
  InterstitialAd& ad = *l.ad;
  EXPECT_EQ(ad.creative().headline, "Headline a");
  std::vector<std::string> events;
  Listen(ad, events);
  ASSERT_TRUE(ad.CanShowAd());

  ad.Show();
  ASSERT_NE(ad.overlay(), nullptr) << "the overlay is up in the frame of the show";
  EXPECT_FALSE(ad.CanShowAd());
  EXPECT_EQ(ad.overlay()->Get<Canvas>()->sortingOrder, kFullScreenAdSortingOrder);
  // The button exists from the start but is inactive, so its place can be worked out before it
  // appears.
  SceneObject* close = Part(ad, "CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->activeSelf());
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression"}));

  // The game's time may stand still behind the ad; the countdown does not.
  rt.SetTimeScale(0);
  // No delay is set here, so the default applies. The two runs bracket it: 2.9 seconds is too
  // early, and 2.9 + 0.2 = 3.1 is past it.
  RunSeconds(2.9);
  EXPECT_FALSE(close->activeSelf());
  EXPECT_GT(ad.closeCountdown(), 0.f);
  // A tap where the button will be reaches only the backdrop.
  Tap(ScreenCentre(close));
  EXPECT_TRUE(ad.showing());
  RunSeconds(0.2);
  ASSERT_TRUE(close->activeSelf());
  EXPECT_FALSE(Part(ad, "Countdown")->activeSelf());

  Tap(ScreenCentre(close));
  EXPECT_FALSE(ad.showing());
  EXPECT_EQ(ad.overlay(), nullptr);
  EXPECT_EQ(events.back(), "closed");
  EXPECT_EQ(rt.FindObject("AdOverlay", true), nullptr) << "the overlay is gone";

  // An interstitial shows once.
  ad.Show();
  // The refusal is looked for after a frame; the count below makes sure that the second show did
  // not raise "closed" again.
  Frame();
  EXPECT_EQ(events.back(), "failed:" + std::to_string(int(AdErrorCode::AlreadyShown)));
  EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 1);
}

TEST_F(FullScreenTest, TheLinkOpensOnlyWhenTheGateIsPassed) {
  MakeNetwork({Entry("a")});
  Loaded l = LoadInterstitial();
  ASSERT_TRUE(l.ad);
  std::vector<std::string> events;
  Listen(*l.ad, events);
  l.ad->Show();
  Frame();
  SceneObject* picture = Part(*l.ad, "Picture");
  ASSERT_NE(picture, nullptr);

  // "clicked" is raised by the tap itself, before the gate has answered, so it also counts taps
  // whose link is then refused.
  Tap(ScreenCentre(picture));
  ASSERT_EQ(gate.asked.size(), 1u);
  EXPECT_EQ(gate.asked[0].over, l.ad->overlay()) << "the question shows over the ad";
  EXPECT_EQ(gate.asked[0].link, "https://www.example.org/a");
  EXPECT_EQ(events.back(), "clicked");
  gate.asked[0].answer(false);
  EXPECT_TRUE(Application::openedLinks().empty());

  // The picture and the call to action lead to the same link. The refusal left the ad on the
  // screen, so it can ask a second time.
  Tap(ScreenCentre(Part(*l.ad, "CallToAction")));
  ASSERT_EQ(gate.asked.size(), 2u);
  gate.asked[1].answer(true);
  EXPECT_EQ(Application::openedLinks(), (std::vector<std::string>{"https://www.example.org/a"}));
  // The network's own list leaves out the refused tap as well.
  EXPECT_EQ(net->openedLinks().size(), 1u);

  // Without a gate nothing opens.
  net->SetLinkGate(nullptr);
  Tap(ScreenCentre(picture));
  // Still the one link from before; the log line gives the reason.
  EXPECT_EQ(Application::openedLinks().size(), 1u);
  EXPECT_TRUE(Log::Contains("no parental gate"));
}

TEST_F(FullScreenTest, NothingToServeFailsAsNoFillAndEveryRequestIsRecordedWithTheChildTag) {
  MakeNetwork({});
  Loaded first = LoadInterstitial("house/one");
  EXPECT_FALSE(first.ad);
  ASSERT_TRUE(first.error);
  EXPECT_EQ(first.error->code, AdErrorCode::NoFill);

  // Set between two loads, because each record keeps the tag that was in force when its request
  // was made: the first stays Unspecified and the later two carry True.
  net->SetRequestConfiguration({ChildDirectedTag::True});
  Loaded second = LoadInterstitial("house/two");
  EXPECT_EQ(second.error->code, AdErrorCode::NoFill);
  Loaded unnamed = LoadInterstitial("");
  EXPECT_EQ(unnamed.error->code, AdErrorCode::InvalidRequest);

  // The request with the empty unit name is refused, yet it is recorded like the others.
  ASSERT_EQ(net->requests().size(), 3u);
  EXPECT_EQ(net->requests()[0].unitId, "house/one");
  EXPECT_EQ(net->requests()[0].childDirected, ChildDirectedTag::Unspecified);
  EXPECT_EQ(net->requests()[1].childDirected, ChildDirectedTag::True);
  EXPECT_EQ(net->requests()[1].format, AdFormat::Interstitial);
  EXPECT_EQ(net->requests()[2].childDirected, ChildDirectedTag::True);
}

TEST_F(FullScreenTest, WithoutANetworkALoadFailsAtOnce) {
  int answers = 0;
  // Capturing the local counter by reference works because the answer comes before Load() returns;
  // no frame is stepped before the count is checked.
  InterstitialAd::Load("house/interstitial", {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError* e) {
    ++answers;
    EXPECT_FALSE(ad);
    EXPECT_EQ(e->code, AdErrorCode::NetworkError);
  });
  EXPECT_EQ(answers, 1);
}

TEST_F(FullScreenTest, OneFullScreenAdAtATimeAndDestroyingOneShowingRemovesItQuietly) {
  MakeNetwork({Entry("a"), Entry("b")});
  Loaded a = LoadInterstitial();
  Loaded b = LoadInterstitial();
  ASSERT_TRUE(a.ad && b.ad);
  EXPECT_NE(a.ad->creative().id, b.ad->creative().id) << "the inventory is served in turn";
  std::vector<std::string> events;
  Listen(*b.ad, events);
  a.ad->Show();
  // This ad has never been shown; it is held back purely because the other one occupies the
  // screen.
  EXPECT_FALSE(b.ad->CanShowAd());
  b.ad->Show();
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"failed:" + std::to_string(int(AdErrorCode::AnotherAdShowing))}));

  std::vector<std::string> aEvents;
  // Listening starts after the ad has opened, so anything in this list could only come from its
  // destruction, and it has to stay empty.
  Listen(*a.ad, aEvents);
  a.ad->Destroy();
  RunFrames(2);
  EXPECT_TRUE(aEvents.empty());
  EXPECT_EQ(rt.FindObject("AdOverlay", true), nullptr);
  // Had the destroyed ad kept its place on the screen, this new one could not be shown.
  Loaded c = LoadInterstitial();
  ASSERT_TRUE(c.ad);
  EXPECT_TRUE(c.ad->CanShowAd()) << "the screen is free again";
}

TEST_F(FullScreenTest, AnOverlayRemovedByOthersStillClosesTheAd) {
  MakeNetwork({Entry("a")});
  Loaded l = LoadInterstitial();
  ASSERT_TRUE(l.ad);
  std::vector<std::string> events;
  Listen(*l.ad, events);
  l.ad->Show();
  Frame();
  // Removes the scene object behind the ad's back, as clearing a scene might. The ad has to notice
  // within the next frames and report "closed", or code waiting for that event would be stuck.
  l.ad->overlay()->Destroy();
  RunFrames(2);
  EXPECT_FALSE(l.ad->showing());
  EXPECT_EQ(events.back(), "closed");
}

TEST_F(FullScreenTest, ARewardedAdGrantsItsRewardOnceWatchedAndAppOpenAdsShowLikeInterstitials) {
  AdNetworkOptions options;
  // A short delay that the runs below bracket: nothing is granted at 0.9 seconds, and the reward
  // is there at 0.9 + 0.2 = 1.1.
  options.closeDelaySeconds = 1;
  options.reward = {"tooth star", 2};
  MakeNetwork({Entry("a")}, options);
  std::shared_ptr<RewardedAd> rewarded;
  RewardedAd::Load("house/rewarded", {}, [&](std::shared_ptr<RewardedAd> ad, const AdError*) { rewarded = ad; });
  ASSERT_TRUE(RunUntil([&] { return rewarded != nullptr; }));
  std::vector<AdReward> rewards;
  rewarded->Show([&](const AdReward& r) { rewards.push_back(r); });
  RunSeconds(0.9);
  EXPECT_TRUE(rewards.empty());
  RunSeconds(0.2);
  RunFrames(2);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].type, "tooth star");
  EXPECT_EQ(rewards[0].amount, 2);
  Tap(ScreenCentre(rewarded->overlay()->FindPath("CloseButton")));
  EXPECT_FALSE(rewarded->showing());
  // Closing the ad afterwards must not grant the reward a second time.
  EXPECT_EQ(rewards.size(), 1u);

  std::shared_ptr<AppOpenAd> open;
  AppOpenAd::Load("test/app-open", {}, [&](std::shared_ptr<AppOpenAd> ad, const AdError*) { open = ad; });
  ASSERT_TRUE(RunUntil([&] { return open != nullptr; }));
  open->Show();
  ASSERT_NE(open->overlay(), nullptr);
  EXPECT_EQ(open->overlay()->FindPath("Badge/Label")->Get<Text>()->text, "Test ad");
  EXPECT_EQ(net->requests().back().format, AdFormat::AppOpen);
}

// Draws the interstitial as a player would see it and writes the picture for
// the record: the overlay covers the page, the poster is drawn, and after the
// countdown the close button is at the top right.
TEST_F(FullScreenTest, AScreenshotShowsTheInterstitialOverThePage) {
  // The same size as the fixture's screen, so screen positions can be used directly as pixel
  // coordinates further down.
  std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(1280, 720);
  ASSERT_TRUE(renderer);
  SceneObject* page = SceneObject::Create("Page");
  page->Add<Canvas>();
  // Pure red, so that any part of the page showing through can be counted by colour.
  page->Add<Image>()->SetColor({1, 0, 0, 1});
  AdNetworkOptions options;
  options.inventoryFile = AdNetwork::ShippedInventoryFile();
  // An empty path means that no shipped inventory was found; the copy in the source tree is used
  // then.
  if (options.inventoryFile.empty())
    options.inventoryFile = std::string(DENTIST_SOURCE_DIR) + "/assets/ads/inventory.json";
  // Built directly because MakeNetwork would replace the inventory path with a generated one.
  net = std::make_unique<AdNetwork>(rt, options);
  Loaded l = LoadInterstitial();
  ASSERT_TRUE(l.ad) << l.error->ToString();
  l.ad->Show();
  RunSeconds(3.1);
  renderer->DrawFrame();
  PixelBuffer pixels = renderer->ReadPixels();
  const std::string dir = std::string(DENTIST_BINARY_DIR) + "/screenshots";
  MakeDirectories(dir);
  EXPECT_TRUE(renderer->SaveScreenshot(dir + "/ad_interstitial.png"));

  // Every eighth pixel each way gives 160 x 90 = 14400 samples. The limits also catch red that has
  // been slightly blended with something else.
  int red = 0;
  for (int y = 0; y < 720; y += 8)
    for (int x = 0; x < 1280; x += 8)
      if (pixels.at(x, y).r > 200 && pixels.at(x, y).g < 60) ++red;
  EXPECT_EQ(red, 0) << "nothing of the page shows through";
  const Rgba8 corner = pixels.at(2, 2);  // bottom-left: the backdrop
  EXPECT_EQ(corner.r, 0x1F);
  EXPECT_EQ(corner.b, 0x57);
  const glm::vec2 close = ScreenCentre(l.ad->overlay()->FindPath("CloseButton"));
  // Taken 20 pixels to the left of and above the centre, where the button's face should be close
  // to white.
  const Rgba8 button = pixels.at(int(close.x) - 20, int(close.y) + 20);
  EXPECT_GT(button.r, 240);
  EXPECT_GT(button.g, 240);
  const glm::vec2 poster = ScreenCentre(l.ad->overlay()->FindPath("Picture"));
  const Rgba8 middle = pixels.at(int(poster.x), int(poster.y));
  // Asks just for something other than the exact backdrop colour, so the artwork can change
  // without breaking the test.
  EXPECT_FALSE(middle.r == 0x1F && middle.g == 0x3B && middle.b == 0x57) << "the poster is drawn";
}

}  // namespace
}  // namespace adstest
