/*
 * Flattens the canvas trees into ordered batches of draw entries, which drawing and hit testing
 * share, so touches follow the order seen on screen. CollectUiBatches refreshes the root canvases,
 * sorts the batch heads back to front and has Walk list each tree; HitTestUi reads that result
 * backwards, while CanvasRenderer replays it into a DrawList. Batches are rebuilt on each call and
 * hold plain pointers, so use them before any object in them is destroyed.
 */
#include "engine/ui/canvas_system.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/graphic.h"
#include "engine/ui/clip_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/picture_warmer.h"
#include "engine/ui/pointer_events.h"

namespace engine {
namespace {

template <class T>
T* EnabledOn(const SceneObject* o) {
  for (T* c : o->GetAll<T>())
    if (c->enabled()) return c;
  return nullptr;
}

// Lists an object before its children, so children and later siblings draw on top. The clip is
// pushed after the object's own graphics and popped after its children, so it limits only the
// children when drawing.
void Walk(SceneObject* o, bool batchRoot, std::vector<UiDrawEntry>& out) {
  if (!o->activeSelf()) return;
  // The batch's own head must skip this test, or an overriding canvas would drop its whole tree.
  if (!batchRoot) {
    if (Canvas* c = EnabledOn<Canvas>(o); c && c->overrideSorting) return;  // its own batch
  }
  ClipMask* mask = EnabledOn<ClipMask>(o);
  bool drawOwn = !mask || mask->showMaskGraphic;
  for (Graphic* g : o->GetAll<Graphic>())
    if (g->enabled() && !g->worldSpace()) {
      UiDrawEntry e;
      e.graphic = g;
      // A hidden mask graphic is still listed, with drawing off, so that hit tests can find it.
      e.draw = drawOwn;
      out.push_back(e);
    }
  if (mask) out.push_back({UiDrawEntry::Kind::PushClip, nullptr, mask});
  for (size_t i = 0; i < o->childCount(); ++i) Walk(o->child(i), false, out);
  if (mask) out.push_back({UiDrawEntry::Kind::PopClip, nullptr, mask});
}

// A request on any ancestor counts too, since the object will go with it.
bool PendingDestroy(const SceneObject* o) {
  for (; o; o = o->parent())
    if (o->destroyRequested()) return true;
  return false;
}

// Stops after the batch root, because a batch is drawn without the clips of canvases above it.
bool PassesMasks(const SceneObject* o, const SceneObject* batchRoot, glm::vec2 screen, const Canvas& canvas) {
  for (; o; o = o->parent()) {
    if (ClipMask* m = EnabledOn<ClipMask>(o); m && !m->ContainsScreenPoint(screen, canvas)) return false;
    if (o == batchRoot) break;
  }
  return true;
}

// Unlike the mask test, this climbs past the batch root to the top of the tree; a single refusing
// filter blocks the touch.
bool PassesFilters(const SceneObject* o, glm::vec2 screen, const Camera* camera) {
  for (; o; o = o->parent())
    for (const auto& c : o->components()) {
      auto* f = dynamic_cast<const TouchFilter*>(c.get());
      if (f && c->IsActiveAndEnabled() && !f->AcceptsTouch(screen, camera)) return false;
    }
  return true;
}

// The matrix scope ends on return, but the clip stays in force until DrawBatch handles the
// matching PopClip entry.
void PushMask(DrawList& list, const ClipMask& mask) {
  const UiRect& r = mask.rect();
  DrawList::MatrixScope scope(list, r.localToWorld());
  Rect2 local = r.rect();
  const Image* image = mask.shape == ClipShape::Picture ? mask.object()->Get<Image>() : nullptr;
  if (mask.shape == ClipShape::Picture) {
    // Without a sprite the texture stays null and the mask covers the full rectangle; an alpha
    // mask is still pushed because the pop is chosen by shape alone.
    std::shared_ptr<Texture> tex;
    glm::vec2 uvMin(0), uvMax(1);
    if (image && image->sprite) {
      local = image->DrawnRect();
      // The texture is requested for the size in pixels, local size times the current matrix
      // scale.
      tex = image->sprite->TextureFor(local.size * PixelScaleOf(list.matrix()));
      uvMin = image->sprite->uvMin;
      uvMax = image->sprite->uvMax;
    }
    glm::vec2 a = local.min, b = local.max();
    list.PushAlphaMask(tex, {glm::vec2(a.x, a.y), glm::vec2(a.x, b.y), glm::vec2(b.x, b.y), glm::vec2(b.x, a.y)}, uvMin,
                       uvMax);
  } else {
    list.PushClipRect(local.min, local.size);
  }
}

}  // namespace

// Tests the rectangle whatever the mask's shape; a plane seen edge-on counts as outside.
bool ClipMask::ContainsScreenPoint(glm::vec2 screen, const Canvas& canvas) const {
  glm::vec3 world;
  if (!canvas.ScreenToWorldOnPlane(screen, rect(), world)) return false;
  glm::vec3 local = rect().InverseTransformPoint(world);
  return rect().rect().Contains(glm::vec2(local));
}

std::vector<UiBatch> CollectUiBatches() {
  std::vector<UiBatch> batches;
  Runtime* rt = Runtime::Current();
  if (!rt) return batches;
  std::vector<Canvas*> canvases = rt->FindAll<Canvas>(false);
  // Roots are placed first, so that positions read from the batches fit the current screen and
  // camera.
  for (Canvas* c : canvases)
    if (c->isRoot()) c->Refresh();
  std::vector<Canvas*> heads;
  // A canvas heads a batch when it is its own sorting canvas; the others are listed inside an
  // ancestor's batch.
  for (Canvas* c : canvases)
    if (c->sortingCanvas() == c) heads.push_back(c);
  // Camera-space batches come first, so a camera canvas of order 50 still draws beneath a screen
  // canvas of order 0. Equal orders keep the order in which they were found.
  std::stable_sort(heads.begin(), heads.end(), [](Canvas* a, Canvas* b) {
    bool sa = a->effectiveRenderMode() == CanvasRenderMode::ScreenSpace;
    bool sb = b->effectiveRenderMode() == CanvasRenderMode::ScreenSpace;
    if (sa != sb) return !sa;
    return a->sortingOrder < b->sortingOrder;
  });
  batches.reserve(heads.size());
  for (Canvas* c : heads) {
    UiBatch b;
    b.canvas = c;
    Walk(c->object(), true, b.entries);
    batches.push_back(std::move(b));
  }
  return batches;
}

// Returns every graphic under the point, topmost first, by reading batches and entries in reverse.
// `within` limits hits to that object and its descendants; null means no limit.
std::vector<UiHit> HitTestUi(glm::vec2 screen, const SceneObject* within) {
  std::vector<UiHit> hits;
  std::vector<UiBatch> batches = CollectUiBatches();
  for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
    Canvas& canvas = *b->canvas;
    Camera* camera = canvas.worldCamera();
    for (auto e = b->entries.rbegin(); e != b->entries.rend(); ++e) {
      // Clip entries are skipped here; PassesMasks checks the masks by climbing from the graphic
      // instead.
      if (e->kind != UiDrawEntry::Kind::Graphic) continue;
      Graphic* g = e->graphic;
      if (!g->takesTouches || !g->IsActiveAndEnabled()) continue;
      SceneObject* o = g->object();
      if (PendingDestroy(o)) continue;
      if (within && o != within && !o->IsChildOf(within)) continue;
      glm::vec3 world;
      if (!canvas.ScreenToWorldOnPlane(screen, g->rect(), world)) continue;
      glm::vec3 local = g->rect().InverseTransformPoint(world);
      if (!g->ContainsLocalPoint(glm::vec2(local))) continue;
      if (!PassesMasks(o, canvas.object(), screen, canvas)) continue;
      if (!PassesFilters(o, screen, camera)) continue;
      // Reports the nearest canvas, which may be nested inside the one heading the batch.
      hits.push_back({o, g, Canvas::Of(o), world, camera});
    }
  }
  return hits;
}

