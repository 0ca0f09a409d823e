// Pictures of the hospital pages as a child sees them, drawn by the
// off-screen renderer into build/screenshots/ (main_page.png,
// animal_room.png, family_room.png, consultation_book.png), with a few
// checks that the art is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "game/hospital/consultation_book_cut_to_page.h"
#include "game/hospital/consultation_room_ctrl.h"
#include "game/hospital/consultation_room_page.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/main_page.h"
#include "game/services/parental_gate.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/rooms/rooms_fixture.h"

namespace rooms_test {
namespace {

class ScreenshotTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    renderer = engine::Renderer::CreateOffscreen(1920, 1080);
    ASSERT_NE(renderer, nullptr);
    Boot();
  }
  void TearDown() override {
    renderer.reset();
    RoomsTest::TearDown();
  }

  // Draws the frame and writes it; returns the pixels.
  engine::PixelBuffer Shoot(const std::string& name) {
    renderer->DrawFrame();
    const std::filesystem::path dir = std::filesystem::path(DENTIST_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(renderer->SaveScreenshot((dir / (name + ".png")).string()));
    return renderer->ReadPixels();
  }

  // Opens the book in its stamp mode and waits until the stamp is down.
  void FinishTreatmentUntilStamped() {
    ASSERT_TRUE(RunUntil([&] { return book() && !book()->object()->activeInHierarchy(); }, 120));
    game::UIMgr* uiMgr = game::UIMgr::Instance();
    uiMgr->currentPage = game::UIInfo::EndingRoomPage;
    listener->StartRoutine(uiMgr->OpenUI(game::UIInfo::ConsultationBookCutToPage));
    ASSERT_TRUE(RunUntil([&] { return book()->stamp->activeSelf(); }, 300));
  }

  std::unique_ptr<engine::Renderer> renderer;
};

// Share of pixels whose colour is within `tolerance` of `rgb`.
double ShareOf(const engine::PixelBuffer& px, glm::ivec3 rgb, int tolerance = 12) {
  long hits = 0;
  for (int y = 0; y < px.height(); y += 4)
    for (int x = 0; x < px.width(); x += 4) {
      const engine::Rgba8& c = px.at(x, y);
      if (std::abs(c.r - rgb.r) <= tolerance && std::abs(c.g - rgb.g) <= tolerance &&
          std::abs(c.b - rgb.b) <= tolerance)
        ++hits;
    }
  return double(hits) / (double(px.width() / 4) * double(px.height() / 4));
}

TEST_F(ScreenshotTest, MainPage) {
  engine::PixelBuffer px = Shoot("main_page");
  // The animal hospital's mint walls in the middle of the screen.
  const engine::Rgba8& wall = px.at(960, 440);
  EXPECT_GT(wall.g, wall.r) << int(wall.r) << "," << int(wall.g) << "," << int(wall.b);
  EXPECT_GT(ShareOf(px, {0x8F, 0xD3, 0xF4}), 0.05) << "the ad strip along the bottom";

  // The grown-ups' question, then the language popup behind it.
  Tap(Find("MainPage/TopBar/Settings"));
  RunSeconds(0.6);
  Shoot("main_page_gate");
  game::ParentalGate* gate = mainPage()->parentalGate.get();
  const int sum = gate->first() + gate->second();
  for (int digit : {sum / 10, sum % 10}) Tap(Find("MainPage/ParentalGate/Panel/Keypad/Digit" + std::to_string(digit)));
  RunSeconds(0.3);
  ASSERT_NE(mainPage()->settingPopup.get(), nullptr);
  Shoot("main_page_language");
}

// The animal room's floor and the family room's wallpaper and stripes, as
// their pictures (art/rooms/*.svg) paint them; the animal hospital's walls on
// the main page.
constexpr glm::ivec3 kAnimalFloor{0xD9, 0xB3, 0x82};
constexpr glm::ivec3 kFamilyWall{0xFF, 0xE7, 0xCF};
constexpr glm::ivec3 kFamilyStripes{0xFF, 0xDC, 0xBD};
constexpr glm::ivec3 kMainPageWalls{0xC9, 0xF2, 0xD0};

TEST_F(ScreenshotTest, AnimalWaitingRoom) {
  EXPECT_GT(ShareOf(Shoot("main_page_before_animal_room"), kMainPageWalls), 0.02);
  EnterHospital("HospitalAnimal");
  RunSeconds(1);
  engine::PixelBuffer px = Shoot("animal_room");
  EXPECT_GT(ShareOf(px, kAnimalFloor, 4), 0.1) << "the animal room's floor";
  EXPECT_LT(ShareOf(px, kFamilyWall, 4), 0.01);
  EXPECT_LT(ShareOf(px, kMainPageWalls, 4), 0.01) << "the main page shows through";
}

TEST_F(ScreenshotTest, FamilyWaitingRoom) {
  // The child swipes the carousel right until the family hospital is in the
  // middle, then taps it.
  const glm::vec2 start = ScreenPointOf(Find("MainPage/Carousel/Content/HospitalAnimal/Button"));
  rt.pointer().Press(start);
  Frame();
  for (int i = 1; i <= 14; ++i) {
    rt.pointer().Move(start + glm::vec2(37.5f * i, 0));
    Frame();
  }
  rt.pointer().Release(start + glm::vec2(37.5f * 14, 0));
  RunSeconds(0.6);
  EnterHospital("HospitalFinkoFamily");
  ASSERT_NE(room("FinkoFamilyRoom"), nullptr);
  RunSeconds(1.5);
  engine::PixelBuffer px = Shoot("family_room");
  EXPECT_GT(ShareOf(px, kFamilyWall, 4) + ShareOf(px, kFamilyStripes, 4), 0.1) << "the family room's wallpaper";
  EXPECT_LT(ShareOf(px, kAnimalFloor, 4), 0.01);
  EXPECT_LT(ShareOf(px, kMainPageWalls, 4), 0.01) << "the main page shows through";
}

TEST_F(ScreenshotTest, ConsultationBook) {
  EnterHospital("HospitalAnimal");
  PickPatient("elephant");
  RunSeconds(1.6);
  // The book alone: the curtain still opening over it is another page's picture.
  if (engine::SceneObject* loading = engine::Runtime::Current()->FindObject("LoadingPage")) loading->SetActive(false);
  engine::PixelBuffer sad = Shoot("consultation_book");
  EXPECT_GT(ShareOf(sad, {0xCE, 0xFF, 0xAE}), 0.1) << "the animal room's green around the book";

  // After the treatment: the happy face with the stamp.
  ASSERT_TRUE(RunUntil([&] { return game::GameMgr::Instance()->index == 2; }, 400));
  FinishTreatmentUntilStamped();
  Shoot("consultation_book_stamp");
}

}  // namespace
}  // namespace rooms_test
