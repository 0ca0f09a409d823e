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
#include "game/base/msg.h"
#include "game/hospital/consultation_book_cut_to_page.h"
#include "game/hospital/consultation_room_ctrl.h"
#include "game/hospital/consultation_room_page.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/main_page.h"
#include "game/hospital/main_screen_scroller.h"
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

TEST_F(ScreenshotTest, WaitingRooms) {
  EnterHospital("HospitalAnimal");
  RunSeconds(1);
  Shoot("animal_room");
  // Back home and into the family hospital.
  game::HospitalDataMgr::Instance()->ClearRoomName();
  game::UIMgr* uiMgr = game::UIMgr::Instance();
  listener->StartRoutine(uiMgr->OpenUI(game::UIInfo::MainPage));
  RunSeconds(0.2);
  uiMgr->CloseUI(game::UIInfo::ConsultationRoomPage);
  RunSeconds(0.6);
  mainPage()->isSelect = false;
  game::MainScreenScroller* carousel = Find("MainPage/Carousel/Content")->Get<game::MainScreenScroller>();
  (void)carousel;
  game::Msg::Send("EnterHospitalFinkoFamily");
  ASSERT_TRUE(RunUntil([&] { return room("FinkoFamilyRoom") && roomPage()->object()->activeInHierarchy(); }));
  RunSeconds(1.5);
  Shoot("family_room");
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
