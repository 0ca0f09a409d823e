// Buttons through the real touch path: press and release animation, the
// shared double-tap lock, disabled and non-button controls, bus events with
// options, tab groups and the home buttons' interstitial counter.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/sound_mixer.h"
#include "engine/ui/slider.h"
#include "game/ads/ads_mgr.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/ui/custom_btn_event.h"
#include "game/ui/custom_btn_open_ui.h"
#include "game/ui/custom_btn_tab.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/pages/pages_fixture.h"

using game::CustomBtn_Event;
using game::UIInfo;

namespace pages_test {
namespace {

// Puts buttons on a bare canvas and touches them through the runtime's pointer, then looks at what
// was sent, heard and scaled.
class ButtonsTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    canvas = MakeButtonCanvas();
    // Msg::Add() takes an owning component; the UI manager serves as one for the listeners of
    // these tests.
    owner = game::UIMgr::Instance();
  }
  // An event button at `at`, pressing with its own clip named after the button.
  CustomBtn_Event* EventButton(const std::string& name, glm::vec2 at, const std::string& event) {
    engine::SceneObject* o = MakeTouchable(canvas, name, at);
    auto* b = o->Add<CustomBtn_Event>();
    b->eventName = event;
    // The clip carries the button's name, so Sounded("A") tells which button was heard.
    b->customClip =
        engine::AssetRef<engine::SoundClip>(name, engine::SoundClip::FromMono(name, std::vector<float>(4410, 0.1f)));
    return b;
  }
  // Counts bare sends of `event`.
  void Listen(const std::string& event) {
    game::Msg::Add(event, game::Callback<>([this, event] { ++sent[event]; }), owner);
  }
  // Tests that ask this keep a SoundStartRecorder alive while they run.
  bool Sounded(const std::string& clip) const {
    for (const engine::SoundStart& s : engine::SoundMixer::Shared().starts())
      if (s.clip == clip) return true;
    return false;
  }

  engine::SceneObject* canvas = nullptr;
  engine::Component* owner = nullptr;
  // Reading a name that was not sent gives 0, since operator[] makes the entry.
  std::map<std::string, int> sent;
};

TEST_F(ButtonsTest, APressShrinksTheButtonAndTheReleaseSpringsItBack) {
  CustomBtn_Event* b = EventButton("A", {400, 400}, "A");
  Frame();  // the button starts: it wires its platform button and takes its scale
  ASSERT_TRUE(b->btn);
  rt.pointer().Press({400, 400});
  // 0.15 s is enough for the shrink to end at 0.9 of the full size, and after the release for the
  // way back to 1.
  RunSeconds(0.15);
  EXPECT_TRUE(b->isActionLock);
  EXPECT_NEAR(b->rect().localScale().x, 0.9f, 1e-4);
  rt.pointer().Release({400, 400});
  RunSeconds(0.15);
  EXPECT_NEAR(b->rect().localScale().x, 1.f, 1e-4);
  // The action lock lasts from the press until the button is back at full size, not just while the
  // finger is down.
  EXPECT_FALSE(b->isActionLock);
}

TEST_F(ButtonsTest, ASecondButtonWithinHalfASecondNeitherSoundsShrinksNorActs) {
  engine::SoundStartRecorder record;
  Listen("A");
  Listen("B");
  CustomBtn_Event* b = EventButton("B", {1200, 400}, "B");
  EventButton("A", {400, 400}, "A");
  Frame();

  // A's click takes the lock for B too: it belongs to the UI manager, not to the button.
  Tap({400, 400});
  Frame();
  EXPECT_EQ(sent["A"], 1);
  EXPECT_TRUE(Sounded("A"));

  rt.pointer().Press({1200, 400});
  // Held longer than the 0.15 s in which a free button reaches its smallest size, so a shrink
  // would have shown.
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(b->rect().localScale().x, 1.f) << "no shrink while locked";
  EXPECT_FALSE(Sounded("B"));
  rt.pointer().Release({1200, 400});
  RunFrames(3);
  EXPECT_EQ(sent["B"], 0) << "the click was ignored";

  // With the 0.2 s press and the frames after it, more than 0.6 s have passed since A's click,
  // beyond the half second of the lock.
  RunSeconds(0.4);  // the lock is over
  Tap({1200, 400});
  Frame();
  EXPECT_EQ(sent["B"], 1);
  EXPECT_TRUE(Sounded("B"));
}

