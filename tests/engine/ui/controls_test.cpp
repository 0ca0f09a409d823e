// Controls driven through the touch path: scroll view, slider, dropdown, button.
#include <gtest/gtest.h>

#include "engine/ui/clip_mask.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

// ---------------------------------------------------------------------------
// Scroll view: a 400x400 viewport over a column 1000 tall, top-aligned.
class ScrollViewTest : public UiFixture {
 protected:
  // The viewport is 400 units tall and the content 1000, so there are 1000 - 400 = 600 units to
  // scroll. The tests compare against that number, so changing either height changes their
  // expected positions.
  void SetUp() override {
    UiFixture::SetUp();
    view = Box("View", nullptr, {0, 0}, {400, 400});
    view->Add<ClipMask>();
    content = SceneObject::Create("Content", view);
    // Both anchors sit on the viewport's top edge and the pivot is the content's own top, so y()
    // reads directly as the distance scrolled: 0 at the top, 600 at the bottom.
    content->rect().SetAnchors({0, 1}, {1, 1});
    content->rect().SetPivot({0.5f, 1});
    // Horizontally the anchors are apart, so a delta of 0 means as wide as the viewport;
    // vertically they coincide, so 1000 is the full height.
    content->rect().SetSizeDelta({0, 1000});
    content->rect().SetAnchoredPosition({0, 0});
    scroll = view->Add<ScrollView>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](glm::vec2 p) { changes.push_back(p.y); });
    Frame();
  }
  float y() const { return content->rect().anchoredPosition().y; }
  // Drags from the viewport centre by `pixels` in `steps` frames, optionally releasing.
  void Drag(glm::vec2 pixels, int steps, bool release = true) {
    // `pixels` is in screen pixels, not canvas units: at half a pixel per unit, 100 pixels move
    // the finger by 200 units. The last step has i == steps, so the final Move lands exactly on at
    // + pixels and the optional release adds no further travel.
    glm::vec2 at = Px({0, 0});
    Press(at);
    for (int i = 1; i <= steps; ++i) Move(at + pixels * (float(i) / steps));
    if (release) Release(at + pixels);
  }
  SceneObject* view = nullptr;
  SceneObject* content = nullptr;
  ScrollView* scroll = nullptr;
  std::vector<float> changes;
};

// The normalized position counts from the bottom, opposite to y(): y = (1 - n) * 600. So 0 gives
// 600 and 0.25 gives 0.75 * 600 = 450.
TEST_F(ScrollViewTest, NormalizedPositionMapsTheContentRange) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "top of the content at the top of the view";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(y(), 600, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-5f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(y(), 450, 1e-3f);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back(), 0.25f, 1e-5f);
  // Content shorter than the view: pinned to the top by its pivot, reads 0 or 1.
  content->rect().SetSizeDelta({0, 300});
  content->rect().SetAnchoredPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
}

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFingerThenGlides) {
  Drag({0, 100}, 10, false);  // 100 pixels = 200 canvas units up
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_NEAR(y(), 200, 1e-3f) << "no lag by the drag threshold";
  // 200 of the 600 units are scrolled away, which leaves 1 - 1/3, about 0.667.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.f / 600, 1e-4f);
  EXPECT_GT(scroll->velocity().y, 0);
  Release(Px({0, 100}));
  float atRelease = y();
  Frame();
  EXPECT_GT(y(), atRelease) << "inertia carries the content on";
  for (int i = 0; i < 300; ++i) Frame();
  // Compared exactly: the velocity has to be set to zero at some point, since one that merely
  // decays would fail here and keep shifting the content in the last check below.
  EXPECT_EQ(scroll->velocity(), glm::vec2(0)) << "the glide stops";
  EXPECT_GT(y(), 400) << "glided well past the release point";
  EXPECT_LE(y(), 600 + 1e-3f) << "and not past the bottom edge";
  float rest = y();
  Frame();
  EXPECT_EQ(y(), rest);
}

