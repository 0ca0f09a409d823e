// The treatment room with the test patient, driven by taps through the touch
// event system: the toolbox and tray sequence, two pages of tools, a tap held
// back by the previous tick, counted step ends, and leaving by the home button.
#include <algorithm>

#include "engine/audio/sound_source.h"
#include "engine/core/log.h"
#include "game/autoplay/patient_play.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/therapeutic_tool.h"
#include "game/hospital/therapeutic_tool_item.h"
#include "game/hospital/treatment_room_page.h"
#include "game/hospital/treatment_tool_box.h"
#include "game/hospital/treatment_tool_cell.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/self_scale_and_delay.h"
#include "game/ui/custom_btn_event.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/treatroom/treatroom_fixture.h"

namespace treatroom_test {
namespace {

using game::TherapeuticTool;
using game::TreatmentRoomPage;

class TreatmentRoomTest : public TreatroomTest {
 protected:
  void ListenAll() {
    for (const char* name : {"MoveIn", "MoveInLast", "MoveOutLast", "OpenPatientMask", "ClosePatientMask", "MoveCellIn",
                             "MoveCellOut", "MoveOutFinish", "FinishStep"})
      probe->Listen(name);
    for (const char* name : {"MoveOut", "BeginStep", "CreateCells"}) probe->ListenInt(name);
    probe->ListenBool("RightAnimFinish");
  }
  TreatmentRoomPage* Room() const { return PageAs<TreatmentRoomPage>(game::UIInfo::TreatmentRoomPage); }
  TherapeuticTool* Tool(int step) const { return Room()->ToolOfStep(step); }
  TestKidCtrl* Kid() const { return Room()->currentPatient->Get<TestKidCtrl>(); }
  game::TreatmentToolBox* Box() const { return Room()->object()->FindPath("ToolBox")->Get<game::TreatmentToolBox>(); }
  engine::SceneObject* Cells() const { return Room()->object()->FindPath("ToolCell/Cells"); }
  // The position of the n-th (from 0) `name` among every event heard.
  int Position(const std::string& name, int n = 0) const {
    for (size_t i = 0; i < probe->heard.size(); ++i)
      if (probe->heard[i].name == name && n-- == 0) return int(i);
    return -1;
  }
  // Replaces the current patient's steps by `count` steps without items.
  void UseSteps(int count) {
    game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
    auto npc = std::make_shared<game::NpcDataInfo>(*data->currentPatientData);
    npc->therapeuticStepList.clear();
    for (int i = 1; i <= count; ++i) {
      game::TherapeuticStep step;
      step.therapeuticToolName = "tool" + std::to_string(i);
      npc->therapeuticStepList.push_back(step);
    }
    data->currentPatientData = npc;
  }
  // Taps the current tool once the previous tool's tick and the pause after it are over.
  void TapToolWhenLit(int step) {
    ASSERT_TRUE(RunUntil([&] { return probe->Count("RightAnimFinish") >= step - 1; }));
    RunSeconds(1.0);
    Tap(Tool(step)->object());
  }
};

TEST_F(TreatmentRoomTest, WalksTheStepsWithTheTrayAndMovesTheVisitOnOnce) {
  MakePatientCurrent();
  ListenAll();
  OpenTreatmentRoom();
  TreatmentRoomPage* room = Room();

  // The toolbox: one tool per step, named after it, all shown (fewer than five).
  ASSERT_EQ(room->therapeuticTools.size(), 3u);
  EXPECT_EQ(room->StepNum, 3.f);
  const std::vector<std::string> names = {"mirror", "gel", "toothbrush"};
  for (int step = 1; step <= 3; ++step) {
    EXPECT_EQ(Tool(step)->object()->name(), names[step - 1]);
    EXPECT_TRUE(Tool(step)->object()->activeSelf());
    EXPECT_EQ(Tool(step)->customBtn_Event->eventOptionDict->at("index"), names[step - 1]);
  }
  EXPECT_TRUE(room->homeBtn->activeSelf());
  // The patient is placed over its node, masked while the tools are offered.
  EXPECT_EQ(room->currentPatient->parent(), room->patientNode.get());
  EXPECT_EQ(probe->Count("MoveIn"), 1);
  EXPECT_TRUE(Kid()->maskObj->activeSelf());
  // Only the first tool is lit.
  EXPECT_TRUE(Tool(1)->customBtn_Event->btnEnable);
  EXPECT_TRUE(Tool(1)->tool_glow->object()->activeSelf());
  EXPECT_FALSE(Tool(1)->tool_grey->object()->activeSelf());
  EXPECT_FALSE(Tool(2)->customBtn_Event->btnEnable);
  // The box waited off screen and slides in.
  RunSeconds(1.6);
  EXPECT_NEAR(Box()->rect().anchoredPosition().x, Box()->localX, 0.5f);
  EXPECT_NE(Box()->localX, Box()->MoveX);

  // Taps on other tools start nothing: a disabled button sends nothing, and a
  // report naming another tool is refused.
  Tap(Tool(2)->object());
  game::Msg::Send("ClickTherapeutic", game::EventOptions{{"index", "gel"}});
  RunFrames(20);
  EXPECT_EQ(probe->Count("BeginStep"), 0);
  EXPECT_EQ(probe->Count("MoveOut"), 0);
  WaitForButtonLock();

  // Step 1 (no items): the box goes, the patient is unmasked, the step begins.
  Tap(Tool(1)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("BeginStep") == 1; }));
  EXPECT_EQ(probe->Values("MoveOut"), std::vector<int>{1});
  EXPECT_LT(Position("MoveOut"), Position("ClosePatientMask"));
  EXPECT_LT(Position("ClosePatientMask"), Position("BeginStep"));
  EXPECT_EQ(Kid()->begun, std::vector<int>{1});
  EXPECT_FLOAT_EQ(Tool(1)->object()->rect().localScale().x, 0.95f);
  // The patient ended it at once: the box comes back and tool 2 lights up.
  EXPECT_EQ(probe->Count("MoveIn"), 2);
  EXPECT_EQ(room->stepCount, 2);
  EXPECT_TRUE(Tool(2)->customBtn_Event->btnEnable);
  // Tool 1's tick: after 0.5 s the tick shows and the tool turns inert; the
  // tick plays for its 0.6 s, then reports.
  const double finished = probe->TimeOf("MoveIn", 1);
  ASSERT_TRUE(RunUntil([&] { return probe->Count("RightAnimFinish") == 1; }));
  EXPECT_NEAR(probe->TimeOf("RightAnimFinish") - finished, 1.1, 3 * kFrame);
  EXPECT_TRUE(Tool(1)->rightAnim->enabled());
  EXPECT_FALSE(Tool(1)->toolNode->activeSelf());
  EXPECT_TRUE(Tool(1)->customBtn_Event->eventName.empty());
  EXPECT_EQ(Tool(1)->customBtn_Event->soundType, game::SoundType::cant_touch);
  // 0.9 s later tool 2 pulses.
  EXPECT_FALSE(Tool(2)->tipsAnimation->s);
  RunSeconds(0.95);
  EXPECT_TRUE(Tool(2)->tipsAnimation->s);

