#pragma once
// Booting the game for a test as a returning player finds it: the data
// folder already holds the consent a grown-up gave on an earlier first start
// (and the permission notice seen), so the game goes straight on to its
// pages. Tests of the first start itself boot without it.
//
//   app::Options o;
//   o.headless = true;
//   o.dataDir = (root() / "data").string();
//   host_ = test_support::BootGame(o);
#include <memory>
#include <string>

#include "app/game_host.h"

namespace test_support {

// Makes `dataDir` a returning player's folder. The one place tests give
// consent: BootGame calls it, and so does a test that starts the real
// program on a data folder of its own.
void ReturningPlayer(const std::string& dataDir);

// The game booted on `options`, its data folder a returning player's.
std::unique_ptr<app::GameHost> BootGame(const app::Options& options);

// Taps `object` where it is drawn, through the host's pointer as a finger
// does: down for two frames, then up, and one frame for the release to act.
// False (and nothing tapped) when there is no object.
bool TapObject(app::GameHost& host, engine::SceneObject* object);

}  // namespace test_support
