// The video room leg of the demo: from the main page into the cinema, wait
// for the episodes to download, play one, seek with the timeline slider,
// pause and play, let it end into the next one (closing the house ad between
// them), then back to the list and home.
#include <chrono>
#include <cmath>
#include <vector>

#include "game/autoplay/auto_player.h"
#include "game/ui/ui_mgr.h"
#include "game/video_room/down_load_video.h"
#include "game/video_room/main_video_player.h"
#include "game/video_room/ui_video_player.h"
#include "game/video_room/video_play_info.h"

namespace game::autoplay {
namespace {

// The network runs in real time, however fast the headless frames go.
constexpr auto kDownloadPatience = std::chrono::seconds(60);

engine::Runtime& LegRuntime() { return *engine::Runtime::Current(); }

engine::SceneObject* PageObject(UIInfo page) {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) return nullptr;
  auto it = ui->pageDic.find(page);
  return it == ui->pageDic.end() || !it->second ? nullptr : it->second->obj.get();
}

// The page is the current one and on the screen.
bool PageShown(UIInfo page) {
  UIMgr* ui = UIMgr::Instance();
  engine::SceneObject* o = PageObject(page);
  return ui && ui->currentPage == page && o && o->activeInHierarchy();
}

MainVideoPlayer* ThePlayer() {
  engine::SceneObject* o = PageObject(UIInfo::VideoPanel);
  return o ? o->Get<MainVideoPlayer>() : nullptr;
}

engine::VideoPlayer* TheVideo() {
  MainVideoPlayer* p = ThePlayer();
  return p ? p->m_videoPlayer.get() : nullptr;
}

// Screen point at `fraction` along a horizontal control.
glm::vec2 AlongSlider(const engine::SceneObject& slider, float fraction) {
  auto c = slider.rect().WorldCorners();
  const glm::vec3 left = (c[0] + c[1]) * 0.5f, right = (c[2] + c[3]) * 0.5f;
  PatientPlay seen(LegRuntime(), nullptr);
  return seen.ScreenOfWorld(slider, left + (right - left) * fraction);
}

}  // namespace

