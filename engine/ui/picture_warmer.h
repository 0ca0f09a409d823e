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
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"

namespace engine {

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

  void Queue(SceneObject* root);
  // Time given to rasterising per frame. One picture is made in every frame
  // that has any waiting, and a picture begun is finished, so a frame may run
  // over by one picture.
  double budgetMs = 4.0;
  // Frames a queued root waits for drawing before it is dropped.
  static constexpr int kWaitFrames = 3;
  size_t waitingRoots() const { return roots_.size(); }
  size_t waitingPictures() const { return pictures_.size(); }

  void AfterLateFrame(float dt) override;

 private:
  // Whether the run draws: a window, or an off-screen renderer that drew a
  // frame lately. Called once per frame.
  bool Drawing();
  // Lays every graphic under `root` out into a throwaway list, as drawing
  // onto a `target` of that size would, and queues the pictures it uses that
  // are not rasterised yet.
  void Scan(SceneObject* root, glm::ivec2 target);

  struct Waiting {
    Ref<SceneObject> root;
    int frames = 0;
  };
  Runtime& runtime_;
  std::vector<Waiting> roots_;
  std::deque<std::weak_ptr<Texture>> pictures_;
  uint64_t rendererSerial_ = 0;
  uint64_t framesDrawn_ = 0;
  int framesSinceDraw_ = 1 << 20;
};

}  // namespace engine
