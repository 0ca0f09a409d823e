/*
 * Picks the clip a waiting patient calls with: the asset's own clip wins, otherwise the path is
 * put together afresh on each call. The object's name is part of that path, so renaming the object
 * changes which file is loaded.
 */
#include "game/hospital/room_patient_ctrl.h"

#include <cctype>

#include "engine/prefab/type_registry.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_manager.h"

ENGINE_COMPONENT(game::RoomPatientCtrl) {
  using game::RoomPatientCtrl;
  type.Field("audioClip", &RoomPatientCtrl::audioClip)
      .Field("callLine", &RoomPatientCtrl::callLine)
      .Field("lineObj", &RoomPatientCtrl::lineObj);
}

namespace game {

engine::SoundClipPtr RoomPatientCtrl::CallClip() const {
  if (audioClip) return audioClip.shared();
  if (callLine.empty()) return nullptr;
  std::string code = kytheon::util::KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown);
  // toupper takes an unsigned char value; a negative char would be undefined.
  for (char& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
  return AudioManager::LoadClip("Audio/Lines/" + code + "/" + object()->name() + "Patient/" + callLine);
}

}  // namespace game
