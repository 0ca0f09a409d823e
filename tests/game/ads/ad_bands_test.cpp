// The bands behind the banner and the cross-promotion banner.
#include <gtest/gtest.h>

#include "engine/prefab/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/ads/ad_bg_ctrl.h"
#include "game/ads/crm_manager.h"
#include "game/hospital/hospital_data_mgr.h"
#include "tests/game/ads/ads_mgr_fixture.h"

namespace adsmgrtest {
namespace {

using game::AdBgCtrl;
using game::AdBgShowOrHide;
using game::TreatmentRoomPageAdBg;

// Builds a band, or the cross-promotion banner from its prefab, on a bare canvas and checks what
// it shows after bus messages, configuration values and taps. AdBandsTest wires a band while it is
// inactive and then switches it on, so the patient's name and the band's own fields have to be set
// by then. CrmTest likewise installs its configuration reader before it makes the banner. Effects
// outside these objects are read from the fixture's counters, event log and opened links. The
// loops destroy the page of one case before they build the next.
class AdBandsTest : public AdsMgrTest {
 protected:
  // A band object on a canvas with an image and the component T.
  template <class T>
  T* MakeBand(const std::function<void(T&)>& configure = nullptr) {
    SceneObject* canvas = SceneObject::Create("Page");
    canvas->Add<Canvas>();
    SceneObject* band = SceneObject::Create("AdBg", canvas);
    // Inactive until the image and the fields are in place, so that the component already finds
    // them when it is switched on below. Adding it to an active object could run its start-up code
    // with adBgImg still unset.
    band->SetActive(false);
    Image* image = band->Add<Image>();
    // A neutral grey that no colour in the tables equals, which makes a band that leaves its image
    // alone recognisable: 0.5 reads back as #808080.
    image->SetColor({0.5f, 0.5f, 0.5f, 1});
    T* c = band->Add<T>();
    c->adBgImg = image;
    if (configure) configure(*c);
    band->SetActive(true);
    // One frame for the start-up work that follows activation, before a test looks at the result.
    Frame();
    return c;
  }
  // Adding 0.5 before the cut to int rounds to the nearest step: 0.5 * 255 + 0.5 = 128, hence 80.
  // The buffer holds exactly '#', six digits and the terminator, so the channels have to lie
  // between 0 and 1.
  static std::string Hex(const glm::vec4& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                  int(c.b * 255 + 0.5f));
    return buf;
  }
  // Reads the image component's own flag: a band that is off keeps its object active and can still
  // hear the message that turns it on again.
  static bool On(const engine::Ref<Image>& band) { return band->enabled(); }
};

TEST_F(AdBandsTest, TheTreatmentRoomBandTakesThePatientsColour) {
  struct Case {
    const char* patient;
    const char* colour;  // nullptr: band off
  };
  // Three outcomes are covered: a colour of the patient's own (bear and fireman share one), a band
  // switched off for the giraffe, and the untouched grey for the elephant.
  for (const Case& c : {Case{"lion", "#52a8ed"}, Case{"yellowHairKid", "#7fccf4"}, Case{"leopard", "#ffb8b2"},
                        Case{"bear", "#ffb31f"}, Case{"policeman", "#efaa77"}, Case{"fireman", "#ffb31f"},
                        Case{"giraffe", nullptr}, Case{"elephant", "#808080"}}) {
    SCOPED_TRACE(c.patient);
    game::HospitalDataMgr::Instance()->currentPatientName = c.patient;
    TreatmentRoomPageAdBg* band = MakeBand<TreatmentRoomPageAdBg>();
    EXPECT_EQ(On(band->adBgImg), c.colour != nullptr);
    if (c.colour) {
      EXPECT_EQ(Hex(band->adBgImg->color()), c.colour) << "others keep the image's colour";
    }
    // The parent is the canvas, so the band goes with it. The frame lets the removal finish before
    // the next case makes its own band.
    band->object()->parent()->Destroy();
    Frame();
  }
}

TEST_F(AdBandsTest, TheTreatmentRoomBandAnnouncesItselfAndFollowsTheBus) {
  game::HospitalDataMgr::Instance()->currentPatientName = "lion";
  TreatmentRoomPageAdBg* band = MakeBand<TreatmentRoomPageAdBg>();
  EXPECT_EQ(raised["AddBannerRect"], 1);
  // The message carries the band's object, which the fixture's listener stored.
  EXPECT_EQ(bannerRect.get(), band->object());

  // No network or banner exists here: hiding still raises the message that turns the band off.
  game::AdsMgr::Instance()->HideBannerAd();
  EXPECT_FALSE(On(band->adBgImg));
  game::Msg::Send("RefrashAd");
  EXPECT_TRUE(On(band->adBgImg));
  // The colour travels as hex digits without a leading '#'.
  game::Msg::Send("TreatmentRoomPageAdBgSetColor", std::string("FFFFFF"));
  EXPECT_EQ(Hex(band->adBgImg->color()), "#ffffff");
  game::Msg::Send("TreatmentRoomPageAdBgSetColor", std::string("not a colour"));
  EXPECT_EQ(Hex(band->adBgImg->color()), "#ffffff") << "a text that is no colour changes nothing";
  EXPECT_TRUE(Log::Contains("is not a colour"));
}

TEST_F(AdBandsTest, ABrowsingPagesBandColoursItselfAndBringsTheBannerBack) {
  MakeNetwork(1);
  // The colour text is set through the callback because the band reads it while starting.
  AdBgCtrl* band = MakeBand<AdBgCtrl>([](AdBgCtrl& c) { c.colorStr = "45C2C7"; });
  EXPECT_TRUE(On(band->adBgImg));
  EXPECT_EQ(Hex(band->adBgImg->color()), "#45c2c7");
  game::Msg::Send("AdBgOnlySetColor", std::string("fab543"));
  EXPECT_EQ(Hex(band->color), "#fab543");

  // One message has two effects, the band going dark and a single HideAdBg. The count of 1 also
  // shows that nothing earlier in this test raised it.
  game::Msg::Send("HideConsultationAd");
  EXPECT_FALSE(On(band->adBgImg));
  EXPECT_EQ(raised["HideAdBg"], 1) << "the banner is hidden with its band";
  // The way back also makes the banner the current ad style, not just the band visible.
  game::Msg::Send("RefrashAd");
  EXPECT_TRUE(On(band->adBgImg));
  EXPECT_TRUE(game::AdsMgr::Instance()->IsCurrShowBanner());
  EXPECT_TRUE(game::AdsMgr::Instance()->bannerView);

  // isShow decides only the starting state: a band that starts off is still turned on by the next
  // refresh.
  AdBgShowOrHide* hidden = MakeBand<AdBgShowOrHide>([](AdBgShowOrHide& c) { c.isShow = false; });
  EXPECT_FALSE(On(hidden->adBgImg));
  game::Msg::Send("RefrashAd");
  EXPECT_TRUE(On(hidden->adBgImg));
}

class CrmTest : public AdsMgrTest {
 protected:
  // The cross-promotion banner as it ships, on a page canvas.
  game::CRMManager* MakeCrm() {
    SceneObject* canvas = SceneObject::Create("Page");
    canvas->Add<Canvas>();
    auto made = engine::InstantiatePrefab("ads/CRMManager", canvas);
    // The error text is evaluated only when the check fails. The null returned after that is why
    // callers assert on the result before using it.
    EXPECT_TRUE(made) << made.error().message();
    if (!made) return nullptr;
    Frame();
    game::CRMManager* crm = made.value()->Get<game::CRMManager>();
    // The shown index is used for both the name list and the children, so the two have to be
    // equally long.
    EXPECT_EQ(made.value()->childCount(), game::CRMManager::DefaultBtnNameList().size());
    return crm;
  }
  std::vector<int> ActiveChildren(const game::CRMManager* crm) {
    // Collects each child whose own flag is set, so a second button left on by mistake shows up as
    // an extra entry.
    std::vector<int> out;
    for (size_t i = 0; i < crm->object()->childCount(); ++i)
      if (crm->object()->child(i)->activeSelf()) out.push_back(int(i));
    return out;
  }
};

TEST_F(CrmTest, TheRemoteValueChoosesThePromotedApp) {
  struct Case {
    const char* name;
    std::optional<std::string> value;  // nullopt: the remote configuration has none
    // Index of the child that is on, or -1 when none is.
    int shown;
  };
  // A value has three fields separated by '#', the second being the name and the third the link.
  // With fewer fields nothing shows, while a full value with an unknown or empty name falls back
  // to child 0. Names match regardless of case: ZOO gives 7.
  for (const Case& c : {Case{"built-in default", std::nullopt, 3}, Case{"two fields", "1#farm", -1},
                        Case{"empty", "", -1}, Case{"unknown app", "1#spaceship#https://www.example.org/s", 0},
                        Case{"upper case", "1#ZOO#https://www.example.org/z", 7},
                        Case{"empty name", "1##https://www.example.org/e", 0}}) {
    SCOPED_TRACE(c.name);
    game::AdsKit::SetReader([&](const std::string& key) -> std::optional<std::string> {
      return key == game::AdsKit::kCrmValue ? c.value : std::nullopt;
    });
    game::CRMManager* crm = MakeCrm();
    ASSERT_NE(crm, nullptr);
    // Each round makes a new banner, and the shared instance has to follow it.
    EXPECT_EQ(game::CRMManager::instance.get(), crm);
    EXPECT_EQ(crm->shownIndex(), c.shown);
    EXPECT_EQ(ActiveChildren(crm), c.shown < 0 ? std::vector<int>{} : std::vector<int>{c.shown});
    crm->object()->parent()->Destroy();
    Frame();
  }
}

TEST_F(CrmTest, ATapLogsAndOpensTheLinkOnlyPastTheParentalGate) {
  game::AdsKit::SetReader([](const std::string& key) -> std::optional<std::string> {
    if (key == game::AdsKit::kCrmValue) return std::string("1#Garden#https://www.example.org/garden");
    return std::nullopt;
  });
  game::CRMManager* crm = MakeCrm();
  ASSERT_NE(crm, nullptr);
  // The name is stored in lower case although the value says Garden.
  EXPECT_EQ(crm->btn_name, "garden");
  EXPECT_EQ(crm->btn_link, "https://www.example.org/garden");

  // The shown child's own button raises the event.
  ASSERT_EQ(crm->shownIndex(), 9);
  Tap(ScreenCentre(crm->object()->child(9)));
  RunFrames(2);
  // The tap is logged before the gate is answered, so a refused attempt still leaves one event.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "dentist_tap");
  EXPECT_EQ(events[0].second.at("target"), "garden");
  ASSERT_NE(ShownGate(), nullptr);
  AnswerGate(false);
  Frame();
  EXPECT_TRUE(Application::openedLinks().empty());
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(rt.FindObject("AdsParentalGate", true), nullptr) << "the question's canvas is gone";

  RunSeconds(0.6);  // the buttons' double-tap lock
  Tap(ScreenCentre(crm->object()->child(9)));
  RunFrames(2);
  AnswerGate(true);
  Frame();
  // One event from the refused tap, one from this tap and one for passing the gate: 1 + 1 + 1.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].first, "dentist_kidslock");
  EXPECT_EQ(events[2].second.at("target"), "garden");
  // Exactly one link: the refused attempt left nothing behind that opens later.
  EXPECT_EQ(Application::openedLinks(), (std::vector<std::string>{"https://www.example.org/garden"}));
}

}  // namespace
}  // namespace adsmgrtest
