/*
 * Fills a tray item from its record and answers taps on the tray. Each item hears the tap message
 * and compares the name in it with its own; on a match it records the choice, passes its sprite on
 * and turns itself grey. SetInfo has to run before a tap, as it supplies the sprite that the
 * message carries.
 */
#include "game/hospital/therapeutic_tool_item.h"

#include "engine/prefab/type_registry.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/sound/audio_manager.h"

ENGINE_COMPONENT(game::TherapeuticToolItem) {
  using game::TherapeuticToolItem;
  type.Field("therapeuticToolItemName", &TherapeuticToolItem::therapeuticToolItemName)
      .Field("customBtn_Event", &TherapeuticToolItem::customBtn_Event)
      .Field("toolSprite_Shadow", &TherapeuticToolItem::toolSprite_Shadow)
      .Field("toolSprite", &TherapeuticToolItem::toolSprite)
      .Field("toolGraySprite", &TherapeuticToolItem::toolGraySprite);
}

namespace game {
namespace {

// The chime of the tray; an item tapped or gone silences it.
constexpr const char* kTrayChime = "menu tap shining for 3";

void StopTrayChime() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopCommonEffect(kTrayChime);
}

}  // namespace

void TherapeuticToolItem::OnWake() {
  Msg::Add("ClickTherapeuticItem", this, &TherapeuticToolItem::ClickTherapeuticItem);
}

void SetRecordSprite(engine::Image* image, const SpriteRef& sprite) {
  if (!image || !sprite) return;
  image->sprite = sprite.shared();
  image->SetNativeSize();
}

void TherapeuticToolItem::SetInfo(const TherapeuticStepItem& item) {
  therapeuticStep = item;
  therapeuticToolItemName = item.therapeuticToolItemName;
  SetRecordSprite(toolSprite_Shadow.get(), item.therapeuticItemSprite_shadow);
  SetRecordSprite(toolSprite.get(), item.therapeuticItemSprite);
  SetRecordSprite(toolGraySprite.get(), item.therapeuticItemSprite_gray);
  selectSprite = item.SelectSprite.shared();
  if (CustomBtn_Event* btn = customBtn_Event.get()) btn->AddEventOption("index", therapeuticToolItemName);
}

void TherapeuticToolItem::ClickTherapeuticItem(const EventOptions& options) {
  // Comes before the name test, so the chime stops whichever item was tapped.
  StopTrayChime();
  auto index = options.find("index");
  selectName = index == options.end() ? std::string() : index->second;
  if (selectName != therapeuticToolItemName) return;
  // Stored before "SelectStep3Item" goes out, so that a handler of that message already finds the
  // new choice in the hospital data.
  if (HospitalDataMgr* data = HospitalDataMgr::Instance()) data->currentStepThreeCell = therapeuticToolItemName;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect("touch", false, 1.f);
  Msg::Send("SelectStep3Item", selectSprite);
  if (CustomBtn_Event* btn = customBtn_Event.get()) {
    btn->soundType = SoundType::cant_touch;
    // With its event name gone the button no longer announces a tap, so the item can't be chosen a
    // second time.
    btn->eventName.clear();
  }
  if (engine::Image* shadow = toolSprite_Shadow.get()) shadow->object()->SetActive(false);
  if (engine::Image* grey = toolGraySprite.get()) grey->object()->SetActive(true);
}

void TherapeuticToolItem::OnDestroyed() {
  StopTrayChime();
  // This gives up the item's own shares only; a sprite lives on while another holder, such as the
  // patient, still has one.
  for (engine::Image* image : {toolSprite_Shadow.get(), toolSprite.get(), toolGraySprite.get()})
    if (image) image->sprite.reset();
  selectSprite.reset();
}

}  // namespace game
