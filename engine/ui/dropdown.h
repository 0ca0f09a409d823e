#pragma once
// A dropdown: shows the chosen option's text; a click opens a list of every
// option over the rest of the UI, a click on an option chooses it and closes
// the list, a click anywhere else closes it unchanged.
//
// The open list is the scene object "Dropdown List" under the dropdown, with
// its own canvas sorted above everything (order 30000), and a full-screen
// "Blocker" under the root canvas just below it. Its items live at
// "Dropdown List/Viewport/Content": the first child is the item template
// ("Item", inactive), then one item per option, in order, each showing the
// option's text in the first Text below it.
//
// With `listTemplate` set, the list is a clone of that (inactive) object,
// which must hold "Viewport/Content/Item"; otherwise a plain list is built.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

struct DropdownOption {
  std::string text;
  std::shared_ptr<Sprite> image;
};

class Dropdown : public Named<Dropdown, Selectable>, public PointerClickHandler {
 public:
  std::vector<DropdownOption> options;
  Ref<Text> captionText;    // shows the chosen option's text
  Ref<Image> captionImage;  // shows the chosen option's image, when set
  Ref<SceneObject> listTemplate;
  // The built list: height of one item and most items shown before scrolling.
  float itemHeight = 60;
  int maxVisibleItems = 5;

  UiEvent<int> onValueChanged;

  int value() const { return value_; }
  // Clamps to the options; notifies and updates the caption when it changes.
  void SetValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isShown() const { return list_.alive(); }
  SceneObject* list() const { return list_.get(); }
  // The option items of the open list, in option order.
  std::vector<SceneObject*> items() const;
  // What a click on item `index` does.
  void ChooseItem(int index);

  void OnPointerClick(const PointerEvent& e) override;
  void OnStart() override { RefreshShownValue(); }
  void OnDisabled() override;

 private:
  void Set(int index, bool notify);
  SceneObject* BuildDefaultList();
  SceneObject* MakeDefaultItem(SceneObject* content, const std::string& name);

  int value_ = 0;
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
  std::vector<Ref<SceneObject>> items_;
};

// On each item of an open dropdown list: a click chooses that option.
class DropdownItem : public Named<DropdownItem>, public PointerClickHandler {
 public:
  Ref<Dropdown> dropdown;
  int index = 0;
  void OnPointerClick(const PointerEvent& e) override;
};

// On the blocker behind an open list: a click closes the list.
class DropdownBlocker : public Named<DropdownBlocker>, public PointerClickHandler {
 public:
  Ref<Dropdown> dropdown;
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine
