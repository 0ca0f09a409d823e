// Plays the real game headless: the main scene from its assets, scripted
// touches at the screen points of what a child would tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/app/game_mgr.h"
#include "game/app/ui_mgr.h"
#include "game/hospital/hospital_data_mgr.h"

namespace {

namespace fs = std::filesystem;

class VisitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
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
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      host_->Step();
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
}

}  // namespace