TEST_F(ButtonsTest, DisabledButtonsAndNonButtonControlsNeverAct) {
  engine::SoundStartRecorder record;
  Listen("Off");
  Listen("Slider");
  CustomBtn_Event* off = EventButton("Off", {400, 400}, "Off");
  // Disabled before its first frame, so wiring up at the start must not switch it on again.
  off->SetBtnEnable(false);
  engine::SceneObject* sliderObject = MakeTouchable(canvas, "SliderThing", {1200, 400});
  // A slider takes touches but is not a button, so the event component finds nothing to wire and
  // its btn stays null.
  sliderObject->Add<engine::Slider>();
  auto* onSlider = sliderObject->Add<CustomBtn_Event>();
  onSlider->eventName = "Slider";
  Frame();

  rt.pointer().Press({400, 400});
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(off->rect().localScale().x, 1.f);
  rt.pointer().Release({400, 400});
  // Longer than the lock, so the tap on the slider is judged by itself whatever the press before
  // it did.
  RunSeconds(0.6);
  Tap({1200, 400});
  RunFrames(3);
  EXPECT_EQ(sent["Off"], 0);
  EXPECT_FALSE(Sounded("Off"));
  EXPECT_EQ(sent["Slider"], 0);
  EXPECT_FALSE(onSlider->btn) << "nothing was wired on a slider";
  EXPECT_FALSE(game::UIMgr::Instance()->IsLock()) << "no click was accepted";
}

TEST_F(ButtonsTest, AnEventCarriesTheButtonsOptionsOnceItHasAny) {
  CustomBtn_Event* b = EventButton("E", {400, 400}, "E");
  int bare = 0;
  std::vector<std::map<std::string, std::string>> maps;
  // The two listeners differ in signature: one takes nothing, the other a map. Which one an event
  // can reach depends on whether the button has options.
  game::Msg::Add("Bare", game::Callback<>([&] { ++bare; }), owner);
  game::Msg::Add("WithMap", game::Callback<std::map<std::string, std::string>>([&](auto m) { maps.push_back(m); }),
                 owner);

  b->SendEvent("Bare");
  EXPECT_EQ(bare, 1) << "no options: the event goes without argument";
  b->SendEvent("");  // nothing to send

  b->AddEventOption("index", "elephant");
  b->SendEvent("WithMap");
  // Removing the last option does not bring the bare form back: the map stays and is sent empty.
  b->RemoveEventOption("index");
  b->SendEvent("WithMap");
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0], (std::map<std::string, std::string>{{"index", "elephant"}}));
  EXPECT_TRUE(maps[1].empty()) << "an empty map is still a map";

  // Both sources are merged, and on a shared key the list wins: index goes out as "fromList"
  // although "runtime" was added later, while extra comes from the runtime side.
  b->optionList = {{"index", "fromList"}};
  b->AddEventOption("extra", "1");
  b->AddEventOption("index", "runtime");
  b->SendEvent("WithMap");
  EXPECT_EQ(maps.back(), (std::map<std::string, std::string>{{"extra", "1"}, {"index", "fromList"}}));
  // Both sources have to be emptied before the event goes out without an argument again.
  b->ClearEventOption();
  b->optionList.clear();
  b->SendEvent("Bare");
  EXPECT_EQ(bare, 2);

  b->SetEvent("WithMap", std::map<std::string, std::string>{{"k", "v"}});
  EXPECT_EQ(b->eventName, "WithMap");
  // Without a map just the name is set, and the options from the call before stay.
  b->SetEvent("WithMap");
  EXPECT_EQ(b->eventOptionDict, (std::map<std::string, std::string>{{"k", "v"}})) << "kept without a map";
}