engine::Routine AutoPlayer::VideoRoom() {
  co_await GoToMainPage();
  if (failed_) co_return;
  engine::SceneObject* main = PageObject(UIInfo::MainPage);
  engine::SceneObject* cinema = main ? main->FindDeep("HospitalVideo") : nullptr;
  engine::SceneObject* building = cinema ? cinema->FindPath("Button") : nullptr;
  if (!building) {
    Fail("autoplay: no cinema on the main page");
    co_return;
  }
  co_await CenterOnCarousel(building);
  co_await Tap(building);
  co_await WaitFor([] { return PageShown(UIInfo::CinemaPanel); }, settings_.pageLimit, "the cinema list");
  if (failed_) co_return;
  co_await engine::WaitSeconds{0.6f};
  Picture("cinema_list");
  co_await engine::NextFrame{};

  // Every entry downloads its episode once.
  std::vector<engine::Ref<DownLoadVideo>> entries;
  for (DownLoadVideo* d : PageObject(UIInfo::CinemaPanel)->FindAllInChildren<DownLoadVideo>(true))
    entries.emplace_back(d);
  if (entries.empty() || entries.front()->GetUrl().empty()) {
    Fail("autoplay: the video room has no server to download from (--server)");
    co_return;
  }
  const auto deadline = std::chrono::steady_clock::now() + kDownloadPatience;
  for (;;) {
    int present = 0;
    for (const auto& e : entries)
      if (e.get() && e->m_isVaildBundle) ++present;
    if (present == int(entries.size())) break;
    if (std::chrono::steady_clock::now() > deadline) {
      Fail("autoplay: stalled: the episode downloads (" + std::to_string(present) + " of " +
           std::to_string(entries.size()) + ")");
      co_return;
    }
    co_await engine::NextFrame{};
  }
  Say("video room: " + std::to_string(entries.size()) + " episodes downloaded");
  co_await engine::NextFrame{};
  Picture("cinema_downloaded");
  co_await engine::NextFrame{};

  // The first episode.
  const std::string first = VideoPlayInfo::s_lstVideoIDs.front();
  engine::SceneObject* entry = entries.front()->object();
  co_await Tap(entry);
  co_await WaitFor(
      [] {
        engine::VideoPlayer* v = TheVideo();
        return PageShown(UIInfo::VideoPanel) && v && v->isPlaying();
      },
      settings_.pageLimit, "the player");
  if (failed_) co_return;
  if (VideoPlayInfo::PlayVideoId() != first) {
    Fail("autoplay: the player plays " + VideoPlayInfo::PlayVideoId() + ", not " + first);
    co_return;
  }
  Say("video room: playing " + first);
  co_await engine::WaitSeconds{1.5f};
  Picture("player");
  co_await engine::NextFrame{};

  // Seek: press the timeline at a third, slide to 60 %, let go.
  UIVideoPlayer* panel = ThePlayer()->m_uiVideoPlayer.get();
  engine::Slider* slider = panel ? panel->m_timelineSlider.get() : nullptr;
  if (!slider) {
    Fail("autoplay: the player has no timeline");
    co_return;
  }
  engine::SceneObject* track = slider->object();
  co_await finger_->Press(AlongSlider(*track, 0.33f));
  co_await finger_->Glide(AlongSlider(*track, 0.6f), 0.3f);
  const bool heldStill = !TheVideo()->isPlaying();
  co_await finger_->Release();
  {
    engine::VideoPlayer* v = TheVideo();
    const double at = v->time() / std::max(1e-6, v->length());
    if (!heldStill || std::abs(at - 0.6) > 0.05) {
      Fail("autoplay: the timeline did not seek (at " + std::to_string(at) + ")");
      co_return;
    }
    Say("video room: sought to " + std::to_string(int(std::lround(v->time()))) + " s");
  }

  // Pause, then play.
  co_await engine::WaitSeconds{0.6f};
  co_await Tap(panel->m_pauseBtn.get());
  co_await engine::WaitSeconds{0.6f};
  engine::SceneObject* playBtn = panel->m_playBtn.get();
  if (TheVideo()->isPlaying() || !playBtn || !playBtn->activeInHierarchy()) {
    Fail("autoplay: the pause button did not pause");
    co_return;
  }
  co_await Tap(panel->m_playBtn.get());
  co_await engine::WaitSeconds{0.3f};
  if (!TheVideo()->isPlaying()) {
    Fail("autoplay: the play button did not play");
    co_return;
  }
  Say("video room: paused and played");

  // To the end, and on into the next episode behind the ad.
  co_await finger_->Press(AlongSlider(*track, 0.97f));
  co_await finger_->Release();
  const std::string next = VideoPlayInfo::s_lstVideoIDs[1];
  co_await WaitFor(
      [&next] {
        engine::VideoPlayer* v = TheVideo();
        return VideoPlayInfo::PlayVideoId() == next && PageShown(UIInfo::VideoPanel) && v && v->isPlaying() &&
               v->time() > 0.5;
      },
      settings_.pageLimit, "the next episode");
  if (failed_) co_return;
  Say("video room: on to " + next);

  // Back to the list, and home.
  co_await engine::WaitSeconds{0.6f};
  co_await Tap(panel->m_homeBtn.get());
  co_await WaitFor([] { return PageShown(UIInfo::CinemaPanel); }, settings_.pageLimit, "the cinema list again");
  if (failed_) co_return;
  co_await engine::WaitSeconds{0.6f};
  engine::SceneObject* list = PageObject(UIInfo::CinemaPanel);
  co_await Tap(list ? list->FindPath("HomeBtn") : nullptr);
  co_await WaitFor([] { return PageShown(UIInfo::MainPage); }, settings_.pageLimit, "the main page after the cinema");
  if (failed_) co_return;
  Say("autoplay: video room done");
}

}  // namespace game::autoplay
