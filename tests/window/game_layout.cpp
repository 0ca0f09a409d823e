/*
 * Boots the game headless in this process, steps it to the main page, clicks through to the animal
 * room and reads off two screen points. When a page does not come in time the layout is returned
 * as filled so far, so callers must test for zero points.
 */
#include "tests/window/game_layout.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "game/base/singleton.h"
#include "game/hospital/room_patient_ctrl.h"
#include "tests/support/game_boot.h"

namespace window_test {

Layout ReadLayout(const std::filesystem::path& dir) {
  Layout layout;
  engine::Log::SetEcho(false);
  game::ResetSingletonsForTests();
  app::Options o;
  o.headless = true;
  o.lang = "en";
  o.dataDir = (dir / "layout-data").string();
  o.skipIntro = true;
  std::unique_ptr<app::GameHost> booted = test_support::BootGame(o);  // a grown-up passed the first start earlier
  app::GameHost& host = *booted;
  engine::Runtime& rt = host.runtime();
  auto stepUntil = [&](const std::function<bool()>& done, float seconds) {
    // Seconds are counted in frames, 60 to each: 5 seconds is at most 300 steps, whatever the real
    // time. A condition that is never true runs the full count.
    for (int i = 0; i < int(seconds * 60) && !done(); ++i) {
      host.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  };
  auto shown = [&](const char* name) {
    engine::SceneObject* o = rt.FindObject(name);
    return o && o->activeInHierarchy();
  };
  if (!stepUntil([&] { return shown("MainPage"); }, 5)) return layout;
  stepUntil([] { return false; }, 0.6f);
  engine::SceneObject* hospital = rt.FindObject("HospitalAnimal");
  engine::SceneObject* button = hospital ? hospital->FindPath("Button") : nullptr;
  if (!button) return layout;
  layout.animalHospital = app::GameHost::ScreenPointOf(*button);
  rt.pointer().Press(layout.animalHospital);
  host.Step();
  host.Step();
  rt.pointer().Release(layout.animalHospital);
  if (!stepUntil([&] { return shown("AnimalRoom"); }, 10)) return layout;
  stepUntil([] { return false; }, 1);
  // The middle seat is the one nearest x = 960, half of the 1920 width. With no patient found the
  // point stays zero.
  float best = 1e9f;
  for (game::RoomPatientCtrl* p : rt.FindAll<game::RoomPatientCtrl>(false)) {
    const glm::vec2 at = app::GameHost::ScreenPointOf(*p->object());
    if (std::abs(at.x - 960) < best) best = std::abs(at.x - 960), layout.waitingPatient = at;
  }
  return layout;
}

}  // namespace window_test
