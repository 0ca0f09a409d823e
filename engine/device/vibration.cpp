/*
 * Plays vibration requests on one device and keeps a bounded log of them, played or not. Vibrate
 * clamps the strength, stamps the game time and turns to the Rumbler when the request has an
 * effect and the device use allows it. The Rumbler starts SDL subsystems on first use, holds one
 * open device and searches again once that is gone. All of this lives in one State without
 * locking, so calls belong on one thread.
 */
#include "engine/device/vibration.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

// The device that takes the rumbles: one of the three, or none.
struct Rumbler {
  Uint32 started = 0;  // the SDL subsystems started here
  bool looked = false;
  // No device count equals -1, so the first Find always searches.
  int seenHaptics = -1, seenJoysticks = -1;
  SDL_Haptic* haptic = nullptr;
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;

  bool open() const { return haptic || controller || joystick; }

  void Close() {
    if (haptic) SDL_HapticClose(haptic);
    if (controller) SDL_GameControllerClose(controller);
    if (joystick) SDL_JoystickClose(joystick);
    haptic = nullptr;
    controller = nullptr;
    joystick = nullptr;
    // Whatever comes next is looked for afresh.
    seenHaptics = seenJoysticks = -1;
  }

  void StartSubsystems() {
    if (looked) return;
    // Set before trying, so a failed start isn't repeated and logged at each vibration; Shutdown
    // resets it.
    looked = true;
    // Each on its own: a machine without haptics may still have a controller.
    for (Uint32 flag : {Uint32(SDL_INIT_HAPTIC), Uint32(SDL_INIT_JOYSTICK), Uint32(SDL_INIT_GAMECONTROLLER)}) {
      // A subsystem that already runs stays out of started, so Shutdown won't take it from the
      // code that started it.
      if (SDL_WasInit(flag)) continue;
      if (SDL_InitSubSystem(flag) == 0)
        started |= flag;
      else
        Log::Info(std::string("Vibration: no SDL subsystem ") + std::to_string(flag) + " (" + SDL_GetError() + ")");
    }
  }

  // The open device is still there.
  bool StillAttached() const {
    if (controller) return SDL_GameControllerGetAttached(controller);
    if (joystick) return SDL_JoystickGetAttached(joystick);
    // A haptic device isn't queried: once open, it counts as attached until Close.
    return haptic != nullptr;
  }

  // Opens the first device that can rumble; looks again only when the
  // number of devices has changed since the last look.
  void Find() {
    if (open()) {
      if (StillAttached()) return;
      Close();
    }
    const int haptics = SDL_WasInit(SDL_INIT_HAPTIC) ? SDL_NumHaptics() : 0;
    const int joysticks = SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_NumJoysticks() : 0;
    // Keeps devices without rumble from being reopened at each call. Close resets both counts, so
    // a lost device is replaced even if the numbers match.
    if (haptics == seenHaptics && joysticks == seenJoysticks) return;
    seenHaptics = haptics;
    seenJoysticks = joysticks;
    // Haptic devices are tried before joysticks, and !open() ends both loops at the first that
    // works. Rejected devices are closed again.
    for (int i = 0; i < haptics && !open(); ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (!h) continue;
      if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        haptic = h;
        Log::Info(std::string("Vibration: rumbling ") + (SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
      } else {
        SDL_HapticClose(h);
      }
    }
    for (int i = 0; i < joysticks && !open(); ++i) {
      if (SDL_IsGameController(i)) {
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) {
          controller = c;
          Log::Info(std::string("Vibration: rumbling ") +
                    (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller"));
        } else if (c) {
          SDL_GameControllerClose(c);
        }
        // A controller without rumble isn't tried a second time as a plain joystick.
        continue;
      }
      SDL_Joystick* j = SDL_JoystickOpen(i);
      if (j && SDL_JoystickHasRumble(j)) {
        joystick = j;
        Log::Info(std::string("Vibration: rumbling ") + (SDL_JoystickName(j) ? SDL_JoystickName(j) : "a joystick"));
      } else if (j) {
        SDL_JoystickClose(j);
      }
    }
  }

  bool Rumble(int milliseconds, float strength) {
    StartSubsystems();
    // Lets SDL notice plugged and unplugged devices before Find checks them, even if no events
    // were pumped since.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
    Find();
    if (!open()) return false;
    // Maps 0..1 to SDL's 16-bit range: 0.5 gives 32767.5, rounded to 32768. The strength must
    // already be clamped, or the cast would wrap.
    const Uint16 motor = Uint16(std::lround(strength * 0xFFFF));
    const Uint32 ms = Uint32(milliseconds);
    int result = -1;
    // Find leaves at most one of the three open, so one call sets the result.
    if (haptic) result = SDL_HapticRumblePlay(haptic, strength, ms);
    if (controller) result = SDL_GameControllerRumble(controller, motor, motor, ms);
    if (joystick) result = SDL_JoystickRumble(joystick, motor, motor, ms);
    return result == 0;
  }

  void Shutdown() {
    // Devices are closed while their subsystems still run.
    Close();
    if (started) SDL_QuitSubSystem(started);
    *this = Rumbler{};
  }
};

struct State {
  std::deque<VibrationCall> calls;
  int64_t count = 0;
  VibrationDeviceUse use = VibrationDeviceUse::Auto;
  Rumbler rumbler;
};

State& S() {
  static State s;
  return s;
}

bool NoDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // An unset variable counts as having a display.
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

bool DeviceWanted() {
  switch (S().use) {
    case VibrationDeviceUse::Never:
      return false;
    case VibrationDeviceUse::Always:
      return true;
    case VibrationDeviceUse::Auto:
      return !Application::headless() && !NoDisplay();
  }
  return false;
}

}  // namespace

void Vibration::Vibrate(int milliseconds, float strength) {
  State& s = S();
  VibrationCall call;
  call.milliseconds = milliseconds;
  call.strength = std::clamp(strength, 0.f, 1.f);
  if (Runtime* rt = Runtime::Current()) call.gameTime = rt->time().time;
  // Requests without duration or strength skip the device but are still logged, with rumbled left
  // at its default.
  if (milliseconds > 0 && call.strength > 0 && DeviceWanted())
    call.rumbled = s.rumbler.Rumble(milliseconds, call.strength);
  s.calls.push_back(call);
  // Only the log is trimmed; count goes on past kKeptCalls.
  if (s.calls.size() > kKeptCalls) s.calls.pop_front();
  ++s.count;
}

const std::deque<VibrationCall>& Vibration::calls() { return S().calls; }
int64_t Vibration::count() { return S().count; }

void Vibration::ClearLog() {
  S().calls.clear();
  S().count = 0;
}

void Vibration::SetDeviceUse(VibrationDeviceUse use) {
  S().use = use;
  // DeviceWanted would only stop further rumbles; closing releases the device at once. A later
  // Vibrate under another setting finds one again.
  if (use == VibrationDeviceUse::Never) S().rumbler.Close();
}

VibrationDeviceUse Vibration::deviceUse() { return S().use; }
bool Vibration::hasDevice() { return S().rumbler.open(); }

void Vibration::Shutdown() { S().rumbler.Shutdown(); }

void Vibration::ResetForTests() {
  Shutdown();
  ClearLog();
  S().use = VibrationDeviceUse::Auto;
}

}  // namespace engine
