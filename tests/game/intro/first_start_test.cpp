// The first start as a family meets it: the intro video, then the consent
// popup a grown-up fills in (three ticks, confirm, the parental gate), and a
// second start that goes straight to the game. Played on the real game,
// headless, with taps on what is shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/base/resource_loader.h"
#include "game/base/singleton.h"
#include "game/intro/intro_script.h"
#include "game/intro/policy_popup.h"
#include "game/services/ky_language_manager.h"
#include "game/services/ky_log_sender.h"
#include "game/services/ky_permission_notice.h"
#include "game/services/language_code.h"
#include "game/services/parental_gate.h"
#include "tests/support/game_boot.h"
#include "tests/support/local_http_server.h"

namespace {

namespace fs = std::filesystem;
using game::IntroScript;
using game::ParentalGate;
using game::PolicyPopup;

// Boots the real GameHost without a window on a data folder of the test's own, then steps frames
// and taps objects found by their path. A second Start() on the same folder plays the part of the
// next launch.
class FirstStartTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The host goes first, since the folder deleted below is the one it keeps its data in.
    host_.reset();
    // The switch is static and would carry over into the next test.
    IntroScript::SkipVideoThisRun(false);
    fs::remove_all(root());
    engine::Log::SetEcho(true);
  }
  // Process id and test name together give each test its own folder, so a consent stored by one
  // can't keep the popup from showing in another.
  fs::path root() const {
    return fs::temp_directory_path() / ("first-start-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  fs::path dataDir() const { return root() / "data"; }

  // May be called again within a test: the old host goes first, then state that would outlive it
  // is reset, while dataDir stays, so the new start finds just what was saved to disk. The options
  // are a copy, so what is filled in here does not reach the caller's.
  void Start(app::Options o = {}) {
    host_.reset();
    engine::Log::SetEcho(false);
    game::ResetSingletonsForTests();
    kytheon::util::KyLanguageManager::ResetForTests();  // a new process would not remember it
    o.headless = true;
    o.dataDir = dataDir().string();
    // The tests compare shown texts and clip paths, so the language is fixed unless a test names
    // one.
    if (o.lang.empty()) o.lang = "en";
    host_ = std::make_unique<app::GameHost>(o);
    ASSERT_TRUE(host_->ok());
  }
  // Turns seconds into frames at 60 a second: 5 allows 300 steps. The condition is tested before
  // each step and once more after the last.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      host_->Step();
      // Gives work on other threads, such as the HTTP server's, some real time. Game time runs
      // much faster than the clock: 300 steps sleep for about 0.09 s.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  engine::SceneObject* Find(const std::string& name) { return host_->runtime().FindObject(name); }
  // Being there is not enough: an object under a hidden parent does not count as shown.
  bool Shown(const std::string& name) {
    engine::SceneObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  // Looked up afresh on each call, since a pointer kept from before would not survive another
  // Start().
  IntroScript* Intro() {
    auto all = host_->runtime().FindAll<IntroScript>(false);
    return all.empty() ? nullptr : all.front();
  }
  // A failed tap is recorded as a failure, but ASSERT_TRUE leaves just this helper and the test
  // goes on.
  void Tap(engine::SceneObject* o) { ASSERT_TRUE(test_support::TapObject(*host_, o)); }
  // Null while no popup is open, which the tests use as the sign that consent is not being asked.
  PolicyPopup* Popup() { return PolicyPopup::Instacne.get(); }
  engine::SceneObject* InPopup(const std::string& path) {
    PolicyPopup* p = Popup();
    return p ? p->object()->FindPath(path) : nullptr;
  }
  // A tap flips the tick, so a second call for the same item takes it away again.
  void TapCheck(const char* item) { Tap(InPopup(std::string("root/checklist/") + item + "/check_btn")); }
  // Also false when the popup or its button is not there, so a false alone does not prove that the
  // popup is showing.
  bool ConfirmWorks() {
    engine::SceneObject* ok = InPopup("root/ok_btn");
    engine::Button* b = ok ? ok->Get<engine::Button>() : nullptr;
    return b && b->interactable();
  }
  // A gate can exist without asking anything, so the one that is showing is picked out.
  ParentalGate* ShownGate() {
    for (ParentalGate* g : host_->runtime().FindAll<ParentalGate>(false))
      if (g->showing()) return g;
    return nullptr;
  }
  // Types an answer on the gate's keypad: the right sum, or one off it.
  void AnswerGate(bool right) {
    ParentalGate* gate = ShownGate();
    ASSERT_NE(gate, nullptr) << "no parental gate is asking";
    // With 7 and 8 asked, the right answer is typed as 1 and 5, the wrong one as 1 and 6. No
    // confirming key is tapped after the digits.
    const int sum = gate->first() + gate->second() + (right ? 0 : 1);
    // Held as a Ref so that a gate destroyed before the last digit shows as null instead of being
    // used after its end.
    engine::Ref<ParentalGate> asked(gate);
    for (char d : std::to_string(sum)) {
      ASSERT_TRUE(asked.get());
      // The buttons are indexed by their digit, so '7' - '0' picks button 7.
      Tap(asked->digitButtons[size_t(d - '0')]->object());
    }
  }
  // The consent as it is on disk (not in the running game's memory).
  int StoredConsent() const {
    // Loads the file into settings of its own, so it sees what the next start would see. A key
    // that was not stored gives 0, the same as no consent.
    engine::StoredSettings onDisk(engine::StoredSettings::FileIn(dataDir().string()));
    onDisk.Load();
    return onDisk.GetInt(PolicyPopup::kAgreeKey, 0);
  }
  // A wrong path or an object without text gives an empty string, so a comparison fails instead of
  // crashing.
  std::string TextOf(engine::SceneObject* o) {
    engine::Text* t = o ? o->Get<engine::Text>() : nullptr;
    return t ? t->text : "";
  }

  std::unique_ptr<app::GameHost> host_;
};

TEST_F(FirstStartTest, TheIntroPlaysThenAGrownUpConsentsAndTheNextStartGoesStraightIn) {
  Start();
  // Intro() is tested first because the script may not be there in the first frames.
  ASSERT_TRUE(StepUntil([&] { return Intro() && Intro()->stage() == IntroScript::Stage::Video; }, 1));
  ASSERT_TRUE(StepUntil([&] { return Intro()->videoPlayer->isPlaying(); }, 5)) << "the intro video plays";
  // Start() fell back to "en", hence the res-en folder.
  EXPECT_NE(Intro()->introClip->path.find("Landscape/res-en/1560x720"), std::string::npos) << Intro()->introClip->path;
  EXPECT_EQ(Popup(), nullptr) << "no consent while the video plays";

  // The wait is longer because the video has to run out first.
  ASSERT_TRUE(StepUntil([&] { return Popup() != nullptr; }, 10)) << "the consent popup after the video";
  EXPECT_FALSE(Shown("MainPage"));
  EXPECT_EQ(TextOf(InPopup("root/txt_title")), "Terms and privacy policy");

  // Confirm works only while all three are ticked.
  EXPECT_FALSE(ConfirmWorks());
  TapCheck("privacy");
  TapCheck("terms");
  EXPECT_FALSE(ConfirmWorks());
  TapCheck("terms_app");
  EXPECT_TRUE(ConfirmWorks());
  TapCheck("terms");
  EXPECT_FALSE(ConfirmWorks()) << "unticking one disables it again";
  Tap(InPopup("root/ok_btn"));
  EXPECT_EQ(ShownGate(), nullptr) << "a confirm that does not work asks nothing";
  TapCheck("terms");
  ASSERT_TRUE(ConfirmWorks());

  // The confirm asks a grown-up; a wrong sum keeps the popup and stores nothing.
  Tap(InPopup("root/ok_btn"));
  AnswerGate(false);
  EXPECT_NE(Popup(), nullptr);
  EXPECT_EQ(StoredConsent(), 0);
  // A wrong answer does not lock the popup: the same button brings up the gate again.
  Tap(InPopup("root/ok_btn"));
  AnswerGate(true);
  // Read before the game is waited for or closed, so the write can't have been left to the
  // shutdown.
  EXPECT_EQ(StoredConsent(), 1) << "saved to disk as the popup closes";
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 5)) << "the game after consent";
  EXPECT_EQ(Popup(), nullptr);

  // The second start: the intro, then the game, and no popup on the way.
  Start();
  // Gathered over the steps, since a popup that came and went on the way would be missed by a
  // single check at the end.
  bool asked = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        asked = asked || Popup();
        return Shown("MainPage");
      },
      15));
  EXPECT_FALSE(asked);
}

