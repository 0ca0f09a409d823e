/*
 * Keeps a chosen index in step with a caption and opens a list of the options over the rest of the
 * UI. Show builds or clones the list, gives it its own canvas, adds one item per option and puts a
 * blocker one sorting order below. Clicks on items return through ChooseItem and clicks on the
 * blocker go to Hide, both by way of a Ref to the dropdown. Hide destroys list and blocker, so
 * each opening starts afresh from `options`; edits made while the list is open appear at the next
 * opening.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_mask.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"

namespace engine {
namespace {

// The blocker uses this value minus one. A canvas in the same group with a higher order would
// still draw over the list.
constexpr int kListSortingOrder = 30000;

// Unequal insets shift the centre by half their difference: 30 on the left and 10 on the right
// give a size delta of -40 and a shift of +10.
void Stretch(UiRect& r, glm::vec2 insetMin = glm::vec2(0), glm::vec2 insetMax = glm::vec2(0)) {
  r.SetPivot(glm::vec2(0.5f));
  r.SetAnchors(glm::vec2(0), glm::vec2(1));
  r.SetSizeDelta(-(insetMin + insetMax));
  r.SetAnchoredPosition((insetMin - insetMax) * 0.5f);
}

}  // namespace

// The caption is refreshed because the current index may only now have an option to show. No
// listener is notified.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

// The index returns to 0 without notifying listeners.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // `options` is public and can shrink without the index following, so an index out of range shows
  // an empty caption.
  const DropdownOption* o = value_ >= 0 && value_ < int(options.size()) ? &options[size_t(value_)] : nullptr;
  if (Text* t = captionText.get()) t->text = o ? o->text : std::string();
  if (Image* i = captionImage.get()) {
    i->sprite = o ? o->image : nullptr;
    // An enabled image without a sprite would still draw a plain coloured rectangle, so it is
    // switched off.
    i->SetEnabled(i->sprite != nullptr);
  }
}

// With three options, 7 becomes 2 and -1 becomes 0. The empty case is handled apart because
// std::clamp needs an upper bound no lower than the lower one. Value and caption are updated
// before listeners run, so these see the new state.
void Dropdown::Set(int index, bool notify) {
  index = options.empty() ? 0 : std::clamp(index, 0, int(options.size()) - 1);
  bool changed = index != value_;
  value_ = index;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Show();
}

// The blocker hangs under the root canvas, not under the dropdown, so it would stay active and
// keep taking touches if it were not removed here.
void Dropdown::OnDisabled() {
  Selectable::OnDisabled();
  Hide();
}

// Listeners run while the list is still open. Choosing the current option closes the list without
// notifying.
void Dropdown::ChooseItem(int index) {
  SetValue(index);
  Hide();
}

SceneObject* Dropdown::MakeDefaultItem(SceneObject* content, const std::string& name) {
  SceneObject* item = SceneObject::Create(name, content);
  item->rect().SetSizeDelta({0, itemHeight});
  item->Add<Image>();
  item->Add<LayoutElement>()->preferredHeight = itemHeight;
  SceneObject* label = SceneObject::Create("Item Label", item);
  Stretch(label->rect(), {20, 4}, {20, 4});
  Text* t = label->Add<Text>();
  t->takesTouches = false;
  t->SetColor({0.15f, 0.15f, 0.15f, 1});
  t->verticalAlign = TextVerticalAlign::Middle;
  // A fallback for dropdowns without a caption text: an item height of 60 gives a font size of 33.
  t->fontSize = itemHeight * 0.55f;
  if (Text* caption = captionText.get()) {
    t->fontSize = caption->fontSize;
    t->fontPath = caption->fontPath;
  }
  return item;
}

SceneObject* Dropdown::BuildDefaultList() {
  SceneObject* list = SceneObject::Create("Dropdown List", object());
  // At least one row, even with no options or a limit of zero. Twelve options with a limit of 5
  // and an item height of 60 make a list 300 high.
  int shown = std::max(1, std::min(int(options.size()), std::max(1, maxVisibleItems)));
  UiRect& lr = list->rect();
  // Anchored to the dropdown's bottom edge with the pivot at the top: the list hangs below it at
  // the same width.
  lr.SetAnchors({0, 0}, {1, 0});
  lr.SetPivot({0.5f, 1});
  lr.SetSizeDelta({0, itemHeight * float(shown)});
  lr.SetAnchoredPosition({0, 0});
  list->Add<Image>()->SetColor({1, 1, 1, 1});

  SceneObject* viewport = SceneObject::Create("Viewport", list);
  Stretch(viewport->rect());
  viewport->Add<ClipMask>();

  SceneObject* content = SceneObject::Create("Content", viewport);
  UiRect& cr = content->rect();
  cr.SetAnchors({0, 1}, {1, 1});
  cr.SetPivot({0.5f, 1});
  cr.SetSizeDelta({0, itemHeight * float(options.size())});
  cr.SetAnchoredPosition({0, 0});
  auto* layout = content->Add<VerticalLayoutGroup>();
  layout->controlChildWidth = true;
  layout->expandChildWidth = true;
  layout->fitToContent = true;

  auto* scroll = list->Add<ScrollView>();
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->horizontal = false;
  scroll->movement = ScrollMovement::Clamped;

  // Keeps the content's first child an inactive template, as in a cloned list. Show does not clone
  // this one; it calls MakeDefaultItem for each option.
  SceneObject* templ = MakeDefaultItem(content, "Item");
  templ->SetActive(false);
  return list;
}

void Dropdown::Show() {
  if (isShown() || !IsInteractable()) return;
  Canvas* canvas = Canvas::Of(object());
  if (!canvas) {
    Log::Warning("Dropdown " + object()->Path() + " is not on a canvas; the list cannot open");
    return;
  }
  // The blocker goes under the root canvas, so it covers the whole canvas even when the dropdown
  // sits in a nested one.
  Canvas* root = canvas->rootCanvas();

  SceneObject* list = nullptr;
  if (SceneObject* templ = listTemplate.get()) {
    list = templ->Clone(object());
    list->SetName("Dropdown List");
    list->SetActive(true);
  } else {
    list = BuildDefaultList();
  }
  SceneObject* content = list->FindPath("Viewport/Content");
  if (!content) {
    Log::Error("Dropdown " + object()->Path() + ": the list template has no Viewport/Content");
    // Inactive objects are neither drawn nor hit, so the list vanishes at once, whenever the
    // destruction takes effect. `list_` is still unset, so a later click tries again.
    list->SetActive(false);
    list->Destroy();
    return;
  }
  Canvas* listCanvas = list->Get<Canvas>();
  if (!listCanvas) listCanvas = list->Add<Canvas>();
  listCanvas->overrideSorting = true;
  listCanvas->sortingOrder = kListSortingOrder;

  SceneObject* templItem = content->childCount() > 0 ? content->child(0) : nullptr;
  // Hidden before cloning, so the template never shows as an extra row; each clone is activated
  // below.
  if (templItem) templItem->SetActive(false);
  items_.clear();
  for (size_t i = 0; i < options.size(); ++i) {
    std::string name = "Item " + std::to_string(i) + ": " + options[i].text;
    // A list template whose content has no children falls back to default items.
    SceneObject* item = listTemplate.alive() && templItem ? templItem->Clone(content) : MakeDefaultItem(content, name);
    item->SetName(name);
    item->SetActive(true);
    if (Text* label = item->FindInChildren<Text>(true)) label->text = options[i].text;
    if (!item->Get<Graphic>()) item->Add<Image>()->SetColor({1, 1, 1, 0});  // something to take the touch
    DropdownItem* di = item->Get<DropdownItem>();
    if (!di) di = item->Add<DropdownItem>();
    di->dropdown = this;
    di->index = int(i);
    // Only the built list marks the current option; items from a template keep their own look.
    if (int(i) == value_)
      if (Image* bg = item->Get<Image>(); bg && !listTemplate.alive()) bg->SetColor({0.85f, 0.92f, 1.f, 1});
    items_.emplace_back(item);
  }

  SceneObject* blocker = SceneObject::Create("Blocker", root->object());
  Stretch(blocker->rect());
  Canvas* bc = blocker->Add<Canvas>();
  bc->overrideSorting = true;
  // Just below the list: a touch on an item reaches the item first, while graphics on lower orders
  // lie behind the blocker.
  bc->sortingOrder = kListSortingOrder - 1;
  blocker->Add<Image>()->SetColor({0, 0, 0, 0});
  blocker->Add<DropdownBlocker>()->dropdown = this;

  list_ = list;
  blocker_ = blocker;
}

// Does nothing when the list is already closed. The items are children of the list and go with it,
// so only their references are cleared.
void Dropdown::Hide() {
  for (Ref<SceneObject>* r : {&list_, &blocker_})
    if (SceneObject* o = r->get()) {
      o->SetActive(false);
      o->Destroy();
    }
  list_.reset();
  blocker_.reset();
  items_.clear();
}

// Destroyed items are left out, after which a position here no longer equals the option index.
std::vector<SceneObject*> Dropdown::items() const {
  std::vector<SceneObject*> out;
  for (const Ref<SceneObject>& r : items_)
    if (SceneObject* o = r.get()) out.push_back(o);
  return out;
}

void DropdownItem::OnPointerClick(const PointerEvent&) {
  if (Dropdown* d = dropdown.get()) d->ChooseItem(index);
}

void DropdownBlocker::OnPointerClick(const PointerEvent&) {
  if (Dropdown* d = dropdown.get()) d->Hide();
}

}  // namespace engine