  // Step 2 offers three items: the tray fills and slides in, and the patient
  // is unmasked 0.4 s after it began to move.
  const int masksBefore = probe->Count("ClosePatientMask");
  Tap(Tool(2)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("BeginStep") == 2; }));
  EXPECT_EQ(probe->Values("MoveOut"), (std::vector<int>{1, 2}));
  EXPECT_EQ(probe->Values("CreateCells"), std::vector<int>{2});
  EXPECT_EQ(probe->Count("MoveCellIn"), 1);
  EXPECT_EQ(probe->Count("ClosePatientMask"), masksBefore);
  ASSERT_EQ(Cells()->childCount(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Cells()->child(i)->name(), "Step" + std::to_string(i + 1));
  EXPECT_TRUE(Room()->object()->FindPath("ToolCell/ThreeBg")->activeSelf());
  EXPECT_FALSE(Room()->object()->FindPath("ToolCell/FourBg")->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("ClosePatientMask") == masksBefore + 1; }));
  EXPECT_NEAR(probe->TimeOf("ClosePatientMask", masksBefore) - probe->TimeOf("MoveCellIn"), 0.4, 2 * kFrame);

  // The child takes the second item once the tray is in.
  RunSeconds(1.2);
  game::TherapeuticToolItem* cell2 = Cells()->child(1)->Get<game::TherapeuticToolItem>();
  Tap(cell2->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("MoveCellOut") == 1; }));
  EXPECT_EQ(game::HospitalDataMgr::Instance()->currentStepThreeCell, "cell2");
  EXPECT_EQ(Kid()->selections, 1);
  EXPECT_TRUE(cell2->toolGraySprite->object()->activeSelf());
  EXPECT_FALSE(cell2->toolSprite_Shadow->object()->activeSelf());
  EXPECT_TRUE(cell2->customBtn_Event->eventName.empty());
  EXPECT_EQ(room->stepCount, 3);

  // Step 3, the last: the box comes in with the patient masked, the last tick
  // plays, the box goes, the music stops and the visit moves on.
  TapToolWhenLit(3);
  ASSERT_TRUE(RunUntil([&] { return probe->Count("MoveInLast") == 1; }));
  EXPECT_EQ(Kid()->begun, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(game::GameMgr::Instance()->index, 3);
  ASSERT_TRUE(RunUntil([&] { return probe->Count("MoveOutLast") == 1; }));
  EXPECT_NEAR(probe->TimeOf("MoveOutLast") - probe->TimeOf("MoveInLast"), 1.6, 3 * kFrame);
  RunFrames(2);
  EXPECT_EQ(game::GameMgr::Instance()->index, 4);
  EXPECT_FALSE(game::AudioManager::Instance()->bgmSource->isPlaying());
  RunSeconds(2);
  EXPECT_EQ(game::GameMgr::Instance()->index, 4);
  EXPECT_EQ(probe->Count("MoveIn"), 3);
  // The patient stays on screen until the ending room has opened.
  EXPECT_TRUE(room->currentPatient);
}