TEST_F(ScrollViewTest, StopMovementEndsTheGlideAndATouchStopsIt) {
  Drag({0, 100}, 4);
  Frame();
  // Guards the check that follows: if the list were already at rest, StopMovement would appear to
  // work without doing anything.
  ASSERT_NE(scroll->velocity(), glm::vec2(0));
  scroll->StopMovement();
  float at = y();
  Frame();
  EXPECT_EQ(y(), at);

  // Setting the velocity directly starts a glide without a drag, so only the press can be what
  // clears it.
  scroll->SetVelocity({0, 500});
  Press(Px({0, 0}));  // a touch on the list catches it
  EXPECT_EQ(scroll->velocity(), glm::vec2(0));
}

TEST_F(ScrollViewTest, ElasticOverscrollSpringsBackClampedStops) {
  Drag({0, -100}, 10, false);  // pull the top edge down by 200 units
  // Pulling below the top edge makes y() negative; the sign is flipped so that `over` is the
  // overshoot in units. The finger travels 200 units, and resistance must keep the content behind
  // it.
  float over = -y();
  EXPECT_GT(over, 0);
  EXPECT_LT(over, 200) << "resists past the edge";
  Release(Px({0, -100}));
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(y(), 0, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);

  scroll->movement = ScrollMovement::Clamped;
  Drag({0, -100}, 10, false);
  EXPECT_NEAR(y(), 0, 1e-3f);
  Release(Px({0, -100}));
  // 400 pixels are 800 units, more than the 600 available, so the content must end on the bottom
  // edge.
  Drag({0, 400}, 10);  // far past the bottom
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(y(), 600, 1e-3f);
}

// ---------------------------------------------------------------------------
// Slider: a 400-unit track at the canvas centre (pixels 540..740).
class SliderTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SceneObject* o = Box("Slider", nullptr, {0, 0}, {400, 40});
    // The fill and handle areas both stretch over the whole slider with no inset. Anchors of their
    // children are therefore fractions of the track, which is what the tests read back: a fill
    // from 0 to 0.75 covers three quarters of it.
    SceneObject* fillArea = SceneObject::Create("Fill Area", o);
    fillArea->rect().SetAnchors({0, 0}, {1, 1});
    fillArea->rect().SetSizeDelta({0, 0});
    fill = SceneObject::Create("Fill", fillArea);
    fill->rect().SetSizeDelta({0, 0});
    SceneObject* handleArea = SceneObject::Create("Handle Slide Area", o);
    handleArea->rect().SetAnchors({0, 0}, {1, 1});
    handleArea->rect().SetSizeDelta({0, 0});
    handle = Box("Handle", handleArea, {0, 0}, {40, 40});
    slider = o->Add<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // All four events write to one log, so a test can check their order relative to each other as
    // well as their values.
    slider->onValueChanged.AddListener([this](float v) { log.push_back("value " + Fmt(v)); });
    slider->onPress.AddListener([this](float v) { log.push_back("press " + Fmt(v)); });
    slider->onDrag.AddListener([this](float v) { log.push_back("drag " + Fmt(v)); });
    slider->onRelease.AddListener([this](float v) { log.push_back("release " + Fmt(v)); });
  }
  // Three decimals hide small float errors, so log entries can be compared as exact strings.
  static std::string Fmt(float v) {
    char b[32];
    snprintf(b, sizeof b, "%.3f", v);
    return b;
  }
  // Maps a fraction of the track to pixels: 400 units are 200 pixels, so 0.25 is 540 + 50 = 590.
  // Fractions outside 0..1 give points beyond the track's ends.
  glm::vec2 TrackPx(float t) const { return {540 + 200 * t, 360}; }
  SceneObject* fill = nullptr;
  SceneObject* handle = nullptr;
  Slider* slider = nullptr;
  std::vector<std::string> log;
};

