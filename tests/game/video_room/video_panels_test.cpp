// The small pieces of the video room: the play list, the stored end mode,
// the timeline text, the entry colours and the fading control panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/base/game_data.h"
#include "game/base/singleton.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/ky_application.h"
#include "game/video_room/ui_cinema_panel.h"
#include "game/video_room/ui_video_player.h"
#include "game/video_room/video_play_info.h"
#include "game/video_room/video_room_controls.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// SetNextPlayID both returns the new id and makes it the current one, so each case checks the two.
// From ids[4] forward comes ids[0], and from ids[0] back comes ids[4]. With nothing chosen,
// forward starts at the first and back at the last; an unknown id going forward also starts at the
// first.
TEST(VideoPlayInfoTest, ThePlayListWrapsBothWays) {
  const auto& ids = VideoPlayInfo::s_lstVideoIDs;
  ASSERT_EQ(ids.size(), 5u);
  struct Case {
    std::string current;
    bool isPrev;
    std::string next;
  };
  for (const Case& c :
       {Case{"", false, ids[0]}, Case{"", true, ids[4]}, Case{ids[4], false, ids[0]}, Case{ids[0], true, ids[4]},
        Case{ids[1], false, ids[2]}, Case{ids[2], true, ids[1]}, Case{"not_an_episode", false, ids[0]}}) {
    VideoPlayInfo::SetPlayVideoId(c.current);
    EXPECT_EQ(VideoPlayInfo::SetNextPlayID(c.isPrev), c.next) << "'" << c.current << "' " << c.isPrev;
    EXPECT_EQ(VideoPlayInfo::PlayVideoId(), c.next);
  }
  // The current id is static and would otherwise carry over into later tests.
  VideoPlayInfo::SetPlayVideoId("");
}

TEST(VideoPlayerSettingInfoTest, TheModeIsStoredAndADamagedOnePlaysOn) {
  const fs::path dir = fs::temp_directory_path() / ("video-mode-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::StoredSettings::Open(dir.string());
  EXPECT_EQ(VideoPlayerSettingInfo::CurrentPlayerMode(), VideoPlayerMode::NextPlay) << "nothing stored";
  // Starts at a mode other than the one set below, so finding Quit in it proves that the callback
  // ran.
  VideoPlayerMode heard = VideoPlayerMode::NextPlay;
  VideoPlayerSettingInfo::OnChangePlayerMode.push_back([&](VideoPlayerMode m) { heard = m; });
  VideoPlayerSettingInfo::SetCurrentPlayerMode(VideoPlayerMode::Quit);
  EXPECT_EQ(heard, VideoPlayerMode::Quit);
  engine::StoredSettings::Open(dir.string());  // read back from the file, as the next start does
  EXPECT_EQ(VideoPlayerSettingInfo::CurrentPlayerMode(), VideoPlayerMode::Quit);
  // 9 is no mode. Reading it gives NextPlay, the same answer as when nothing is stored, rather
  // than an enum value no case handles.
  engine::StoredSettings::Get().SetInt(VideoPlayerSettingInfo::PLAYER_MODE_KEY, 9);
  EXPECT_EQ(VideoPlayerSettingInfo::CurrentPlayerMode(), VideoPlayerMode::NextPlay);
  // The callback holds a reference to the local heard and the list is static, so it has to be
  // emptied before this test returns.
  VideoPlayerSettingInfo::OnChangePlayerMode.clear();
  engine::StoredSettings::Open("");
  fs::remove_all(dir);
}

class VideoPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    ResetSingletonsForTests();
  }
  engine::Runtime rt;
};

TEST_F(VideoPanelsTest, TheTimelineShowsMinutesAndHoursAndMovesTheSlider) {
  engine::SceneObject* page = engine::SceneObject::Create("VideoPanel");
  // Kept inactive until the references are set, because switching the page on already writes the
  // 00:00 checked below, without a frame in between.
  page->SetActive(false);
  auto* ui = page->Add<UIVideoPlayer>();
  auto* slider = engine::SceneObject::Create("Slider", page)->Add<engine::Slider>();
  auto* current = engine::SceneObject::Create("Current", page)->Add<engine::Text>();
  auto* duration = engine::SceneObject::Create("Duration", page)->Add<engine::Text>();
  ui->m_timelineSlider = engine::Ref<engine::Slider>(slider);
  ui->m_currentTimeText = engine::Ref<engine::Text>(current);
  ui->m_durationTimeText = engine::Ref<engine::Text>(duration);
  page->SetActive(true);
  EXPECT_EQ(current->text, "00:00");
  // 75 s is 1 min 15 s, and 30 / 75 puts the slider at 0.4.
  ui->UpdateTimeline(30, 75);
  EXPECT_EQ(duration->text, "01:15");
  EXPECT_EQ(current->text, "00:30");
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
  // 3700 s is 1 h 1 min 40 s, so an hours field appears. The current time is cut to whole seconds,
  // not rounded: 3699.6 shows as :39, and the end is not announced early.
  ui->UpdateTimeline(3699.6f, 3700);
  EXPECT_EQ(duration->text, "01:01:40");
  EXPECT_EQ(current->text, "01:01:39");
  // Position over length would divide by zero here, so the slider keeps its last value, 3699.6 /
  // 3700.
  ui->UpdateTimeline(5, 0);
  EXPECT_NEAR(slider->value(), 3699.6f / 3700, 1e-6) << "no length: the slider stays where it was";
}

