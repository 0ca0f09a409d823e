#pragma once
// The loaders of the engine's own asset kinds for built-in resources and for
// content that names assets by path: sprites (SVG/PNG, through the sprite
// cache so SVG stays crisp at the size it is drawn), sound clips and video
// clips. Installed once at start-up (and by tests that load content).
#include <string>

namespace engine {

// A video to play: the file a video player opens (kind "video").
struct VideoClip {
  static constexpr const char* kAssetType = "video";
  std::string path;
};

void InstallEngineAssetKinds();

}  // namespace engine
