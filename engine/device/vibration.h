#pragma once
// Device vibration. Tools that grind, drill or erase shake the phone a little
// on every contact; here that becomes a rumble of whatever the machine has
// that can rumble (a haptic device, else a game controller or joystick), and
// nothing where it has none.
//
//   engine::Vibration::Vibrate();  // the short standard buzz
//
// Every call is also written to a log (the latest kKeptCalls of them, and a
// running count), in every run, so tests and headless runs can see what the
// game asked for. Headless runs and runs without a display only log: no one
// holds a device there (SetDeviceUse overrides that).
//
// Devices are looked for on the first call and again whenever the number of
// devices SDL sees changes; the SDL subsystems this needs (haptic, joystick,
// game controller) are started on that first call. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace engine {

// One vibration asked of the device.
struct VibrationCall {
  int milliseconds = 0;
  float strength = 1;    // 0..1
  bool rumbled = false;  // a device took it
  double gameTime = 0;   // the runtime's time at the call (0 without a runtime)
};

// Whether vibrations reach a device.
enum class VibrationDeviceUse {
  Auto,    // yes, except in headless runs and without a display (SDL_VIDEODRIVER dummy or offscreen)
  Never,   // only the log
  Always,  // look for a device in any run
};

class Vibration {
 public:
  // The platform's standard short vibration.
  static constexpr int kShortMilliseconds = 60;
  // Calls kept in the log; older ones are dropped (the count goes on).
  static constexpr size_t kKeptCalls = 1000;

  // Logs the call, then rumbles the device (if one can) for `milliseconds`
  // at `strength` (clamped to 0..1). A zero or negative length is logged and
  // does nothing else.
  static void Vibrate(int milliseconds = kShortMilliseconds, float strength = 1.f);

  // The latest calls, oldest first.
  static const std::deque<VibrationCall>& calls();
  // Every call since the start (or the last ClearLog).
  static int64_t count();
  static void ClearLog();

  static void SetDeviceUse(VibrationDeviceUse use);
  static VibrationDeviceUse deviceUse();
  // A device that can rumble is open now.
  static bool hasDevice();

  // Closes the device and stops the SDL subsystems Vibrate started.
  static void Shutdown();
  // Shutdown, empty log, device use back to Auto.
  static void ResetForTests();
};

}  // namespace engine
