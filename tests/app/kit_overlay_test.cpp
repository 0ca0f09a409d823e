// The kit's dialogs, toasts, back key, permission notice and more-apps icon
// in the running game, headless, touched as a child or a parent would.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/window_input.h"
#include "engine/ads/full_screen_ad.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_event_system.h"
#include "game/ads/ads_mgr.h"
#include "game/base/server_address.h"
#include "game/base/singleton.h"
#include "game/hospital/main_page.h"
#include "game/services/ky_back_key.h"
#include "game/services/ky_language_manager.h"
#include "game/services/ky_native_manager.h"
#include "game/services/ky_native_popup_controller.h"
#include "game/services/ky_permission_notice.h"
#include "game/services/more_apps_icon.h"
#include "game/services/parental_gate.h"
#include "game/ui/ui_mgr.h"
#include "tests/support/game_boot.h"

namespace {

namespace fs = std::filesystem;
using kytheon::util::KyBackKey;
using kytheon::util::KyNativeManager;
using kytheon::util::KyNativePopup;
using kytheon::util::KyNativePopupController;
using kytheon::util::KyToast;

// Boots a whole game for each test and moves it by hand: nothing advances unless a helper calls
// Step, and the helpers count 60 steps as one second. Tests touch objects through Tap and
// PressEscape, which also step long enough for the result to show.
class KitOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // Singletons and the language outlive a test within the process, so they are cleared before
    // the new game is built on them.
    game::ResetSingletonsForTests();
    kytheon::util::KyLanguageManager::ResetForTests();
    fs::remove_all(dataDir());
    app::Options o;
    o.headless = true;
    o.skipIntro = true;
    o.lang = "en";
    o.dataDir = dataDir().string();
    host_ = test_support::BootGame(o);  // a grown-up passed the first start earlier
    ASSERT_TRUE(host_->ok());
    ASSERT_TRUE(StepUntil([&] { return MainPageShown(); }, 20)) << "the game reaches its main page";
  }
  void TearDown() override {
    // The game goes first, while the managers and settings it may use are still in place.
    host_.reset();
    KyNativeManager::ResetForTests();
    game::ServerAddress::ResetForTests();
    // One test turns headless off. Putting it back here works even when a failed assertion ends
    // that test early.
    engine::Application::SetHeadless(true);
    fs::remove_all(dataDir());
    engine::Log::SetEcho(true);
  }
  fs::path dataDir() const {
    // Process id and test name together keep the folders of tests running side by side apart.
    return fs::temp_directory_path() / ("kit-overlay-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // The condition is checked before each step and once more after the last, so one that already
  // holds costs no step. A limit of 10 seconds means at most 600 steps.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      host_->Step();
    }
    return done();
  }
  void Steps(float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) host_->Step();
  }
  bool MainPageShown() {
    game::UIMgr* ui = game::UIMgr::Instance();
    engine::SceneObject* page = host_->runtime().FindObject("MainPage");
    // The current page is not enough by itself: the page's object must also exist and be active.
    return ui && ui->currentPage == game::UIInfo::MainPage && page && page->activeInHierarchy();
  }
  void Tap(engine::SceneObject* o) {
    // A failed assertion here leaves Tap alone; the calling test carries on.
    ASSERT_TRUE(test_support::TapObject(*host_, o));
    // Buttons act once they have sprung back; the double-tap lock lets go.
    Steps(0.6f);
  }
  // Escape pressed in the window, as the program takes it.
  bool PressEscape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    // The false stands for a window that is not full screen; in full screen the same key has
    // another meaning.
    if (app::KeyActionOf(e, false) != app::KeyAction::Back) return false;
    // The answer is taken before stepping and tells whether anything took the key, not whether the
    // popup or page has gone yet.
    const bool pressed = KyBackKey::Press();
    Steps(0.6f);
    return pressed;
  }
  KyNativePopup* Dialog() {
    auto all = host_->runtime().FindAll<KyNativePopup>(false);
    return all.empty() ? nullptr : all.front();
  }
  std::string TextIn(engine::SceneObject* root, const std::string& path) {
    engine::SceneObject* o = root ? root->FindPath(path) : nullptr;
    engine::Text* t = o ? o->Get<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  game::ParentalGate* ShownGate() {
    // A gate can be found without being open, so each one is asked whether it is showing.
    for (game::ParentalGate* g : host_->runtime().FindAll<game::ParentalGate>(false))
      if (g->showing()) return g;
    return nullptr;
  }

  std::unique_ptr<app::GameHost> host_;
};

