/*
 * Turns a finished click into a bus message: Excute awaits the base click, then SendEvent merges
 * the configured pairs into the run-time map and sends the name with or without it. The other
 * methods only edit the stored name and map, so what they change shows at the next send.
 */
#include "game/ui/custom_btn_event.h"

#include "engine/prefab/type_registry.h"
#include "game/base/content_bus_names.h"
#include "game/base/msg.h"

ENGINE_RECORD(game::EventKeyValue) {
  type.Field("key", &game::EventKeyValue::key).Field("value", &game::EventKeyValue::value);
}
ENGINE_COMPONENT(game::CustomBtn_Event) {
  type.Base<game::CustomBtn>()
      .Field("eventName", &game::CustomBtn_Event::eventName)
      .Field("optionList", &game::CustomBtn_Event::optionList);
}

namespace game {

engine::Routine CustomBtn_Event::Excute() {
  co_await CustomBtn::Excute();
  SendEvent(eventName);
}

void CustomBtn_Event::SendEvent(const std::string& name) {
  if (name.empty()) return;
  if (!optionList.empty()) {
    if (!eventOptionDict) eventOptionDict.emplace();
    // Configured pairs win over run-time ones: with {"index", "2"} in optionList, an earlier
    // AddEventOption("index", "5") still sends "2", and removing that key lasts only until the
    // next send. Of two entries with the same key the later one counts.
    for (const EventKeyValue& kv : optionList) (*eventOptionDict)[kv.key] = kv.value;
  }
  if (eventOptionDict) {
    // A copy: a handler may change this button's options while it runs.
    EventOptions options = *eventOptionDict;
    Msg::Send(name, options);
  } else {
    Msg::Send(name);
  }
}

void CustomBtn_Event::SetEvent(const std::string& name, std::optional<EventOptions> options) {
  eventName = name;
  if (options) eventOptionDict = std::move(options);
}

void CustomBtn_Event::SetEventOption(EventOptions options) { eventOptionDict = std::move(options); }

void CustomBtn_Event::AddEventOption(const std::string& key, const std::string& value) {
  if (!eventOptionDict) eventOptionDict.emplace();
  (*eventOptionDict)[key] = value;
}

void CustomBtn_Event::RemoveEventOption(const std::string& key) {
  if (eventOptionDict) eventOptionDict->erase(key);
}

void CustomBtn_Event::ClearEventOption() { eventOptionDict.reset(); }

}  // namespace game

DENTIST_CONTENT_BUS_NAMES(game::CustomBtn_Event,
                          [](const game::CustomBtn_Event& b, game::ContentBusNames& n) { n.Sends(b.eventName); });
