#pragma once
// Warming pictures while content loads. In a run that draws (a window, or an
// off-screen renderer drawing every frame), the SVG pictures a page, room or
// patient just loaded will show are rasterised at the size they will be drawn
// at during the frames that follow its load (the loading page is up then), a
// bounded slice of time per frame, so the first frame that shows them does
// not pay for them. Headless runs that draw nothing rasterise nothing: a load
// only leaves its root waiting a few frames for drawing to show up.
//
// "Will show": every graphic under the loaded root, active or not (a
// patient's later steps wait inactive), placed and sized as it is now; texts
// are left to their first draw. A picture placed at another size later is
// rasterised when drawn, as without warming.
//
// A root loaded while the game's loading cover hides the screen (SetCovered)
// is held back from drawing under it until its pictures are made, at most
// kHoldFrames frames and never past the cover: no frame pays for them in its
// drawing, and no page comes out from under the cover without them. Holding
// changes what is drawn only: the root is active, updated and touched as
// usual. Roots loaded in the open are not held (they would be missing from
// the screen): they are warmed, and the draw makes what is still missing.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <glm/glm.hpp>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"

namespace engine {

// Big pictures. Where the game may use more than one core, a picture of
// kThreadPixels or more is rasterised on the warmer's own thread instead of in
// a frame: the frames go on, and the warmer takes the picture in (and sends it
// up) in the first frame after it is done. A draw that needs it sooner waits
// for it, which is never longer than making it there. On one core everything
// is made in the frames, within the budget.
class PictureWarmer : public FrameSystem {
 public:
  explicit PictureWarmer(Runtime& runtime);
  ~PictureWarmer() override;
  PictureWarmer(const PictureWarmer&) = delete;
  PictureWarmer& operator=(const PictureWarmer&) = delete;

  // The warmer of the newest UI (null without one).
  static PictureWarmer* Current();
  // Queues a just-loaded root with the current warmer, if any.
  static void WarmLoaded(SceneObject* root);
  // Whether `o` is (under) a loaded root the current warmer holds back from
  // drawing. Cheap while nothing is held.
  static bool HeldFromDrawing(const SceneObject* o);

  void Queue(SceneObject* root);
  // Whether a loading cover hides the whole screen now. Held roots are drawn
  // again as soon as it goes.
  static void SetCovered(bool covered);
  bool covered() const { return covered_; }
  // Time given to rasterising per frame. One picture is made in every frame
  // that has any waiting, and a picture begun is finished, so a frame may run
  // over by one picture.
  double budgetMs = 4.0;
  // Frames a queued root waits for drawing before it is dropped.
  static constexpr int kWaitFrames = 3;
  // Frames a loaded root is held back from drawing at most (the loading
  // cover stays up for half a second after a load): then it is drawn, and
  // the draw makes what is still missing.
  static constexpr int kHoldFrames = 30;
  size_t waitingRoots() const { return roots_.size(); }
  size_t waitingPictures() const { return pictures_.size(); }
  size_t heldRoots() const { return held_.size(); }
  // Pictures at least this large (in pixels) go to the warming thread.
  static constexpr int64_t kThreadPixels = 512 * 512;
  // Whether big pictures may go to the warming thread (where there is more
  // than one core); false: every picture is made in the frames.
  bool useThread = true;
  // Pictures on the warming thread, not taken in yet.
  size_t picturesOnThread() const { return onThread_.size(); }

  void AfterLateFrame(float dt) override;

 private:
  // Whether the run draws: a window, or an off-screen renderer that drew a
  // frame lately. Called once per frame.
  bool Drawing();
  // Lays every graphic under `root` out into a throwaway list, as drawing
  // onto a `target` of that size would, queues the pictures it uses that are
  // not rasterised yet and holds `root` back from drawing while any is left.
  void Scan(SceneObject* root, glm::ivec2 target);
  // Releases held roots whose pictures are made, or that waited too long.
  void ReleaseHeld();
  // Whether `t` goes to the warming thread; if so, sends it there.
  bool SendToThread(const std::shared_ptr<Texture>& t);
  // Takes in (and sends up) the pictures the thread has finished.
  void TakeInFinished(Renderer& renderer);
  void ThreadMain();

  struct Job {
    std::function<PixelBuffer()> make;
    std::promise<PixelBuffer> done;
  };
  struct OnThread {
    std::weak_ptr<Texture> texture;
    std::shared_future<PixelBuffer> done;
  };

  struct Waiting {
    Ref<SceneObject> root;
    int frames = 0;
  };
  struct Held {
    Ref<SceneObject> root;
    std::vector<std::weak_ptr<Texture>> pictures;
    int frames = 0;
  };
  Runtime& runtime_;
  std::vector<Waiting> roots_;
  std::vector<Held> held_;
  std::deque<std::weak_ptr<Texture>> pictures_;
  uint64_t rendererSerial_ = 0;
  uint64_t framesDrawn_ = 0;
  int framesSinceDraw_ = 1 << 20;
  bool covered_ = false;
  std::vector<OnThread> onThread_;
  std::mutex jobsMutex_;
  std::condition_variable jobsReady_;
  std::deque<std::shared_ptr<Job>> jobs_;  // guarded by jobsMutex_
  bool stopping_ = false;                  // guarded by jobsMutex_
  std::thread thread_;                     // started with the first job
};

}  // namespace engine