// Four tools fit in the box; from five on, tools 1 and 2 show first and the
// others after a configured out-and-in move.
class ToolPagesTest : public TreatmentRoomTest, public ::testing::WithParamInterface<int> {};

TEST_P(ToolPagesTest, FiveStepsOrMoreShowTheirToolsInTwoPages) {
  const int steps = GetParam();
  MakePatientCurrent();
  UseSteps(steps);
  ListenAll();
  OpenTreatmentRoom();
  ASSERT_EQ(Room()->therapeuticTools.size(), size_t(steps));
  for (int step = 1; step <= steps; ++step)
    EXPECT_EQ(Tool(step)->object()->activeSelf(), steps < 5 || step <= 2) << "tool " << step;
  RunSeconds(1.6);

  game::Msg::Send("MoveOutAndMoveIn");
  EXPECT_TRUE(Box()->maskObj->activeSelf());
  EXPECT_EQ(probe->Count("OpenPatientMask"), 2);
  ASSERT_TRUE(RunUntil([&] { return probe->Count("MoveOutFinish") == 1; }));
  EXPECT_NEAR(probe->TimeOf("MoveOutFinish") - probe->TimeOf("OpenPatientMask", 1), 1.3, 2 * kFrame);
  EXPECT_TRUE(engine::Log::Contains("MoveOutFinish"));
  for (int step = 1; step <= steps; ++step)
    EXPECT_EQ(Tool(step)->object()->activeSelf(), steps < 5 || step >= 3) << "tool " << step;
  EXPECT_EQ(Tool(3)->isRightPlayFinish, steps >= 5);
  RunSeconds(1.8);
  EXPECT_NEAR(Box()->rect().anchoredPosition().x, Box()->localX, 0.5f);
  EXPECT_FALSE(Box()->maskObj->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Steps, ToolPagesTest, ::testing::Values(4, 5, 6));

TEST_F(TreatmentRoomTest, ATapDuringThePreviousTickBeginsAtOnceAndMovesOutWhenTheTickEnds) {
  MakePatientCurrent();
  UseSteps(3);
  ListenAll();
  OpenTreatmentRoom();
  RunSeconds(1.6);
  Tap(Tool(1)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("MoveIn") == 2; }));
  // Step 2 lasts: it ends only when the patient says so.
  Kid()->autoFinish = false;
  WaitForButtonLock();
  ASSERT_EQ(probe->Count("RightAnimFinish"), 0) << "tool 1's tick is still playing";
  Tap(Tool(2)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("BeginStep") == 2; }));
  EXPECT_EQ(probe->Count("RightAnimFinish"), 0);
  EXPECT_EQ(probe->Values("MoveOut"), std::vector<int>{1});
  ASSERT_TRUE(RunUntil([&] { return probe->Count("RightAnimFinish") == 1; }));
  EXPECT_EQ(probe->Values("MoveOut"), (std::vector<int>{1, 2}));
  EXPECT_EQ(probe->TimeOf("MoveOut", 1), probe->TimeOf("RightAnimFinish"));
}

