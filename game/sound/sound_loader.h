#pragma once
// Built-in sound files ("sound" resources) are decoded by the engine's clip
// loader. The resources module declares the kind without a loader; until a
// module below the game installs one, the game's sound players install it
// before their first load. Installing is skipped when a loader is in place.
namespace game {

void EnsureSoundLoader();

}  // namespace game
