// Plays the real game headless: the main scene from its assets, scripted
// touches at the screen points of what a child would tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/app/game_mgr.h"
#include "game/app/singleton.h"
#include "game/app/ui_mgr.h"
#include "game/ads/ads_mgr.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/play_patient_video_page.h"
#include "game/hospital/therapeutic_tool.h"
#include "game/hospital/treatment_room_page.h"

namespace {

namespace fs = std::filesystem;

class VisitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    game::ResetSingletonsForTests();  // a previous game in this process has quit
    dataDir_ = fs::temp_directory_path() / ("visit-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir_);
    app::Options o;
    o.headless = true;
    o.dataDir = dataDir_.string();
    o.lang = "en";
    host_ = std::make_unique<app::GameHost>(o);
    ASSERT_TRUE(host_->ok());
  }
  void TearDown() override {
    host_.reset();
    fs::remove_all(dataDir_);
    engine::Log::SetEcho(true);
  }

  // Steps frames until `done` holds; false after `seconds` of game time.
  // Videos open on a worker thread, so each frame also gives it a moment.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      host_->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  void Wait(float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) host_->Step();
  }
  // An object by name, or "Name/child/path" below the first object of that name.
  engine::SceneObject* Find(const std::string& nameOrPath) {
    size_t slash = nameOrPath.find('/');
    engine::SceneObject* o = host_->runtime().FindObject(nameOrPath.substr(0, slash));
    if (!o || slash == std::string::npos) return o;
    return o->FindPath(nameOrPath.substr(slash + 1));
  }
  bool Shown(const std::string& name) {
    engine::SceneObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  // A finger tap on the centre of a shown object.
  void Tap(const std::string& name) {
    engine::SceneObject* o = Find(name);
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    glm::vec2 at = app::GameHost::ScreenPointOf(*o);
    host_->runtime().pointer().Press(at);
    host_->Step();
    host_->Step();
    host_->runtime().pointer().Release(at);
    host_->Step();
  }

  // The component of a loaded page, or nullptr.
  template <class T>
  T* PageAs(game::UIInfo page) {
    auto& pages = game::UIMgr::Instance()->pageDic;
    auto it = pages.find(page);
    if (it == pages.end() || !it->second || !it->second->obj) return nullptr;
    return it->second->obj->template FindInChildren<T>(true);
  }
  // Waits for the house ad's close button and taps it, as a parent would.
  bool CloseInterstitial() {
    if (!StepUntil([&] { return Shown("CloseButton"); }, 8)) return false;
    Tap("CloseButton");
    return StepUntil([&] { return !Shown("CloseButton"); }, 2);
  }

  fs::path dataDir_;
  std::unique_ptr<app::GameHost> host_;
};

TEST_F(VisitTest, AChildPicksTheAnimalHospitalAndHippo) {
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 2)) << "the main page shows at start";
  Wait(0.6);  // the lock of the first frames and the carousel settle
  Tap("HospitalAnimal/Button");
  ASSERT_TRUE(StepUntil([&] { return Shown("ConsultationRoomPage") && Shown("AnimalRoom"); }, 8))
      << "the animal waiting room opens behind the brushing transition";
  EXPECT_EQ(game::HospitalDataMgr::Instance()->currentConsultationRoomName, "AnimalRoom");
  EXPECT_EQ(game::HospitalDataMgr::Instance()->currentRoomPatientDataList->size(), 6u);
  EXPECT_EQ(game::UIMgr::Instance()->currentPage, game::UIInfo::ConsultationRoomPage);

  Wait(1.0);
  Tap("ConsultationRoomPage/RightArrow");  // hippo waits on the right screen
  Wait(1.0);
  Tap("hippo");
  ASSERT_TRUE(StepUntil([&] { return game::HospitalDataMgr::Instance()->currentPatientName == "hippo"; }, 5));
  ASSERT_TRUE(StepUntil([&] { return Shown("ConsultationBookCutToPage"); }, 5)) << "the book comes up";
  ASSERT_NE(game::HospitalDataMgr::Instance()->GetNpcData("hippo"), nullptr) << "hippo's data is loaded";
  ASSERT_TRUE(StepUntil([&] { return game::GameMgr::Instance()->index >= 2; }, 6))
      << "after the sad face the patient video page opens";

  // Hippo's video plays; the child skips it.
  ASSERT_TRUE(StepUntil([&] {
    auto* video = PageAs<game::PlayPatientVideoPage>(game::UIInfo::PlayPatientVideoPage);
    return video && video->skipBtnObj && video->skipBtnObj->activeInHierarchy() && video->videoPlayer->isPlaying();
  }, 8)) << "the patient video plays";
  auto* video = PageAs<game::PlayPatientVideoPage>(game::UIInfo::PlayPatientVideoPage);
  glm::vec2 skip = app::GameHost::ScreenPointOf(*video->skipBtnObj);
  host_->runtime().pointer().Press(skip);
  host_->Step();
  host_->Step();
  host_->runtime().pointer().Release(skip);
  host_->Step();

  // A house ad between the video and the treatment room; the visit waits for it.
  ASSERT_TRUE(CloseInterstitial()) << "an interstitial shows behind the brushing transition";
  EXPECT_GE(game::AdsMgr::Instance()->interstitialShowRequests, 1);

  // The treatment room with hippo's toolbox: the first tool is the one to take.
  ASSERT_TRUE(StepUntil([&] {
    auto* room = PageAs<game::TreatmentRoomPage>(game::UIInfo::TreatmentRoomPage);
    return room && room->object()->activeInHierarchy() && room->ToolOfStep(1);
  }, 10));
  auto* room = PageAs<game::TreatmentRoomPage>(game::UIInfo::TreatmentRoomPage);
  EXPECT_EQ(game::GameMgr::Instance()->index, 3);
  const auto& steps = game::HospitalDataMgr::Instance()->GetNpcData("hippo")->therapeuticStepList;
  ASSERT_FALSE(steps.empty());
  game::TherapeuticTool* first = room->ToolOfStep(1);
  EXPECT_EQ(first->therapeuticToolName, steps.front().therapeuticToolName);
  ASSERT_TRUE(StepUntil([&] { return first->tool_glow && first->tool_glow->object()->activeInHierarchy(); }, 5))
      << "the first tool glows";
  if (steps.size() > 1) {
    game::TherapeuticTool* second = room->ToolOfStep(2);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->tool_glow && second->tool_glow->object()->activeInHierarchy() &&
                 second->tool_glow->enabled())
        << "only the tool to take glows";
  }
}

}  // namespace
