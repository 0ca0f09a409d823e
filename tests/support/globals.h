#pragma once
// One reset of every global the game and its engine keep between tests in a
// process: the log (cleared, echo off), the application's settings and
// opened links, the singletons, the bus, resource roots and caches, the asset
// loader, the contents language, the server base, the kit seams (remote
// configuration, analytics, the hospital's handlers), the clock, vibration
// and the sound mixer (headless, by game time; recording the starts is the
// test's own SoundStartRecorder). Stored settings are a file of the test's
// own folder and stay with it.
//
// Call it first in SetUp; a fixture then sets what it needs on top.
namespace test_support {

void ResetGlobals();

}  // namespace test_support
