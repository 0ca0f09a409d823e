/*
 * Clips a paint surface to a picture by building a mask object and moving the surface under it.
 * Build runs on start, and again on enabling only if TearDown ran before. TearDown undoes it when
 * the component alone is disabled, handing the surface back before the mask is destroyed.
 */
#include "game/treatment/add_paper_mask.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/clip_mask.h"
#include "engine/ui/image.h"
#include "game/base/tool_util.h"

namespace game {

namespace {

// Checks the ancestors as well, since destroying a parent takes this object with it.
bool BeingDestroyed(const engine::SceneObject* o) {
  for (; o; o = o->parent())
    if (o->destroyRequested()) return true;
  return false;
}

}  // namespace

engine::PixelBuffer AddPaperMask::OpaqueOnly(const engine::PixelBuffer& source) {
  engine::PixelBuffer out(source.width(), source.height());
  for (int row = 0; row < source.height(); ++row) {
    const engine::Rgba8* from = source.row(row);
    engine::Rgba8* to = out.row(row);
    // Only alpha 255 passes: a rim pixel with alpha 254 becomes fully transparent, which gives the
    // clip a hard edge.
    for (int x = 0; x < source.width(); ++x) to[x] = from[x].a == 255 ? from[x] : engine::Rgba8{};
  }
  return out;
}

void AddPaperMask::OnStart() { Build(); }

void AddPaperMask::OnEnabled() {
  // The first build belongs to OnStart. After a mere hide the mask still exists, so building here
  // would add a second one.
  if (tornDown_) Build();
}

bool AddPaperMask::Build() {
  tornDown_ = false;
  std::shared_ptr<engine::Texture> source = original;
  glm::vec2 authoredSize{0};
  if (!source) {
    if (engine::Image* own = object()->Get<engine::Image>(); own && own->sprite && own->sprite->texture) {
      source = own->sprite->texture;
      authoredSize = own->sprite->size;
    }
  }
  if (!source) {
    engine::Log::Error("AddPaperMask '" + name() + "': no tooth picture to clip the paint with");
    return false;
  }
  if (!paper) {
    engine::Log::Error("AddPaperMask '" + name() + "': no paint surface to clip");
    return false;
  }

  engine::SceneObject* drawMask = engine::SceneObject::Create("DrawMask", object());
  ToolUtil::ResetLocalTransToZero(drawMask);
  engine::Image* image = drawMask->Add<engine::Image>();
  image->takesTouches = false;  // it only clips; touches belong to the tools above
  engine::ClipMask* clip = drawMask->Add<engine::ClipMask>();
  clip->shape = engine::ClipShape::Picture;
  clip->showMaskGraphic = false;
  mask = engine::Ref<engine::SceneObject>(drawMask);

  combinePixels = OpaqueOnly(source->ReadPixels());
  combine = engine::Texture::FromPixels(combinePixels, true);
  combine->SetName(source->name() + "/paint-clip");
  combine->Apply();

  auto sprite = std::make_shared<engine::Sprite>(combine);
  sprite->name = combine->name();
  sprite->pivot = {0.5f, 0.5f};
  // Set before SetNativeSize, which sizes the image from its sprite. With `original` in use,
  // authoredSize stays zero and the sprite keeps its default size.
  if (authoredSize.x > 0 && authoredSize.y > 0) sprite->size = authoredSize;
  image->sprite = sprite;
  image->SetNativeSize();

  engine::SceneObject* surface = paper->object();
  // Recorded before the move; afterwards the parent would be DrawMask itself.
  paperHome_ = engine::Ref<engine::SceneObject>(surface->parent());
  surface->SetParent(drawMask, true);
  drawMask->SetLayer(object()->layer());
  surface->SetLayer(object()->layer());
  return true;
}

void AddPaperMask::TearDown() {
  // The surface must leave the mask before Destroy, or it would be destroyed as a child. If
  // something else has already moved it elsewhere, it stays there.
  if (Paper* p = paper.get(); p && mask && p->object()->parent() == mask.get()) {
    engine::SceneObject* home = paperHome_ ? paperHome_.get() : object();
    p->object()->SetParent(home, true);
  }
  if (mask) mask->Destroy();
  mask.reset();
  combine.reset();
  combinePixels = {};
  tornDown_ = true;
}

void AddPaperMask::OnDisabled() {
  // No mask means nothing was built or it is already torn down.
  if (!mask) return;
  // Hidden with its object (or on the way out): the clip goes with it.
  if (BeingDestroyed(object()) || !object()->activeInHierarchy()) return;
  TearDown();
}

void AddPaperMask::OnDestroyed() {
  combine.reset();
  combinePixels = {};
}

}  // namespace game

ENGINE_COMPONENT(game::AddPaperMask) { type.Field("paper", &game::AddPaperMask::paper); }
