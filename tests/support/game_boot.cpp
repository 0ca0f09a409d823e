/*
 * Boots the game on a prepared data folder and taps its objects. Consent is stored before the host
 * is built, so it is already there when the game starts.
 */
#include "tests/support/game_boot.h"

namespace test_support {

void ReturningPlayer(const std::string& dataDir) { app::StoreConsentForTests(dataDir); }

std::unique_ptr<app::GameHost> BootGame(const app::Options& options) {
  ReturningPlayer(options.dataDir);
  return std::make_unique<app::GameHost>(options);
}

bool TapObject(app::GameHost& host, engine::SceneObject* object) {
  if (!object) return false;
  // The point is taken once, so the release lands there even if the object moves meanwhile.
  const glm::vec2 at = app::GameHost::ScreenPointOf(*object);
  host.runtime().pointer().Press(at);
  host.Step();
  host.Step();
  host.runtime().pointer().Release(at);
  host.Step();
  return true;
}

}  // namespace test_support
