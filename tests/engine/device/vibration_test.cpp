// Device vibration: every call is logged in every run; a rumble reaches the
// device SDL offers (here a virtual game controller or joystick whose rumble
// callback the test hears) only where devices are used at all.
#include "engine/device/vibration.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace {

using engine::Vibration;
using engine::VibrationDeviceUse;

// Rumbles a virtual device received, as (low, high) motor speeds.
std::vector<std::pair<Uint16, Uint16>> g_rumbles;

// Passed to SDL as a plain C callback, so it records into a global instead of the fixture. The 0
// it returns reports success to SDL, and a rumble can then count as delivered.
int SDLCALL RecordRumble(void*, Uint16 low, Uint16 high) {
  g_rumbles.push_back({low, high});
  return 0;
}

class VibrationTest : public ::testing::Test {
 protected:
  // The global list is cleared after the reset, because letting go of a device can itself send a
  // (0, 0) rumble, which would otherwise be counted in the next test.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Application::ResetForTests();
    Vibration::ResetForTests();
    g_rumbles.clear();
    // SDL counts these starts, so each one needs the matching SDL_QuitSubSystem in TearDown.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    for (int index : attached_) SDL_JoystickDetachVirtual(index);
    Vibration::ResetForTests();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  }

  // Plugs in a virtual device: a game controller (buttons and sticks SDL
  // maps by itself) or a bare joystick, with or without rumble motors.
  int Attach(bool gameController, bool rumble) {
    SDL_VirtualJoystickDesc desc;
    // Zeroing leaves the callbacks null, so a device asked for without rumble really has none for
    // SDL to call.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = gameController ? SDL_CONTROLLER_AXIS_MAX : 2;
    desc.nbuttons = gameController ? SDL_CONTROLLER_BUTTON_MAX : 4;
    desc.name = gameController ? "test pad" : "test stick";
    if (rumble) desc.Rumble = RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // A fatal ASSERT needs a function that returns void, and this one returns the index.
    EXPECT_GE(index, 0) << SDL_GetError();
    attached_.push_back(index);
    return index;
  }
  std::vector<int> attached_;
};

TEST_F(VibrationTest, EveryCallIsLoggedWithItsLengthStrengthAndGameTime) {
  engine::Runtime rt;
  // A frame is stepped first so that the game time compared below is not just the value the clock
  // starts with.
  rt.Step(0.5f);
  Vibration::Vibrate();
  Vibration::Vibrate(200, 1.7f);
  // A length of zero still takes its place in the log and the count, which makes three calls.
  Vibration::Vibrate(0);
  ASSERT_EQ(Vibration::calls().size(), 3u);
  EXPECT_EQ(Vibration::count(), 3);
  EXPECT_EQ(Vibration::calls()[0].milliseconds, Vibration::kShortMilliseconds);
  EXPECT_FLOAT_EQ(Vibration::calls()[1].strength, 1.f) << "strength is clamped to 0..1";
  EXPECT_EQ(Vibration::calls()[1].milliseconds, 200);
  EXPECT_NEAR(Vibration::calls()[0].gameTime, rt.time().time, 1e-9);
  for (const auto& call : Vibration::calls()) EXPECT_FALSE(call.rumbled) << "no display here: nothing to rumble";
}

TEST_F(VibrationTest, TheLogKeepsTheLatestCallsAndCountsThemAll) {
  // Call i asks for i + 1 milliseconds, so each length tells which call it was. With 1 to 5
  // dropped, the front entry is 6.
  for (size_t i = 0; i < Vibration::kKeptCalls + 5; ++i) Vibration::Vibrate(int(i) + 1);
  EXPECT_EQ(Vibration::count(), int64_t(Vibration::kKeptCalls + 5));
  ASSERT_EQ(Vibration::calls().size(), Vibration::kKeptCalls);
  EXPECT_EQ(Vibration::calls().front().milliseconds, 6) << "the oldest five are dropped";
}

TEST_F(VibrationTest, ARumbleReachesTheFirstDeviceWithMotors) {
  struct Case {
    const char* what;
    bool gameController;
  };
  for (const Case& c : {Case{"game controller", true}, Case{"bare joystick", false}}) {
    SCOPED_TRACE(c.what);
    // The round before ends with the stop rumble still in the list, which would spoil the count of
    // two below.
    g_rumbles.clear();
    Attach(c.gameController, false);  // no motors: passed over
    Attach(c.gameController, true);
    Vibration::SetDeviceUse(VibrationDeviceUse::Always);

    Vibration::Vibrate(120, 1.f);
    Vibration::Vibrate(120, 0.5f);
    EXPECT_TRUE(Vibration::hasDevice());
    // Fatal, because the next two lines index the list.
    ASSERT_EQ(g_rumbles.size(), 2u);
    EXPECT_EQ(g_rumbles[0], std::make_pair(Uint16(0xFFFF), Uint16(0xFFFF)));
    // Half of 65535 is 32767.5, which rounds up to 0x8000; cutting it off would give 0x7FFF. Both
    // motors get the same speed.
    EXPECT_EQ(g_rumbles[1], std::make_pair(Uint16(0x8000), Uint16(0x8000)));
    EXPECT_TRUE(Vibration::calls().back().rumbled);

    // Letting go of a rumbling device stops its motors.
    Vibration::ResetForTests();
    EXPECT_EQ(g_rumbles.back(), std::make_pair(Uint16(0), Uint16(0)));
    for (int index : attached_) SDL_JoystickDetachVirtual(index);
    // An index kept here could later name a device attached in the next round.
    attached_.clear();
  }
}

TEST_F(VibrationTest, HeadlessRunsAndDevicesWithoutMotorsOnlyLog) {
  Attach(true, true);
  engine::Application::SetHeadless(true);
  Vibration::Vibrate();
  // Never is set before headless is lifted, so the first call is held back by headless alone and
  // the second by Never alone, with a rumbling pad plugged in for both.
  Vibration::SetDeviceUse(VibrationDeviceUse::Never);
  engine::Application::SetHeadless(false);
  Vibration::Vibrate();
  EXPECT_TRUE(g_rumbles.empty()) << "headless and Never runs leave the device alone";

  for (int index : attached_) SDL_JoystickDetachVirtual(index);
  attached_.clear();
  Attach(true, false);
  // With use forced on, the missing motors are the one thing left to keep this call from rumbling.
  Vibration::SetDeviceUse(VibrationDeviceUse::Always);
  Vibration::Vibrate();
  EXPECT_FALSE(Vibration::hasDevice());
  EXPECT_FALSE(Vibration::calls().back().rumbled);
  EXPECT_EQ(Vibration::count(), 3);
}

TEST_F(VibrationTest, ADevicePluggedInLaterIsFoundAndOneUnpluggedIsLetGo) {
  Vibration::SetDeviceUse(VibrationDeviceUse::Always);
  // A call that finds nothing must not settle the matter: the next one has to look for a device
  // again.
  Vibration::Vibrate();
  EXPECT_FALSE(Vibration::calls().back().rumbled) << "nothing plugged in yet";
  const int pad = Attach(true, true);
  Vibration::Vibrate();
  EXPECT_TRUE(Vibration::calls().back().rumbled);
  SDL_JoystickDetachVirtual(pad);
  attached_.clear();
  Vibration::Vibrate(80, 0.3f);
  EXPECT_FALSE(Vibration::calls().back().rumbled);
  EXPECT_FALSE(Vibration::hasDevice());
  // The single entry comes from the call made while the pad was plugged in; neither the later call
  // nor the release of the lost pad reached the callback.
  EXPECT_EQ(g_rumbles.size(), 1u);
}

}  // namespace