// Adds a row of tabs under a group. The listeners write to one shared trace, so the order of
// events across tabs can be checked.
class TabGroupTest : public ButtonsTest {
 protected:
  // Three tabs side by side under a group, each with a frame shown while selected.
  game::CustomBtn_Tab_Group* MakeGroup(std::vector<bool> selected, bool forceFirst) {
    engine::SceneObject* group = engine::SceneObject::Create("Tabs", canvas);
    for (size_t i = 0; i < selected.size(); ++i) {
      // Tab i sits at x = 400 + 400 * i, so a tap at 1200 hits tab 2.
      engine::SceneObject* o = MakeTouchable(canvas, "Tab" + std::to_string(i), {400.f + 400.f * i, 400});
      o->SetParent(group, true);
      auto* tab = o->Add<game::CustomBtn_Tab>();
      tab->eventName = "Tab";
      tab->isSelected = selected[i];
      tab->selectedFrame = engine::SceneObject::Create("Frame", o);
      tab->selectedEvent.AddListener([this, i] { trace.push_back("select" + std::to_string(i)); });
      tab->deselectedEvent.AddListener([this, i] { trace.push_back("deselect" + std::to_string(i)); });
      tabs.push_back(tab);
    }
    // Made after its tabs and woken once its fields are set, as a page asset builds it.
    game::CustomBtn_Tab_Group* g = nullptr;
    {
      // The hold ends with this inner block, and the group wakes then. Waking within Add() would
      // come before forceFirstSelect is set.
      engine::Runtime::WakeHold hold(rt);
      g = group->Add<game::CustomBtn_Tab_Group>();
      g->forceFirstSelect = forceFirst;
      g->eventName = "Tab";
    }
    return g;
  }
  // Grows with each MakeGroup(), so a test that makes a second group clears it first to keep the
  // indices right.
  std::vector<game::CustomBtn_Tab*> tabs;
  std::vector<std::string> trace;
};

TEST_F(TabGroupTest, OnlyTheFirstSelectedTabStaysSelectedAndATapSwitches) {
  // Tabs 0 and 2 both ask to be selected; the first wins and tab 2 is put back.
  game::CustomBtn_Tab_Group* g = MakeGroup({true, false, true}, false);
  Frame();
  EXPECT_EQ(g->currIndex, 0);
  EXPECT_TRUE(tabs[0]->isSelected);
  EXPECT_FALSE(tabs[1]->isSelected);
  EXPECT_FALSE(tabs[2]->isSelected);
  EXPECT_TRUE(tabs[0]->selectedFrame->activeSelf());
  EXPECT_FALSE(tabs[2]->selectedFrame->activeSelf());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "deselect1"), trace.end()) << "tab 1 fires its deselect too";
  // The group gives each tab its position as text under "index", so the shared event "Tab" tells
  // which tab was tapped.
  EXPECT_EQ(tabs[2]->eventOptionDict->at("index"), "2");

  // Drops the events from the start, so that only those of the tap are compared.
  trace.clear();
  Tap({1200, 400});
  Frame();
  EXPECT_EQ(g->currIndex, 2);
  EXPECT_EQ(g->GetCurrTab(), tabs[2]);
  // The old tab is left before the new one is entered, and tab 1, which was not involved, fires
  // nothing.
  EXPECT_EQ(trace, (std::vector<std::string>{"deselect0", "select2"}));
  EXPECT_TRUE(tabs[2]->selectedFrame->activeSelf());
  EXPECT_FALSE(tabs[0]->selectedFrame->activeSelf());
}