// Without the video (skipped, missing or broken) only the video is left out:
// the consent is still asked before the game.
TEST_F(FirstStartTest, WithoutTheVideoTheFirstStartStillAsksForConsent) {
  struct Case {
    const char* what;
    bool skip;
    const char* videoBytes;  // a content folder whose intro video holds these bytes; nullptr: the build's
  };
  const Case cases[] = {
      {"skipped", true, nullptr},
      {"missing", false, ""},
      {"broken", false, "not a video"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts each case back at a first start; the one before used the same folder.
    fs::remove_all(dataDir());
    app::Options o;
    o.skipIntro = c.skip;
    // Null leaves the build's content in place, "" makes the folders without a video in them, and
    // other text is written as the video file. So the three cases differ in the video alone.
    if (c.videoBytes) {
      const fs::path content = root() / c.what;
      fs::create_directories(content / "Intro/Videos/Landscape");
      // The stream is a temporary, so the file is closed at the end of this statement, before the
      // game starts.
      if (*c.videoBytes) std::ofstream(content / "Intro/Videos/Landscape/1560x720.mp4") << c.videoBytes;
      o.contentDir = content.string();
    }
    Start(o);
    ASSERT_TRUE(StepUntil([&] { return Popup() != nullptr; }, 12)) << "consent is asked";
    EXPECT_FALSE(Shown("MainPage"));
    EXPECT_EQ(StoredConsent(), 0);
  }
}

TEST_F(FirstStartTest, ReadMoreShowsTheDocumentInsideTheGameOnlyToAGrownUp) {
  app::Options o;
  o.skipIntro = true;
  o.lang = "ko";
  Start(o);
  ASSERT_TRUE(StepUntil([&] { return Popup() != nullptr; }, 5));
  // Korean for "read more". The titles and texts compared below are "terms of service" and
  // "guardian", the last one to show that the document's body was loaded and not just its title.
  EXPECT_EQ(TextOf(InPopup("root/checklist/privacy/link_btn/txt")), "자세히 보기");

  Tap(InPopup("root/checklist/terms/link_btn"));
  AnswerGate(false);
  EXPECT_EQ(Popup()->documentPage(), nullptr) << "a gate not passed opens nothing";

  // The gate that was failed is not remembered: the link asks again.
  Tap(InPopup("root/checklist/terms/link_btn"));
  AnswerGate(true);
  ASSERT_NE(Popup()->documentPage(), nullptr);
  EXPECT_EQ(TextOf(InPopup("document/txt_title")), "서비스 이용약관");
  EXPECT_NE(TextOf(InPopup("document/txt_body")).find("보호자"), std::string::npos);

  Tap(InPopup("document/close_btn"));
  EXPECT_EQ(Popup()->documentPage(), nullptr);
  EXPECT_NE(Popup(), nullptr) << "back on the popup, nothing agreed";
  EXPECT_EQ(StoredConsent(), 0);
}

// With a server set, the kit's log and config services hear nothing at all
// until the grown-up has consented; then the start events arrive.
TEST_F(FirstStartTest, NothingIdentifyingLeavesBeforeConsent) {
  testnet::LocalHttpServer server;
  // Requests are handled on the server's threads, so paths and events are read and written under
  // this lock.
  std::mutex m;
  std::vector<std::string> paths;
  std::vector<std::string> events;
  auto record = [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(m);
    paths.push_back(req.path);
    // The body is percent-encoded: the text searched for is "event": " in that form, 20 characters
    // long, and the name starts right after it. Nine characters are kept, just the length of
    // start_app, so longer names are cut.
    const size_t at = req.body.find("%22event%22%3A%20%22");
    if (at != std::string::npos) events.push_back(req.body.substr(at + 20, 9));
    res.set_content("{}", "application/json");
  };
  // The pattern matches whatever path is asked for, so an unexpected request is recorded too
  // instead of being refused unseen.
  server.server().Post(".*", record);
  server.server().Get(".*", record);
  ASSERT_TRUE(server.Start());
  while (!server.server().is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Counts the log path and paths with "config" in them. Other requests are recorded but not
  // counted.
  auto kitRequests = [&] {
    std::lock_guard lock(m);
    int n = 0;
    for (const std::string& p : paths)
      if (p == kytheon::util::KyLogSender::kPath || p.find("config") != std::string::npos) ++n;
    return n;
  };

  app::Options o;
  o.skipIntro = true;
  o.server = server.base();
  Start(o);
  ASSERT_TRUE(StepUntil([&] { return Popup() != nullptr; }, 5));
  // A condition that never holds uses up the whole 2 s, 120 steps. The result is false by design
  // and is not checked.
  StepUntil([] { return false; }, 2);  // the popup waits; time passes
  EXPECT_EQ(kitRequests(), 0);

  TapCheck("privacy");
  TapCheck("terms");
  TapCheck("terms_app");
  Tap(InPopup("root/ok_btn"));
  AnswerGate(true);
  ASSERT_TRUE(StepUntil(
      [&] {
        std::lock_guard lock(m);
        return events.size() >= 2;
      },
      10))
      << [&] {
           // Runs only if the wait failed, to list the paths that did arrive. The lock taken by
           // the condition has been released by then, so it is taken anew.
           std::lock_guard lock(m);
           std::string all;
           for (const std::string& p : paths) all += p + " ";
           return all;
         }();
  std::lock_guard lock(m);
  EXPECT_EQ(events.front(), "start_app");
  host_.reset();  // before the server goes
}

// In Korea the access-permission notice comes once after consent, with game
// time stopped; elsewhere, or once seen, the game comes at once.
TEST_F(FirstStartTest, ThePermissionNoticeShowsOnceInKorea) {
  using kytheon::util::KyPermissionNotice;
  auto notice = [&]() -> KyPermissionNotice* {
    auto all = host_->runtime().FindAll<KyPermissionNotice>(false);
    return all.empty() ? nullptr : all.front();
  };
  app::Options o;
  o.skipIntro = true;
  o.country = "US";
  test_support::ReturningPlayer(dataDir().string());
  // ReturningPlayer() prepared the folder so that no consent is asked for. The notice's key is
  // taken out again, so the notice counts as not yet seen, and the change is saved before the host
  // reads the file.
  engine::StoredSettings seen(engine::StoredSettings::FileIn(dataDir().string()));
  seen.Load();
  seen.DeleteKey(KyPermissionNotice::kStoredKey);
  seen.Save();
  Start(o);
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 5));
  EXPECT_EQ(notice(), nullptr) << "not outside Korea";

  // Uses the same data folder: the start in the US must not have marked the notice as seen, or it
  // would not come up now.
  o.country = "KR";
  Start(o);
  ASSERT_TRUE(StepUntil([&] { return notice() != nullptr; }, 5));
  host_->Step();
  KyPermissionNotice* n = notice();
  EXPECT_EQ(n->nPermissionCount, 0) << "the optional list, counted last, is empty";
  // 472 in all: 30, and 221 for each of the two required permissions.
  EXPECT_FLOAT_EQ(n->requiredList->rect().sizeDelta().y, 30 + 2 * 221) << "internet and network state";
  EXPECT_FALSE(n->contents->FindPath("Optional_title")->activeSelf());
  EXPECT_EQ(host_->runtime().time().timeScale, 0.f);
  EXPECT_FALSE(Shown("MainPage"));
  // Frames still run while game time stands at 0, so the tap gets through. Closing the notice has
  // to set the scale back to 1, or the game would stay frozen.
  Tap(n->button->object());
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 5));
  EXPECT_EQ(host_->runtime().time().timeScale, 1.f);

  // Same country and same folder, so only what the last start stored can keep the notice away.
  Start(o);
  bool shown = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        shown = shown || notice();
        return Shown("MainPage");
      },
      5));
  EXPECT_FALSE(shown) << "never twice";
  EXPECT_EQ(host_->runtime().time().timeScale, 1.f);
}

