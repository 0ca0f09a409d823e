#pragma once
// TherapeuticToolItem: one choice on the item tray, for the steps that offer
// several items (a gel colour, a denture, a filling). Tapping it hands the
// item's sprite to the patient and greys it out.
//
// Bus: every item handles "ClickTherapeuticItem" (map, "index" = the item
// tapped); the item tapped stores its name as the hospital data's
// `currentStepThreeCell` and raises "SelectStep3Item" with its selectSprite.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/hospital/hospital_data.h"
#include "game/ui/custom_btn_event.h"

namespace game {

// Puts a record's picture into a tool or item image at its native size; a
// record without a picture leaves the template's own (a flat box otherwise).
void SetRecordSprite(engine::Image* image, const SpriteRef& sprite);

class TherapeuticToolItem : public engine::Named<TherapeuticToolItem> {
 public:
  std::string therapeuticToolItemName;
  // The button, raising "ClickTherapeuticItem" with the option "index" = the name.
  engine::Ref<CustomBtn_Event> customBtn_Event;
  engine::Ref<engine::Image> toolSprite_Shadow;
  engine::Ref<engine::Image> toolSprite;
  engine::Ref<engine::Image> toolGraySprite;
  // Handed to the patient when the item is chosen.
  std::shared_ptr<engine::Sprite> selectSprite;
  // The item's record.
  TherapeuticStepItem therapeuticStep;
  // The name of the last item tapped on the tray.
  std::string selectName;

  // Takes the record: name, the shadow, icon and grey sprites (native sizes),
  // selectSprite, and the button option "index" = the name.
  void SetInfo(const TherapeuticStepItem& item);
  // "ClickTherapeuticItem" handler.
  void ClickTherapeuticItem(const EventOptions& options);

  void OnWake() override;
  void OnDestroyed() override;
};

}  // namespace game
