// Banners (size, place, showing and hiding, impressions, taps) and native
// ads (their parts, registered elements, taps).
#include <gtest/gtest.h>

#include "engine/ads/banner_view.h"
#include "engine/ads/native_ad.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ads/ads_fixture.h"

namespace adstest {
namespace {

// Checks the size arithmetic on its own, then drives banners and native ads through the headless
// runtime: a load is started, frames are stepped until it answers, and scripted taps land at
// screen positions worked out from the layout. A tap that reaches an ad ends in the fixture's
// gate, which records the question and leaves the answer to the test. Listeners gather the ad's
// events, so order and repeats are checked as well as state. The network has to be made before a
// load, because banners and loaders are created without being handed one.
class BannerTest : public AdsTest {};

TEST(AdSizeTest, AnchoredAdaptiveHeightsFollowTheWidthWithinLimits) {
  struct Case {
    AdOrientation o;
    int width;
    int height;
  };
  // The landscape rows fit a sixteenth of the width held between 50 and 160: 1920 gives 120 and
  // 2560 gives 160, while 4000 would give 250 and stays at 160, and 320 would give 20 and is
  // raised to 50. The portrait rows fit a sixth: 720 gives 120, and 240 would give 40 and is
  // raised to 50.
  for (const Case& c : std::vector<Case>{{AdOrientation::Landscape, 1920, 120},
                                         {AdOrientation::Landscape, 2560, 160},
                                         {AdOrientation::Landscape, 4000, 160},
                                         {AdOrientation::Landscape, 320, 50},
                                         {AdOrientation::Portrait, 720, 120},
                                         {AdOrientation::Portrait, 240, 50}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(AdSize::AnchoredAdaptive(c.o, c.width), (AdSize{c.width, c.height}));
  }
  // A width of zero yields the empty size instead of being raised to the minimum height.
  EXPECT_EQ(AdSize::AnchoredAdaptive(AdOrientation::Landscape, 0), AdSize{});
}

TEST_F(BannerTest, ABannerShowsAtTheBottomOnceLoadedAndHidesAndShowsWithoutReloading) {
  // "plain" stands first but has no banner picture, so getting "a" shows that entries are filtered
  // by format before one is picked.
  MakeNetwork({Entry("plain", false), Entry("a"), Entry("b")});
  const AdSize size = AdSize::CurrentOrientationAnchoredAdaptive(rt.screenWidth());
  // The 1280 by 720 screen counts as landscape, and 1280 / 16 = 80.
  EXPECT_EQ(size, (AdSize{1280, 80}));
  auto banner = BannerView::Create("house/banner", size, AdPosition::Bottom);
  std::vector<std::string> events;
  banner->onLoaded.AddListener([&] { events.push_back("loaded"); });
  banner->onImpression.AddListener([&] { events.push_back("impression"); });
  banner->onClicked.AddListener([&] { events.push_back("clicked"); });
  banner->onOpened.AddListener([&] { events.push_back("opened"); });
  ASSERT_NE(banner->view(), nullptr);
  EXPECT_FALSE(banner->view()->activeSelf()) << "nothing shows before an ad arrived";
  EXPECT_EQ(banner->view()->Get<Canvas>()->sortingOrder, kBannerSortingOrder);

  banner->LoadAd({});
  ASSERT_TRUE(RunUntil([&] { return banner->loaded(); }));
  EXPECT_EQ(banner->creative()->id, "a") << "an ad without a banner picture is not a banner";
  EXPECT_TRUE(banner->visible());
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression"}));
  // Corner 0 is the lower left and corner 2 the upper right, with y growing upwards, so a bottom
  // banner covers y from 0 to 80.
  const auto corners = banner->strip()->rect().WorldCorners();
  EXPECT_FLOAT_EQ(corners[0].x, 0);
  EXPECT_FLOAT_EQ(corners[0].y, 0);
  EXPECT_FLOAT_EQ(corners[2].x, 1280);
  EXPECT_FLOAT_EQ(corners[2].y, 80);

  banner->Hide();
  EXPECT_FALSE(banner->view()->activeSelf());
  banner->Show();
  Frame();
  EXPECT_TRUE(banner->view()->activeSelf());
  EXPECT_EQ(std::count(events.begin(), events.end(), "impression"), 1) << "the same ad, seen again";
  EXPECT_EQ(net->requests().size(), 1u);

  // The middle of the 1280 by 80 strip.
  Tap({640, 40});
  ASSERT_EQ(gate.asked.size(), 1u);
  // A banner names no object for the question to lie over, unlike a full-screen ad, which passes
  // its overlay.
  EXPECT_EQ(gate.asked[0].over, nullptr);
  gate.asked[0].answer(true);
  Frame();
  EXPECT_EQ(Application::openedLinks(), (std::vector<std::string>{"https://www.example.org/a"}));
  EXPECT_EQ(events.back(), "opened");

  // A fresh load brings the next ad, and its impression.
  banner->LoadAd({});
  // The condition reads the creative from its first check on, so the old ad has to stay in place
  // until the new one has arrived.
  ASSERT_TRUE(RunUntil([&] { return banner->creative()->id == "b"; }));
  Frame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "impression"), 2);

