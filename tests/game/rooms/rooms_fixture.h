#pragma once
// The main scene with the real hospital pages: the layer objects, the main
// page built from its asset, the page manager, the game flow and the hospital
// data, run headless frame by frame and touched through the real event
// system at the screen points of the pages' buttons. The pages after the
// consultation book (patient video, treatment room, ending room) are empty
// stand-ins from a temporary resource folder, so a test plays the start of a
// visit without them. Patient records come from a loader that gives every
// patient its faces from the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_system.h"
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/runtime_fixture.h"

namespace game {
class ConsultationRoomCtrl;
class ConsultationRoomPage;
class ConsultationBookCutToPage;
class MainPage;
class ParentalGate;
}  // namespace game

namespace rooms_test {

// Hears bus events for a test (an owner that lives in the scene).
class Listener : public engine::Named<Listener> {};

class RoomsTest : public test_support::RuntimeFixture {
 protected:
  RoomsTest() : RuntimeFixture(1200) {}

  void SetUp() override;
  void TearDown() override;

  double Now() const { return rt.time().time; }

  // The main scene and the start-up of its loader, then the main page shown.
  void Boot();

  // Where an object's rectangle centre shows on the screen, in pixels.
  glm::vec2 ScreenPointOf(const engine::SceneObject* object) const;
  // Press in one frame, release in the next, at a screen point or an object.
  void Tap(glm::vec2 at);
  void Tap(const engine::SceneObject* object);
  // Taps `object`, then lets the double-tap lock of the buttons run out.
  void TapAndSettle(const engine::SceneObject* object);

  // From the main page into a hospital, until its waiting room is open.
  void EnterHospital(const std::string& buttonName);
  // Picks a waiting patient, until the consultation book shows.
  void PickPatient(const std::string& name);
  // Plays what the pages after the book do for a patient, the way the
  // ending room leaves it: the book opens in its stamp mode over the room.
  void FinishTreatment(const std::string& name);
  // Treats `name` from the waiting room: pick, book, stamp, back in the room.
  void Treat(const std::string& name);

  game::MainPage* mainPage() const;
  game::ConsultationRoomPage* roomPage() const;
  game::ConsultationRoomCtrl* room(const std::string& roomName) const;
  game::ConsultationBookCutToPage* book() const;
  // The page object a page id's record holds, when loaded.
  engine::SceneObject* PageObject(int uiInfo) const;
  // An object by its path from a root of the scene or from the "Page" layer.
  engine::SceneObject* Find(const std::string& path) const;

  // Writes <temp>/<path>.json (found before the real assets).
  void WriteAsset(const std::string& path, const std::string& json);

  std::unique_ptr<engine::UiSystem> ui;
  Listener* listener = nullptr;
  test_support::TempFolder folder{"game-rooms"};
  std::filesystem::path temp;
};

}  // namespace rooms_test