TEST_F(TabGroupTest, WithoutASelectedTabForceFirstSelectPicksTheFirst) {
  game::CustomBtn_Tab_Group* forced = MakeGroup({false, false, false}, true);
  // No frame has been run yet: the forced choice is made as the group wakes.
  EXPECT_EQ(forced->currIndex, 0);
  EXPECT_TRUE(tabs[0]->isSelected);

  tabs.clear();
  game::CustomBtn_Tab_Group* free = MakeGroup({false, false, false}, false);
  Frame();
  // -1 stands for no tab selected, and GetCurrTab() then gives null.
  EXPECT_EQ(free->currIndex, -1);
  EXPECT_EQ(free->GetCurrTab(), nullptr);
  for (auto* t : tabs) EXPECT_FALSE(t->isSelected);

  // Tab 0 leaves the group, so the old tabs 1 and 2 become 0 and 1. The test's own list still
  // holds all three, hence tabs[2].
  free->RemoveTabWithIndex(0);
  EXPECT_EQ(free->GetTabs().size(), 2u);
  EXPECT_EQ(tabs[2]->index, 1) << "renumbered after a change";
}

class HomeButtonTest : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    // The pages the buttons lead to are written before the game boots.
    for (const char* page : {"ConsultationRoomPage", "VideoPanel"}) WriteStepPage(page, 0);
    BootGame();
    Home("HomeRoom", {400, 400}, UIInfo::ConsultationRoomPage);
    Home("HomeMain", {800, 400}, UIInfo::MainPage);
    Home("HomeVideo", {1200, 400}, UIInfo::VideoPanel);
    Frame();
  }
  void Home(const std::string& name, glm::vec2 at, UIInfo target) {
    auto* b = MakeTouchable(canvas, name, at)->Add<game::CustomBtn_OpenUI>();
    b->uiName = target;
  }
  // Taps, then waits until the lock and the page change are over.
  void TapAndSettle(glm::vec2 at) {
    // The wait matters for the counts: a tap made during the lock is ignored and would leave the
    // counter one short.
    Tap(at);
    RunSeconds(3.0);  // the lock, and a curtain closing and opening again
    ASSERT_TRUE(RunUntil([] { return game::UIMgr::Instance()->loadState == game::LoadUIState::Free; }, 300));
  }
  int Count() { return game::GameData::Instance()->curClickHomeBtnCount; }
  // Counts the requests to show an ad.
  int Ads() { return game::AdsMgr::Instance()->interstitialShowRequests; }
};

TEST_F(HomeButtonTest, TheThirdClickTowardsTheRoomShowsAnInterstitialBehindTheCurtain) {
  TapAndSettle({800, 400});
  EXPECT_EQ(Count(), 0) << "the main page never counts";

  // The counter goes 1, 2 and, on the third click, through the ad back to 0. The flag checked
  // below stays false until that reset.
  TapAndSettle({400, 400});
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(game::UIMgr::Instance()->currentPage, UIInfo::ConsultationRoomPage);
  TapAndSettle({400, 400});
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Ads(), 0);
  EXPECT_FALSE(game::GameData::Instance()->isSetCurClickHomeBtnCount);

  TapAndSettle({400, 400});
  EXPECT_EQ(Ads(), 1);
  EXPECT_EQ(Count(), 0) << "reset once the ad closed";
  EXPECT_TRUE(game::GameData::Instance()->isSetCurClickHomeBtnCount);
  EXPECT_EQ(game::GameMgr::Instance()->index, 0) << "the visit restarted at the consultation room";

  // Set by hand above the number that brought the ad, so a click on the video button would show
  // one if its target counted for ads.
  game::GameData::Instance()->curClickHomeBtnCount = 5;
  Tap({1200, 400});
  // Just past the lock: the click is counted at once, so the page change need not be over.
  RunSeconds(0.6);
  EXPECT_EQ(Count(), 6) << "other pages count";
  EXPECT_EQ(Ads(), 1) << "but never show an ad";
  EXPECT_FALSE(game::GameData::Instance()->isSetCurClickHomeBtnCount);
}

}  // namespace
}  // namespace pages_test
