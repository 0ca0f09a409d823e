#include "tests/support/game_boot.h"

namespace test_support {

void ReturningPlayer(const std::string& dataDir) { app::StoreConsentForTests(dataDir); }

std::unique_ptr<app::GameHost> BootGame(const app::Options& options) {
  ReturningPlayer(options.dataDir);
  return std::make_unique<app::GameHost>(options);
}

}  // namespace test_support
