// The video room played by touches: episodes already on the device (so no
// server is needed and none is asked), the list, the player and what it does
// at the end of an episode in each mode.
#include <filesystem>

#include "engine/core/stored_settings.h"
#include "engine/ui/canvas.h"
#include "game/ui/ui_mgr.h"
#include "game/util/date_time_utils.h"
#include "game/video_room/main_video_player.h"
#include "game/video_room/ui_cinema_panel.h"
#include "game/video_room/ui_video_player.h"
#include "game/video_room/video_play_info.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

namespace fs = std::filesystem;
using game::UIInfo;
using game::VideoPlayerMode;
using game::VideoPlayInfo;

// Drives the list and player pages through the running game and checks what a viewer would notice:
// which page is up, where playback stands, what the labels say. Each test copies video files into
// the data folder first, then starts the game, then walks from the main page to an episode with
// OpenEpisode. From there PlayToTheEnd or raw pointer events change the playback, and the results
// are read from the page objects in UIMgr and from the static state of VideoPlayInfo and
// VideoPlayerSettingInfo. Page and player pointers are looked up again through PageObject, Player
// and Video, which give null while a page isn't loaded.
class VideoRoomTest : public GameScenario {
 protected:
  // Puts every episode's `form` cut on the device, except `missing`.
  void InstallEpisodes(const std::string& form, const std::string& missing = "") {
    for (const std::string& id : VideoPlayInfo::s_lstVideoIDs) {
      if (id == missing) continue;
      // The path lies under the data folder that StartGame hands to the game, and its "en" part
      // matches the language the tests start with. The folders are made first because copy_file
      // doesn't create them.
      const fs::path to = root() / "data" / "Videos" / id / "en" / form;
      fs::create_directories(to);
      fs::copy_file(fs::path(DENTIST_GENERATED_DIR) / "server/dentist/videos" / id / "en" / form / (id + ".mp4"),
                    to / (id + ".mp4"));
    }
  }
  bool PageShown(UIInfo page) {
    engine::SceneObject* o = PageObject(page);
    // Both halves count: a page can stay in pageDic with its object inactive, and an active object
    // alone doesn't make it the current page.
    return game::UIMgr::Instance()->currentPage == page && o && o->activeInHierarchy();
  }
  engine::SceneObject* PageObject(UIInfo page) {
    auto& pages = game::UIMgr::Instance()->pageDic;
    auto it = pages.find(page);
    return it == pages.end() || !it->second ? nullptr : it->second->obj.get();
  }
  game::MainVideoPlayer* Player() { return PageAs<game::MainVideoPlayer>(UIInfo::VideoPanel); }
  engine::VideoPlayer* Video() { return Player() ? Player()->m_videoPlayer.get() : nullptr; }
  // From the main page into the list, then the entry of `id` (one of the
  // first two: the others are further down the list).
  void OpenEpisode(const std::string& id) {
    ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 2));
    Wait(0.6);
    // The cinema is the carousel's third building: it takes a tap in the middle.
    engine::SceneObject* building = Find("HospitalVideo/Button");
    ASSERT_NE(building, nullptr);
    // Drags the building to the middle, measuring again before each of at most three swipes. Near
    // enough is a tenth of the screen width either side: on a 1000 pixel screen, 400 to 600.
    for (int swipe = 0; swipe < 3; ++swipe) {
      const glm::vec2 at = app::GameHost::ScreenPointOf(*building);
      const float middle = host_->runtime().screenWidth() * 0.5f;
      if (std::abs(at.x - middle) < middle * 0.2f) break;
      host_->runtime().pointer().Press(at);
      host_->Step();
      // The drag is spread over 20 frames, so the carousel sees a moving finger and not one jump.
      for (int i = 1; i <= 20; ++i) {
        host_->runtime().pointer().Move({at.x + (middle - at.x) * i / 20.f, at.y});
        host_->Step();
      }
      host_->runtime().pointer().Release({middle, at.y});
      Wait(1.2);
    }
    Tap(building);
    ASSERT_TRUE(StepUntil([&] { return PageShown(UIInfo::CinemaPanel); }, 5)) << "the cinema list opens";
    Wait(0.6);
    const auto it = std::find(VideoPlayInfo::s_lstVideoIDs.begin(), VideoPlayInfo::s_lstVideoIDs.end(), id);
    // Entries are named by their index in s_lstVideoIDs, so the first id gives Entry_0. An unknown
    // id would give an index one past the last, and the tap would fail.
    Tap("CinemaPanel/Scroll/Viewport/Content/Entry_" + std::to_string(it - VideoPlayInfo::s_lstVideoIDs.begin()));
    ASSERT_TRUE(StepUntil([&] { return PageShown(UIInfo::VideoPanel); }, 5)) << "the video page opens";
    EXPECT_FALSE(PageShown(UIInfo::CinemaPanel));
    EXPECT_EQ(VideoPlayInfo::PlayVideoId(), id);
  }
  // Lets the episode play to its end in `mode`.
  void PlayToTheEnd(VideoPlayerMode mode) {
    ASSERT_TRUE(StepUntil([&] { return Video() && Video()->isPlaying(); }, 5));
    game::VideoPlayerSettingInfo::SetCurrentPlayerMode(mode);
    // Skips to just before the end, for instance 23.7 s of a 24 s episode, so the real end is
    // reached by playing. The wait below then accepts either outcome: time back near zero, or
    // playback stopped.
    Video()->SetTime(Video()->length() - 0.3);
    ASSERT_TRUE(StepUntil([&] { return Video()->time() < 1 || !Video()->isPlaying(); }, 2));
  }
};

