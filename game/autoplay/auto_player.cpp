/*
 * Plays whole hospital visits through the runtime's one pointer, as a chain of awaited routines.
 * Play is the root: it gets past the first start, then for each listed patient reaches the waiting
 * room, taps the patient, skips the video, treats the steps and waits for the way home. The
 * routines share the finger, the counters raised by the step messages, and failed_. A failing wait
 * does not throw, it sets failed_ and returns, so callers look at failed_ before they touch the
 * game again. Limits are counted in game time, not by the wall clock.
 */
#include "game/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/play_patient_video_page.h"
#include "game/hospital/therapeutic_tool.h"
#include "game/hospital/treatment_room_page.h"
#include "game/intro/policy_popup.h"
#include "game/services/ky_permission_notice.h"
#include "game/services/parental_gate.h"
#include "game/sound/audio_manager.h"
#include "game/ui/custom_btn_event.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"

namespace game::autoplay {

namespace {

// The main page's button of each hospital.
const std::map<std::string, std::string> kHospitalButtons = {
    {HospitalDataMgr::kFinkoFamilyRoom, "HospitalFinkoFamily/Button"},
    {HospitalDataMgr::kAnimalRoom, "HospitalAnimal/Button"},
};

// Steps of the visit counted by GameMgr.index.
constexpr int kVisitRoom = 0;
// Compared with >= in the waits, so a visit that has already moved past the awaited step also ends
// the wait.
constexpr int kVisitVideo = 2;
constexpr int kVisitTreatment = 3;
constexpr int kVisitEnding = 4;

// The toolbox slides away over 1.5 s once a tool is taken, while the step's
// own tools come in.
constexpr float kToolboxOutSeconds = 1.7f;

// Dereferences the current runtime without a check, so it may only be used while one is running.
engine::Runtime& Rt() { return *engine::Runtime::Current(); }

// Only the part before the first slash is searched for in the whole scene; the rest is a path
// below that object. "HospitalAnimal/Button" finds "HospitalAnimal" and then its "Button". Without
// a slash the whole string is the name.
engine::SceneObject* Find(const std::string& nameOrPath) {
  size_t slash = nameOrPath.find('/');
  engine::SceneObject* o = Rt().FindObject(nameOrPath.substr(0, slash));
  if (!o || slash == std::string::npos) return o;
  return o->FindPath(nameOrPath.substr(slash + 1));
}

// A missing object counts as not shown, so a wait can poll for something that has yet to be
// created.
bool Shown(const std::string& nameOrPath) {
  engine::SceneObject* o = Find(nameOrPath);
  return o && o->activeInHierarchy();
}

// The component of a page, or nullptr while the manager, the page's entry or its object does not
// exist.
template <class T>
T* PageAs(UIInfo page) {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) return nullptr;
  // Looked up with find, since indexing the dictionary would add an empty entry for a page that
  // was never opened.
  auto it = ui->pageDic.find(page);
  if (it == ui->pageDic.end() || !it->second || !it->second->obj) return nullptr;
  return it->second->obj->template FindInChildren<T>(true);
}

// Without a GameMgr the answer is -1, which lies below every visit step and so fails the >= tests.
int VisitIndex() {
  GameMgr* mgr = GameMgr::Instance();
  return mgr ? mgr->index : -1;
}

bool OnScreen(glm::vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= Rt().screenWidth() && p.y <= Rt().screenHeight(); }

// Asked again at each use instead of being kept, because the room can close while a routine is
// suspended.
TreatmentRoomPage* ShownTreatmentRoom() {
  auto* room = PageAs<TreatmentRoomPage>(UIInfo::TreatmentRoomPage);
  return room && room->object()->activeInHierarchy() ? room : nullptr;
}

}  // namespace

