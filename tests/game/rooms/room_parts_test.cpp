// The smaller parts of the waiting rooms: a button whose content must be
// downloaded first.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/hospital/addressable_load_ctrl.h"
#include "game/ui/custom_btn_event.h"
#include "tests/game/rooms/rooms_fixture.h"

namespace rooms_test {
namespace {

// These tests do not call Boot(): the button works without the main page or the game's flow.
class RoomPartsTest : public RoomsTest {
 protected:
  // A download button built the way a room asset has it, hidden at first.
  game::AddressableLoadCtrl* MakeDownloadButton() {
    engine::SceneObject* holder = engine::SceneObject::Create("Download");
    // Hidden before the components are added, so the loader does not start while its key and
    // references are still unset. A test that wants the download shows the object itself.
    holder->SetActive(false);
    engine::SceneObject* bar = engine::SceneObject::Create("Progress", holder);
    auto* fill = bar->Add<engine::Image>();
    fill->kind = engine::ImageKind::Filled;
    fill->fillAmount = 0;
    auto* button = holder->Add<game::CustomBtn_Event>();
    auto* load = holder->Add<game::AddressableLoadCtrl>();
    load->key = "roomExtras";
    load->progressObj = bar;
    load->progressImg = fill;
    load->customBtn_Event = button;
    return load;
  }
};

TEST_F(RoomPartsTest, ProgressShowsAtLeastATenthAndCompletionFreesTheButton) {
  game::AddressableLoadCtrl* load = MakeDownloadButton();
  // 0.02 lies below the floor and is drawn as 0.1, while 0.6 further down passes through
  // unchanged.
  load->OnProgress(0.02f);
  EXPECT_FLOAT_EQ(load->progressImg->fillAmount, 0.1f);
  EXPECT_FALSE(load->customBtn_Event->btnEnable);
  EXPECT_TRUE(load->progressObj->activeSelf());
  load->OnProgress(0.6f);
  EXPECT_FLOAT_EQ(load->progressImg->fillAmount, 0.6f);
  load->OnComplete();
  EXPECT_TRUE(load->customBtn_Event->btnEnable);
  EXPECT_FALSE(load->progressObj->activeSelf());
}

TEST_F(RoomPartsTest, AGroupOnTheDeviceCompletesAtOnceAndOnlyOnce) {
  game::AddressableLoadCtrl* load = MakeDownloadButton();
  // Switched off by hand first, so finding the button enabled later proves that the completion did
  // it.
  load->customBtn_Event->SetBtnEnable(false);
  load->object()->SetActive(true);
  RunFrames(3);
  EXPECT_TRUE(load->downloadStarted());
  EXPECT_TRUE(engine::Log::Contains("All assets are already downloaded"));
  EXPECT_TRUE(load->customBtn_Event->btnEnable);
  EXPECT_FALSE(load->progressObj->activeSelf());
  // Shown again: no second download.
  load->object()->SetActive(false);
  load->object()->SetActive(true);
  RunFrames(3);
  // The log is counted over both showings, so a second run of the download would make this 2.
  EXPECT_EQ(engine::Log::Count("All assets are already downloaded"), 1);
}

}  // namespace
}  // namespace rooms_test
