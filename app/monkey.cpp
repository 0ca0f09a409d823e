/*
 * Plays the game with random touches from a seeded generator until a set span of game time is
 * over. Start creates the component and its finger, then launches the Play routine, which
 * alternates between noting what has been reached and carrying out one random action. Message
 * callbacks and Look share lastProgress_: it moves on when a step begins or ends, or a new page or
 * patient turns up, and when it falls too far behind, the game scene is loaded afresh. Counts
 * gather in report_ and are printed at the end.
 */
#include "app/monkey.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_events.h"
#include "engine/video/video_player.h"
#include "game/autoplay/patient_play.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/treatment_room_page.h"
#include "game/intro/policy_popup.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"

namespace app {
namespace {

engine::Runtime& Rt() { return *engine::Runtime::Current(); }

// The visit's step at which the treatment room is open (GameMgr.index).
constexpr int kVisitTreatment = 3;

bool VideoPlaying() {
  for (engine::VideoPlayer* p : Rt().FindAll<engine::VideoPlayer>(false))
    if (p->isPlaying()) return true;
  return false;
}

// The treatment room's home button while a step is under way.
engine::SceneObject* HomeButtonMidStep() {
  // Gives null outside the treatment step, or when no room shows an active home button, so the
  // caller needs just one null check.
  game::GameMgr* mgr = game::GameMgr::Instance();
  if (!mgr || mgr->index != kVisitTreatment) return nullptr;
  for (game::TreatmentRoomPage* room : Rt().FindAll<game::TreatmentRoomPage>(false))
    if (room->homeBtn && room->homeBtn->activeInHierarchy()) return room->homeBtn.get();
  return nullptr;
}

}  // namespace

Monkey* Monkey::Start(MonkeySettings settings) {
  engine::SceneObject* host = engine::SceneObject::Create("[Monkey]");
  // Play itself loads a scene when bored; without this the load would take the monkey away in
  // mid-routine.
  host->KeepAcrossLoads();
  Monkey* m = host->Add<Monkey>();
  m->settings_ = std::move(settings);
  m->random_.seed(m->settings_.seed);
  m->finger_ = std::make_unique<game::autoplay::Finger>(Rt());
  // The grown-up who lets the child loose has set the game up: the first
  // start's consent is theirs (the child could not pass its gate anyway).
  engine::StoredSettings::Get().SetInt(game::PolicyPopup::kAgreeKey, 1);
  // A step begun or finished keeps the child busy where it is.
  game::Msg::Add("FinishStep", game::Callback<>([m] {
                   ++m->report_.stepsFinished;
                   m->lastProgress_ = Rt().time().time;
                 }),
                 m);
  game::Msg::Add("BeginStep", game::Callback<int>([m](int) {
                   ++m->report_.stepsBegun;
                   m->lastProgress_ = Rt().time().time;
                 }),
                 m);
  // Started last, since Play draws on the settings, the generator and the finger set up above.
  m->StartRoutine(m->Play());
  return m;
}

Monkey::~Monkey() = default;

void Monkey::Say(const std::string& line) const {
  if (settings_.print) {
    settings_.print(line);
  } else {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

float Monkey::Uniform(float lo, float hi) {
  // From the raw 64 bits, so that a seed means the same on every library.
  const double unit = double(random_() >> 11) * (1.0 / 9007199254740992.0);
  // The shift leaves 53 bits, and the factor is 1/2^53, so unit lies in [0, 1). Narrowing to float
  // can round a value just below 1 up to 1, so hi itself can come out.
  return lo + float(unit) * (hi - lo);
}

// Braces evaluate left to right, so x is drawn before y and a seed gives the same point.
glm::vec2 Monkey::Anywhere() { return {Uniform(0, float(Rt().screenWidth())), Uniform(0, float(Rt().screenHeight()))}; }

std::vector<glm::vec2> Monkey::Touchables() const {
  std::vector<glm::vec2> out;
  const glm::vec2 screen(Rt().screenWidth(), Rt().screenHeight());
  auto add = [&](engine::Component* c) {
    glm::vec2 at = game::autoplay::ScreenPointOf(*c->object());
    if (at.x >= 0 && at.y >= 0 && at.x <= screen.x && at.y <= screen.y) out.push_back(at);
  };
  for (engine::Component* c : Rt().FindAll<engine::Component>(false)) {
    // One component is added once however many handlers it implements, but an object with two such
    // components is listed twice and so is picked more often.
    if (dynamic_cast<engine::PointerPressHandler*>(c) || dynamic_cast<engine::PointerClickHandler*>(c) ||
        dynamic_cast<engine::DragBeginHandler*>(c))
      add(c);
  }
  return out;
}

glm::vec2 Monkey::Somewhere() {
  if (Chance(0.75f)) {
    std::vector<glm::vec2> targets = Touchables();
    if (!targets.empty()) {
      // With 5 targets a draw of 3.7 picks index 3. The modulo covers a draw that rounds up to 5,
      // which becomes index 0 instead of running past the end.
      glm::vec2 at = targets[size_t(Uniform(0, float(targets.size()))) % targets.size()];
      // A small finger misses the centre a little.
      return at + glm::vec2(Uniform(-12, 12), Uniform(-12, 12));
    }
  }
  // Reached for the remaining quarter of touches, and also when nothing touchable is on screen.
  return Anywhere();
}

void Monkey::Look() {
  game::UIMgr* ui = game::UIMgr::Instance();
  if (ui && ui->currentPage != game::UIInfo::None) {
    // insert reports true only for a name not seen before, so going back and forth between known
    // pages does not count as progress.
    if (report_.pages.insert(game::UIInfoName(ui->currentPage)).second) lastProgress_ = Rt().time().time;
  }
  game::GameMgr* mgr = game::GameMgr::Instance();
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  if (mgr && data && mgr->index >= kVisitTreatment && !data->currentPatientName.empty()) {
    if (report_.patients.insert(data->currentPatientName).second) lastProgress_ = Rt().time().time;
  }
}

engine::Routine Monkey::Tap(glm::vec2 at) { co_await finger_->Tap(at); }

engine::Routine Monkey::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
  co_await finger_->Press(from);
  co_await finger_->Glide(to, seconds);
  co_await finger_->Release();
}

engine::Routine Monkey::Hold(glm::vec2 at, float seconds) {
  co_await finger_->Press(at);
  co_await finger_->Hold(seconds);
  co_await finger_->Release();
}

// The screen has one pointer: a second finger coming down moves it there,
// and lifting either lifts it.
engine::Routine Monkey::TwoFingers(glm::vec2 a, glm::vec2 b) {
  co_await finger_->Press(a);
  co_await engine::NextFrame{};
  // This press goes straight to the pointer, past finger_, which still holds its own first press;
  // the one Release below ends the gesture.
  Rt().pointer().Press(b);
  co_await engine::NextFrame{};
  co_await finger_->Glide(b + glm::vec2(Uniform(-80, 80), Uniform(-80, 80)), Uniform(0.05f, 0.4f));
  co_await finger_->Release();
}

// The home key and back: the game pauses and loses focus, then comes back.
engine::Routine Monkey::AwayAndBack() {
  // A finger still down is lifted first, so no touch spans the pause. Focus goes before the pause
  // and returns after it, with a frame in between for the game to run while away.
  if (finger_->down()) co_await finger_->Release();
  Rt().NotifyFocus(false);
  Rt().NotifyPause(true);
  co_await engine::NextFrame{};
  Rt().NotifyPause(false);
  Rt().NotifyFocus(true);
  co_await engine::NextFrame{};
}

engine::Routine Monkey::Act() {
  ++report_.actions;
  // The home button gets a small chance of its own before the general draw, as leaving in mid-step
  // would otherwise hang on a random touch hitting it.
  if (engine::SceneObject* home = HomeButtonMidStep(); home && Chance(0.03f)) {
    co_await Tap(game::autoplay::ScreenPointOf(*home));
    co_return;
  }
  if (VideoPlaying() && Chance(0.15f)) {
    co_await AwayAndBack();
    co_return;
  }
  // One draw chooses the action by bands: 45% tap, 25% drag, 10% hold, 10% swipe, 7% two fingers,
  // 3% quick taps. A pick of 0.72 falls past 0.7 and below 0.8, so it holds.
  const float pick = Uniform(0, 1);
  if (pick < 0.45f) {
    co_await Tap(Somewhere());
  } else if (pick < 0.7f) {
    const glm::vec2 from = Somewhere();
    const glm::vec2 to = Chance(0.5f) ? Somewhere() : from + glm::vec2(Uniform(-400, 400), Uniform(-300, 300));
    co_await Drag(from, to, Uniform(0.1f, 1.5f));
  } else if (pick < 0.8f) {
    co_await Hold(Somewhere(), Uniform(0.3f, 2.5f));
  } else if (pick < 0.9f) {
    // A swipe across the screen, fast.
    const float y = Uniform(0, float(Rt().screenHeight()));
    const bool leftward = Chance(0.5f);
    const float w = float(Rt().screenWidth());
    // Both ends share y, so the swipe is level. On a screen 1280 wide, a leftward one runs from x
    // 1088 to 192.
    co_await Drag({leftward ? w * 0.85f : w * 0.15f, y}, {leftward ? w * 0.15f : w * 0.85f, y}, Uniform(0.05f, 0.3f));
  } else if (pick < 0.97f) {
    co_await TwoFingers(Somewhere(), Somewhere());
  } else {
    // Taps as fast as small hands go.
    for (int i = 0, n = 2 + int(Uniform(0, 5)); i < n; ++i) co_await Tap(Somewhere());
  }
}

engine::Routine Monkey::Play() {
  Say("monkey: seed " + std::to_string(settings_.seed) + " for " + std::to_string(int(settings_.seconds)) +
      " s of play (replay: dentist --headless --monkey " + std::to_string(settings_.seed) + ":" +
      std::to_string(int(settings_.seconds)) + ")");
  // The end is in game time, so headless frames can reach it sooner than a clock would. It is
  // tested between actions only, and one already under way is finished.
  const double end = Rt().time().time + settings_.seconds;
  lastProgress_ = Rt().time().time;
  while (Rt().time().time < end) {
    Look();
    if (Rt().time().time - lastProgress_ > settings_.boredAfter) {
      // Closed and opened again.
      if (finger_->down()) co_await finger_->Release();
      ++report_.restarts;
      // Reset before the load, or the next pass would still find the monkey bored and restart
      // again.
      lastProgress_ = Rt().time().time;
      Rt().LoadScene("GameScene");
      co_await engine::NextFrame{};
      co_await engine::NextFrame{};
      continue;
    }
    co_await Act();
    // A moment between touches, sometimes none.
    if (Chance(0.8f)) co_await engine::WaitSeconds{Uniform(0.05f, 0.8f)};
    // Looks again after the action, so a page or patient reached by the last one still gets into
    // the report.
    Look();
  }
  if (finger_->down()) co_await finger_->Release();
  // Set before Quit, because main checks done() after the frame loop to tell a full run from one
  // that ended early.
  done_ = true;
  Say(Summary());
  if (settings_.quitWhenDone) Rt().Quit();
}

std::string Monkey::Summary() const {
  // The set keeps names sorted and single, so the order of visits does not change the text; an
  // empty set reads "none".
  auto list = [](const std::set<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? std::string("none") : s;
  };
  return "monkey: seed " + std::to_string(settings_.seed) + ", " + std::to_string(int(settings_.seconds)) +
         " s played, " + std::to_string(report_.actions) + " actions; pages reached: " + list(report_.pages) +
         "; patients reached: " + list(report_.patients) + "; steps begun: " + std::to_string(report_.stepsBegun) +
         ", finished: " + std::to_string(report_.stepsFinished) + "; restarts: " + std::to_string(report_.restarts);
}

}  // namespace app
