/*
 * Builds a tree of objects under one canvas root and wires the widgets together with references
 * and listeners. Small helpers place an object, stretch one over its parent, or add a coloured
 * image or a text, and BuildUiDemo composes them. Creation order matters: later siblings draw on
 * top and are hit first. Each widget is pointed at its child objects once those exist, and
 * listeners hold Ref handles that they check on every event instead of raw pointers.
 */
#include "engine/ui/demo_ui.h"

#include <cmath>
#include <string>

#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_mask.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

const glm::vec4 kInk{0.13f, 0.25f, 0.42f, 1};
const glm::vec4 kPanel{1, 1, 1, 1};

// Sets only the size and the anchored position. Anchors and pivot stay as SceneObject::Create
// leaves them, so objects that need others, such as the title, set their rect themselves.
SceneObject* Make(const std::string& name, SceneObject* parent, glm::vec2 center, glm::vec2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  o->rect().SetSizeDelta(size);
  o->rect().SetAnchoredPosition(center);
  return o;
}

// With the anchors on the parent's corners, the size delta is added to the parent's size: an inset
// of 12 gives -24, which leaves 12 units free on each side and follows the parent when it resizes.
void Stretch(SceneObject* o, float inset = 0) {
  UiRect& r = o->rect();
  r.SetAnchors({0, 0}, {1, 1});
  r.SetPivot({0.5f, 0.5f});
  r.SetSizeDelta({-2 * inset, -2 * inset});
  r.SetAnchoredPosition({0, 0});
}

Image* Fill(SceneObject* o, glm::vec4 color) {
  Image* i = o->Add<Image>();
  i->SetColor(color);
  return i;
}

// The text is a child of `parent`, so it draws over the parent's own image. It takes no touches,
// so a press on the words reaches the image behind them.
Text* Label(SceneObject* parent, const std::string& utf8, float size, glm::vec4 color,
            TextAlign align = TextAlign::Center) {
  SceneObject* o = SceneObject::Create("Text", parent);
  Stretch(o, 8);
  Text* t = o->Add<Text>();
  t->text = utf8;
  t->fontSize = size;
  t->SetColor(color);
  t->align = align;
  t->verticalAlign = TextVerticalAlign::Middle;
  t->takesTouches = false;
  return t;
}

// Rounds before the cast: 0.346 reads 35%, where a plain cast would give 34%.
std::string Percent(float v) { return std::to_string(int(std::lround(v * 100))) + "%"; }

}  // namespace

