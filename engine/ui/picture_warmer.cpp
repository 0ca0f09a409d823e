#include "engine/ui/picture_warmer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

PictureWarmer* g_warmer = nullptr;

// An off-screen renderer counts as drawing while its frames are this close.
constexpr int kDrawnLately = 2;

}  // namespace

PictureWarmer::PictureWarmer(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddSystem(this);
  g_warmer = this;
}

PictureWarmer::~PictureWarmer() {
  runtime_.RemoveSystem(this);
  if (g_warmer == this) g_warmer = nullptr;
}

PictureWarmer* PictureWarmer::Current() { return g_warmer; }

void PictureWarmer::WarmLoaded(SceneObject* root) {
  if (g_warmer && root) g_warmer->Queue(root);
}

bool PictureWarmer::HeldFromDrawing(const SceneObject* o) {
  if (!g_warmer || g_warmer->held_.empty()) return false;
  for (; o; o = o->parent())
    for (const Held& h : g_warmer->held_)
      if (h.root.get() == o) return true;
  return false;
}

void PictureWarmer::SetCovered(bool covered) {
  if (!g_warmer) return;
  g_warmer->covered_ = covered;
  if (!covered) g_warmer->held_.clear();
}

void PictureWarmer::Queue(SceneObject* root) {
  if (root) roots_.push_back({Ref<SceneObject>(root), 0});
}

bool PictureWarmer::Drawing() {
  Renderer* r = Renderer::Current();
  if (!r) return false;
  if (!r->offscreen()) return true;
  const bool drew = r->serial() != rendererSerial_ ? r->framesDrawn() > 0 : r->framesDrawn() != framesDrawn_;
  rendererSerial_ = r->serial();
  framesDrawn_ = r->framesDrawn();
  framesSinceDraw_ = drew ? 0 : std::min(framesSinceDraw_ + 1, 1 << 20);
  return framesSinceDraw_ <= kDrawnLately;
}

void PictureWarmer::AfterLateFrame(float) {
  if (!Drawing()) {
    // Nothing draws (yet): roots wait a few frames, pictures are not made.
    for (Waiting& w : roots_) ++w.frames;
    std::erase_if(roots_, [](const Waiting& w) { return !w.root || w.frames > kWaitFrames; });
    pictures_.clear();
    held_.clear();
    return;
  }
  Renderer* r = Renderer::Current();
  std::vector<Waiting> roots = std::move(roots_);
  roots_.clear();
  for (const Waiting& w : roots)
    if (SceneObject* root = w.root.get()) Scan(root, r->size());
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  bool first = true;
  while (!pictures_.empty() &&
         (first || std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs)) {
    std::shared_ptr<Texture> t = pictures_.front().lock();
    pictures_.pop_front();
    if (!t || t->pixelsMade()) continue;
    first = false;
    t->pixels();     // rasterised now
    t->Prepare(*r);  // and sent up, so the draw finds it ready
  }
  ReleaseHeld();
}

void PictureWarmer::ReleaseHeld() {
  std::erase_if(held_, [](Held& h) {
    if (!h.root || ++h.frames > kHoldFrames) return true;
    return std::none_of(h.pictures.begin(), h.pictures.end(), [](const std::weak_ptr<Texture>& p) {
      std::shared_ptr<Texture> t = p.lock();
      return t && !t->pixelsMade();
    });
  });
}

void PictureWarmer::Scan(SceneObject* root, glm::ivec2 target) {
  DrawList list;
  Camera* main = runtime_.MainCamera();
  std::vector<SceneObject*> open{root};
  while (!open.empty()) {
    SceneObject* o = open.back();
    open.pop_back();
    if (o->destroyRequested()) continue;
    for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
    for (Graphic* g : o->GetAll<Graphic>()) {
      if (ComponentAs<Text>(g)) continue;
      glm::mat4 view(1);
      if (g->worldSpace()) {
        if (!main) continue;
        view = WorldToPixels(*main, target.x, target.y);
      } else {
        Canvas* canvas = Canvas::Of(o);
        if (!canvas) continue;
        if (Camera* camera = canvas->worldCamera()) view = WorldToPixels(*camera, target.x, target.y);
      }
      DrawList::MatrixScope toPixels(list, view);
      DrawList::MatrixScope toWorld(list, o->rect().localToWorld());
      g->Populate(list);
    }
  }
  Held held{Ref<SceneObject>(root), {}, 0};
  for (const DrawCommand& c : list.commands())
    if (c.texture && !c.texture->pixelsMade()) {
      pictures_.push_back(c.texture);
      held.pictures.push_back(c.texture);
    }
  if (covered_ && !held.pictures.empty()) held_.push_back(std::move(held));
}

}  // namespace engine