TEST_F(FirstStartTest, TheIntroVideoFollowsTheLanguageAndTheScreen) {
  for (const char* lang : {"ko", "en"}) {
    SCOPED_TRACE(lang);
    app::Options o;
    o.lang = lang;
    Start(o);
    // Waits until a clip has been chosen; it need not play for its path to be checked.
    ASSERT_TRUE(StepUntil([&] { return Intro() && Intro()->introClip; }, 1));
    EXPECT_NE(Intro()->introClip->path.find(std::string("Intro/Videos/Landscape/res-") + lang + "/1560x720"),
              std::string::npos)
        << Intro()->introClip->path;
  }
  // The game is played in a landscape area on every screen; a play area
  // taller than wide would take the portrait intro.
  EXPECT_EQ(IntroScript::VideoPath(false), "Intro/Videos/Portrait/1560x720");
  // Loaded directly, without a start. VideoPath() names no language, and the loader adds the
  // res-ko or res-en folder.
  for (engine::SystemLanguage lang : {engine::SystemLanguage::Korean, engine::SystemLanguage::English}) {
    auto clip = game::ResourceLoader::Load<engine::VideoClip>(IntroScript::VideoPath(false), lang);
    ASSERT_TRUE(clip);
    EXPECT_NE(clip->path.find(lang == engine::SystemLanguage::Korean ? "Portrait/res-ko" : "Portrait/res-en"),
              std::string::npos);
  }
  EXPECT_EQ(IntroScript::IntroLanguage(engine::SystemLanguage::Japanese), engine::SystemLanguage::English);
  EXPECT_EQ(IntroScript::IntroLanguage(engine::SystemLanguage::Korean), engine::SystemLanguage::Korean);
  EXPECT_NE(
      game::ResourceLoader::Load<engine::VideoClip>(IntroScript::VideoPath(true), kytheon::util::languages::French)
          ->path.find("Landscape/res-en"),
      std::string::npos)
      << "a language without an intro of its own plays the English one";
}

}  // namespace
