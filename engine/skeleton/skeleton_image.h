#pragma once
// SkeletonImage: a UI graphic that shows a skeletal figure and plays its
// animations. It owns one Skeleton (the pose) and one AnimationState (the
// tracks), both built from shared SkeletonData; every frame the animation
// system advances the state by the frame time times the graphic's own
// `timeScale`, poses the skeleton and the canvas draws each visible part as a
// textured quad in draw order.
//
// Skeleton space maps onto the object's local space with `skeletonScale`
// (1: one skeleton unit per canvas unit), the skeleton's origin on the
// object's pivot.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/graphic.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"

namespace engine {

class SkeletonImage : public Named<SkeletonImage, Graphic> {
 public:
  // --- Editor fields (read when the graphic is built) ----------------------
  // Asset path of the skeleton file (see SkeletonDataCache), used when no
  // data was handed in directly.
  std::string dataPath;
  // Skin chosen at build time; "" for the setup sprites.
  std::string initialSkinName;
  // Animation set on track 0 at build time ("" for none), and its loop flag.
  std::string startingAnimation;
  bool startingLoop = true;
  // Crossfade the state gives new entries.
  float defaultMix = 0;
  float skeletonScale = 1;
  // The graphic's own playback speed, on top of the state's time scale (0
  // freezes the figure whatever its animations do).
  float timeScale = 1;

  // Data to show; replaces `dataPath`. Takes effect at the next build.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { data_ = std::move(data); }
  const SkeletonData* skeletonData() const { return data_.get(); }
  // The data, loading it from `dataPath` first if needed (without building);
  // null when there is none.
  const SkeletonData* LoadData();

  // Builds the skeleton and a fresh animation state from the data, the
  // initial skin and the starting animation. Without `overwrite` it does
  // nothing once built; with it, it rebuilds as on creation (the old state and
  // everything it played are gone). Returns whether the graphic is usable.
  bool Initialize(bool overwrite = false);
  bool valid() const { return skeleton_ != nullptr; }

  // Null until built (or when the data could not be loaded).
  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState* state() { return state_.get(); }
  const AnimationState* state() const { return state_.get(); }
  // Bumped by every build, so holders of entries can tell a rebuild happened.
  int buildCount() const { return builds_; }

  // One frame: advances the state by dt x timeScale and poses the skeleton.
  // The animation system calls it; tests may call it directly.
  void Advance(float dt);

  void Populate(DrawList& list) override;
  // Before it has woken: the parts of its first pose (the skin and the
  // starting animation at its start), built aside; it stays unbuilt.
  void PopulateForWarming(DrawList& list) override;
  // On any visible part's quad.
  bool ContainsLocalPoint(glm::vec2 local) const override;

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  const std::string& ResolvedSprite(const std::string* sprite);
  // The quads of `skeleton`'s visible parts, their sprites named by `resolve`.
  void AddParts(DrawList& list, const Skeleton& skeleton,
                const std::function<const std::string&(const std::string*)>& resolve);

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::unique_ptr<AnimationState> retiredState_;  // replaced while delivering its notices
  std::unordered_map<const std::string*, std::string> resolved_;
  int builds_ = 0;
};

}  // namespace engine