  SceneObject* view = banner->view();
  banner->Destroy();
  Frame();
  EXPECT_EQ(banner->view(), nullptr);
  EXPECT_EQ(rt.FindObject("AdBanner", true), nullptr);
  (void)view;
  // Show() after Destroy() must be accepted and bring nothing back.
  banner->Show();
  EXPECT_FALSE(banner->visible());
}

TEST_F(BannerTest, ABannerWithNothingToShowReportsNoFillAndStaysHidden) {
  MakeNetwork({Entry("plain", false)});
  auto banner = BannerView::Create("house/banner", {1280, 80}, AdPosition::Top);
  std::optional<AdError> error;
  banner->onLoadFailed.AddListener([&](const AdError& e) { error = e; });
  banner->LoadAd({});
  // The optional stays empty until the listener runs, which keeps "no answer yet" apart from every
  // error code.
  ASSERT_TRUE(RunUntil([&] { return error.has_value(); }));
  EXPECT_EQ(error->code, AdErrorCode::NoFill);
  EXPECT_FALSE(banner->visible());
  EXPECT_FALSE(banner->view()->activeSelf());
}

class NativeTest : public AdsTest {};

TEST_F(NativeTest, ANativeAdHandsOverItsPartsAndItsRegisteredElementsTakeTaps) {
  MakeNetwork({Entry("a")});
  auto loader = NativeAdLoader::Create("house/native");
  std::shared_ptr<NativeAd> ad;
  loader->onLoaded.AddListener([&](std::shared_ptr<NativeAd> a) { ad = a; });
  loader->LoadAd({});
  ASSERT_TRUE(RunUntil([&] { return ad != nullptr; }));
  EXPECT_EQ(ad->Headline(), "Headline a");
  EXPECT_EQ(ad->Body(), "Body a");
  EXPECT_EQ(ad->CallToAction(), "Go");
  std::shared_ptr<Texture> icon = ad->IconTexture(64);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 64);

  SceneObject* canvas = SceneObject::Create("Panel");
  canvas->Add<Canvas>();
  SceneObject* headline = SceneObject::Create("Headline", canvas);
  headline->rect().SetSizeDelta({400, 100});
  // Placed 300 left of the centre of the screen, the 400 by 100 element covers x from 140 to 540
  // and y from 310 to 410; the taps below aim at its middle, (340, 360).
  headline->rect().SetAnchoredPosition({-300, 0});
  headline->Add<Text>();
  int impressions = 0, clicks = 0;
  ad->onImpression.AddListener([&] { ++impressions; });
  ad->onClicked.AddListener([&] { ++clicks; });
  EXPECT_TRUE(ad->RegisterHeadlineText(headline));
  // A null element is refused and must not add to the count checked next.
  EXPECT_FALSE(ad->RegisterBodyText(nullptr));
  EXPECT_EQ(ad->registeredCount(), 1u);
  Frame();
  EXPECT_EQ(impressions, 1);

  Tap({640 - 300, 360});
  // The click counts as soon as the tap lands; the gate's question is never answered in this test.
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(gate.asked.size(), 1u);
  EXPECT_EQ(gate.asked[0].link, "https://www.example.org/a");

  ad->Destroy();
  Frame();
  EXPECT_EQ(ad->registeredCount(), 0u);
  // The headline object itself is still on the canvas, so a tap on the same spot shows that the ad
  // has let go of it.
  Tap({640 - 300, 360});
  EXPECT_EQ(gate.asked.size(), 1u) << "a destroyed ad takes no taps";
  EXPECT_FALSE(ad->RegisterIconImage(headline));
}

}  // namespace
}  // namespace adstest
