// The voice request with its reminder: the step line after its delay, one
// reminder after the child has left the screen alone, and how requests,
// touches and StopVoice interrupt it.
#include "sound_fixture.h"

namespace sound_test {
namespace {

constexpr double kSlack = 0.05;  // three frames
const std::string kLine = "elephant_remove tartar";
const std::string kReminder = "elephant_let's wash";
const std::string kChime = "menu tap shining for 3";

class VoiceReminderTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    PutLine(kLine, 0.5);
    PutLine(kReminder, 0.5);
    PutLine("elephant_cover teeth", 0.5);
    PutLine("elephant_let's cover", 0.5);
    PutCommon(kChime, 0.2);
  }
};

TEST_F(VoiceReminderTest, TheLineStartsAfterItsDelayAndTheReminderAfterTheIdleIntervalWithTheChime) {
  audio->PlayVoice(kLine, kReminder, 1.f, 3.f);
  Run(10);
  ASSERT_EQ(Started(), (std::vector<std::string>{kLine, kReminder, kChime}));
  EXPECT_NEAR(StartOf(kLine), 1.0, kSlack);
  EXPECT_NEAR(StartOf(kReminder), 1.5 + 3.0, kSlack) << "3 s of silence after the line ended";
  EXPECT_DOUBLE_EQ(StartOf(kChime), StartOf(kReminder));
  // The request is over.
  EXPECT_FALSE(audio->checkCount);
  EXPECT_FALSE(audio->checkStopVoice);
  EXPECT_EQ(audio->clipName, "");
  EXPECT_EQ(audio->nextClipName, "");
  EXPECT_EQ(audio->intervalTime, 0.f);
}

TEST_F(VoiceReminderTest, WithoutAReminderLineTheLineIsRepeatedOnceWithoutTheChime) {
  audio->PlayVoice(kLine, 0.5f, 3.f);
  Run(12);
  ASSERT_EQ(Started(), (std::vector<std::string>{kLine, kLine}));
  EXPECT_NEAR(StartOf(kLine, 1), 0.5 + 0.5 + 3.0, kSlack);
}

TEST_F(VoiceReminderTest, HoldingAFingerOnTheScreenPostponesTheReminder) {
  audio->PlayVoice(kLine, kReminder, 1.f, 3.f);
  Run(2.5);  // the line has ended; 1 s of idle time is counted
  rt.pointer().Press({100, 100});
  Run(8);
  EXPECT_EQ(Starts(kReminder), 0) << "no idle time while a finger is down";
  rt.pointer().Release({100, 100});
  const double released = now();
  Run(5);
  EXPECT_NEAR(StartOf(kReminder), released + 3.0, kSlack) << "the touch reset the idle time";
}

TEST_F(VoiceReminderTest, TimeAwayFromTheAppIsNotIdleTime) {
  audio->PlayVoice(kLine, kReminder, 1.f, 3.f);
  Run(2.5);  // the line has ended; 1 s of idle time is counted
  rt.NotifyFocus(false);
  Run(8);
  EXPECT_EQ(Starts(kReminder), 0) << "the child is not there to be reminded";
  rt.NotifyFocus(true);
  const double back = now();
  Run(5);
  EXPECT_NEAR(StartOf(kReminder), back + 2.0, kSlack) << "the idle time counted before goes on";
}

TEST_F(VoiceReminderTest, ANewRequestTakesOverThePendingOne) {
  audio->PlayVoice(kLine, kReminder, 1.f, 3.f);
  Run(0.5);
  audio->PlayVoice("elephant_cover teeth", "elephant_let's cover", 1.f, 3.f);
  Run(10);
  // The first start step (at 1 s) already speaks the newer line; the second
  // (at 1.5 s) finds it on the source and leaves it alone.
  ASSERT_EQ(Started(), (std::vector<std::string>{"elephant_cover teeth", "elephant_let's cover", kChime}));
  EXPECT_NEAR(StartOf("elephant_cover teeth"), 1.0, kSlack);
  EXPECT_NEAR(StartOf("elephant_let's cover"), 1.5 + 3.0, kSlack);
}

TEST_F(VoiceReminderTest, TheSameLineAlreadyOnTheSourceIsNotRestarted) {
  audio->PlayVoice(kLine, kReminder, 0.5f, 3.f);
  Run(0.7);  // the line plays
  audio->PlayVoice(kLine, kReminder, 0.1f, 3.f);
  Run(0.5);
  EXPECT_EQ(Starts(kLine), 1);
  EXPECT_TRUE(audio->checkCount);
}

TEST_F(VoiceReminderTest, StopVoiceWithDelayLetsTheLineFinishAndNoReminderFollows) {
  audio->PlayVoice(kLine, kReminder, 0.5f, 3.f);
  Run(0.7);
  audio->StopVoice(true);
  Run(0.1);
  EXPECT_TRUE(audio->voiceSource->isPlaying()) << "the line goes on";
  Run(8);
  EXPECT_EQ(Started(), std::vector<std::string>{kLine});
  EXPECT_FALSE(audio->checkStopVoice);
  EXPECT_EQ(audio->clipName, "");
}

TEST_F(VoiceReminderTest, StopVoiceWithoutDelaySilencesAtOnceAndAPendingStartSpeaksNothing) {
  audio->PlayVoice(kLine, kReminder, 0.5f, 3.f);
  Run(0.7);
  audio->StopVoice(false);
  EXPECT_FALSE(audio->voiceSource->isPlaying());
  EXPECT_EQ(audio->clipName, "");
  EXPECT_EQ(audio->nextClipName, "");
  EXPECT_FALSE(audio->checkCount);

  audio->PlayVoice("elephant_cover teeth", "elephant_let's cover", 1.f, 3.f);
  audio->StopVoice(false);  // a button opened a page before the line began
  Run(8);
  EXPECT_EQ(Started(), std::vector<std::string>{kLine});
}

TEST_F(VoiceReminderTest, ALineStartedWhileTheRequestClosesGetsNoReminder) {
  audio->PlayVoice(kLine, kReminder, 0.5f, 3.f);
  Run(0.6);
  audio->StopVoice(true);  // closing until the voice falls silent
  audio->PlayVoice("elephant_cover teeth", "elephant_let's cover", 0.2f, 3.f);
  Run(8);
  EXPECT_EQ(Started(), (std::vector<std::string>{kLine, "elephant_cover teeth"}));
  EXPECT_FALSE(audio->checkCount);
}

TEST_F(VoiceReminderTest, AMissingReminderLineClosesTheRequestQuietly) {
  audio->PlayVoice(kLine, "no such line", 0.5f, 1.f);
  Run(3);
  EXPECT_EQ(Started(), (std::vector<std::string>{kLine, kChime}));
  EXPECT_FALSE(audio->checkStopVoice);
  EXPECT_EQ(audio->clipName, "");
}

}  // namespace
}  // namespace sound_test
