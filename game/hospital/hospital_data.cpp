/*
 * Hands out a patient's room entries and registers the data asset's records with their fields. The
 * records nest: HospitalData holds HospitalInfo entries, these hold patients, a patient holds
 * treatment steps, and a step may hold items to choose from.
 */
#include "game/hospital/hospital_data.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"

namespace game {

// A non-null result has at least one entry, so a caller may take the first without a size check.
// It points at the member itself, so it is valid only as long as this HospitalData lives.
const std::vector<HospitalInfo>* HospitalData::GetSceneDataClassList() const {
  if (HospitalInfoList.empty()) {
    engine::Log::Error("数据为空");
    return nullptr;
  }
  return &HospitalInfoList;
}

}  // namespace game

// The quoted names are what the content goes by, so they have to stay as they are even if a member
// is renamed.
ENGINE_RECORD(game::TherapeuticStepItem) {
  type.Field("therapeuticToolItemName", &game::TherapeuticStepItem::therapeuticToolItemName)
      .Field("SelectSprite", &game::TherapeuticStepItem::SelectSprite)
      .Field("therapeuticItemSprite", &game::TherapeuticStepItem::therapeuticItemSprite)
      .Field("therapeuticItemSprite_shadow", &game::TherapeuticStepItem::therapeuticItemSprite_shadow)
      .Field("therapeuticItemSprite_gray", &game::TherapeuticStepItem::therapeuticItemSprite_gray);
}

ENGINE_RECORD(game::TherapeuticStep) {
  type.Field("therapeuticToolName", &game::TherapeuticStep::therapeuticToolName)
      .Field("shadowSprite", &game::TherapeuticStep::shadowSprite)
      .Field("glowSprite", &game::TherapeuticStep::glowSprite)
      .Field("therapeuticSprite", &game::TherapeuticStep::therapeuticSprite)
      .Field("therapeuticGraySprite", &game::TherapeuticStep::therapeuticGraySprite)
      .Field("therapeuticStepItemList", &game::TherapeuticStep::therapeuticStepItemList);
}

ENGINE_RECORD(game::NpcDataInfo) {
  type.Field("npcName", &game::NpcDataInfo::npcName)
      .Field("cutToSadIcon", &game::NpcDataInfo::cutToSadIcon)
      .Field("cutToHappyIcon", &game::NpcDataInfo::cutToHappyIcon)
      .Field("therapeuticStepList", &game::NpcDataInfo::therapeuticStepList);
}

ENGINE_RECORD(game::HospitalInfo) {
  type.Field("consultationRoomName", &game::HospitalInfo::consultationRoomName)
      .Field("npcDataInfoList", &game::HospitalInfo::npcDataInfoList);
}

ENGINE_RECORD(game::HospitalData) { type.Field("HospitalInfoList", &game::HospitalData::HospitalInfoList); }
