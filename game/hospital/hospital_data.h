#pragma once
// The records of a patient's data asset ("<patient name>Data"), made in the
// editor and delivered as downloadable content: the patient's treatment steps
// with the sprites of their tools and items, and the faces shown on the
// consultation book. Content names the types by their class names
// ("HospitalData", "NpcDataInfo", ...) and sprites by asset path.
#include <string>
#include <vector>

#include "engine/prefab/asset_resolver.h"
#include "engine/render/texture.h"

namespace game {

using SpriteRef = engine::AssetRef<engine::Sprite>;

// One choice of a step that offers several ("cell1", "cell2", "cell3").
struct TherapeuticStepItem {
  std::string therapeuticToolItemName;
  SpriteRef SelectSprite;                  // handed to the patient when the item is chosen
  SpriteRef therapeuticItemSprite;         // the item's icon
  SpriteRef therapeuticItemSprite_shadow;  // its shadow
  SpriteRef therapeuticItemSprite_gray;    // the icon after the item was chosen
};

// One step of a treatment: one tool button in the toolbox.
struct TherapeuticStep {
  std::string therapeuticToolName;  // also the toolbox button's name and the value it sends
  SpriteRef shadowSprite;
  SpriteRef glowSprite;  // shown around the tool while it is the one to take
  SpriteRef therapeuticSprite;
  SpriteRef therapeuticGraySprite;                           // while the tool may not be taken yet
  std::vector<TherapeuticStepItem> therapeuticStepItemList;  // empty for most steps
};

// One patient.
struct NpcDataInfo {
  std::string npcName;                               // the name the waiting lists use
  SpriteRef cutToSadIcon;                            // consultation book, before the treatment
  SpriteRef cutToHappyIcon;                          // after it
  std::vector<TherapeuticStep> therapeuticStepList;  // in order; its length is the number of steps
};

// One room's entry; the first patient record is the one used.
struct HospitalInfo {
  std::string consultationRoomName;  // "AnimalRoom" or "FinkoFamilyRoom"
  std::vector<NpcDataInfo> npcDataInfoList;
};

// The data asset of one patient.
struct HospitalData {
  std::vector<HospitalInfo> HospitalInfoList;

  // HospitalInfoList when it holds an entry; otherwise logs "数据为空" and
  // returns nullptr.
  const std::vector<HospitalInfo>* GetSceneDataClassList() const;
};

}  // namespace game
