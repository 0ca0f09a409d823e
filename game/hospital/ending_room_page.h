#pragma once
// EndingRoomPage: the cured patient's goodbye video after the treatment
// (videos name + "_ending", voices name + "_ending_" + "ko"|"en"), opened
// behind the "Tooth" transition. When the video ends or is skipped, the
// patient leaves the room's waiting list, an interstitial ad is shown behind
// the "Curtain" transition, and the visit starts again in the consultation
// room, or the main page opens when the room is empty. It acts on its end
// exactly once.
//
// The page is destroyed at every close.
//
// Bus (owner the page, registered when it starts): "Skip".
#include <memory>

#include "engine/audio/sound_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/video/video_player.h"
#include "game/treatment/patient_video_loader.h"
#include "game/ui/ui_base.h"

namespace game {

class EndingRoomPage : public engine::Named<EndingRoomPage, UIBase> {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::SoundSource> audioSource;
  std::shared_ptr<VideoLoad> videoClipHandle;
  std::shared_ptr<VoiceLoad> audioClipHandle;
  // The end has been acted on.
  bool isSkip = false;

  void RegisterEventFun() override;
  void Init() override;

  // "Skip" handler, also run when the video reaches its end.
  void Skip_Btn();

  void OnStart() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  engine::Routine Load();
  void OnPrepared();
  engine::Routine Leave();
  void Release();
};

}  // namespace game