TEST_F(SliderTest, PressJumpsDragFollowsAtOnceReleaseReports) {
  Press(TrackPx(0.25f));
  Move(TrackPx(0.27f));  // 4 pixels: below the drag threshold, followed anyway
  Move(TrackPx(0.75f));
  Release(TrackPx(0.75f));
  // The value notice comes before the press or drag notice for the same point. The release happens
  // where the last move ended, so it brings no further value notice.
  EXPECT_EQ(log, (std::vector<std::string>{"value 0.250", "press 0.250", "value 0.270", "drag 0.270", "value 0.750",
                                           "drag 0.750", "release 0.750"}));
  EXPECT_FLOAT_EQ(fill->rect().anchorMax().x, 0.75f);
  EXPECT_FLOAT_EQ(fill->rect().anchorMin().x, 0.f);
  EXPECT_FLOAT_EQ(handle->rect().anchorMin().x, 0.75f);
  // Past the end clamps.
  log.clear();
  Press(TrackPx(1.5f));  // off the slider: nothing
  Release(TrackPx(1.5f));
  EXPECT_TRUE(log.empty());
  // This press starts on the slider, so it keeps following the finger past the end: 1.4 is pixel
  // 820, beyond the track's 740, and the value stops at 1.
  Press(TrackPx(0.9f));
  Move(TrackPx(1.4f));
  Release(TrackPx(1.4f));
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItsOffset) {
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_TRUE(log.empty());
  // The grab is 0.04 right of the handle's centre. The value keeps that distance during the drag,
  // so moving to 0.64 gives 0.64 - 0.04 = 0.6 rather than 0.64.
  Press(TrackPx(0.54f));  // on the handle (0.45..0.55 of the track), right of its centre
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  Move(TrackPx(0.64f));
  EXPECT_NEAR(slider->value(), 0.6f, 1e-5f);
}

TEST_F(SliderTest, ValuesClampRoundAndReverse) {
  // Clamped to the maximum of 1 before being stored and reported, so the next call finds the same
  // value.
  slider->SetValue(2.f);
  slider->SetValue(1.f);  // unchanged: no second notice
  EXPECT_EQ(log, (std::vector<std::string>{"value 1.000"}));
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
  slider->minValue = 0;
  slider->maxValue = 1;
  slider->wholeNumbers = false;
  slider->direction = SliderDirection::RightToLeft;
  // With the direction reversed, a quarter from the left is 1 - 0.25 = 0.75 of the way from the
  // right, and the fill spans from 0.25 to the right end.
  Press(TrackPx(0.25f));
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(fill->rect().anchorMin().x, 0.25f);
  EXPECT_FLOAT_EQ(fill->rect().anchorMax().x, 1.f);
  Release(TrackPx(0.25f));
  log.clear();
  slider->SetInteractable(false);
  Press(TrackPx(0.5f));
  Release(TrackPx(0.5f));
  EXPECT_TRUE(log.empty()) << "a slider that is not interactable ignores the pointer";
}

// ---------------------------------------------------------------------------
class DropdownTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SceneObject* o = Box("Language", nullptr, {0, 0}, {300, 60});
    SceneObject* label = SceneObject::Create("Label", o);
    label->rect().SetAnchors({0, 0}, {1, 1});
    label->rect().SetSizeDelta({0, 0});
    caption = label->Add<Text>();
    // The caption covers the whole dropdown, so it must let touches through to the control beneath
    // it.
    caption->takesTouches = false;
    dropdown = o->Add<Dropdown>();
    dropdown->captionText = caption;
    dropdown->AddOptions({"English", "한국어", ""});
    dropdown->onValueChanged.AddListener([this](int v) { chosen.push_back(v); });
    Frame();
  }
  // Takes canvas units measured from the centre, so item positions can be written as they are laid
  // out.
  void Tap(glm::vec2 canvasPoint) {
    Press(Px(canvasPoint));
    Release(Px(canvasPoint));
    Frame();  // closed lists go at the end of a frame
  }
  Text* caption = nullptr;
  Dropdown* dropdown = nullptr;
  std::vector<int> chosen;
};

