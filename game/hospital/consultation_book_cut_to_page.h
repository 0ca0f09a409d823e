#pragma once
// ConsultationBookCutToPage: the consultation book that slides up over the
// consultation room (top layer, kept between visits). It has two modes,
// chosen by the page it was opened after:
//
// - after ConsultationRoomPage, the sad face: the picked patient's sad face
//   for 3 s, then the visit moves on (GameMgr::index + 1); the book slides
//   away on "CutToComeOut" once the patient video is ready;
// - after EndingRoomPage, the stamp: the happy face, the patient leaves the
//   waiting list, the stamp comes down with its sound, and the visit starts
//   again in the same room, or the main page opens when the room is empty.
//
// The book takes the colours of the room being visited; in the family room
// its banner backdrop is invisible.
//
// Bus: handles "CutToComeOut" (no argument), registered when the page starts.
#include <glm/glm.hpp>

#include "engine/audio/sound_clip.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/ui/ui_base.h"

namespace game {

class ConsultationBookCutToPage : public engine::Named<ConsultationBookCutToPage, UIBase> {
 public:
  static constexpr float kSlideSeconds = 1.5f;
  static constexpr float kSadFaceSeconds = 3.f;

  // The book, which slides vertically; its local y is 0 when shown.
  engine::Ref<engine::SceneObject> obj;
  // The book's local y once it has slid away.
  float comeOutPosY = -1600;
  // The patient's face.
  engine::Ref<engine::Image> headIcon;
  // Stamp art, hidden in the sad-face mode.
  engine::Ref<engine::SceneObject> stamp;
  // The stamp animation ("animation") and its sound.
  engine::Ref<engine::SkeletonImage> stampAnim;
  engine::AssetRef<engine::SoundClip> stampAudio;
  // The page background, its decoration, and their looks per room.
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> decBg;
  std::shared_ptr<engine::Sprite> animalSpr;
  std::shared_ptr<engine::Sprite> peopleSpr;
  // Backdrop of the banner ad.
  engine::Ref<engine::Image> adBg;

  void OnStart() override;
  // Each time it is shown: slide in, run the mode, set the colours.
  void Enable() override;
  // When hidden: the book's tweens stop and the face is cleared.
  void OnDisabled() override;

  // The colours of the room being visited.
  void SetColors();
  // "CutToComeOut": slide away, then hide the page.
  void CutToComeOut();

 private:
  engine::Routine SadFace();
  engine::Routine Stamp();
  engine::Routine ComeOut();
  engine::Routine PlayStampAudioLater();
  void ShowFace(const engine::AssetRef<engine::Sprite>& face);
  void CloseSelf();

  // The looks the asset gives bg and decBg, for rooms without their own.
  bool haveAssetLooks_ = false;
  glm::vec4 assetBgColor_{1};
  std::shared_ptr<engine::Sprite> assetDecSprite_;
};

}  // namespace game
