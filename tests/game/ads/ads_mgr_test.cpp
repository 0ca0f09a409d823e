// The ads manager: the banner asked for twice, interstitial preloads with
// their retries, an interstitial's hold on what is heard, the choice of ad units,
// child-directed requests, the native ad in the cinema panel, and app-open
// ads with their expiry and their show on coming back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/ads/banner_view.h"
#include "engine/ads/full_screen_ad.h"
#include "engine/ads/native_ad.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/sound/audio_manager.h"
#include "game/util/date_time.h"
#include "tests/game/ads/ads_mgr_fixture.h"

namespace adsmgrtest {
namespace {

using game::AdsMgr;
using game::AdsStyle;

// Drives the one AdsMgr through its whole cycle: SetAdsStyle or a request call starts a load,
// frames run until the ad network answers, and ShowAdsStyle or a return to the game puts the ad on
// screen. Results are read from the manager's public fields, the network's record of requests and
// the fixture's count of bus messages. isCloseInterstitialAd is the flag to follow: a preload
// clears it, and a final failure or the closing of the ad sets it. MakeNetwork has to come before
// the first load, except in the test that checks life without a network.
TEST_F(AdsMgrTest, ASecondBannerRequestHidesTheBandsAndShowsTheSameBannerAgain) {
  MakeNetwork(1);
  AdsMgr* ads = AdsMgr::Instance();
  ads->HideBannerAd();
  EXPECT_EQ(raised["HideAdBg"], 1) << "raised with no banner too";

  ads->SetAdsStyle(AdsStyle::Banner);
  EXPECT_TRUE(ads->IsCurrShowBanner());
  ASSERT_TRUE(ads->bannerView);
  engine::BannerView* first = ads->bannerView.get();
  EXPECT_EQ(first->size().width, 1280);
  EXPECT_EQ(first->position(), AdPosition::Bottom);
  ASSERT_TRUE(RunUntil([&] { return first->visible(); }));
  EXPECT_EQ(raised["HideAdBg"], 1);

  ads->HideBannerAd();
  EXPECT_FALSE(first->visible());
  ads->SetAdsStyle(AdsStyle::Banner);
  EXPECT_EQ(ads->bannerView.get(), first) << "no second banner";
  EXPECT_TRUE(first->visible());
  EXPECT_EQ(raised["HideAdBg"], 3);
  EXPECT_EQ(Requests(AdFormat::Banner).size(), 1u);
  EXPECT_EQ(rt.FindAll<Canvas>().size(), 1u) << "one banner canvas";

  ads->SetAdsStyle(AdsStyle::Interstitial);
  EXPECT_FALSE(ads->IsCurrShowBanner());
  ads->DestroyBannerAd();
  EXPECT_FALSE(ads->bannerView);
  ads->SetAdsStyle(AdsStyle::Banner);
  ASSERT_TRUE(ads->bannerView);
  EXPECT_EQ(Requests(AdFormat::Banner).size(), 2u) << "a destroyed banner is replaced by a new one";
}

// The first attempt plus three retries make four requests. Each retry raises the failure counter,
// and the fourth failure finds it at 3 and gives up, which sets the closed flag.
TEST_F(AdsMgrTest, WithNoFillAPreloadTriesFourTimesThenAShowReportsClosedAtOnce) {
  MakeNetwork(0);
  AdsMgr* ads = AdsMgr::Instance();
  ads->SetAdsStyle(AdsStyle::Interstitial);
  EXPECT_FALSE(ads->isCloseInterstitialAd) << "the load is under way";
  // Each answer arrives on a later frame, so ten frames leave room for all four attempts.
  RunFrames(10);
  EXPECT_EQ(Requests(AdFormat::Interstitial).size(), 4u);
  EXPECT_TRUE(ads->isCloseInterstitialAd);
  EXPECT_EQ(ads->_interstitialReqFailCount, 3);

  // Cleared by hand, since the failed preload left it true and the show's own effect would not be
  // visible otherwise.
  ads->isCloseInterstitialAd = false;
  ads->ShowAdsStyle(AdsStyle::Interstitial);
  EXPECT_TRUE(ads->isCloseInterstitialAd) << "nobody waits for an ad that is not there";
  // A show counts as requested even when there was no ad to put up.
  EXPECT_EQ(ads->interstitialShowRequests, 1);

  // The counter survives: the next preload tries once.
  ads->SetAdsStyle(AdsStyle::Interstitial);
  RunFrames(10);
  // The counter still stands at 3, so the first failure is already the last: 4 + 1 = 5 requests.
  EXPECT_EQ(Requests(AdFormat::Interstitial).size(), 5u);
  EXPECT_TRUE(ads->isCloseInterstitialAd);

  // A load that succeeds resets it.
  AdCreative c;
  c.id = "x";
  c.headline = "H";
  c.link = "https://www.example.org/x";
  c.image = (temp / "p.svg").string();
  // Replaces the inventory of the running network, so the same manager and its used-up counter
  // meet a load that can succeed.
  net->SetInventory(AdInventory{{c}, "test"});
  ads->SetAdsStyle(AdsStyle::Interstitial);
  ASSERT_TRUE(RunUntil([&] { return ads->interstitialAd != nullptr; }));
  EXPECT_EQ(ads->_interstitialReqFailCount, 0);
  // The preload cleared the flag again and, unlike a final failure, a successful load does not set
  // it.
  EXPECT_FALSE(ads->isCloseInterstitialAd);
}

// No frame runs between the preload and the checks: without a network all the retries fail inside
// the call itself, so the counter is at 3 and the flag is set when it returns.
TEST_F(AdsMgrTest, WithoutANetworkEveryPreloadEndsAtOnceAndTheGameGoesOn) {
  AdsMgr* ads = AdsMgr::Instance();
  ads->SetAdsStyle(AdsStyle::Interstitial);
  EXPECT_TRUE(ads->isCloseInterstitialAd);
  EXPECT_EQ(ads->_interstitialReqFailCount, 3);
  ads->isCloseInterstitialAd = false;
  ads->ShowAdsStyle(AdsStyle::Interstitial);
  EXPECT_TRUE(ads->isCloseInterstitialAd);
  ads->SetAdsStyle(AdsStyle::Banner);
  RunFrames(2);
  // The view object exists, but with nothing to load it stays invisible.
  EXPECT_TRUE(ads->bannerView);
  EXPECT_FALSE(ads->bannerView->visible());
}

// The loudest sample of the next 10 ms of what the speakers get.
float Loudest() {
  // Two channels of a hundredth of a second each. A call also moves the playing sounds on by those
  // 10 ms, so every check below uses up some of the clips.
  std::vector<float> out(2 * engine::kMixRate / 100);
  engine::SoundMixer::Shared().Mix(out);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  return peak;
}

TEST_F(AdsMgrTest, AnInterstitialPausesTheMusicAndSilencesEffectsUntilItIsClosed) {
  // The close button comes after one second, which keeps the wait below short.
  MakeNetwork(1, 1.f);
  // Mixed as the audio device mixes, so what is checked is what is heard.
  engine::SoundMixer::Shared().SetClock(engine::PlaybackClock::Output);
  // The mixer is shared by the whole process. A destructor puts the clock back even when an
  // assertion leaves the test early, so later tests are not mixed by the wrong clock.
  struct GameTimeAgain {
    ~GameTimeAgain() { engine::SoundMixer::Shared().SetClock(engine::PlaybackClock::GameTime); }
  } restore;
  game::AudioManager* audio = game::AudioManager::Instance();
  audio->PlayBGM(engine::SoundClip::FromMono("bgm", std::vector<float>(4800, 0.1f)));
  engine::SoundSource* music = audio->bgmSource.get();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->isPlaying());
  // A looping effect that was sounding when the ad came (a drill held on).
  audio->PlayEffect(engine::SoundClip::FromMono("drilling", std::vector<float>(4410, 0.3f)), true);
  // The music alone peaks at 0.1 * 0.5 = 0.05, so a peak above 0.1 proves that the drill is
  // sounding.
  EXPECT_GT(Loudest(), 0.1f);

