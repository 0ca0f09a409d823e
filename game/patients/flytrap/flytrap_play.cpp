// How the self-playing demo treats the flytrap: it taps the x-ray's buttons
// as they come, knocks the jaw home with every hammer tap the video asks
// for, and tries the microphone and the song before the red light.
#include "game/autoplay/patient_play.h"
#include "game/patients/flytrap/flytrap_ctrl.h"

namespace game {
namespace {

using autoplay::PatientPlay;

// The buttons' double-tap lock.
constexpr float kTapLock = 0.6f;

engine::Routine TakeXRay(PatientPlay& play) {
  FlytrapCtrl* ctrl = play.patient()->Get<FlytrapCtrl>();
  for (size_t i = 0; i < ctrl->step1BtnList.size(); ++i) {
    co_await play.TapWhenShown(ctrl->step1BtnList[i].get(), 15, "button" + std::to_string(i + 1));
    co_await engine::WaitSeconds{kTapLock};
  }
}

engine::Routine KnockJawHome(PatientPlay& play) {
  FlytrapCtrl* ctrl = play.patient()->Get<FlytrapCtrl>();
  engine::SceneObject* hammer = play.Find("StepTwo/Hammer");
  const int taps = int(ctrl->step2PauseTimeList.size());
  for (;;) {
    // After the last tap's piece the hammer goes: the step ends with the chin.
    co_await play.WaitFor([&] { return ctrl->hammerReady() || ctrl->ClickHammerCount >= taps; }, 15);
    if (!ctrl->hammerReady()) co_return;
    co_await engine::WaitSeconds{0.3f};
    if (ctrl->ClickHammerCount == 0) play.Picture("hammer");
    // Where the hint points for this tap, else anywhere on the hammer's picture.
    const int n = ctrl->ClickHammerCount;
    engine::SceneObject* at = n < int(ctrl->hammerPosList.size()) ? ctrl->hammerPosList[n].get() : nullptr;
    co_await play.finger().Tap(at ? play.ScreenOfPivot(*at) : play.ScreenOf(*hammer));
    co_await play.WaitFor([&] { return ctrl->ClickHammerCount > n || !ctrl->hammerReady(); }, kTapLock);
    co_await engine::WaitSeconds{kTapLock};
  }
}

engine::Routine ChooseTherapy(PatientPlay& play) {
  // The two wrong ones first: each plays its scene and brings the tray back.
  struct Choice {
    const char* cell;
    const char* picture;
  };
  for (Choice c : {Choice{"cell2", "microphone"}, Choice{"cell3", "song"}, Choice{"cell1", "red_light"}}) {
    co_await play.PickTrayItem(c.cell, 30);
    co_await engine::WaitSeconds{4.5f};  // well into its scene
    play.Picture(c.picture);
  }
}

engine::Routine PlayFlytrap(PatientPlay& play, int step) {
  if (step == 1) co_await TakeXRay(play);
  if (step == 2) co_await KnockJawHome(play);
  if (step == 3) co_await ChooseTherapy(play);
}

}  // namespace
}  // namespace game

AUTOPLAY_PATIENT("flytrap", game::PlayFlytrap);
