/*
 * Builds the scene objects the ads are drawn with: MakeCanvas makes a root, Place and Fill hang
 * children under it, and AddImage and AddText put content on those children. No state is kept
 * here; callers hold on to the returned objects and destroy the root when done.
 */
#include "engine/ads/ad_views.h"

#include "engine/core/scene_object.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::adview {

SceneObject* MakeCanvas(const std::string& name, int sortingOrder, bool referenceScaled) {
  SceneObject* root = SceneObject::Create(name);
  root->KeepAcrossLoads();
  Canvas* canvas = root->Add<Canvas>();
  canvas->renderMode = CanvasRenderMode::ScreenSpace;
  canvas->sortingOrder = sortingOrder;
  CanvasScaler* scaler = root->Add<CanvasScaler>();
  if (referenceScaled) {
    scaler->mode = CanvasScalerMode::ScaleWithScreenSize;
    // Matching by height alone makes a 1080-pixel-high screen scale a 1440-unit layout by 0.75,
    // whatever its width.
    scaler->matchWidthOrHeight = 1;
  } else {
    scaler->mode = CanvasScalerMode::ConstantPixelSize;
    scaler->constantScaleFactor = 1;
  }
  canvas->Refresh();
  return root;
}

SceneObject* Place(SceneObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                   glm::vec2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  // With both anchors on one point the parent adds no size, so the size delta is the full size.
  o->rect().SetAnchors(anchor, anchor);
  o->rect().SetPivot(pivot);
  o->rect().SetSizeDelta(size);
  o->rect().SetAnchoredPosition(pos);
  return o;
}

SceneObject* Fill(SceneObject* parent, const std::string& name) {
  SceneObject* o = SceneObject::Create(name, parent);
  // Anchors on opposite corners with a zero delta make the child follow its parent's size.
  o->rect().SetAnchors({0, 0}, {1, 1});
  o->rect().SetSizeDelta({0, 0});
  o->rect().SetAnchoredPosition({0, 0});
  return o;
}

Image* AddImage(SceneObject* o, glm::vec4 color, const std::string& picture) {
  Image* image = o->Add<Image>();
  image->SetColor(color);
  if (!picture.empty()) {
    image->sprite = SpriteCache::Shared().LoadSprite(picture);
    image->preserveAspect = true;
  }
  return image;
}

Text* AddText(SceneObject* o, const std::string& text, float fontSize, glm::vec4 color, bool bold) {
  Text* t = o->Add<Text>();
  t->SetText(text);
  t->fontSize = fontSize;
  t->SetColor(color);
  t->bold = bold;
  t->align = TextAlign::Center;
  t->verticalAlign = TextVerticalAlign::Middle;
  // Labels let touches through, so a tap on a caption reaches the button or strip under it.
  t->takesTouches = false;
  return t;
}

glm::vec4 Rgb(unsigned hex, float alpha) {
  // For example 0xFFD54F gives 1, 0.835 and 0.31.
  return {float((hex >> 16) & 0xff) / 255.f, float((hex >> 8) & 0xff) / 255.f, float(hex & 0xff) / 255.f, alpha};
}

}  // namespace engine::adview