  AdsMgr* ads = AdsMgr::Instance();
  ads->SetAdsStyle(AdsStyle::Interstitial);
  ASSERT_TRUE(RunUntil([&] { return ads->interstitialAd != nullptr; }));
  ads->ShowAdsStyle(AdsStyle::Interstitial);
  EXPECT_FALSE(ads->isCloseInterstitialAd);
  // The music is paused, whereas effects keep running unheard. That is why both the pause state
  // and the mixed output are checked.
  EXPECT_TRUE(music->isPaused());
  EXPECT_EQ(Loudest(), 0.f) << "the effect under the ad is heard";
  ASSERT_NE(ads->interstitialAd->overlay(), nullptr);
  // A button's sound played while the ad shows is silent too.
  audio->PlayEffect(engine::SoundClip::FromMono("click1", std::vector<float>(4410, 0.5f)), false);
  EXPECT_EQ(Loudest(), 0.f);

  // Just past the one-second close delay: the button is there now, but the ad does not close by
  // itself and the sound stays held.
  RunSeconds(1.1);
  EXPECT_FALSE(ads->isCloseInterstitialAd) << "the ad is still on screen";
  EXPECT_TRUE(music->isPaused());
  EXPECT_EQ(Loudest(), 0.f);
  engine::SceneObject* close = ads->interstitialAd->overlay()->FindPath("CloseButton");
  ASSERT_TRUE(close->activeSelf());
  Tap(ScreenCentre(close));
  Frame();
  EXPECT_TRUE(ads->isCloseInterstitialAd);
  EXPECT_TRUE(music->isPlaying());
  // Heard again: the drill, the click still under way (30 ms of its 100 were
  // mixed silent) and the music at its 0.5 volume: 0.3 + 0.5 + 0.05.
  EXPECT_NEAR(Loudest(), 0.85f, 0.01f);
}

// A return counts only when the game is neither paused nor out of focus. Ending the pause first
// leaves the overlay null, and the regained focus then brings the ad up within the call.
TEST_F(AdsMgrTest, ComingBackToTheGameShowsTheAppOpenAdOnce) {
  MakeNetwork(1);
  AdsMgr* ads = AdsMgr::Instance();
  Frame();
  ads->RequestAndLoadAppOpenAd();
  ASSERT_TRUE(RunUntil([&] { return !ads->IsAppOpenAdLoading; }));
  // Loading also ends when a load fails, so the end of the wait alone does not prove that there is
  // an ad.
  ASSERT_TRUE(ads->IsAppOpenAdAvailable());

  // Away: minimised, and the focus lost on top; nothing shows until both are over.
  rt.NotifyPause(true);
  rt.NotifyFocus(false);
  EXPECT_EQ(ads->appOpenAd->overlay(), nullptr);
  rt.NotifyPause(false);
  EXPECT_EQ(ads->appOpenAd->overlay(), nullptr) << "still behind another window";
  rt.NotifyFocus(true);
  ASSERT_NE(ads->appOpenAd->overlay(), nullptr);
  // The overlay exists at once, while IsShowingAd is checked after a frame in which the ad can
  // report that it opened.
  Frame();
  EXPECT_TRUE(ads->IsShowingAd);
}

TEST_F(AdsMgrTest, TheInterstitialsLinkOpensOnlyPastTheParentalGate) {
  MakeNetwork(1, 1.f);
  AdsMgr* ads = AdsMgr::Instance();
  ads->SetAdsStyle(AdsStyle::Interstitial);
  ASSERT_TRUE(RunUntil([&] { return ads->interstitialAd != nullptr; }));
  ads->ShowAdsStyle(AdsStyle::Interstitial);
  engine::SceneObject* overlay = ads->interstitialAd->overlay();
  // Taken once and used for both taps, as the overlay stays up throughout.
  const glm::vec2 picture = ScreenCentre(overlay->FindPath("Picture"));

  Tap(picture);
  game::ParentalGate* gate = ShownGate();
  ASSERT_NE(gate, nullptr);
  // The gate has to be a child of the ad's overlay, or the full-screen ad could cover the
  // question.
  EXPECT_TRUE(gate->object()->IsChildOf(overlay)) << "the question shows over the ad";
  AnswerGate(false);
  Frame();
  EXPECT_TRUE(Application::openedLinks().empty());
  EXPECT_EQ(ShownGate(), nullptr);

  Tap(picture);
  AnswerGate(true);
  Frame();
  // A single entry, the link of house ad 0: the wrong answer opened nothing, then or later.
  EXPECT_EQ(Application::openedLinks(), (std::vector<std::string>{"https://www.example.org/0"}));
  EXPECT_TRUE(ads->interstitialAd->showing()) << "the ad stays until closed";
}

TEST_F(AdsMgrTest, TheTestEnvironmentSelectsTestUnitsButNotForTheAppOpenAd) {
  MakeNetwork(1);
  std::string environment;
  // The lambda refers to the local variable, so each round changes the answer without installing a
  // new reader. An empty text stands for a key that is not configured.
  game::AdsKit::SetReader([&](const std::string& key) -> std::optional<std::string> {
    if (key == game::AdsKit::kAdEnvironment && !environment.empty()) return environment;
    return std::nullopt;
  });
  for (const std::string env : {"", "prod", "test"}) {
    SCOPED_TRACE(env);
    environment = env;
    // The records of the last round go, so that at(0) below is the first request of this one.
    net->ClearRequests();
    AdsMgr* ads = AdsMgr::Instance();
    EXPECT_EQ(ads->IsTest(), env == "test");
    // A banner that still exists would only be shown again without a request, and there would be
    // no unit to compare.
    ads->DestroyBannerAd();
    ads->SetAdsStyle(AdsStyle::Banner);
    ads->SetAdsStyle(AdsStyle::Interstitial);
    ads->SetAdsStyle(AdsStyle::Reward);
    ads->RequestNativeAd();
    ads->RequestAndLoadAppOpenAd();
    RunFrames(2);
    const game::AdUnitIds& units = env == "test" ? AdsMgr::TestUnits(engine::Platform::Android)
                                                 : AdsMgr::ProductionUnits(engine::Platform::Android);
    EXPECT_EQ(Requests(AdFormat::Banner).at(0).unitId, units.banner);
    EXPECT_EQ(Requests(AdFormat::Interstitial).at(0).unitId, units.interstitial);
    EXPECT_EQ(Requests(AdFormat::Rewarded).at(0).unitId, units.rewarded);
    EXPECT_EQ(Requests(AdFormat::Native).at(0).unitId, units.native);
    // Compared with the production unit in every round, including the one where the environment is
    // test.
    EXPECT_EQ(Requests(AdFormat::AppOpen).at(0).unitId, AdsMgr::ProductionUnits(engine::Platform::Android).appOpen);
  }
  // If both sets held the same banner unit, the comparison in the loop could not tell them apart.
  EXPECT_NE(AdsMgr::TestUnits(engine::Platform::Android).banner,
            AdsMgr::ProductionUnits(engine::Platform::Android).banner);
}

TEST_F(AdsMgrTest, EveryRequestIsMarkedChildDirectedWhetherOrNotInitRan) {
  MakeNetwork(1);
  AdsMgr* ads = AdsMgr::Instance();
  ads->SetAdsStyle(AdsStyle::Banner);  // before Init, as when the intro was skipped
  ads->Init();
  ads->SetAdsStyle(AdsStyle::Interstitial);
  ads->SetAdsStyle(AdsStyle::Reward);
  ads->RequestAndLoadRewardedInterstitialAd();
  ads->RequestAndLoadAppOpenAd();
  RunFrames(5);
  ASSERT_EQ(Requests(AdFormat::Native).size(), 1u) << "Init asks for a native ad once initialised";
  // Banner, interstitial, rewarded, rewarded interstitial, app-open and Init's native ad make six.
  // More are allowed, since the rule is checked on each record.
  ASSERT_GE(net->requests().size(), 6u);
  for (const AdRequestRecord& r : net->requests())
    EXPECT_EQ(r.childDirected, ChildDirectedTag::True) << AdFormatName(r.format) << " " << r.unitId;
}

TEST_F(AdsMgrTest, TheNativeAdGoesIntoTheCinemaPanelsElementsOnceBothAreThere) {
  MakeNetwork(1);
  AdsMgr* ads = AdsMgr::Instance();
  ads->Init();
  ASSERT_TRUE(RunUntil([&] { return ads->nativeAdLoaded; }));
  // Two frames with an ad but no elements: the flag must not be used up before there is somewhere
  // to put the ad.
  RunFrames(2);
  EXPECT_TRUE(ads->nativeAdLoaded) << "kept until the panel hands its elements over";

  engine::SceneObject* panel = engine::SceneObject::Create("CinemaPanel");
  panel->Add<Canvas>();
  auto* icon = engine::SceneObject::Create("Icon", panel)->Add<RawImage>();
  auto* headline = engine::SceneObject::Create("Headline", panel)->Add<Text>();
  auto* body = engine::SceneObject::Create("Body", panel)->Add<Text>();
  engine::SceneObject* cta = engine::SceneObject::Create("Cta", panel);
  cta->Add<Image>();
  auto* ctaText = engine::SceneObject::Create("Label", cta)->Add<Text>();
  // Hands over the elements only. The manager fills them during the next frame and then drops
  // nativeAdLoaded, so the ad is not filled in twice.
  ads->GetRawImageAndText(icon, headline, body, ctaText, cta);
  Frame();
  EXPECT_FALSE(ads->nativeAdLoaded);
  EXPECT_TRUE(icon->texture);
  EXPECT_EQ(headline->text, "Brush!");
  EXPECT_EQ(body->text, "Twice a day");
  EXPECT_EQ(ctaText->text, "Go");
  // Five elements are handed over, but four are registered with the ad.
  EXPECT_EQ(ads->nativeAd->registeredCount(), 4u);
}

TEST_F(AdsMgrTest, AnAppOpenAdIsAvailableForFourHoursAfterItLoaded) {
  MakeNetwork(1);
  auto now = std::chrono::system_clock::now();
  // The clock reads the local variable by reference, so moving now moves the manager's time. It
  // stands still while the ad loads, which makes the ages below exact.
  kytheon::util::SetClockForTests([&] { return now; });
  AdsMgr* ads = AdsMgr::Instance();
  EXPECT_FALSE(ads->IsAppOpenAdAvailable());
  ads->RequestAndLoadAppOpenAd();
  // Both flags are set by the request itself, before any frame has run.
  EXPECT_TRUE(ads->IsAppOpenAdLoading);
  EXPECT_TRUE(ads->isRequestOpenAd);
  ASSERT_TRUE(RunUntil([&] { return !ads->IsAppOpenAdLoading; }));
  EXPECT_TRUE(ads->IsAppOpenAdAvailable());
  // The limit is exclusive: an ad exactly four hours old has expired.
  now += std::chrono::hours(4);
  EXPECT_FALSE(ads->IsAppOpenAdAvailable());
  ads->OnAppStateChanged(true);
  EXPECT_EQ(ads->appOpenAd->overlay(), nullptr) << "an expired ad does not show";
  // Back to an age of 3 h 59 min. The same ad is available again, so expiry is worked out from the
  // load time at each question and the refused show did not discard the ad.
  now -= std::chrono::minutes(1);
  ads->OnAppStateChanged(true);
  ASSERT_NE(ads->appOpenAd->overlay(), nullptr);
  Frame();
  EXPECT_TRUE(ads->IsShowingAd);
  // The installed clock refers to now, which ends with this test.
  kytheon::util::SetClockForTests(nullptr);
}

TEST_F(AdsMgrTest, ARewardedAdRaisesRewardSuccessWhenWatched) {
  MakeNetwork(1, 0.5f);
  AdsMgr* ads = AdsMgr::Instance();
  ads->SetAdsStyle(AdsStyle::Reward);
  ASSERT_TRUE(RunUntil([&] { return ads->rewardedAd != nullptr; }));
  ads->ShowAdsStyle(AdsStyle::Reward);
  // Below the 0.5 s delay, so nothing is earned yet. The next step brings the total to 0.6 s, and
  // the reward comes without a tap on the close button.
  RunSeconds(0.4);
  EXPECT_EQ(raised["RewardSuccess"], 0);
  RunSeconds(0.2);
  // One more frame lets the reward reach the bus. The count of exactly 1 rules out a second reward
  // for the same ad.
  Frame();
  EXPECT_EQ(raised["RewardSuccess"], 1);
}

}  // namespace
}  // namespace adsmgrtest
