// The game minimised or out of focus in the middle of a visit, as the window
// loop has it: no frame runs while the game is away, the sound device goes
// on pulling samples, and the runtime tells the game. Nothing may be heard
// and nothing may move on meanwhile; back again, the video and the voice go
// on from where they were.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/audio/sound_source.h"
#include "engine/video/video_player.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/play_patient_video_page.h"
#include "game/sound/audio_manager.h"
#include "game/ui/game_mgr.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

class AwayTest : public GameScenario {
 protected:
  void SetUp() override { StartGame("en"); }
  void TearDown() override {
    engine::SoundMixer::Shared().SetClock(engine::PlaybackClock::GameTime);
    GameScenario::TearDown();
  }

  // Away for `seconds` of the device's output, by minimising or by another
  // window taking the focus; gives the loudest sample the device got.
  float Away(bool minimised, double seconds) {
    engine::Runtime& rt = host_->runtime();
    engine::SoundMixer& mixer = engine::SoundMixer::Shared();
    if (minimised)
      rt.NotifyPause(true);
    else
      rt.NotifyFocus(false);
    mixer.SetClock(engine::PlaybackClock::Output);
    float peak = 0;
    std::vector<float> out(2 * engine::kMixRate / 100);
    for (int i = 0; i < int(seconds * 100); ++i) {
      mixer.Mix(out);
      for (float v : out) peak = std::max(peak, std::abs(v));
    }
    mixer.SetClock(engine::PlaybackClock::GameTime);
    if (minimised)
      rt.NotifyPause(false);
    else
      rt.NotifyFocus(true);
    return peak;
  }

  game::PlayPatientVideoPage* VideoPage() {
    return PageAs<game::PlayPatientVideoPage>(game::UIInfo::PlayPatientVideoPage);
  }
  // From the main page to the elephant's video, playing.
  engine::VideoPlayer* ToElephantsVideo() {
    EXPECT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 2));
    Wait(0.6);
    Tap("HospitalAnimal/Button");
    EXPECT_TRUE(StepUntil([&] { return Shown("AnimalRoom"); }, 8));
    Wait(1.0);
    Tap("elephant");
    const bool playing = StepUntil(
        [&] {
          game::PlayPatientVideoPage* page = VideoPage();
          return page && page->videoPlayer && page->videoPlayer->isPlaying() && page->videoPlayer->time() > 0.5;
        },
        15);
    EXPECT_TRUE(playing) << "the elephant's video plays";
    return playing ? VideoPage()->videoPlayer.get() : nullptr;
  }
};

TEST_F(AwayTest, MinimisedDuringThePatientVideoNothingIsHeardAndTheVideoGoesOnFromWhereItWas) {
  engine::VideoPlayer* video = ToElephantsVideo();
  ASSERT_NE(video, nullptr);
  // The page plays the patient's voice beside the picture.
  engine::SoundSource* voice = VideoPage()->audioSource.get();
  ASSERT_NE(voice, nullptr);
  ASSERT_TRUE(voice->isPlaying());
  const double offset = voice->time() - video->time();

  for (bool minimised : {true, false}) {
    SCOPED_TRACE(minimised ? "minimised" : "out of focus");
    const double picture = video->time();
    const double spoken = voice->time();
    EXPECT_EQ(Away(minimised, 2.0), 0.f) << "heard behind the window";
    EXPECT_DOUBLE_EQ(video->time(), picture);
    EXPECT_DOUBLE_EQ(voice->time(), spoken);
    // Back: half a second later the picture and its voice are half a second on, together.
    Wait(0.5);
    EXPECT_TRUE(video->isPlaying());
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_NEAR(video->time(), picture + 0.5, 0.05);
    EXPECT_NEAR(voice->time() - video->time(), offset, 0.05);
  }
}

TEST_F(AwayTest, OutOfFocusDuringATreatmentTheStepLineHoldsAndGoesOn) {
  engine::VideoPlayer* video = ToElephantsVideo();
  ASSERT_NE(video, nullptr);
  Tap(VideoPage()->skipBtnObj.get());
  ASSERT_TRUE(CloseInterstitial());
  game::AudioManager* audio = game::AudioManager::Instance();
  // The first step's line, a little way in and with more to say.
  ASSERT_TRUE(StepUntil(
      [&] {
        engine::SoundSource* v = audio->voiceSource.get();
        return game::GameMgr::Instance()->index == 3 && v && v->isPlaying() && v->time() > 0.3 &&
               v->clip()->length() - v->time() > 0.5;
      },
      15))
      << "the treatment room speaks its first step";
  engine::SoundSource* voice = audio->voiceSource.get();
  const std::string line = voice->clip()->name();
  const double spoken = voice->time();
  const double gameTime = host_->runtime().time().time;

  EXPECT_EQ(Away(false, 3.0), 0.f) << "heard behind another window";
  EXPECT_DOUBLE_EQ(voice->time(), spoken);
  EXPECT_DOUBLE_EQ(host_->runtime().time().time, gameTime);

  Wait(0.2);
  ASSERT_TRUE(voice->clip());
  EXPECT_EQ(voice->clip()->name(), line) << "the same line goes on";
  EXPECT_TRUE(voice->isPlaying()) << "stopped half way";
  EXPECT_NEAR(voice->time(), spoken + 0.2, 0.05);
}

}  // namespace
}  // namespace scenario_test