TEST_F(VideoRoomTest, TheEndOfAnEpisodeDoesWhatTheModeSays) {
  InstallEpisodes("pad");
  StartGame("en");
  OpenEpisode("brushing_song");
  EXPECT_EQ(game::VideoPlayerSettingInfo::CurrentPlayerMode(), VideoPlayerMode::NextPlay) << "the page's mode";

  PlayToTheEnd(VideoPlayerMode::Loop);
  // Stopping at the first frame past 0.2 s keeps the next check sharp: a restart reads far below 2
  // s, while an episode left near its end would not.
  ASSERT_TRUE(StepUntil([&] { return Video()->isPlaying() && Video()->time() > 0.2; }, 3));
  EXPECT_LT(Video()->time(), 2.0) << "played again from the start";
  EXPECT_EQ(VideoPlayInfo::PlayVideoId(), "brushing_song");

  PlayToTheEnd(VideoPlayerMode::Pause);
  Wait(0.5);
  EXPECT_FALSE(Video()->isPlaying());
  EXPECT_TRUE(PageShown(UIInfo::VideoPanel)) << "stays on the last picture";

  // Paused at the end, the video has to run again first, as PlayToTheEnd begins by waiting for
  // playback.
  Player()->PlayVideo(false);
  PlayToTheEnd(VideoPlayerMode::NextPlay);
  EXPECT_TRUE(CloseInterstitial()) << "the house ad between episodes";
  ASSERT_TRUE(StepUntil([&] { return Video()->isPlaying() && Video()->time() > 0.2; }, 8));
  EXPECT_EQ(VideoPlayInfo::PlayVideoId(), "sugar_bugs");
  EXPECT_EQ(engine::StoredSettings::Get().GetInt("VideoPlayerMode"), int(VideoPlayerMode::NextPlay));

  PlayToTheEnd(VideoPlayerMode::Quit);
  ASSERT_TRUE(StepUntil(
      [&] {
        engine::SceneObject* video = PageObject(UIInfo::VideoPanel);
        return PageShown(UIInfo::CinemaPanel) && !(video && video->activeInHierarchy());
      },
      5))
      << "back to the list, the video page closed";
  EXPECT_EQ(VideoPlayInfo::PlayVideoId(), "") << "the list forgets the episode";
}