TEST_F(VideoPanelsTest, ATouchBringsTheFadingPanelBackAndHoldsItAgain) {
  engine::SceneObject* page = engine::SceneObject::Create("VideoPanel");
  page->SetActive(false);
  auto* ui = page->Add<UIVideoPlayer>();
  engine::SceneObject* panel = engine::SceneObject::Create("Controls", page);
  // The alpha is read on a child image, so the test also shows that the fade reaches what lies
  // inside the panel.
  auto* button = engine::SceneObject::Create("PlayBtn", panel)->Add<engine::Image>();
  ui->m_controllPanel = engine::Ref<engine::SceneObject>(panel);
  page->SetActive(true);
  // Steps in frames of 10 ms, so run(0.5f) is 50 frames; the times below add up from the moment
  // the page is shown.
  auto run = [&](float seconds) {
    for (int i = 0; i < int(seconds * 100); ++i) rt.Step(0.01f);
  };
  run(0.5f);
  EXPECT_FLOAT_EQ(button->alpha(), 1.f) << "shown at once";
  // 0.5 s and 2.6 s make 3.1 s, just past the hold, so the fade has begun but is not over.
  run(2.6f);
  EXPECT_LT(button->alpha(), 1.f) << "fading after the 3 s hold";
  EXPECT_GT(button->alpha(), 0.f);
  rt.pointer().Press({500, 500});
  run(0.3f);
  rt.pointer().Release({500, 500});
  EXPECT_FLOAT_EQ(button->alpha(), 1.f) << "a touch brings it back";
  // 2.5 s after the release the new hold still lasts. Had the touch not restarted it, the panel
  // would be gone by now.
  run(2.5f);
  EXPECT_FLOAT_EQ(button->alpha(), 1.f) << "and holds it another 3 s";
  // 4.5 s after the release: the 3 s hold plus 1.5 s, in which the fade has to be complete.
  run(2.0f);
  EXPECT_FLOAT_EQ(button->alpha(), 0.f) << "then it is gone";
}

TEST_F(VideoPanelsTest, EntriesAlternateColoursCountingTheAdRowWhenItShows) {
  auto blue = std::make_shared<engine::Sprite>(), red = std::make_shared<engine::Sprite>();
  engine::SceneObject* ad = engine::SceneObject::Create("NativeAd");
  std::vector<engine::Image*> rows;
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* entry = engine::SceneObject::Create("Entry_" + std::to_string(i));
    auto* bg = entry->Add<engine::Image>();
    auto* c = entry->Add<VideoImageCtrl>();
    // The plain and the mark sprite are the same object for each colour, so the result depends on
    // the row alone and not on whether it is marked.
    c->blueSpr = c->blueMarkSpr = blue;
    c->redSpr = c->redMarkSpr = red;
    c->bg = engine::Ref<engine::Image>(bg);
    c->adItemObj = engine::Ref<engine::SceneObject>(ad);
    c->index = i;
    rows.push_back(bg);
  }
  rt.Step(0.01f);
  EXPECT_EQ(rows[0]->sprite, blue) << "ad shown: entry 0 blue";
  EXPECT_EQ(rows[1]->sprite, red);
  // The ad row counts as a row only while active. Entry 0 is then at position 1, blue; with the ad
  // hidden it is at position 0, red. The colours must follow within a frame, not just at the
  // start.
  ad->SetActive(false);
  rt.Step(0.01f);
  EXPECT_EQ(rows[0]->sprite, red) << "ad hidden: entry 0 red";
  EXPECT_EQ(rows[1]->sprite, blue);
}

TEST_F(VideoPanelsTest, ChoosingAnEpisodeReportsItsIndexAndTheSongInTheLanguageByName) {
  using kytheon::util::KyAnalyticsManager;
  std::vector<std::string> received;
  // Each event becomes one line, its name followed by key=value pairs, so name, parameters and
  // order are compared together. The sink refers to the local received and is removed before the
  // test returns.
  KyAnalyticsManager::SetSink([&](const std::string& name, const KyAnalyticsManager::Parameters& p) {
    std::string line = name;
    for (const auto& [key, value] : p) line += " " + key + "=" + KyAnalyticsManager::Describe(value);
    received.push_back(line);
  });
  engine::StoredSettings::Get().SetInt(kytheon::util::KyApplication::kConsentKey, 1);
  struct Case {
    engine::SystemLanguage language;
    const char* name;
  };
  for (const Case& c :
       {Case{engine::SystemLanguage::Korean, "Korean"}, Case{engine::SystemLanguage::English, "English"}}) {
    received.clear();
    engine::StoredSettings::Get().SetInt("CurLanguage", static_cast<int>(c.language));
    // A new panel for each language, created after the setting is stored, so nothing from the
    // previous case is reused.
    auto* panel = engine::SceneObject::Create("CinemaPanel")->Add<UICinemaPanel>();
    rt.Step(0.01f);
    // The last argument comes out as an event of its own, named 3 and without parameters, ahead of
    // selectSong. The language is sent as a word, not as the stored number.
    panel->LoadVideoScene(nullptr, "teeth_song", "3");
    EXPECT_EQ(received,
              (std::vector<std::string>{"3", std::string("selectSong songName=teeth_song language=") + c.name}));
    VideoPlayInfo::SetPlayVideoId("");
  }
  KyAnalyticsManager::SetSink(nullptr);
  // Clears the consent and the language stored above, so later tests start without them.
  engine::StoredSettings::Get().DeleteAll();
}

}  // namespace
