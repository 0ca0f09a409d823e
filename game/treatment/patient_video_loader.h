#pragma once
// PatientVideoLoader: the patient's videos and voice tracks by key, for the
// patient video page and the ending room. The asset build renders them into
// the built-in resources: the video "<key>" is the video clip "Videos/<key>"
// (an MP4 file), the voice "<key>" the sound "Videos/Voices/<key>" (the
// engine's asset kinds must be installed).
//
// Loads complete through an AsyncOperation, so the pages wait the same way a
// download from the content store would make them wait; built-in answers are
// done at once. A missing video or voice is logged
// ("Couldn't load \"<key>\": no such asset") and the load fails.
#include <memory>
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/video/video_player.h"
#include "game/base/asset_loader.h"

namespace game {

// A video: the file the player plays.
class VideoLoad : public AssetOperation {
 public:
  std::string file;
};

// A voice track.
class VoiceLoad : public AssetOperation {
 public:
  engine::SoundClipPtr clip;
};

class PatientVideoLoader {
 public:
  static std::string VideoResourcePath(const std::string& key) { return "Videos/" + key; }
  static std::string VoiceResourcePath(const std::string& key) { return "Videos/Voices/" + key; }

  static std::shared_ptr<VideoLoad> LoadVideoAsync(const std::string& key);
  static std::shared_ptr<VoiceLoad> LoadVoiceAsync(const std::string& key);

  // Takes the player's last picture off its raw image (the surface on the
  // player's object), so a new video never opens on the previous one's frame.
  static void ReleasePicture(engine::VideoPlayer* player);
};

}  // namespace game
