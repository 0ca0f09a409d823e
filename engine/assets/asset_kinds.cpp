#include "engine/assets/asset_kinds.h"

#include <memory>

#include "engine/audio/sound_clip.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

namespace engine {

void InstallEngineAssetKinds() {
  Resources::RegisterType<Sprite>({".svg", ".png"}, [](const std::string& file, std::string& error) {
    std::shared_ptr<Sprite> s = SpriteCache::Shared().LoadSprite(file);
    if (!s) error = "not a picture the renderer reads";
    return s;
  });
  Resources::RegisterType<SoundClip>({".wav", ".ogg"}, [](const std::string& file, std::string& error) {
    SoundClipPtr clip = SoundClip::LoadFile(file);
    if (!clip) error = "not a sound file the decoder reads";
    return clip;
  });
  // Decoded sounds are large: the cache keeps the recent ones within its
  // budget, the rest only while something plays or holds them.
  Resources::SetCost<SoundClip>([](const SoundClip& c) { return c.samples().size() * sizeof(float); });
  Resources::RegisterType<VideoClip>({".mp4"}, [](const std::string& file, std::string&) {
    auto clip = std::make_shared<VideoClip>();
    clip->path = file;
    return clip;
  });
}

}  // namespace engine
