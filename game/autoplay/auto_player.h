#pragma once
// AutoPlayer: the self-playing demo. It plays the game the way a child does,
// with the runtime's one pointer: from the main page it enters the hospital
// of each listed patient, picks the patient in the waiting room, watches the
// book, skips the video (the child may), closes the house ads, takes the
// tools one after another and treats each step with the patient's play
// script (patient_play.h), then sits through the ending room.
//
// On a first start it first gives the consent a parent gives (the three
// ticks, confirm, the parental gate's sum), saying "autoplay: consent given
// at the first start" in the log; in Korea it confirms the permission notice.
//
// It reports one line per finished step ("<patient> step <n> done") and
// ends with "autoplay: <k> patients treated" and exit code 0 (followed by
// " in <g> s of game time, <r>x real time" when the program hands in its wall
// clock). A page or step
// that does not come within its game-time limit ends the run with a line
// naming it and exit code 1. Either way it asks the runtime to quit.
//
// The name "videoRoom" in the list plays the video room instead of a
// patient (video_room_play.cpp): it ends with "autoplay: video room done".
//
// Patients are treated in the order listed. The next patient of the same
// room is picked straight away; a patient of another room (or one already
// treated) is reached from the main page. A waiting room has no way out but
// its last patient, so leaving it early starts the game afresh: the main
// scene is loaded again, as closing and reopening the game would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "game/autoplay/patient_play.h"

namespace game::autoplay {

// The name of the video room leg in the list of patients.
inline constexpr const char* kVideoRoomLeg = "videoRoom";

struct AutoPlaySettings {
  // Patients to treat (asset names); empty: every patient with a play script.
  std::vector<std::string> patients;
  // When set, a screenshot "<patient>_step<n>.png" is asked for at the start
  // of every step, and "<patient>_step<n>_<label>.png" whenever the play
  // script asks (PatientPlay::Picture); the program takes them (see
  // TakeScreenshotRequest).
  std::string screenshotDir;
  // Game seconds a step may take from its tool's tap to its "FinishStep".
  float stepLimit = 240;
  // Game seconds any page of the visit may take to come.
  float pageLimit = 60;
  // Ask the runtime to quit at the end (the program does; a test may look
  // at the game afterwards).
  bool quitWhenDone = true;
  // Where the progress lines go (standard output when empty).
  std::function<void(const std::string&)> print;
  // How many times the whole list is treated; each round after the first
  // starts the game afresh, as opening it again would, so the rooms fill again.
  int rounds = 1;
  // The program's wall clock in seconds, when it wants the last line to say
  // how much game time the demo took and how much faster than real time it
  // ran. Game code never reads a wall clock itself.
  std::function<double()> wallClock;
  // Told the number (from 1) of each round once its last patient is treated.
  std::function<void(int round)> roundDone;
};

class AutoPlayer : public engine::Named<AutoPlayer> {
 public:
  // Makes the player on a kept object and starts it.
  static AutoPlayer* Start(AutoPlaySettings settings);

  bool done() const { return done_; }
  int exitCode() const { return exitCode_; }
  int treated() const { return treated_; }
  // The screenshot asked for this frame (a file path), cleared by the call;
  // empty when none. The program draws the frame after the update and saves it.
  std::string TakeScreenshotRequest();

 private:
  engine::Routine Play();
  // A first start: ticks the three agreements, confirms and answers the
  // parental gate, as a parent would; nothing when the game opens on the
  // main page.
  engine::Routine PassFirstStart();
  engine::Routine GiveConsent();
  // Reaches the main page; `afresh` reloads the main scene even from there.
  engine::Routine GoToMainPage(bool afresh = false);
  engine::Routine EnterRoom(const std::string& room);
  engine::Routine Visit(const std::string& patient);
  engine::Routine TreatStep(const std::string& patient, int step);
  engine::Routine Leave(const std::string& patient);
  // Swipes a main-page hospital button to the middle of the carousel.
  engine::Routine CenterOnCarousel(engine::SceneObject* button);
  // The video room leg: the cinema list, downloads, the player, back home.
  engine::Routine VideoRoom();
  // Asks for the screenshot "<name>.png" when a screenshot folder is set.
  void Picture(const std::string& name);

  // Waits until `done` holds, tapping away any house ad that shows; after
  // `seconds` of game time the run fails with "stalled: <what>".
  engine::Routine WaitFor(std::function<bool()> done, float seconds, std::string what);
  // Taps the centre of an object.
  engine::Routine Tap(engine::SceneObject* object);
  void Say(const std::string& line);
  // "autoplay: <k> patients treated", with the time figures when there is a clock.
  std::string SummaryLine() const;
  void Fail(const std::string& line);
  std::string RoomOf(const std::string& patient) const;
  // The patient waits in `room`, which is on the screen.
  bool Waiting(const std::string& room, const std::string& patient) const;

  AutoPlaySettings settings_;
  std::unique_ptr<Finger> finger_;
  std::string screenshotRequest_;
  int finishSteps_ = 0;  // "FinishStep" heard
  int beginSteps_ = 0;   // "BeginStep" heard
  int treated_ = 0;
  double startGameTime_ = 0;
  double startWallTime_ = 0;
  int exitCode_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace game::autoplay