// Any hit in the list counts, not just the first, so a target covered by another graphic is still
// found.
bool CanvasHitTester::IsOver(glm::vec2 screen, const SceneObject* target) const {
  if (!target) return false;
  for (const UiHit& h : HitTest(screen))
    if (h.object == target || h.object->IsChildOf(target)) return true;
  return false;
}

void CanvasRenderer::DrawBatch(const UiBatch& batch, DrawList& list, int width, int height) {
  Canvas& canvas = *batch.canvas;
  // Screen-space trees keep the identity matrix, as their world units are already pixels.
  glm::mat4 view(1);
  if (Camera* cam = canvas.worldCamera()) view = WorldToPixels(*cam, width, height);
  list.PushMatrix(view);
  const PictureWarmer* warmer = PictureWarmer::Current();
  // Looked up once per batch, so entries skip the held check when no root is held.
  const bool holding = warmer && warmer->heldRoots() > 0;
  for (const UiDrawEntry& e : batch.entries) {
    // A loaded page whose pictures are still being made is not drawn yet
    // (its clip masks go with it, pushed and popped alike).
    if (holding) {
      const Component* c = e.kind == UiDrawEntry::Kind::Graphic ? static_cast<const Component*>(e.graphic) : e.clip;
      if (c && PictureWarmer::HeldFromDrawing(c->object())) continue;
    }
    switch (e.kind) {
      case UiDrawEntry::Kind::Graphic:
        if (e.draw) e.graphic->Draw(list);
        break;
      case UiDrawEntry::Kind::PushClip:
        PushMask(list, *e.clip);
        break;
      case UiDrawEntry::Kind::PopClip:
        // Must pick the same kind as PushMask did, so a mask's shape must not change while its
        // batch is being drawn.
        if (e.clip->shape == ClipShape::Picture)
          list.PopAlphaMask();
        else
          list.PopClipRect();
        break;
    }
  }
  list.PopMatrix();
}

// Compares the effective mode, so a camera-space canvas without a camera is drawn by the
// screen-space renderer.
void CanvasRenderer::Draw(DrawList& list, const RenderView& view) {
  for (const UiBatch& b : CollectUiBatches())
    if (b.canvas->effectiveRenderMode() == mode_) DrawBatch(b, list, view.width, view.height);
}

}  // namespace engine
