/*
 * Lets the resources module load sound files by installing a decoder for the SoundClip asset type,
 * unless one is already set.
 */
#include "game/sound/sound_loader.h"

#include "engine/audio/sound_clip.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/resources/resources.h"

namespace game {

void EnsureSoundLoader() {
  if (engine::AssetResolver::Global().HasLoader(engine::SoundClip::kAssetType)) return;
  engine::Resources::SetLoader(engine::SoundClip::kAssetType, [](const std::string& file, const std::string&,
                                                                 const std::type_info&, std::string& error) {
    engine::SoundClipPtr clip = engine::SoundClip::LoadFile(file);
    // A failed decode is reported through the error text; the returned asset then wraps a null
    // clip.
    if (!clip) error = "not a sound file the decoder reads";
    return engine::AnyAsset::Of(std::move(clip));
  });
}

}  // namespace game