// The demo's play script chooses on the tray by name; after a wrong choice
// the patient brings the tray back and the script chooses again.
TEST_F(TreatmentRoomTest, APlayScriptPicksTrayItemsByNameAndAgainAfterAWrongOne) {
  MakePatientCurrent();
  ListenAll();
  OpenTreatmentRoom();
  Kid()->rightItem = "cell2";
  RunSeconds(1.6);
  Tap(Tool(1)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("RightAnimFinish") == 1; }));
  RunSeconds(1.0);
  Tap(Tool(2)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("BeginStep") == 2; }));

  game::autoplay::PatientPlay play(rt, Room()->currentPatient.get());
  auto script = [](game::autoplay::PatientPlay& p) -> engine::Routine {
    co_await p.PickTrayItem("cell3");
    co_await p.PickTrayItem("cell2");
  };
  engine::RoutineHandle picking = host->StartRoutine(script(play));
  ASSERT_TRUE(RunUntil([&] { return !picking.running(); })) << LogText();
  EXPECT_EQ(Kid()->chosen, (std::vector<std::string>{"cell3", "cell2"}));
  EXPECT_EQ(probe->Count("MoveCellIn"), 2) << "the tray came in, and back after the wrong set";
  EXPECT_EQ(probe->Count("MoveCellOut"), 2);
  EXPECT_EQ(Room()->stepCount, 3) << "the right set ended the step";
  EXPECT_FALSE(engine::Log::Contains("never offered"));

  // An item the tray doesn't hold is given up on, with a line.
  engine::RoutineHandle missing = host->StartRoutine(play.PickTrayItem("cell9", 2));
  ASSERT_TRUE(RunUntil([&] { return !missing.running(); }));
  EXPECT_TRUE(engine::Log::Contains("the tray never offered \"cell9\""));
}

TEST_F(TreatmentRoomTest, EveryStepEndCountsButTheVisitMovesOnOnce) {
  MakePatientCurrent();
  ListenAll();
  OpenTreatmentRoom();
  Kid()->autoFinish = false;
  RunSeconds(1.6);
  Tap(Tool(1)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("BeginStep") == 1; }));
  // Two ends for step 1 skip tool 2.
  game::Msg::Send("FinishStep");
  game::Msg::Send("FinishStep");
  EXPECT_EQ(Room()->stepCount, 3);
  EXPECT_TRUE(Tool(3)->customBtn_Event->btnEnable);
  RunSeconds(2.5);
  Tap(Tool(2)->object());
  RunSeconds(0.3);
  EXPECT_EQ(probe->Count("BeginStep"), 1) << "tool 2 is not the current one any more";
  WaitForButtonLock();
  Tap(Tool(3)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("BeginStep") == 2; }));
  EXPECT_EQ(probe->Values("BeginStep"), (std::vector<int>{1, 3}));
  // The last end moves the visit on; a stray end after it changes nothing.
  game::Msg::Send("FinishStep");
  ASSERT_TRUE(RunUntil([&] { return game::GameMgr::Instance()->index == 4; }));
  game::Msg::Send("FinishStep");
  RunSeconds(2.5);
  EXPECT_EQ(game::GameMgr::Instance()->index, 4);
  EXPECT_EQ(probe->Count("MoveInLast"), 1);
  EXPECT_EQ(probe->Count("MoveOutLast"), 1);
}

TEST_F(TreatmentRoomTest, TheHomeButtonLeavesDuringAStepAndThePatientStaysWaiting) {
  WriteStubVisitPages(false);
  MakePatientCurrent();
  ListenAll();
  OpenTreatmentRoom();
  Kid()->autoFinish = false;
  engine::Ref<engine::SceneObject> patient = Room()->currentPatient;
  RunSeconds(1.6);
  Tap(Tool(1)->object());
  ASSERT_TRUE(RunUntil([&] { return probe->Count("BeginStep") == 1; }));
  WaitForButtonLock();

  Tap(Room()->homeBtn.get());
  ASSERT_TRUE(RunUntil([&] { return !Room(); }));
  RunFrames(2);
  EXPECT_TRUE(engine::Log::Contains("Analytics event: testKid_back"));
  EXPECT_FALSE(patient) << "the placed patient went with the room";
  EXPECT_EQ(game::UIMgr::Instance()->pageDic.count(game::UIInfo::TreatmentRoomPage), 0u);
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  EXPECT_EQ(data->currentPatientData, nullptr);
  ASSERT_TRUE(data->currentRoomPatientDataList);
  EXPECT_EQ(*data->currentRoomPatientDataList, (std::vector<std::string>{"testKid", "elephant"}));
  EXPECT_EQ(Trace().back(), "show:ConsultationRoomPage");
  EXPECT_EQ(game::GameMgr::Instance()->index, 0);
}

}  // namespace
}  // namespace treatroom_test
