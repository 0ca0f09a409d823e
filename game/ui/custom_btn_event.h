#pragma once
// CustomBtn_Event: a button that raises a bus event, so pages wire their
// buttons in their assets. The event carries the button's options (a
// string-to-string map) once it has any: options added at run time stay and
// go with every later click, and the configured `optionList` entries are
// copied over them at every click.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/custom_btn.h"

namespace game {

// The options a button's event carries.
using EventOptions = std::map<std::string, std::string>;

// One configured option.
struct EventKeyValue {
  std::string key;
  std::string value;
};

class CustomBtn_Event : public engine::Named<CustomBtn_Event, CustomBtn> {
 public:
  std::string eventName;
  std::vector<EventKeyValue> optionList;
  // Built at run time; none at first (the event then goes without argument).
  std::optional<EventOptions> eventOptionDict;

  // The base click (one frame), then SendEvent(eventName).
  engine::Routine Excute() override;
  // Nothing for an empty name. Copies optionList into the options (creating
  // them), then sends `name` with the options when there are any, else bare.
  virtual void SendEvent(const std::string& name);

  // Sets the event; replaces the options only when a map is given.
  void SetEvent(const std::string& name, std::optional<EventOptions> options = std::nullopt);
  void SetEventOption(EventOptions options);
  // Creates the options when there are none, then sets key to value.
  void AddEventOption(const std::string& key, const std::string& value);
  void RemoveEventOption(const std::string& key);
  // Drops the options: the event goes bare again (unless optionList has entries).
  void ClearEventOption();
};

}  // namespace game
