#pragma once
// Tabs: CustomBtn_Tab is one tab (a CustomBtn_Event whose click sends its
// group's event with the option "index"), CustomBtn_Tab_Group keeps one of
// its tabs selected.
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"
#include "game/ui/custom_btn_event.h"

namespace game {

class CustomBtn_Tab : public engine::Named<CustomBtn_Tab, CustomBtn_Event> {
 public:
  // Shown while selected (either may be empty).
  engine::Ref<engine::SceneObject> selectedFrame;
  engine::Ref<engine::SceneObject> panel;
  bool isSelected = false;
  // Called by SetTabActive(true) and SetTabActive(false).
  engine::UiEvent<> selectedEvent;
  engine::UiEvent<> deselectedEvent;
  // Position in the group.
  int index = 0;

  // The base start, then SetTabActive(isSelected).
  void OnStart() override;
  // Sets isSelected, shows or hides selectedFrame and panel, calls the
  // matching callback.
  virtual void SetTabActive(bool active);
};

enum class TabGroupListType { CHILD = 0, CUSTOM = 1 };

class CustomBtn_Tab_Group : public engine::Named<CustomBtn_Tab_Group> {
 public:
  // The bus event the tabs send (with the option "index").
  std::string eventName;
  // CHILD: an empty list is filled with the tabs among the children.
  TabGroupListType listType = TabGroupListType::CHILD;
  std::vector<engine::Ref<CustomBtn_Tab>> tabs;
  // The selected tab; -1 for none.
  int currIndex = -1;
  // With no tab configured as selected, select the first.
  bool forceFirstSelect = false;
  bool isEventInited = false;

  // Runs when the group is created and after every change of its tabs: fills
  // the list, registers the event once, numbers the tabs (option "index"),
  // keeps only the first selected tab selected (or the first tab with
  // forceFirstSelect) and selects currIndex.
  virtual void Init();
  // The event handler: switches to the tab of option "index".
  virtual void OnTab(std::map<std::string, std::string> options);

  void SwitchToTab(int index);
  void Reset();
  void SetTabs(std::vector<CustomBtn_Tab*> list);
  void AddTabs(const std::vector<CustomBtn_Tab*>& list);
  void AddTab(CustomBtn_Tab* tab);
  void RemoveTab(CustomBtn_Tab* tab);
  void RemoveTabWithIndex(int i);
  // Empties the list without running Init.
  void ClearTabs();
  CustomBtn_Tab* GetTab(int i) const;
  std::vector<CustomBtn_Tab*> GetTabs() const;
  const std::string& GetEvtName() const { return eventName; }
  // The tab at currIndex; nullptr when currIndex is outside the list.
  CustomBtn_Tab* GetCurrTab() const;

  void OnWake() override;
};

}  // namespace game