// The settings are completed and both message listeners added before Play starts, so the routine
// never sees a half-made player and no step message of the run goes uncounted.
AutoPlayer* AutoPlayer::Start(AutoPlaySettings settings) {
  engine::SceneObject* host = engine::SceneObject::Create("[AutoPlay]");
  host->KeepAcrossLoads();
  AutoPlayer* player = host->Add<AutoPlayer>();
  player->settings_ = std::move(settings);
  if (player->settings_.patients.empty()) player->settings_.patients = PlayablePatients();
  // Zero or negative rounds still play the list once.
  player->settings_.rounds = std::max(1, player->settings_.rounds);
  player->finger_ = std::make_unique<Finger>(Rt());
  // The summary is measured in unscaled time, while the limits of the waits use the scaled clock.
  player->startGameTime_ = Rt().time().unscaledTime;
  if (player->settings_.wallClock) player->startWallTime_ = player->settings_.wallClock();
  // Counters, not flags: TreatStep notes the value beforehand and waits for a change, so a message
  // that arrives between two looks is not lost.
  Msg::Add("FinishStep", Callback<>([player] { ++player->finishSteps_; }), player);
  Msg::Add("BeginStep", Callback<int>([player](int) { ++player->beginSteps_; }), player);
  player->StartRoutine(player->Play());
  return player;
}

// The swap empties the member, so each request is handed out once. There is a single slot: a new
// request made before this call replaces the earlier one.
std::string AutoPlayer::TakeScreenshotRequest() {
  std::string path;
  path.swap(screenshotRequest_);
  return path;
}

