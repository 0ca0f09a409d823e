// How the self-playing demo treats Brother Finko: the tweezers pick every
// dirt piece, the toothbrush passes twice over every bubble spot, and the
// rinse video plays by itself once its tool is taken.
#include "game/autoplay/patient_play.h"
#include "game/patients/brotherFinko/brother_finko_toothbrush_ctrl.h"
#include "game/treatment/brother_finko_tweezer_ctrl.h"

namespace game {
namespace {

constexpr int kPieces = 7;
constexpr int kSpots = 9;

engine::Routine PickPieces(autoplay::PatientPlay& play) {
  engine::SceneObject* tweezers = play.Find("Tweezers");
  engine::SceneObject* tip = play.Find("Tweezers/tweezersCenterNode");
  if (!tweezers || !tip) co_return;
  auto* ctrl = tweezers->Get<BrotherFinkoTweezerCtrl>();
  for (int i = 1; i <= kPieces; ++i) {
    engine::SceneObject* piece = play.Find("StepOne/Garbage" + std::to_string(i));
    if (!piece || !piece->activeInHierarchy()) continue;
    co_await play.WaitFor([&] { return tweezers->activeInHierarchy() && ctrl->tweezersState == TweezersState::Open; },
                          5);
    // The tip rests on the piece until the jaws close on it (half a second
    // of contact), then the piece is lifted and dropped.
    co_await play.Bring(tweezers, tip, play.ScreenOfPivot(*piece), 4, 3);
    co_await play.WaitFor([&] { return !piece->activeInHierarchy(); }, 4);
    co_await play.finger().Release();
  }
}

// Where the brush must stand (local to its step) for its collider, which
// it shifts by quadrant, to centre on a spot.
glm::vec2 BrushPlaceFor(glm::vec2 spot) {
  using B = BrotherFinkoToothbrushCtrl;
  return {spot.x > B::kOffsetRightX ? spot.x - B::kOffsetRightX : spot.x - B::kOffsetLeftX,
          spot.y > B::kOffsetUpperY ? spot.y - B::kOffsetUpperY : spot.y - B::kOffsetLowerY};
}

engine::Routine BrushSpots(autoplay::PatientPlay& play) {
  engine::SceneObject* step = play.Find("StepTwo");
  engine::SceneObject* brush = play.Find("StepTwo/Step2");
  if (!step || !brush) co_return;
  const glm::vec3 home = brush->rect().localPosition();
  co_await play.WaitFor([&] { return brush->activeInHierarchy(); }, 3);
  co_await engine::WaitSeconds{2.1f};  // the brush shows how it is used first
  for (int i = 1; i <= kSpots; ++i) {
    engine::SceneObject* spot = play.Find("StepTwo/Bubble" + std::to_string(i));
    engine::SceneObject* foam = play.Find("StepTwo/Bubble" + std::to_string(i) + "/Foam");
    if (!spot || (foam && foam->activeSelf())) continue;
    const glm::vec2 place = BrushPlaceFor(glm::vec2(spot->rect().localPosition()));
    for (int pass = 0; pass < 2 && !(foam && foam->activeSelf()); ++pass) {
      co_await play.Bring(brush, brush, play.ScreenOfLocal(*step, glm::vec3(place, 0)), 2, 3);
      co_await engine::WaitSeconds{0.1f};
      co_await play.Bring(brush, brush, play.ScreenOfLocal(*step, home), 2, 3);
    }
  }
  co_await play.finger().Release();
}

engine::Routine PlayBrotherFinko(autoplay::PatientPlay& play, int step) {
  if (step == 1) co_await PickPieces(play);
  if (step == 2) co_await BrushSpots(play);
  // Step 3: the rinse video plays to its end once the tool is taken.
}

}  // namespace
}  // namespace game

AUTOPLAY_PATIENT("brotherFinko", game::PlayBrotherFinko);
