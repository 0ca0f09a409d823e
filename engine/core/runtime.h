#pragma once
// The runtime: loaded scenes, the frame loop's fixed order of calls, game time,
// the pointer, the screen, and the routine scheduler. One runtime is current
// at a time (the game's, or a test's).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {

class Camera;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  // A root or descendant by name or "/"-path from the roots.
  SceneObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;

 private:
  friend class SceneObject;
  friend class Runtime;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

// Game time as the frame loop hands it in.
struct FrameTime {
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds of frames since start
  float deltaTime = 0;      // scaled seconds of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;  // the physics step
  double fixedTime = 0;
  uint64_t frameCount = 0;
};

// A subsystem that takes part in the frame (event system, tweens, physics...).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void FixedStep(float dt) {}  // after components' fixed steps
  virtual void BeforeFrame(float dt) {}  // after input, before components' frames
  virtual void AfterFrame(float dt) {}   // after frames and routines, before late frames
  virtual void AfterLateFrame(float dt) {}
};

// Loading a scene in the background: ready at 0.9, done once activated.
class SceneLoadOperation : public AsyncOperation {
 public:
  bool allowActivation = true;
  bool IsDone() const override { return done; }
  float Progress() const override { return done ? 1.f : (ready ? 0.9f : 0.f); }
  bool ready = false;
  bool done = false;
  std::string sceneName;
};

class RoutineScheduler;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime in use; nullptr when none exists.
  static Runtime* Current();

  // --- Scenes ----------------------------------------------------------
  // Fills a scene with its objects; returns false when there is no such scene.
  using SceneSource = std::function<bool(const std::string& name, Scene& scene)>;
  void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
  // Replaces every loaded scene (but the kept one) at the end of this frame.
  bool LoadScene(const std::string& name);
  // Loads in the background; activates once `allowActivation` is true.
  std::shared_ptr<SceneLoadOperation> LoadSceneInBackground(const std::string& name);
  Scene* activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }
  Scene* keptScene() const { return kept_.get(); }
  // Loaded scenes, the kept scene last.
  std::vector<Scene*> scenes() const;
  // First object, active ones only unless asked, by name or "/"-path in any scene.
  SceneObject* FindObject(std::string_view nameOrPath, bool includeInactive = false) const;
  // Every live component of type T in loaded scenes, in creation order.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = true) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = ComponentAs<T>(c); t && !c->destroyRequested_ && (includeInactive || c->IsActiveAndEnabled()))
        out.push_back(t);
    return out;
  }

  // The main camera: the first live, active and enabled camera marked
  // isMain, else the first live, active and enabled one; nullptr without.
  // The runtime keeps its cameras as they are attached and destroyed, so
  // this looks at those alone (Camera::Main asks it, many times a frame).
  Camera* MainCamera() const;

  // --- Frames ----------------------------------------------------------
  // One frame of `dt` seconds (before the time scale): UpdateFrame, then
  // (after drawing, in the main loop) FinishFrame.
  void Step(float dt) {
    UpdateFrame(dt);
    FinishFrame();
  }
  // Input, starts, fixed steps, frames, routines, late frames, destruction.
  void UpdateFrame(float dt);
  // End-of-frame routines, destruction, scene loads.
  void FinishFrame();
  const FrameTime& time() const { return time_; }
  void SetTimeScale(float s) { time_.timeScale = s; }
  void SetFixedDeltaTime(float s) { time_.fixedDeltaTime = s; }
  void AddSystem(FrameSystem* system);
  void RemoveSystem(FrameSystem* system);
  // When set, work the frame hands to other threads (a video opening its
  // file) is waited for where the frame looks at it, so a run plays the same
  // whatever the machine's load. Headless runs set it; a window must not.
  void SetAwaitsBackgroundWork(bool on) { awaitsBackgroundWork_ = on; }
  bool awaitsBackgroundWork() const { return awaitsBackgroundWork_; }

  Pointer& pointer() { return pointer_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) { screenWidth_ = w, screenHeight_ = h; }

  // --- Application -----------------------------------------------------
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  // Delivers the quit notification to every component and marks the run over.
  void Quit();
  bool quitting() const { return quitting_; }
  bool quitRequested() const { return quitRequested_; }
  // Asks the main loop to end after this frame.
  void RequestQuit() { quitRequested_ = true; }

  // --- Waking in batches -----------------------------------------------
  // While held, components added or activated wait to wake; releasing the last
  // hold wakes them in order. The prefab loader builds whole trees this way.
  class WakeHold {
   public:
    explicit WakeHold(Runtime& r) : r_(r) { ++r_.wakeHolds_; }
    ~WakeHold() { r_.ReleaseWakeHold(); }
   private:
    Runtime& r_;
  };

  RoutineScheduler& routines() { return *routines_; }
  size_t componentCount() const { return components_.size(); }

 private:
  friend class SceneObject;
  friend class Component;

  void Register(Component* c);
  void Unregister(Component* c);
  void WakeAndEnable(Component* c);  // honours wake holds
  void ReleaseWakeHold();
  void RunPendingStarts();
  void FlushDestroyed();
  void PerformSceneLoad(const std::string& name);
  void QueueDestroy(SceneObject* o) { destroyQueue_.push_back(Ref<SceneObject>(o)); }
  void QueueDestroy(Component* c) { destroyComponents_.push_back(Ref<Component>(c)); }
  template <class F>
  void ForEachLive(F&& f);

  void DestroyNow(SceneObject* o);
  void DestroyNow(Component* c);
  void RunDestroyHooks(Component* c);

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* creationScene_ = nullptr;  // where new roots go while a scene is built
  std::unique_ptr<Scene> kept_;
  SceneSource sceneSource_;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<SceneLoadOperation>> backgroundLoads_;

  std::vector<Component*> components_;  // creation order; nulls compacted at frame end
  std::vector<Camera*> cameras_;        // the cameras among them, in the same order
  bool componentsHaveGaps_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> pendingWakes_;
  int wakeHolds_ = 0;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<FrameSystem*> systems_;

  FrameTime time_;
  double fixedAccumulator_ = 0;
  Pointer pointer_;
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
  bool quitting_ = false;
  bool quitRequested_ = false;
  bool awaitsBackgroundWork_ = false;
  std::unique_ptr<RoutineScheduler> routines_;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
