/*
 * Turns loaded roots into finished textures in stages that AfterLateFrame drives: waiting roots
 * are scanned into a queue of pictures, and these are made within the time budget or sent to the
 * thread. Finished thread work is then taken in, and held roots are checked last so they see this
 * frame's results. The frame side and the thread share the job queue and the stop flag, both under
 * jobsMutex_, and results come back through futures.
 */
#include "engine/ui/picture_warmer.h"

#include <sched.h>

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
  // An older warmer going away must not unset a newer one that has taken its place.
  if (g_warmer == this) g_warmer = nullptr;
  if (thread_.joinable()) {
    {
      // Without the lock the thread could find the flag unset, miss the notify before it sleeps,
      // and leave join() waiting for good.
      std::lock_guard lock(jobsMutex_);
      stopping_ = true;
    }
    jobsReady_.notify_all();
    thread_.join();  // after every job sent: each texture waiting on one gets its pixels
  }
}

void PictureWarmer::ThreadMain() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(jobsMutex_);
      jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping alone does not end the loop: remaining jobs run first, since a texture may be
      // waiting on their futures.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job->done.set_value(job->make());
  }
}

bool PictureWarmer::SendToThread(const std::shared_ptr<Texture>& t) {
  for (const OnThread& o : onThread_)
    if (o.texture.lock() == t) return true;  // queued twice (two roots show it): sent already
  // Widened before multiplying so that large sizes cannot overflow int.
  if (!useThread || int64_t(t->width()) * t->height() < kThreadPixels) return false;
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < 2) return false;
  auto job = std::make_shared<Job>();
  // Shared because two holders read it: the texture's replacement maker, which blocks until the
  // thread is done, and the onThread_ entry, which is polled.
  std::shared_future<PixelBuffer> done = job->done.get_future().share();
  job->make = t->ReplaceMake([done] { return done.get(); });
  if (!job->make) return false;
  {
    std::lock_guard lock(jobsMutex_);
    jobs_.push_back(job);
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { ThreadMain(); });
  jobsReady_.notify_one();
  onThread_.push_back({t, std::move(done)});
  return true;
}

void PictureWarmer::TakeInFinished(Renderer& renderer) {
  // Polls with a zero wait, so an unfinished picture does not block the frame. An entry also goes
  // when its texture has died or its pixels were already made, say by a draw.
  std::erase_if(onThread_, [&renderer](OnThread& o) {
    std::shared_ptr<Texture> t = o.texture.lock();
    if (!t || t->pixelsMade()) return true;
    if (o.done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    t->pixels();
    t->Prepare(renderer);
    return true;
  });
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
  // A new serial means another renderer, whose frame count cannot be compared with the stored one.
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
  // Moved out first, so a root queued during a scan waits for the next frame.
  std::vector<Waiting> roots = std::move(roots_);
  roots_.clear();
  for (const Waiting& w : roots)
    if (SceneObject* root = w.root.get()) Scan(root, r->size());
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  bool first = true;
  // `first` stays true until a picture is made here, so skipped or handed-over ones do not use up
  // the one picture a frame is promised.
  while (!pictures_.empty() &&
         (first || std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs)) {
    std::shared_ptr<Texture> t = pictures_.front().lock();
    pictures_.pop_front();
    if (!t || t->pixelsMade() || SendToThread(t)) continue;
    first = false;
    t->pixels();     // rasterised now
    t->Prepare(*r);  // and sent up, so the draw finds it ready
  }
  TakeInFinished(*r);
  ReleaseHeld();
}

void PictureWarmer::ReleaseHeld() {
  std::erase_if(held_, [](Held& h) {
    // The frame of the scan already counts as 1. Below, a texture that no longer exists counts as
    // made.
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
    // Skips the whole subtree, as children are pushed only after this test.
    if (o->destroyRequested()) continue;
    for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
    for (Graphic* g : o->GetAll<Graphic>()) {
      if (ComponentAs<Text>(g)) continue;
      // Stays the identity for a canvas without a camera, where localToWorld alone gives the
      // placement.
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
      g->PopulateForWarming(list);
    }
  }
  Held held{Ref<SceneObject>(root), {}, 0};
  for (const DrawCommand& c : list.commands())
    if (c.texture && !c.texture->pixelsMade()) {
      // A texture used by several commands is queued repeatedly; AfterLateFrame skips the repeats
      // once it is made or sent.
      pictures_.push_back(c.texture);
      held.pictures.push_back(c.texture);
    }
  if (covered_ && !held.pictures.empty()) held_.push_back(std::move(held));
}

}  // namespace engine
