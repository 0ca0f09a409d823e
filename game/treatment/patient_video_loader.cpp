/*
 * Looks up a patient's video or voice in the built-in resources and returns the answer as an
 * operation that is already finished, either succeeded or failed. The caller gets an operation
 * object in both cases and reads the payload only after success.
 */
#include "game/treatment/patient_video_loader.h"

#include "engine/assets/asset_kinds.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/video/video_surface.h"
#include "game/sound/audio_manager.h"

namespace game {

std::shared_ptr<VideoLoad> PatientVideoLoader::LoadVideoAsync(const std::string& key) {
  auto op = std::make_shared<VideoLoad>();
  if (std::shared_ptr<engine::VideoClip> clip = engine::Resources::Load<engine::VideoClip>(VideoResourcePath(key))) {
    // The payload is stored before the operation is marked done, so whoever sees the success also
    // finds the file.
    op->file = clip->path;
    op->Succeed();
  } else {
    engine::Log::Error("Couldn't load \"" + key + "\": no such asset");
    op->Fail("no such asset");
  }
  return op;
}

std::shared_ptr<VoiceLoad> PatientVideoLoader::LoadVoiceAsync(const std::string& key) {
  auto op = std::make_shared<VoiceLoad>();
  if (engine::SoundClipPtr clip = AudioManager::LoadClip(VoiceResourcePath(key))) {
    op->clip = std::move(clip);
    op->Succeed();
  } else {
    engine::Log::Error("Couldn't load \"" + key + "\": no such asset");
    op->Fail("no such asset");
  }
  return op;
}

void PatientVideoLoader::ReleasePicture(engine::VideoPlayer* player) {
  if (!player) return;
  // The player's object may carry several surfaces, and a surface may have no image, so each one
  // is checked.
  for (engine::VideoSurface* surface : player->object()->GetAll<engine::VideoSurface>())
    if (engine::RawImage* image = surface->image.get()) image->texture.reset();
}

}  // namespace game
