#include "game/treatment/kit_demo.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/base/msg.h"
#include "game/treatment/add_paper_mask.h"
#include "game/treatment/draw_pen_ctrl.h"
#include "game/treatment/paper.h"
#include "game/treatment/scratch.h"

namespace game {
namespace {

constexpr int kPicture = 256;        // tooth and mask pictures, pixels
constexpr float kToothScale = 2.5f;  // shown 640 canvas units wide

engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent, glm::vec2 center, glm::vec2 size) {
  engine::SceneObject* o = engine::SceneObject::Create(name, parent);
  o->rect().SetSizeDelta(size);
  o->rect().SetAnchoredPosition(center);
  return o;
}

// Inside a tooth outline (crown and two roots), in picture pixels, with
// the distance to the rim in pixels (negative outside).
float ToothDepth(float x, float y) {
  auto ellipse = [](float x, float y, float cx, float cy, float rx, float ry) {
    float d = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (1.f - d) * std::min(rx, ry);
  };
  float crown = ellipse(x, y, 128, 150, 104, 84);
  float rootL = ellipse(x, y, 84, 70, 34, 64);
  float rootR = ellipse(x, y, 172, 70, 34, 64);
  return std::max({crown, rootL, rootR});
}

// A white tooth, opaque inside and half transparent along a soft rim: the
// rim shows but takes no paint.
std::shared_ptr<engine::Texture> ToothPicture() {
  engine::PixelBuffer px(kPicture, kPicture);
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x) {
      float d = ToothDepth(x + 0.5f, y + 0.5f);
      if (d > 4)
        px.at(x, y) = {250, 250, 245, 255};
      else if (d > 0)
        px.at(x, y) = {235, 235, 230, 128};
    }
  return engine::Texture::FromPixels(std::move(px));
}

// Yellow-brown tartar over the tooth, speckled, transparent elsewhere. It
// covers about half the picture, so the mask (done at 35 % of all its
// pixels) is done once two thirds of the tartar are gone.
std::shared_ptr<engine::Texture> DirtPicture() {
  engine::PixelBuffer px(kPicture, kPicture);
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x) {
      if (ToothDepth(x + 0.5f, y + 0.5f) <= 6) continue;
      float speck = 0.5f + 0.5f * std::sin(x * 0.37f) * std::cos(y * 0.29f);
      auto c = [&](float a, float b) { return uint8_t(std::lround(a + (b - a) * speck)); };
      px.at(x, y) = {c(196, 150), c(160, 112), c(64, 40), 255};
    }
  return engine::Texture::FromPixels(std::move(px));
}

// Stands in for a patient: shows the paint surface once it has set itself up
// (surfaces hide after their first frames until a step needs them) and
// cheers the tooth when its mask is done.
class KitDemoDirector : public engine::Named<KitDemoDirector> {
 public:
  engine::Ref<Paper> paper;
  engine::Ref<engine::SceneObject> scrapedTooth;

  void OnStart() override {
    Msg::Add("DrawEnd", this, &KitDemoDirector::OnMaskDone);
    StartRoutine(ShowSurface());
  }

 private:
  engine::Routine ShowSurface() {
    co_await engine::Until([this] { return !paper || (paper->ready() && !paper->object()->activeSelf()); });
    if (paper) {
      paper->isDraggingBool = true;
      paper->object()->SetActive(true);
    }
  }
  void OnMaskDone() {
    if (scrapedTooth) engine::PunchScale(scrapedTooth.get(), glm::vec3(0.25f, 0.25f, 0), 0.6f, 6, 0.6f);
  }
};

}  // namespace

