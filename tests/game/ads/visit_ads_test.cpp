// The ads in the frame of the game: the visit waits for the interstitial
// between the patient video and the treatment room, and the main page shows
// its banner over its band (with a picture written for the record).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ads/ad_network.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/full_screen_ad.h"
#include "engine/prefab/prefab.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_system.h"
#include "game/ads/ads_mgr.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/support/finger.h"
// The pages' headless main scene and miniature visit pages.
#include "tests/game/pages/pages_fixture.cpp"

namespace visitads {
namespace {

using game::AdsMgr;
using game::AdsStyle;

class VisitAdsTest : public pages_test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    engine::AdNetworkOptions o;
    o.inventoryFile = std::string(DENTIST_SOURCE_DIR) + "/assets/ads/inventory.json";
    o.closeDelaySeconds = 1;
    net = std::make_unique<engine::AdNetwork>(rt, o);
  }
  void TearDown() override {
    net.reset();
    PagesTest::TearDown();
  }
  static size_t Count(const std::string& entry) {
    return size_t(std::count(pages_test::Trace().begin(), pages_test::Trace().end(), entry));
  }
  static glm::vec2 ScreenCentre(const engine::SceneObject* o) { return test_support::Finger::On(*o); }

  std::unique_ptr<engine::AdNetwork> net;
};

TEST_F(VisitAdsTest, TheTreatmentRoomWaitsUntilTheInterstitialIsClosed) {
  WriteVisitPages();
  BootGame();
  AdsMgr* ads = AdsMgr::Instance();
  ads->SetAdsStyle(AdsStyle::Interstitial);  // the main page's preload
  ASSERT_TRUE(RunUntil([&] { return ads->interstitialAd != nullptr; }));
  std::shared_ptr<engine::InterstitialAd> shown = ads->interstitialAd;

  game::GameMgr::Instance()->OpenStep();
  ASSERT_TRUE(RunUntil([&] { return shown->showing(); }));
  EXPECT_EQ(Count("hide:TreatmentRoomPage"), 1u) << "the room arrived hidden behind the ad";
  RunSeconds(4);
  EXPECT_TRUE(shown->showing());
  EXPECT_EQ(Count("show:TreatmentRoomPage"), 1u) << "still waiting for the ad";
  EXPECT_FALSE(game::UIMgr::Instance()->isInit);

  Tap(ScreenCentre(shown->overlay()->FindPath("CloseButton")));
  ASSERT_TRUE(RunUntil([&] { return Count("show:TreatmentRoomPage") == 2; }));
  EXPECT_FALSE(shown->showing());
  ASSERT_TRUE(RunUntil([&] { return ads->interstitialAd && ads->interstitialAd != shown; }))
      << "the next one was preloaded";
}

TEST_F(VisitAdsTest, TheMainPageShowsItsBannerOverItsBand) {
  rt.SetScreenSize(1280, 720);
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateOffscreen(1280, 720);
  ASSERT_TRUE(renderer);
  // The canvas layers (the fixture runs the touch events without them).
  engine::CanvasRenderer cameraLayer{engine::CanvasRenderMode::CameraSpace, engine::CanvasRenderer::kCameraSpaceOrder};
  engine::CanvasRenderer screenLayer{engine::CanvasRenderMode::ScreenSpace, engine::CanvasRenderer::kScreenSpaceOrder};
  engine::RegisterRenderLayer(&cameraLayer);
  engine::RegisterRenderLayer(&screenLayer);
  struct Unregister {
    engine::CanvasRenderer* a;
    engine::CanvasRenderer* b;
    ~Unregister() {
      engine::UnregisterRenderLayer(a);
      engine::UnregisterRenderLayer(b);
    }
  } unregister{&cameraLayer, &screenLayer};
  auto page = engine::InstantiatePrefab("pages/MainPage");
  ASSERT_TRUE(page) << page.error().message();
  AdsMgr* ads = AdsMgr::Instance();
  ASSERT_TRUE(RunUntil([&] { return ads->bannerView && ads->bannerView->visible(); }));
  RunFrames(2);
  renderer->DrawFrame();
  engine::PixelBuffer pixels = renderer->ReadPixels();
  const std::string dir = std::string(DENTIST_BINARY_DIR) + "/screenshots";
  engine::MakeDirectories(dir);
  EXPECT_TRUE(renderer->SaveScreenshot(dir + "/main_page_banner.png"));

  const engine::AdSize size = ads->bannerView->size();
  EXPECT_EQ(size.width, 1280);
  engine::SceneObject* band = page.value()->FindPath("AdStrip");
  ASSERT_NE(band, nullptr);
  const float bandTop = band->rect().WorldCorners()[1].y;
  EXPECT_LE(float(size.height), bandTop) << "the banner fits in the band";
  // The banner's calm middle (its picture's light background) at the bottom
  // centre, and the band between the banner's top and the band's.
  const engine::Rgba8 banner = pixels.at(1280 / 2 + 400, size.height / 2);
  EXPECT_GT(banner.b, 200);
  EXPECT_GT(banner.g, 200);
  EXPECT_EQ(ads->bannerView->creative()->banner.empty(), false);
}

}  // namespace
}  // namespace visitads
