/*
 * Links tabs and their group through the bus instead of direct calls. Init writes each tab's
 * position into its "index" option, a click sends that option back, and OnTab parses it and lets
 * SwitchToTab move the selection. The tabs' eventName has to equal the group's, as Init does not
 * copy it. Changes to the list go through Reset, which renumbers the tabs and works out the
 * selection again.
 */
#include "game/ui/custom_btn_tab.h"

#include <algorithm>
#include <charconv>

#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "game/base/content_bus_names.h"
#include "game/base/msg.h"

ENGINE_COMPONENT(game::CustomBtn_Tab) {
  using game::CustomBtn_Tab;
  type.Base<game::CustomBtn_Event>()
      .Field("selectedFrame", &CustomBtn_Tab::selectedFrame)
      .Field("panel", &CustomBtn_Tab::panel)
      .Field("isSelected", &CustomBtn_Tab::isSelected)
      .Field("index", &CustomBtn_Tab::index);
}
ENGINE_ENUM(game::TabGroupListType) {
  type.Value("CHILD", game::TabGroupListType::CHILD).Value("CUSTOM", game::TabGroupListType::CUSTOM);
}
ENGINE_COMPONENT(game::CustomBtn_Tab_Group) {
  using game::CustomBtn_Tab_Group;
  type.Field("eventName", &CustomBtn_Tab_Group::eventName)
      .Field("listType", &CustomBtn_Tab_Group::listType)
      .Field("tabs", &CustomBtn_Tab_Group::tabs)
      .Field("currIndex", &CustomBtn_Tab_Group::currIndex)
      .Field("forceFirstSelect", &CustomBtn_Tab_Group::forceFirstSelect);
}

namespace game {

void CustomBtn_Tab::OnStart() {
  Init();
  // Brings frame and panel in line with the configured flag; an unselected tab calls
  // deselectedEvent here too.
  SetTabActive(isSelected);
}

void CustomBtn_Tab::SetTabActive(bool active) {
  isSelected = active;
  if (engine::SceneObject* f = selectedFrame.get()) f->SetActive(active);
  if (engine::SceneObject* p = panel.get()) p->SetActive(active);
  // The callback comes last, so listeners find the flag and objects already updated. It runs even
  // when the state did not change.
  if (active)
    selectedEvent.Invoke();
  else
    deselectedEvent.Invoke();
}

void CustomBtn_Tab_Group::OnWake() { Init(); }

void CustomBtn_Tab_Group::Init() {
  // Tabs destroyed since the list was made are no longer part of the group.
  std::erase_if(tabs, [](const engine::Ref<CustomBtn_Tab>& t) { return !t; });
  if (listType == TabGroupListType::CHILD && tabs.empty())
    for (CustomBtn_Tab* t : object()->FindAllInChildren<CustomBtn_Tab>()) tabs.emplace_back(t);
  // A group without tabs leaves before registering its handler; a later Init that finds tabs does
  // it.
  if (tabs.empty()) return;
  // Init runs again on every Reset, and a second registration would handle each click twice.
  if (!isEventInited) {
    isEventInited = true;
    Msg::Add(eventName, this, &CustomBtn_Tab_Group::OnTab);
  }
  int selected = 0;
  for (size_t i = 0; i < tabs.size(); ++i) {
    CustomBtn_Tab* tab = tabs[i].get();
    tab->index = int(i);
    tab->AddEventOption("index", std::to_string(i));
    if (tab->isSelected) {
      ++selected;
      // Only the first flagged tab sets an unset currIndex. With flags on tabs 1 and 3 and
      // currIndex -1, currIndex becomes 1 and selected 2, so the loop below starts at 2 and
      // switches tab 3 off.
      if (currIndex < 0) currIndex = int(i);
    }
  }
  if (selected > 1)
    for (size_t i = size_t(std::max(currIndex, 0)) + 1; i < tabs.size(); ++i) tabs[i]->SetTabActive(false);
  if (selected == 0 && forceFirstSelect) {
    currIndex = 0;
    tabs[0]->SetTabActive(true);
    // Leaves here so that the first tab is not activated a second time below.
    return;
  }
  if (currIndex >= 0 && currIndex < int(tabs.size())) tabs[size_t(currIndex)]->SetTabActive(true);
}

void CustomBtn_Tab_Group::OnTab(std::map<std::string, std::string> options) {
  auto it = options.find("index");
  if (it == options.end()) return;
  int index = 0;
  const std::string& text = it->second;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  // The whole text must be a number: "2" passes, while "", "2x" and " 2" are ignored.
  if (error != std::errc() || end != text.data() + text.size()) return;
  // A click on the tab already selected changes nothing and calls no callbacks.
  if (index != currIndex) SwitchToTab(index);
}

void CustomBtn_Tab_Group::SwitchToTab(int index) {
  if (CustomBtn_Tab* current = GetCurrTab()) current->SetTabActive(false);
  if (CustomBtn_Tab* next = GetTab(index)) next->SetTabActive(true);
  // Set after both callbacks, so during them GetCurrTab() still returns the previous tab.
  currIndex = index;
}

void CustomBtn_Tab_Group::Reset() {
  // With -1, Init finds the selection again from the isSelected flags, which move with their tabs.
  // If tab 2 of three is selected and tab 0 is removed, the same tab ends up selected with
  // currIndex 1.
  currIndex = -1;
  Init();
}

void CustomBtn_Tab_Group::SetTabs(std::vector<CustomBtn_Tab*> list) {
  tabs.clear();
  for (CustomBtn_Tab* t : list) tabs.emplace_back(t);
  // An empty list in CHILD mode does not stay empty: Init fills it from the children again.
  Reset();
}

void CustomBtn_Tab_Group::AddTabs(const std::vector<CustomBtn_Tab*>& list) {
  for (CustomBtn_Tab* t : list) tabs.emplace_back(t);
  Reset();
}

void CustomBtn_Tab_Group::AddTab(CustomBtn_Tab* tab) {
  tabs.emplace_back(tab);
  Reset();
}

void CustomBtn_Tab_Group::RemoveTab(CustomBtn_Tab* tab) {
  std::erase_if(tabs, [tab](const engine::Ref<CustomBtn_Tab>& t) { return t.get() == tab; });
  Reset();
}

void CustomBtn_Tab_Group::RemoveTabWithIndex(int i) {
  if (i >= 0 && i < int(tabs.size())) tabs.erase(tabs.begin() + i);
  Reset();
}

void CustomBtn_Tab_Group::ClearTabs() { tabs.clear(); }

CustomBtn_Tab* CustomBtn_Tab_Group::GetTab(int i) const {
  // The result is also nullptr for a tab destroyed since the last Init.
  return i >= 0 && i < int(tabs.size()) ? tabs[size_t(i)].get() : nullptr;
}

std::vector<CustomBtn_Tab*> CustomBtn_Tab_Group::GetTabs() const {
  std::vector<CustomBtn_Tab*> out;
  for (const auto& t : tabs) out.push_back(t.get());
  return out;
}

CustomBtn_Tab* CustomBtn_Tab_Group::GetCurrTab() const { return GetTab(currIndex); }

}  // namespace game

// The group handles the event its tabs raise (each tab's own eventName).
DENTIST_CONTENT_BUS_NAMES(game::CustomBtn_Tab_Group,
                          [](const game::CustomBtn_Tab_Group& g, game::ContentBusNames& n) { n.Handles(g.eventName); });