engine::SceneObject* BuildKitDemo(engine::Runtime& runtime) {
  engine::Runtime::WakeHold hold(runtime);
  engine::SceneObject* root = engine::SceneObject::Create("KitDemo");
  auto* canvas = root->Add<engine::Canvas>();
  canvas->renderMode = engine::CanvasRenderMode::CameraSpace;
  auto* scaler = root->Add<engine::CanvasScaler>();
  scaler->matchWidthOrHeight = 1;

  engine::SceneObject* background = engine::SceneObject::Create("Background", root);
  background->rect().SetAnchors({0, 0}, {1, 1});
  background->rect().SetSizeDelta({0, 0});
  auto* bg = background->Add<engine::Image>();
  bg->SetColor({0.86f, 0.95f, 0.97f, 1});
  bg->takesTouches = false;

  std::shared_ptr<engine::Texture> toothPicture = ToothPicture();
  auto toothSprite = std::make_shared<engine::Sprite>(toothPicture);

  // Left: scrape the tartar off with the pen's nib.
  engine::SceneObject* scraped = Make("ScrapedTooth", root, {-620, 40}, {kPicture, kPicture});
  scraped->rect().SetLocalScale(glm::vec3(kToothScale, kToothScale, 1));
  auto* scrapedImage = scraped->Add<engine::Image>();
  scrapedImage->sprite = toothSprite;
  scrapedImage->takesTouches = false;
  engine::SceneObject* dirt = Make("Tartar", scraped, {0, 0}, {kPicture, kPicture});
  auto* dirtImage = dirt->Add<engine::RawImage>();
  dirtImage->texture = DirtPicture();
  dirtImage->takesTouches = false;
  dirtImage->SetNativeSize();

  engine::SceneObject* penObj = Make("Pen", root, {-620, -480}, {70, 300});
  auto* penImage = penObj->Add<engine::Image>();
  penImage->SetColor({0.16f, 0.36f, 0.62f, 1});
  auto* penCollider = penObj->Add<engine::BoxCollider>();
  penCollider->size = {70, 300};
  penCollider->isTrigger = true;
  auto* pen = penObj->Add<DrawPenCtrl>();
  pen->isCheckDir = true;  // one tip, no zones: it stays in use
  pen->isScale = true;
  engine::SceneObject* nib = Make("Nib", penObj, {0, 150}, {40, 40});
  nib->Add<engine::Image>()->SetColor({0.95f, 0.75f, 0.2f, 1});
  auto* tip = nib->Add<Scratch>();
  tip->uiTex = engine::Ref<engine::RawImage>(dirtImage);
  tip->drawPoint = engine::Ref<engine::SceneObject>(nib);
  tip->brushSize = 22;
  tip->isPlayDragAni = false;
  pen->current = engine::Ref<Scratch>(tip);

  // Right: paint gel on a tooth; the paint shows only on its opaque shape.
  engine::SceneObject* painted = Make("PaintedTooth", root, {620, 40}, {kPicture, kPicture});
  painted->rect().SetLocalScale(glm::vec3(kToothScale, kToothScale, 1));
  auto* paintedImage = painted->Add<engine::Image>();
  paintedImage->sprite = toothSprite;
  paintedImage->takesTouches = false;
  engine::SceneObject* surface = Make("GelSurface", root, {620, 40}, {kPicture, kPicture});
  surface->rect().SetLocalScale(glm::vec3(kToothScale, kToothScale, 1));
  auto* surfaceImage = surface->Add<engine::RawImage>();
  surfaceImage->takesTouches = false;
  surface->Add<engine::BoxCollider>()->size = {kPicture, kPicture};
  auto* paper = surface->Add<Paper>();
  paper->status = PaintStatus::PAINTING;
  paper->drawColor = {0.25f, 0.8f, 0.55f, 1};
  paper->brushStartScale = 1.5f;
  auto* clip = painted->Add<AddPaperMask>();
  clip->paper = engine::Ref<Paper>(paper);

  auto* director = root->Add<KitDemoDirector>();
  director->paper = engine::Ref<Paper>(paper);
  director->scrapedTooth = engine::Ref<engine::SceneObject>(scraped);
  return root;
}

}  // namespace game