TEST_F(VideoRoomTest, TheTimelineFollowsPlaybackAndTheSliderSeeks) {
  InstallEpisodes("pad");
  StartGame("en");
  OpenEpisode("brushing_song");
  // Past 1.1 s the label has turned to 00:01, with most of a second left before it changes again.
  ASSERT_TRUE(StepUntil([&] { return Video() && Video()->isPlaying() && Video()->time() > 1.1; }, 5));
  game::UIVideoPlayer* panel = PageAs<game::UIVideoPlayer>(UIInfo::VideoPanel);
  EXPECT_EQ(panel->m_durationTimeText->text, "00:24");
  EXPECT_EQ(panel->m_currentTimeText->text, "00:01");
  EXPECT_NEAR(panel->m_timelineSlider->value(), Video()->time() / Video()->length(), 0.01);

  // Pressing the slider in its middle pauses there; dragging holds the timeline; releasing plays on.
  engine::SceneObject* slider = panel->m_timelineSlider->object();
  const glm::vec2 middle = app::GameHost::ScreenPointOf(*slider);
  // The pointer is driven directly so the press can be held across the checks below.
  host_->runtime().pointer().Press(middle);
  host_->Step();
  host_->Step();
  EXPECT_FALSE(Video()->isPlaying());
  EXPECT_NEAR(Video()->time(), Video()->length() * 0.5, 0.3);
  EXPECT_EQ(panel->m_currentTimeText->text, kytheon::util::DateTimeUtils::ConvertTimeSecondsToText(Video()->time()));
  // A full second is well over the 0.3 s tolerance, so a video that kept playing would be caught.
  Wait(1.0);
  EXPECT_NEAR(Video()->time(), Video()->length() * 0.5, 0.3) << "held while the finger is down";
  host_->runtime().pointer().Release(middle);
  // Asks for half a second of progress beyond the middle, since isPlaying alone wouldn't show that
  // the picture moves on.
  ASSERT_TRUE(StepUntil([&] { return Video()->isPlaying() && Video()->time() > Video()->length() * 0.5 + 0.5; }, 3));

  // The back button stops the video and shows the list.
  Wait(0.6);
  Tap(panel->m_homeBtn.get());
  ASSERT_TRUE(StepUntil([&] { return PageShown(UIInfo::CinemaPanel); }, 5));
  EXPECT_FALSE(Video() && Video()->isPlaying());
}

TEST_F(VideoRoomTest, AnEpisodeNotOnTheDeviceShowsTheLoadingPicture) {
  InstallEpisodes("pad", "sugar_bugs");
  StartGame("en");  // no server: nothing is downloaded
  OpenEpisode("sugar_bugs");
  // Leaves time for playback to start wrongly before checking that it hasn't.
  Wait(1.0);
  game::MainVideoPlayer* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->loadingObj->activeInHierarchy());
  EXPECT_FALSE(Video()->isPrepared() || Video()->isPlaying());
}

TEST_F(VideoRoomTest, OnAPhoneADoubleTapSwitchesBetweenFitWidthAndFitHeight) {
  InstallEpisodes("phone");
  StartGame("en", 2340, 1080);
  OpenEpisode("brushing_song");
  ASSERT_TRUE(StepUntil([&] { return Video() && Video()->isPlaying(); }, 5));
  game::MainVideoPlayer* player = Player();
  EXPECT_TRUE(player->isPhone);
  engine::CanvasScaler* scaler = player->canvasScaler.get();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->matchWidthOrHeight, 1.f) << "phones fit height";
  const glm::vec2 at(1170, 700);
  auto press = [&] {
    host_->runtime().pointer().Press(at);
    host_->Step();
    host_->runtime().pointer().Release(at);
    host_->Step();
  };
  struct Case {
    float gap;
    float match;
  };
  // The cases build on each other, as the scaler keeps its value: 0.25 s apart switches 1 to 0,
  // 0.35 s is too slow and leaves 0, and 0.25 s switches back to 1.
  for (const Case& c : {Case{0.25f, 0.f}, Case{0.35f, 0.f}, Case{0.25f, 1.f}}) {
    press();
    // The gap runs from press to press. The first press already used two frames of 1/60 s, so 0.25
    // s leaves about 0.217 s to wait; another pace would need another correction.
    Wait(c.gap - 2.f / 60.f);
    press();
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << "presses " << c.gap << " s apart";
    // Keeps this case's last press from pairing with the first press of the next.
    Wait(1.0);
  }
}

}  // namespace
}  // namespace scenario_test