TEST_F(KitOverlayTest, TheKitDialogIsTappedThroughAndRunsTheTappedButtonsAction) {
  struct Case {
    const char* what;
    bool withCancel;
    const char* tap;
    const char* ran;
  };
  const Case cases[] = {
      {"two buttons, cancel", true, KyNativePopup::kCancel, "cancel"},
      {"two buttons, OK", true, KyNativePopup::kOk, "ok"},
      {"one button", false, KyNativePopup::kOk, "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log check further down looks for "OK", which an earlier case may have written.
    engine::Log::Clear();
    std::vector<std::string> ran;
    std::function<void()> cancel;
    // Left empty, the function tells the dialog there is no cancel action, and the Cancel button
    // is then not built.
    if (c.withCancel) cancel = [&] { ran.push_back("cancel"); };
    // The two empty strings are the button texts, which makes the dialog fall back to its own "OK"
    // and "Cancel".
    KyNativePopupController::ShowPopupCustom(
        "Update", "A new version\\nis ready", "", "", [&] { ran.push_back("ok"); }, cancel);
    host_->Step();
    KyNativePopup* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    engine::SceneObject* panel = dialog->object()->FindPath("Panel");
    EXPECT_EQ(TextIn(panel, KyNativePopup::kTitle), "Update");
    // The message was passed with a backslash and an n as two characters; the dialog turns them
    // into a real line break.
    EXPECT_EQ(TextIn(panel, KyNativePopup::kMessage), "A new version\nis ready");
    EXPECT_EQ(TextIn(panel, std::string(KyNativePopup::kOk) + "/Label"), "OK");
    EXPECT_EQ(panel->FindPath(KyNativePopup::kCancel) != nullptr, c.withCancel);
    if (c.withCancel) {
      EXPECT_EQ(TextIn(panel, std::string(KyNativePopup::kCancel) + "/Label"), "Cancel");
    }

    // The main page's buttons below are out of reach while it shows.
    Tap(host_->runtime().FindObject("MainPage")->FindPath("TopBar/Settings"));
    // The settings button opens the gate when a tap reaches it, so no gate means the dialog held
    // the tap back.
    EXPECT_EQ(ShownGate(), nullptr);
    Tap(panel->FindPath(c.tap));
    // Comparing the whole list shows that the action ran once and that the other one did not run.
    EXPECT_EQ(ran, std::vector<std::string>{c.ran});
    EXPECT_EQ(engine::Log::Contains("OK"), std::string(c.ran) == "ok");
    host_->Step();
    EXPECT_EQ(Dialog(), nullptr);
  }

  // Translated button texts, and none for an action not given.
  kytheon::util::KyLanguageManager::SetContentsLanguage(engine::SystemLanguage::Korean);
  KyNativePopupController::ShowPopupNormal(
      "", "", [] {}, [] {});
  host_->Step();
  ASSERT_NE(Dialog(), nullptr);
  engine::SceneObject* panel = Dialog()->object()->FindPath("Panel");
  EXPECT_EQ(TextIn(panel, std::string(KyNativePopup::kOk) + "/Label"), "확인");
  EXPECT_EQ(TextIn(panel, std::string(KyNativePopup::kCancel) + "/Label"), "취소");
  EXPECT_EQ(TextIn(panel, KyNativePopup::kTitle), "");
  // Closes this dialog before the next opens, since Dialog() returns the first one it finds.
  Tap(panel->FindPath(KyNativePopup::kOk));
  KyNativePopupController::ShowPopupNormal("untranslated_term", "", nullptr, nullptr);
  host_->Step();
  ASSERT_NE(Dialog(), nullptr);
  panel = Dialog()->object()->FindPath("Panel");
  // A text with no translation is shown as it was given.
  EXPECT_EQ(TextIn(panel, KyNativePopup::kTitle), "untranslated_term");
  EXPECT_EQ(TextIn(panel, std::string(KyNativePopup::kOk) + "/Label"), "");
}

TEST_F(KitOverlayTest, ToastsFadeAfterAShortOrLongTimeEvenWithGameTimeStopped) {
  struct Case {
    bool isLong;
    float seconds;
  };
  for (const Case& c : {Case{false, KyToast::kShortSeconds}, Case{true, KyToast::kLongSeconds}}) {
    SCOPED_TRACE(c.isLong ? "long" : "short");
    // With game time at zero, a toast timed by it would never fade.
    host_->runtime().SetTimeScale(0);
    // The Ref turns empty once the toast is destroyed, which is how the end of the toast is seen
    // below.
    engine::Ref<KyToast> toast(KyNativePopupController::ShowToast("Saved", c.isLong));
    ASSERT_TRUE(toast.get());
    // Stops about 0.1 s before the fade is due, when the toast must still be fully opaque.
    Steps(c.seconds - KyToast::kFadeSeconds - 0.1f);
    ASSERT_TRUE(toast.get());
    EXPECT_FLOAT_EQ(toast->text->alpha(), 1.f);
    EXPECT_EQ(toast->text->text, "Saved");
    // From 0.1 s before the fade to about 0.25 s into it, so the alpha must lie strictly between 0
    // and 1.
    Steps(0.35f);
    ASSERT_TRUE(toast.get());
    EXPECT_LT(toast->text->alpha(), 1.f) << "fading";
    EXPECT_GT(toast->text->alpha(), 0.f);
    // Now about 0.65 s after the fade began, by which time the toast must be gone.
    Steps(0.4f);
    EXPECT_FALSE(toast.get()) << "gone";
    host_->runtime().SetTimeScale(1);
  }
}

TEST_F(KitOverlayTest, EscapeDoesWhatThePhonesBackKeyWould) {
  // The key itself.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_EQ(app::KeyActionOf(e, true), app::KeyAction::LeaveFullscreen);
  e.key.repeat = 1;
  EXPECT_EQ(app::KeyActionOf(e, false), app::KeyAction::None) << "a held key goes back once";

  // The main page has no way back: the game stays.
  EXPECT_FALSE(PressEscape());
  EXPECT_TRUE(MainPageShown());

  // A popup closes: the grown-ups' gate, then a kit dialog over it (its cancel).
  Tap(host_->runtime().FindObject("MainPage")->FindPath("TopBar/Settings"));
  ASSERT_NE(ShownGate(), nullptr);
  bool cancelled = false, confirmed = false;
  KyNativePopupController::ShowPopupCustom(
      "Leave?", "", "", "", [&] { confirmed = true; }, [&] { cancelled = true; });
  host_->Step();
  // The dialog was opened last and lies on top, so it closes first and the gate under it stays for
  // the second press.
  EXPECT_TRUE(PressEscape());
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_NE(ShownGate(), nullptr) << "one press closes one popup";
  EXPECT_TRUE(PressEscape());
  EXPECT_EQ(ShownGate(), nullptr);
  EXPECT_TRUE(MainPageShown());

  // A page goes home by its own home button.
  game::UIMgr::Instance()->CustomOpenUI(game::UIInfo::CinemaPanel);
  ASSERT_TRUE(StepUntil([&] { return game::UIMgr::Instance()->currentPage == game::UIInfo::CinemaPanel; }, 10));
  Steps(1);
  // The back key finds the page's own button, so going home by key and by touch take the same way.
  EXPECT_EQ(KyBackKey::Target(), host_->runtime().FindObject("CinemaPanel")->FindPath("HomeBtn"));
  EXPECT_TRUE(PressEscape());
  EXPECT_TRUE(StepUntil([&] { return MainPageShown(); }, 10)) << "back on the main page";

  // A full-screen ad closes once its close button shows, not before.
  game::AdsMgr* ads = game::AdsMgr::Instance();
  ASSERT_NE(ads, nullptr);
  ads->SetAdsStyle(game::AdsStyle::Interstitial);
  // An ad can be shown once it has loaded, so the test waits for that before asking for it.
  ASSERT_TRUE(StepUntil([&] { return ads->interstitialAd && ads->interstitialAd->CanShowAd(); }, 10)) << "loaded";
  ads->ShowAdsStyle(game::AdsStyle::Interstitial);
  ASSERT_TRUE(StepUntil([&] { return host_->runtime().FindObject("CloseButton") != nullptr; }, 5)) << "shown";
  EXPECT_FALSE(ads->isCloseInterstitialAd);
  // The button's object exists before it counts as the way back, hence this second wait after the
  // one that finds it.
  ASSERT_TRUE(StepUntil([&] { return KyBackKey::Target() == host_->runtime().FindObject("CloseButton"); }, 10))
      << "its close button is the way back once it shows";
  EXPECT_TRUE(PressEscape());
  EXPECT_TRUE(StepUntil([&] { return ads->isCloseInterstitialAd; }, 5)) << "the ad closed";
  EXPECT_TRUE(MainPageShown());
}

TEST_F(KitOverlayTest, ThePermissionNoticeDragsAfterHalfACentimetre) {
  struct Case {
    float dpi;
    float threshold;
  };
  // Half a centimetre is dpi / 2.54 / 2 pixels, with the fraction dropped: 96 dpi gives 18.9 and
  // so 18, 160 gives 31.5 and so 31, 300 gives 59.
  const Case cases[] = {{0, 18}, {160, 31}, {300, 59}};  // 0: no window, the default 96 dpi
  engine::TouchEventSystem* events = engine::TouchEventSystem::Current();
  ASSERT_NE(events, nullptr);
  const float before = events->dragThreshold;
  KyNativeManager::SetCountryOverride("KR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    // Forgets the notice stored by the case before, so that each case starts like a first showing.
    engine::StoredSettings::Get().DeleteKey(kytheon::util::KyPermissionNotice::kStoredKey);
    KyNativeManager::SetScreenDpi(c.dpi);
    bool done = false;
    engine::Ref<kytheon::util::KyPermissionNotice> notice(
        kytheon::util::KyPermissionNotice::Show([&] { done = true; }));
    ASSERT_TRUE(notice.get());
    host_->Step();
    EXPECT_EQ(events->dragThreshold, c.threshold);
    Tap(notice->button->object());
    EXPECT_TRUE(done);
    // The threshold belongs to the shared event system, so the notice has to put it back when it
    // closes, or the whole game would drag differently.
    EXPECT_EQ(events->dragThreshold, before) << "the game's own threshold again";
  }
}

TEST_F(KitOverlayTest, TheMoreAppsIconShowsOneOfTwoIconsAndOpensThePageOnlyPastTheGate) {
  engine::SceneObject* page = host_->runtime().FindObject("MainPage");
  ASSERT_NE(page, nullptr);
  auto* mainPage = page->Get<game::MainPage>();
  ASSERT_NE(mainPage, nullptr);
  const std::vector<std::shared_ptr<engine::Sprite>> icons = {
      engine::SpriteCache::Shared().LoadSprite("Permission/Images/kypermission_camera.svg"),
      engine::SpriteCache::Shared().LoadSprite("Permission/Images/kypermission_record.svg")};
  ASSERT_TRUE(icons[0] && icons[1]);
  // The seed is set before the icon exists, because the icon makes its choice from it by the end
  // of the first step. The image and button are added ahead of the icon component that works with
  // them.
  auto makeIcon = [&](uint64_t seed) {
    kytheon::util::MoreAppsIcon::SeedIconChoice(seed);
    engine::SceneObject* o = engine::SceneObject::Create("MoreAppsIcon", page);
    o->rect().SetSizeDelta({300, 300});
    engine::Image* image = o->Add<engine::Image>();
    o->Add<engine::Button>();
    auto* icon = o->Add<kytheon::util::MoreAppsIcon>();
    icon->moreappsIcon = image;
    icon->icons = icons;
    icon->parentalGate = mainPage->parentalGate;
    host_->Step();
    // The index the icon reports and the picture on screen must agree.
    EXPECT_EQ(image->sprite, icons[size_t(icon->shownIcon())]);
    return icon;
  };
  std::set<int> shown;
  // Sixteen seeds are enough for both icons to turn up, and each seed is used twice to show that
  // the choice depends on nothing else.
  for (uint64_t seed = 0; seed < 16; ++seed) {
    kytheon::util::MoreAppsIcon* icon = makeIcon(seed);
    shown.insert(icon->shownIcon());
    const int first = icon->shownIcon();
    icon->object()->Destroy();
    icon = makeIcon(seed);
    EXPECT_EQ(icon->shownIcon(), first) << "the same seed, the same icon";
    icon->object()->Destroy();
  }
  EXPECT_EQ(shown, (std::set<int>{0, 1}));

  std::vector<std::string> opened;
  // Takes the place of the real launcher: it notes the address and reports success, so no browser
  // opens during the test.
  KyNativeManager::SetLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  engine::Application::SetHeadless(false);
  ASSERT_TRUE(game::ServerAddress::Set("http://127.0.0.1:9"));
  kytheon::util::MoreAppsIcon* icon = makeIcon(1);
  Tap(icon->object());
  game::ParentalGate* gate = ShownGate();
  ASSERT_NE(gate, nullptr) << "a click asks a grown-up first";
  EXPECT_TRUE(opened.empty());
  // The gate asks for a sum, entered digit by digit with the buttons indexed by their digit: 7 and
  // 8 make 15, so button 1 is tapped, then 5. The last digit is enough; there is no confirm button
  // to tap.
  for (char d : std::to_string(gate->first() + gate->second())) Tap(gate->digitButtons[size_t(d - '0')]->object());
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:9/moreapps"});
  game::ServerAddress::Clear();
}

}  // namespace
