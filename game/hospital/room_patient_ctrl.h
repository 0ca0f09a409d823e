#pragma once
// RoomPatientCtrl: the voice of one waiting patient in a consultation room —
// its call, and the speech mark shown while it speaks. The room's voice
// routine makes the patients speak in turn.
//
// The call is `audioClip` when the asset sets one; otherwise the line
// `callLine` of the patient named like this object, in the contents language
// ("Audio/Lines/KO|EN/<name>Patient/<callLine>"), so the call follows a
// language change without a new asset.
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/asset_resolver.h"

namespace game {

class RoomPatientCtrl : public engine::Named<RoomPatientCtrl> {
 public:
  engine::AssetRef<engine::SoundClip> audioClip;
  std::string callLine;
  // The speech mark, shown while the patient speaks.
  engine::Ref<engine::SceneObject> lineObj;

  // The call to play now (nullptr when there is none).
  engine::SoundClipPtr CallClip() const;
  // The patient's figure is shown.
  bool shown() const { return object()->activeSelf(); }
};

}  // namespace game