SceneObject* BuildUiDemo(Runtime& runtime) {
  (void)runtime;  // objects go to the runtime's active scene
  SceneObject* root = SceneObject::Create("UiDemo");
  root->Add<Canvas>();
  CanvasScaler* scaler = root->Add<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  // Refreshed by hand once the scaler is set up, rather than waiting for the refresh that comes
  // with collecting batches.
  root->Get<Canvas>()->Refresh();

  SceneObject* bg = SceneObject::Create("Background", root);
  Stretch(bg);
  // The first child of the root draws beneath its siblings. Taking no touches keeps it out of the
  // hit list.
  Fill(bg, {0.90f, 0.96f, 1.f, 1})->takesTouches = false;

  SceneObject* title = SceneObject::Create("Title", root);
  // Spans the canvas width along its top edge. With the pivot at the top, y = -20 puts the title's
  // upper edge 20 units below the canvas's.
  title->rect().SetAnchors({0, 1}, {1, 1});
  title->rect().SetPivot({0.5f, 1});
  title->rect().SetSizeDelta({0, 200});
  title->rect().SetAnchoredPosition({0, -20});
  Label(title, "치과 병원 UI 데모 · Dental hospital UI demo", 84, kInk);

  // Left: the tooth over a radial fill that the slider drives.
  SceneObject* ring = Make("Ring", root, {-800, 120}, {560, 560});
  Image* ringImage = Fill(ring, {0.35f, 0.75f, 0.45f, 1});
  ringImage->kind = ImageKind::Filled;
  ringImage->fillMethod = FillMethod::Radial360;
  // For a radial fill, origin 2 starts the sweep at 90 degrees, the top of the ring.
  ringImage->fillOrigin = 2;
  ringImage->fillAmount = 0.5f;
  ringImage->sprite = SpriteCache::Shared().LoadSprite("demo/ring.svg");
  // A child of the ring, so it draws over the fill; 400 inside 560 leaves a rim of 80 on each
  // side.
  SceneObject* tooth = Make("Tooth", ring, {0, 0}, {400, 400});
  Image* toothImage = tooth->Add<Image>();
  toothImage->sprite = SpriteCache::Shared().LoadSprite("demo/tooth.svg");
  toothImage->preserveAspect = true;

  SceneObject* sliderObj = Make("Slider", root, {-800, -300}, {700, 50});
  Fill(sliderObj, {0.75f, 0.82f, 0.9f, 1});
  SceneObject* fillArea = SceneObject::Create("Fill Area", sliderObj);
  Stretch(fillArea);
  SceneObject* fill = SceneObject::Create("Fill", fillArea);
  Stretch(fill);
  // Takes no touches, so a press on the filled part lands on the slider's own image behind it.
  Fill(fill, {0.35f, 0.75f, 0.45f, 1})->takesTouches = false;
  SceneObject* handleArea = SceneObject::Create("Handle Slide Area", sliderObj);
  Stretch(handleArea);
  SceneObject* handle = Make("Handle", handleArea, {0, 0}, {70, 110});
  Fill(handle, kInk);
  Slider* slider = sliderObj->Add<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  SceneObject* sliderLabelObj = Make("SliderLabel", root, {-800, -420}, {800, 100});
  Text* sliderLabel = Label(sliderLabelObj, "채움 · Fill 50%", 56, kInk);
  // The ring and the label may be destroyed while the slider lives on, so each is looked up and
  // checked separately.
  slider->onValueChanged.AddListener([ring = Ref<Image>(ringImage), label = Ref<Text>(sliderLabel)](float v) {
    if (Image* r = ring.get()) r->fillAmount = v;
    if (Text* t = label.get()) t->text = "채움 · Fill " + Percent(v);
  });
  // Set after the listener is attached, so a reported change reaches the ring and the label. Both
  // were also created in the 50% state, so they match even if no change is reported.
  slider->SetValue(0.5f);

  // Middle: a scrolling list.
  SceneObject* list = Make("List", root, {100, -60}, {720, 1000});
  Fill(list, {0.80f, 0.88f, 0.96f, 1});
  SceneObject* viewport = SceneObject::Create("Viewport", list);
  Stretch(viewport, 12);
  viewport->Add<ClipMask>();
  SceneObject* content = SceneObject::Create("Content", viewport);
  // Pinned to the top edge of the viewport with the pivot at the top, so the content grows
  // downwards as its height changes.
  content->rect().SetAnchors({0, 1}, {1, 1});
  content->rect().SetPivot({0.5f, 1});
  content->rect().SetSizeDelta({0, 0});
  content->rect().SetAnchoredPosition({0, 0});
  auto* column = content->Add<VerticalLayoutGroup>();
  column->padding = {12, 12, 12, 12};
  column->spacing = 14;
  // The column controls the widths, so the 600 passed to each item below is only a starting value.
  column->controlChildWidth = column->expandChildWidth = true;
  // Replaces the zero height set above. With items 110 high, the column needs 12 + 12 * 110 + 11 *
  // 14 + 12 = 1498 units against a viewport of 1000 - 24 = 976, so the list scrolls.
  column->fitToContent = true;
  const char* teeth[] = {"앞니 · Incisor",        "송곳니 · Canine", "작은어금니 · Premolar", "어금니 · Molar",
                         "사랑니 · Wisdom tooth", "잇몸 · Gum",      "칫솔 · Toothbrush",     "치실 · Floss",
                         "치약 · Toothpaste",     "거울 · Mirror",   "핀셋 · Tweezers",       "드릴 · Drill"};
  int n = 0;
  for (const char* t : teeth) {
    SceneObject* item = Make("Item " + std::to_string(++n), content, {0, 0}, {600, 110});
    Fill(item, kPanel);
    Label(item, t, 52, kInk, TextAlign::Left);
  }
  ScrollView* scroll = list->Add<ScrollView>();
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->horizontal = false;

  // Right: a button with a counter, and a language dropdown.
  SceneObject* button = Make("Button", root, {860, 260}, {700, 150});
  Fill(button, {1.f, 0.62f, 0.25f, 1});
  Label(button, "눌러 보세요 · Press me", 56, {1, 1, 1, 1});
  SceneObject* counterObj = Make("Counter", root, {860, 100}, {700, 100});
  Text* counter = Label(counterObj, "0번 눌렀어요 · 0 taps", 52, kInk);
  Button* b = button->Add<Button>();
  // The count lives inside the closure, hence `mutable`; it keeps rising even when the label is
  // gone.
  b->onClick.AddListener([label = Ref<Text>(counter), taps = 0]() mutable {
    ++taps;
    if (Text* t = label.get()) t->text = std::to_string(taps) + "번 눌렀어요 · " + std::to_string(taps) + " taps";
  });

  SceneObject* dropdownObj = Make("Language", root, {860, -200}, {700, 110});
  Fill(dropdownObj, kPanel);
  Text* caption = Label(dropdownObj, "", 52, kInk);
  Dropdown* dropdown = dropdownObj->Add<Dropdown>();
  // Must be set before AddOptions, which writes the chosen option, index 0, to the caption
  // straight away.
  dropdown->captionText = caption;
  dropdown->itemHeight = 100;
  dropdown->AddOptions({"English", "한국어"});
  return root;
}

}  // namespace engine