// The dropdown is 60 tall, so its bottom edge is at -30. Item 0 spans -30 to -90 and item 1 spans
// -90 to -150, which puts item 1's centre at -120.
TEST_F(DropdownTest, ChoosingAnItemSetsTheValueAndCloses) {
  EXPECT_EQ(caption->text, "English");
  Tap({0, 0});
  ASSERT_TRUE(dropdown->isShown());
  SceneObject* contentObj = dropdown->list()->FindPath("Viewport/Content");
  ASSERT_NE(contentObj, nullptr);
  ASSERT_EQ(contentObj->childCount(), 4u);
  EXPECT_FALSE(contentObj->child(0)->activeSelf()) << "the item template comes first, hidden";
  // items() leaves the template out, so its indices match the option indices: three entries
  // against the content's four children.
  ASSERT_EQ(dropdown->items().size(), 3u);
  EXPECT_EQ(dropdown->items()[1]->FindInChildren<Text>()->text, "한국어");
  // Items hang below the dropdown, 60 units each: item 1 is centred 120 below its centre.
  Tap({0, -120});
  EXPECT_FALSE(dropdown->isShown());
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_EQ(caption->text, "한국어");
  EXPECT_EQ(canvasObject->FindDeep("Blocker"), nullptr);
}

TEST_F(DropdownTest, TapOutsideClosesWithoutChangeAndValuesNotifyOnlyOnChange) {
  Tap({0, 0});
  ASSERT_TRUE(dropdown->isShown());
  Tap({900, 500});  // on the blocker
  EXPECT_FALSE(dropdown->isShown());
  EXPECT_TRUE(chosen.empty());
  // Of these three calls only the middle one is recorded: 0 is already the value, 7 becomes index
  // 2, and the last changes the value and caption silently.
  dropdown->SetValue(0);  // unchanged
  dropdown->SetValue(7);  // clamps to the last option
  dropdown->SetValueWithoutNotify(1);
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(caption->text, "한국어");
  // Choosing the option already chosen closes the list quietly.
  Tap({0, 0});
  Tap({0, -120});
  EXPECT_EQ(chosen, std::vector<int>{2});
}

// ---------------------------------------------------------------------------
class ImageTest : public UiFixture {};

TEST_F(ImageTest, NativeSizeAndPreservedAspect) {
  SceneObject* o = Box("img", nullptr, {0, 0}, {400, 400});
  Image* img = o->Get<Image>();
  img->sprite = std::make_shared<Sprite>();
  img->sprite->size = {200, 100};
  img->preserveAspect = true;
  // The scale is the smaller of 400 / 200 and 400 / 100, so the 200x100 sprite is drawn at twice
  // its size, 400x200.
  Rect2 drawn = img->DrawnRect();
  EXPECT_EQ(drawn.size, glm::vec2(400, 200));
  EXPECT_EQ(drawn.min, glm::vec2(-200, -100)) << "centred by the pivot";
  o->rect().SetAnchors({0, 0}, {1, 1});  // stretched: native size collapses the anchors
  img->SetNativeSize();
  EXPECT_EQ(o->rect().rect().size, glm::vec2(200, 100));
  EXPECT_EQ(o->rect().anchorMin(), o->rect().anchorMax());
}

// ---------------------------------------------------------------------------
class ButtonTest : public UiFixture {};

TEST_F(ButtonTest, ClicksWhenInteractableAndTellsButtonsFromOtherControls) {
  SceneObject* o = Box("Button", nullptr, {0, 0}, {200, 100});
  Button* b = o->Add<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // The press only changes the state; the click is counted on release over the same button.
  Press(Px({0, 0}));
  EXPECT_EQ(b->state(), SelectionState::Pressed);
  Release(Px({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->state(), SelectionState::Normal);
  b->SetInteractable(false);
  Press(Px({0, 0}));
  Release(Px({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->state(), SelectionState::Disabled);

  // Looked up by the base type, as code that handles controls in general would do; isButton must
  // still answer for the actual control.
  Selectable* asControl = o->Get<Selectable>();
  EXPECT_TRUE(asControl->isButton());
  SceneObject* s = Box("Slider", nullptr, {0, 300}, {200, 40});
  EXPECT_FALSE(s->Add<Slider>()->isButton());
  EXPECT_FALSE(s->Get<Selectable>()->isButton());
}

}  // namespace