void AutoPlayer::Say(const std::string& line) {
  if (settings_.print) {
    settings_.print(line);
  } else {
    // Flushed per line, so progress shows at once even when the output is buffered into a pipe or
    // file.
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

// The first failure stands: a later call, or one after the normal end, changes neither the line
// nor the exit code. done_ is set as well, so a program polling done() stops for a failure too.
void AutoPlayer::Fail(const std::string& line) {
  if (failed_ || done_) return;
  failed_ = true;
  done_ = true;
  exitCode_ = 1;
  // The pointer is released directly because this is a plain function and cannot await the
  // finger's own Release.
  if (finger_ && finger_->down()) Rt().pointer().Release(finger_->position());
  Say(line);
  if (settings_.quitWhenDone) Rt().Quit();
}

// Returns the first room whose list holds the patient, or an empty string, which Play turns into a
// failure.
std::string AutoPlayer::RoomOf(const std::string& patient) const {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data) return {};
  for (auto& [room, patients] : data->hospitalPatientDic)
    if (std::find(patients.begin(), patients.end(), patient) != patients.end()) return room;
  return {};
}

// The condition is tested before the limit, so one that comes true just at the deadline still
// counts. Time spent on closing ads is not added to the limit. The function is taken by value and
// lives in the routine across frames; whatever it captures by reference must outlive the wait.
engine::Routine AutoPlayer::WaitFor(std::function<bool()> done, float seconds, std::string what) {
  const double end = Rt().time().time + seconds;
  while (!done()) {
    if (Rt().time().time >= end) {
      UIMgr* ui = UIMgr::Instance();
      Fail("autoplay: stalled: " + what + " (page " + std::to_string(ui ? int(ui->currentPage) : -1) + ", visit step " +
           std::to_string(VisitIndex()) + ")");
      co_return;
    }
    // A house ad can come between pages; its close button shows after a countdown.
    if (!finger_->down() && Shown("CloseButton")) {
      co_await finger_->Tap(ScreenPointOf(*Find("CloseButton")));
      // Gives the ad time to go before the button is looked for again, so that it is not tapped on
      // successive frames.
      co_await engine::WaitSeconds{0.2f};
      continue;
    }
    co_await engine::NextFrame{};
  }
}

// A missing object is passed over quietly; the caller's next wait then runs into its limit and
// names what did not come.
engine::Routine AutoPlayer::Tap(engine::SceneObject* object) {
  if (!object) co_return;
  co_await finger_->Tap(ScreenPointOf(*object));
}

// Both waits also end on the main page, so a start without popup or notice passes straight
// through.
engine::Routine AutoPlayer::PassFirstStart() {
  co_await WaitFor([] { return Shown("MainPage") || PolicyPopup::Instacne.get(); }, settings_.pageLimit,
                   "the main page or the consent popup");
  if (failed_) co_return;
  if (PolicyPopup::Instacne.get()) co_await GiveConsent();
  if (failed_) co_return;
  // In Korea the permission notice comes once: it is confirmed.
  auto notice = [] {
    auto all = Rt().FindAll<kytheon::util::KyPermissionNotice>(false);
    return all.empty() ? nullptr : all.front();
  };
  co_await WaitFor([&] { return Shown("MainPage") || notice(); }, settings_.pageLimit,
                   "the main page or the permission notice");
  if (failed_) co_return;
  if (kytheon::util::KyPermissionNotice* n = notice()) {
    co_await engine::NextFrame{};
    co_await Tap(n->button ? n->button->object() : nullptr);
  }
}

engine::Routine AutoPlayer::GiveConsent() {
  PolicyPopup* popup = PolicyPopup::Instacne.get();
  if (!popup) co_return;
  // As a parent does it: the three ticks, confirm, then the gate's sum.
  engine::SceneObject* root = popup->rootPopup.get();
  // The agreement's item name is the child's name under "checklist". A tick that cannot be found
  // is skipped, and the wait for the gate below then reports the trouble.
  for (const PolicyPopup::Agreement& a : PolicyPopup::kAgreements) {
    co_await Tap(root ? root->FindPath(std::string("checklist/") + a.item + "/check_btn") : nullptr);
    co_await engine::WaitSeconds{0.2f};
  }
  co_await Tap(root ? root->FindPath("ok_btn") : nullptr);
  ParentalGate* gate = nullptr;
  co_await WaitFor(
      [&gate] {
        for (ParentalGate* g : Rt().FindAll<ParentalGate>(false))
          if (g->showing()) gate = g;
        return gate != nullptr;
      },
      5, "the parental gate of the consent");
  if (failed_) co_return;
  // The gate can vanish between two taps, so it is held by a Ref and fetched anew for each digit.
  engine::Ref<ParentalGate> asked(gate);
  // The sum is typed digit by digit, each digit being its button's index: 7 and 8 give "15", so
  // button 1 is tapped and then button 5.
  const std::string answer = std::to_string(gate->first() + gate->second());
  for (char digit : answer) {
    ParentalGate* g = asked.get();
    if (!g || size_t(digit - '0') >= g->digitButtons.size()) break;
    engine::Button* key = g->digitButtons[size_t(digit - '0')].get();
    co_await Tap(key ? key->object() : nullptr);
    co_await engine::WaitSeconds{0.2f};
  }
  // The popup going away is the only sign used that the answer was taken.
  co_await WaitFor([] { return !PolicyPopup::Instacne.get(); }, 5, "the consent popup to close");
  if (failed_) co_return;
  engine::Log::Info("autoplay: consent given at the first start");
}

engine::Routine AutoPlayer::Play() {
  co_await PassFirstStart();
  if (failed_) co_return;
  // The page alone is not enough: RoomOf reads the patient lists, so they must be filled before
  // the first patient is looked up.
  co_await WaitFor(
      [] {
        return Shown("MainPage") && HospitalDataMgr::Instance() &&
               !HospitalDataMgr::Instance()->hospitalPatientDic.empty();
      },
      settings_.pageLimit, "the main page");
  if (failed_) co_return;
  int legs = 0;
  for (int round = 0; round < settings_.rounds; ++round) {
    if (round > 0) {
      co_await GoToMainPage(true);
      if (failed_) co_return;
    }
    for (const std::string& patient : settings_.patients) {
      // Handled before the room lookup, because this name stands for a leg of its own and not for
      // a patient with a script.
      if (patient == kVideoRoomLeg) {
        co_await VideoRoom();
        if (failed_) co_return;
        ++legs;
        continue;
      }
      const std::string room = RoomOf(patient);
      // A room without an entry in the button table is refused here, so the lookup with at() in
      // EnterRoom cannot throw.
      if (room.empty() || !kHospitalButtons.count(room)) {
        Fail("autoplay: " + patient + " waits in no hospital");
        co_return;
      }
      // The next patient of the same room is picked straight away; another
      // room, or a patient already treated, is reached from the main page.
      if (!Waiting(room, patient)) {
        co_await GoToMainPage();
        if (failed_) co_return;
        co_await EnterRoom(room);
        if (failed_) co_return;
      }
      co_await Visit(patient);
      if (failed_) co_return;
    }
    if (settings_.roundDone) settings_.roundDone(round + 1);
  }
  done_ = true;
  // A run of nothing but video legs gets no patient summary: the list {"videoRoom"} ends with
  // treated_ 0 and legs 1. An ordinary run prints it.
  if (treated_ > 0 || legs == 0) Say(SummaryLine());
  if (settings_.quitWhenDone) Rt().Quit();
}

// With 3 patients, 300 s of game time and 20 s on the wall clock the line ends "3 patients treated
// in 300.0 s of game time, 15.0x real time". A wall time of zero prints 0.0x instead of dividing
// by it.
std::string AutoPlayer::SummaryLine() const {
  std::string line = "autoplay: " + std::to_string(treated_) + (treated_ == 1 ? " patient" : " patients") + " treated";
  if (!settings_.wallClock) return line;
  const double game = Rt().time().unscaledTime - startGameTime_;
  const double wall = settings_.wallClock() - startWallTime_;
  char figures[96];
  std::snprintf(figures, sizeof figures, " in %.1f s of game time, %.1fx real time", game,
                wall > 0 ? game / wall : 0.0);
  return line + figures;
}

// Anything missing, another page or another room gives false, which is no failure: Play then takes
// the way by the main page.
bool AutoPlayer::Waiting(const std::string& room, const std::string& patient) const {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  UIMgr* ui = UIMgr::Instance();
  if (!data || !ui || ui->currentPage != UIInfo::ConsultationRoomPage || data->currentConsultationRoomName != room ||
      !data->currentRoomPatientDataList)
    return false;
  const auto& waiting = *data->currentRoomPatientDataList;
  return std::find(waiting.begin(), waiting.end(), patient) != waiting.end();
}

engine::Routine AutoPlayer::GoToMainPage(bool afresh) {
  UIMgr* ui = UIMgr::Instance();
  // Without `afresh` the scene is left alone when the main page is already current, and only the
  // wait and the pause below remain.
  if (afresh || (ui && ui->currentPage != UIInfo::MainPage)) {
    // A waiting room has no way out but treating its last patient: start
    // the game afresh, as closing and reopening it would.
    Rt().LoadScene("GameScene");
    // Frames for the load to take effect, so that the wait below judges the new scene and not the
    // main page of the old one.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
  }
  co_await WaitFor(
      [] {
        UIMgr* ui = UIMgr::Instance();
        return Shown("MainPage") && ui && ui->currentPage == UIInfo::MainPage;
      },
      settings_.pageLimit, "the main page");
  co_await engine::WaitSeconds{0.6f};  // the page's first-frames lock and the carousel settle
}

engine::Routine AutoPlayer::EnterRoom(const std::string& room) {
  engine::SceneObject* button = Find(kHospitalButtons.at(room));
  if (!button) {
    Fail("autoplay: no button for the " + room);
    co_return;
  }
  co_await CenterOnCarousel(button);
  // Tap measures the button again, so it hits the place where the swipes have left it.
  co_await Tap(button);
  // The outcome is not looked at here; Play tests failed_ as soon as this routine returns.
  co_await WaitFor(
      [&] {
        UIMgr* ui = UIMgr::Instance();
        return Shown(room) && ui && ui->currentPage == UIInfo::ConsultationRoomPage;
      },
      settings_.pageLimit, "the " + room);
}

engine::Routine AutoPlayer::CenterOnCarousel(engine::SceneObject* button) {
  // Only the hospital in the middle of the carousel takes a tap: swipe it there.
  const glm::vec2 middle(Rt().screenWidth() * 0.5f, ScreenPointOf(*button).y);
  // Within a tenth of the screen width counts as the middle: on a screen 1000 wide a button at 580
  // is left alone and one at 900 is swiped. After three swipes the routine returns whatever the
  // position.
  for (int swipe = 0; swipe < 3 && std::abs(ScreenPointOf(*button).x - middle.x) > Rt().screenWidth() * 0.1f; ++swipe) {
    co_await finger_->Press(ScreenPointOf(*button));
    co_await finger_->Glide(middle, 0.4f);
    co_await finger_->Release();
    // The carousel comes to rest before the loop measures the button again; a reading taken in
    // motion would be out of date.
    co_await engine::WaitSeconds{1.2f};
  }
}

// Only notes the path; the file is written by the program that collects the request.
void AutoPlayer::Picture(const std::string& name) {
  if (!settings_.screenshotDir.empty())
    screenshotRequest_ = (std::filesystem::path(settings_.screenshotDir) / (name + ".png")).string();
}

engine::Routine AutoPlayer::Visit(const std::string& patient) {
  // Looked up before anything is tapped, so a patient without a script is reported at once.
  // TreatStep relies on this check when it calls the script.
  StepPlay script = FindPatientPlay(patient);
  if (!script) {
    Fail("autoplay: no way to treat " + patient);
    co_return;
  }
  // The waiting room, settled.
  co_await WaitFor(
      [] {
        UIMgr* ui = UIMgr::Instance();
        return VisitIndex() == kVisitRoom && ui && ui->currentPage == UIInfo::ConsultationRoomPage;
      },
      settings_.pageLimit, "the waiting room before " + patient);
  if (failed_) co_return;
  co_await engine::WaitSeconds{1.0f};
  // The path inside the room is tried first, so an object of the same name elsewhere is not taken
  // while the room has one.
  engine::SceneObject* figure = Find(RoomOf(patient) + "/" + patient);
  if (!figure) figure = Find(patient);
  if (!figure || !figure->activeInHierarchy()) {
    Fail("autoplay: " + patient + " is not waiting in the room");
    co_return;
  }
  // The room has two screens; the arrows switch them.
  glm::vec2 at = ScreenPointOf(*figure);
  if (!OnScreen(at)) {
    // On a screen 1000 wide, a figure at x 1400 needs the right arrow and one at -300 the left.
    co_await Tap(
        Find(at.x > Rt().screenWidth() ? "ConsultationRoomPage/RightArrow" : "ConsultationRoomPage/LeftArrow"));
    co_await engine::WaitSeconds{1.0f};
  }
  // The figure's position is taken anew here, since the switch of screens has moved it; `at` is
  // out of date by now.
  co_await Tap(figure);
  co_await WaitFor(
      [&] {
        HospitalDataMgr* data = HospitalDataMgr::Instance();
        // The name shows that the intended patient was picked, the index that the visit has moved
        // on from the waiting room.
        return data && data->currentPatientName == patient && VisitIndex() >= kVisitVideo;
      },
      settings_.pageLimit, patient + "'s book");
  if (failed_) co_return;

  // The patient's video: the child may skip it once it plays.
  co_await WaitFor(
      [] {
        // The visit may reach the treatment room without a skip, and waiting for the button would
        // then stall.
        if (VisitIndex() >= kVisitTreatment) return true;
        auto* video = PageAs<PlayPatientVideoPage>(UIInfo::PlayPatientVideoPage);
        return video && video->skipBtnObj && video->skipBtnObj->activeInHierarchy() && video->videoPlayer &&
               video->videoPlayer->isPlaying();
      },
      settings_.pageLimit, patient + "'s video");
  if (failed_) co_return;
  // The wait above ends for either of two reasons; the skip button is tapped only if the video is
  // still the current step.
  if (VisitIndex() < kVisitTreatment) {
    if (auto* video = PageAs<PlayPatientVideoPage>(UIInfo::PlayPatientVideoPage)) co_await Tap(video->skipBtnObj.get());
  }

  // The treatment room with the patient placed and the first tool offered.
  co_await WaitFor(
      [] {
        TreatmentRoomPage* room = ShownTreatmentRoom();
        return room && room->ToolOfStep(1) && room->currentPatient;
      },
      settings_.pageLimit, patient + "'s treatment room");
  if (failed_) co_return;
  // Steps are numbered from 1 up to and including StepNum.
  const int steps = int(ShownTreatmentRoom()->StepNum);
  for (int step = 1; step <= steps; ++step) {
    co_await TreatStep(patient, step);
    if (failed_) co_return;
  }
  co_await Leave(patient);
}

// Treats one step in three parts: wait until its tool is offered and the voice is silent, tap the
// tool until "BeginStep" is heard, then run the patient's script until "FinishStep" is heard.
engine::Routine AutoPlayer::TreatStep(const std::string& patient, int step) {
  const std::string name = patient + " step " + std::to_string(step);
  // Fetched anew at each use, since the tool or its room may be gone after a wait.
  auto tool = [step]() -> TherapeuticTool* {
    TreatmentRoomPage* room = ShownTreatmentRoom();
    return room ? room->ToolOfStep(step) : nullptr;
  };
  co_await WaitFor(
      [&] {
        TherapeuticTool* t = tool();
        return t && t->customBtn_Event && t->customBtn_Event->btnEnable;
      },
      settings_.pageLimit, name + ": its tool is not offered");
  if (failed_) co_return;

  // The patient says what comes next; a child listens before taking the
  // tool (taking it cuts the voice short).
  co_await engine::WaitSeconds{1.5f};
  co_await WaitFor(
      [] {
        AudioManager* audio = AudioManager::Instance();
        engine::SoundSource* voice = audio ? audio->voiceSource.get() : nullptr;
        // No audio manager or no voice source counts as silence, so the wait cannot hang on
        // missing sound.
        return !voice || !voice->isPlaying();
      },
      15, name + ": the patient's voice does not end");
  if (failed_) co_return;

  // Take the tool; the toolbox may still be sliding, so tap again until the step begins.
  const int begunBefore = beginSteps_;
  // Both counts are noted before the first tap, so a message sent during the tap itself is seen:
  // with 2 begun before, a count of 3 ends the loop.
  const int finishedBefore = finishSteps_;
  // Ten taps, each with 0.8 s of pauses around it, give the tool about 8 s to start the step.
  for (int attempt = 0; beginSteps_ == begunBefore; ++attempt) {
    if (attempt == 10) {
      Fail("autoplay: stalled: " + name + ": its tool does not start it");
      co_return;
    }
    co_await engine::WaitSeconds{0.5f};
    if (TherapeuticTool* t = tool()) co_await Tap(t->object());
    // Leaves time for "BeginStep" to arrive, so that a step already begun is not tapped a second
    // time.
    co_await engine::WaitSeconds{0.3f};
  }
  // A step that offers a choice on the tray is chosen by the patient's play
  // script (PatientPlay::PickTrayItem): which item, and what to do after a
  // wrong one, are the patient's.

  // The step's tools come in; then the picture of its start.
  co_await engine::WaitSeconds{kToolboxOutSeconds};
  if (!settings_.screenshotDir.empty())
    screenshotRequest_ =
        (std::filesystem::path(settings_.screenshotDir) / (patient + "_step" + std::to_string(step) + ".png")).string();

  // The patient's script plays the step; the room ends it with "FinishStep".
  TreatmentRoomPage* room = ShownTreatmentRoom();
  engine::SceneObject* placed = room ? room->currentPatient.get() : nullptr;
  // The script works on this object, which lives in this routine's frame. The script is therefore
  // stopped on all three ways out below; keep that when adding another.
  PatientPlay play(Rt(), placed);
  if (!settings_.screenshotDir.empty())
    play.SetPictureTaker([this, dir = settings_.screenshotDir,
                          stem = patient + "_step" + std::to_string(step)](const std::string& label) {
      screenshotRequest_ = (std::filesystem::path(dir) / (stem + "_" + label + ".png")).string();
    });
  // Started beside this routine, not awaited, because the room and not the script decides the end.
  // A script that finishes early leaves the loop waiting for "FinishStep"; one that is still
  // running then is cut off.
  engine::RoutineHandle script = StartRoutine(FindPatientPlay(patient)(play, step));
  // The limit counts from here, after the tool has been taken and the toolbox has gone.
  const double end = Rt().time().time + settings_.stepLimit;
  while (finishSteps_ == finishedBefore) {
    if (Rt().time().time >= end) {
      StopRoutine(script);
      Fail("autoplay: stalled: " + name);
      co_return;
    }
    // Reported at once instead of after the whole step limit. The finish count is tested first, so
    // a room that closes in the same frame as its step ends is no failure.
    if (!ShownTreatmentRoom()) {
      StopRoutine(script);
      Fail("autoplay: " + name + ": the treatment room closed before the step ended");
      co_return;
    }
    co_await engine::NextFrame{};
  }
  StopRoutine(script);
  // A script cut off in mid-gesture can leave the finger down, and WaitFor closes no ads while it
  // is.
  if (finger_->down()) co_await finger_->Release();
  Say(name + " done");
}

// The ending is awaited before the return, because the index goes back to 0 for the waiting room
// and a >= test could no longer find it.
engine::Routine AutoPlayer::Leave(const std::string& patient) {
  // The happy goodbye in the ending room, its video, a house ad, and back to
  // the waiting room (or the main page once the room is empty).
  co_await WaitFor([] { return VisitIndex() >= kVisitEnding; }, settings_.pageLimit, patient + "'s ending room");
  if (failed_) co_return;
  co_await WaitFor(
      [] {
        UIMgr* ui = UIMgr::Instance();
        return ui && ((VisitIndex() == kVisitRoom && ui->currentPage == UIInfo::ConsultationRoomPage) ||
                      ui->currentPage == UIInfo::MainPage);
      },
      settings_.pageLimit, patient + " going home");
  if (failed_) co_return;
  // Counted only once the game is back on a page, so a patient whose way home stalls is not in the
  // total.
  ++treated_;
}

}  // namespace game::autoplay
