#pragma once
// The main scene of the game, headless, for the treatment room, the patient
// video page and the ending room: the four layers, the main page, the game's
// real assets and pages on a 2560x1440 screen (the game's reference size, so
// one canvas unit is one pixel), the test patient's folder, and a temporary
// resource folder searched first, holding short generated videos and voices
// for the test patient "testKid" and stub pages for the visit's other steps.
//
// The test patient (tests/game/treatroom/testKid) has three steps; step 2
// offers three items (cell1..cell3). Its controller TestKidCtrl ends each step
// at once (a step with items once an item was chosen) unless autoFinish is off.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/ui/touch_event_system.h"
#include "game/treatment/patient_base.h"
#include "game/ui/ui_base.h"
#include "game/ui/ui_define.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/runtime_fixture.h"

namespace treatroom_test {

// The test patient's controller.
class TestKidCtrl : public engine::Named<TestKidCtrl, game::PatientBase> {
 public:
  // End each step at once (after the item for a step that offers items).
  bool autoFinish = true;
  // Steps begun, in order.
  std::vector<int> begun;
  // Items handed over.
  int selections = 0;
  // Their names, in order.
  std::vector<std::string> chosen;
  // When set, only this item ends a step with items; any other is wrong and
  // the tray comes back a second later ("MoveCellIn"), as for a patient who
  // asks again.
  std::string rightItem;

  void StepOne() override { Begin(1); }
  void StepTwo() override { Begin(2); }
  void StepThree() override { Begin(3); }
  void StepFour() override { Begin(4); }
  void StepFive() override { Begin(5); }
  void StepSix() override { Begin(6); }
  void SelectStep3Item(std::shared_ptr<engine::Sprite> sprite) override;

 private:
  void Begin(int step);
  engine::Routine OfferAgain();
  bool waitingForItem_ = false;
};

// A visit page in miniature for the steps this suite doesn't test: when
// shown it closes the page manager's last page when `closeLastPage` (as the
// consultation room does), makes `patient` current (when set), waits
// `advanceFrames` frames (0: it never advances) and adds 1 to GameMgr.index.
// Its showings go to Trace().
class StubStepPage : public engine::Named<StubStepPage, game::UIBase> {
 public:
  std::string patient;
  int advanceFrames = 3;
  bool closeLastPage = false;
  void Enable() override;

 private:
  engine::Routine Advance();
};

// "show:<page>" entries of the stub pages and the main page, in order.
std::vector<std::string>& Trace();

// Records bus events with the second they came at.
using BusProbe = test_support::BusRecorder;

// A component to host the test's own routines.
class Host : public engine::Named<Host> {};

// Every frame gives a video opening its file a moment.
class TreatroomTest : public test_support::RuntimeFixture {
 protected:
  TreatroomTest() : RuntimeFixture(1800) {}
  static constexpr const char* kPatient = "testKid";

  void SetUp() override;
  void TearDown() override;

  double Now() const { return rt.time().time; }
  // Everything logged so far, a line each (for failure messages).
  static std::string LogText();

  // The screen point at the centre of an object's rectangle.
  glm::vec2 ScreenCenter(const engine::SceneObject* o) const;
  // A tap on an object: press in one frame, release in the next.
  void Tap(const engine::SceneObject* o);
  // Waits out the buttons' shared double-tap lock.
  void WaitForButtonLock();

  // Makes the test patient current in the animal room (its data loaded)
  // with the waiting list `waiting`.
  void MakePatientCurrent(std::vector<std::string> waiting = {"testKid", "elephant"});
  // Opens the treatment room the way the visit does: the page manager loads
  // it hidden, the interstitial sequence after the patient video shows it and
  // gives the go. Returns once the room has placed the patient.
  void OpenTreatmentRoom();
  // Writes stub pages for the consultation room and book (the room's makes
  // the test patient current and closes the page it came from). With
  // `advance` false the consultation room stays open when shown.
  void WriteStubVisitPages(bool advance = true);
  // Writes <temp>/<path>.json.
  void WriteAsset(const std::string& path, const std::string& json);

  game::UIBase* Page(game::UIInfo page) const;
  template <class T>
  T* PageAs(game::UIInfo page) const {
    game::UIBase* p = Page(page);
    return p ? dynamic_cast<T*>(p) : nullptr;
  }
  engine::SceneObject* Find(const std::string& nameOrPath) const;

  std::unique_ptr<engine::TouchEventSystem> events;
  test_support::TempFolder folder{"game-treatroom"};
  std::filesystem::path temp;
  BusProbe* probe = nullptr;
  Host* host = nullptr;
};

}  // namespace treatroom_test
