#include "engine/skeleton/skeleton_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite_cache.h"
#include "engine/skeleton/animation_system.h"
#include "engine/skeleton/skeleton_cache.h"

namespace engine {

namespace {
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside a convex quad given in order (either winding).
bool InQuad(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    float c = Cross(q[size_t((i + 1) % 4)] - q[size_t(i)], p - q[size_t(i)]);
    pos |= c > 0;
    neg |= c < 0;
  }
  return !(pos && neg);
}
}  // namespace

const SkeletonData* SkeletonImage::LoadData() {
  if (!data_ && !dataPath.empty()) data_ = SkeletonDataCache::Shared().Load(dataPath).data;
  return data_.get();
}

bool SkeletonImage::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return true;
  LoadData();
  if (!data_) {
    skeleton_.reset();
    if (state_ && state_->busy()) retiredState_ = std::move(state_);
    state_.reset();
    return false;
  }
  auto skeleton = std::make_unique<Skeleton>(data_);
  if (!skeleton->SetSkin(initialSkinName))
    Log::Warning("SkeletonImage '" + name() + "': skin '" + initialSkinName + "' not found in " + data_->source());
  auto state = std::make_unique<AnimationState>(data_);
  state->defaultMix = defaultMix;
  // The old state may be the one delivering the notice that asked for this.
  if (state_ && state_->busy()) retiredState_ = std::move(state_);
  skeleton_ = std::move(skeleton);
  state_ = std::move(state);
  resolved_.clear();
  ++builds_;
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  state_->Apply(*skeleton_);
  return true;
}

void SkeletonImage::Advance(float dt) {
  if (retiredState_ && !retiredState_->busy()) retiredState_.reset();
  // Data handed in after waking is picked up on the first frame.
  if (!skeleton_ && (data_ || !dataPath.empty()) && !Initialize(false)) return;
  if (!skeleton_) return;
  state_->Update(dt * timeScale);
  if (skeleton_) state_->Apply(*skeleton_);  // a listener may have rebuilt us
}

void SkeletonImage::OnWake() { Initialize(false); }

void SkeletonImage::OnEnabled() { AnimationSystem::Shared().Join(this); }

void SkeletonImage::OnDisabled() { AnimationSystem::Shared().Leave(this); }

const std::string& SkeletonImage::ResolvedSprite(const std::string* sprite) {
  auto it = resolved_.find(sprite);
  if (it == resolved_.end()) it = resolved_.emplace(sprite, data_->ResolveSprite(*sprite)).first;
  return it->second;
}

void SkeletonImage::Populate(DrawList& list) {
  if (!skeleton_) return;
  AddParts(list, *skeleton_,
           [this](const std::string* sprite) -> const std::string& { return ResolvedSprite(sprite); });
}

void SkeletonImage::PopulateForWarming(DrawList& list) {
  if (skeleton_) {
    Populate(list);
    return;
  }
  // Not woken yet (an inactive cover, a later step): its first pose, from a
  // skeleton of its own, so that this graphic is built when it wakes, from
  // what it holds then.
  std::shared_ptr<const SkeletonData> data = data_;
  if (!data && !dataPath.empty()) data = SkeletonDataCache::Shared().Load(dataPath).data;
  if (!data) return;
  Skeleton skeleton(data);
  skeleton.SetSkin(initialSkinName);
  AnimationState state(data);
  if (!startingAnimation.empty()) state.SetAnimation(0, startingAnimation, startingLoop);
  state.Apply(skeleton);
  std::string resolved;
  AddParts(list, skeleton, [&data, &resolved](const std::string* sprite) -> const std::string& {
    resolved = data->ResolveSprite(*sprite);
    return resolved;
  });
}

void SkeletonImage::AddParts(DrawList& list, const Skeleton& skeleton,
                             const std::function<const std::string&(const std::string*)>& resolve) {
  const SkeletonPose& pose = skeleton.pose();
  const auto& parts = skeleton.data().parts();
  const glm::mat4& toPixels = list.matrix();
  for (int part : pose.drawOrder) {
    const std::string* sprite = pose.sprites[size_t(part)];
    if (!sprite) continue;
    float opacity = skeleton.PartOpacity(part);
    if (opacity <= 0) continue;
    std::array<glm::vec2, 4> corners = skeleton.PartCorners(part);
    for (auto& c : corners) c *= skeletonScale;
    // Rasterise vector parts at the size they cover on the target, in the
    // coarse steps: parts scale as they play, and a narrower step would be
    // made again at the first squash.
    glm::vec2 p0 = glm::vec2(toPixels * glm::vec4(corners[0], 0, 1));
    glm::vec2 p1 = glm::vec2(toPixels * glm::vec4(corners[1], 0, 1));
    glm::vec2 p3 = glm::vec2(toPixels * glm::vec4(corners[3], 0, 1));
    float pixels = std::max(glm::length(p1 - p0), glm::length(p3 - p0));
    auto texture =
        SpriteCache::Shared().LoadTextureForSize(resolve(sprite), std::max(1, int(std::ceil(pixels))), false);
    if (!texture) continue;
    const PartSetup& setup = parts[size_t(part)];
    glm::vec4 tint = color_ * glm::vec4(glm::vec3(setup.color), 1.f);
    tint.a = color_.a * opacity;
    list.AddQuad(texture, corners, {0, 0}, {1, 1}, tint, blend);
  }
}

bool SkeletonImage::ContainsLocalPoint(glm::vec2 local) const {
  if (!skeleton_) return false;
  const SkeletonPose& pose = skeleton_->pose();
  for (int part : pose.drawOrder) {
    if (!pose.sprites[size_t(part)] || skeleton_->PartOpacity(part) <= 0) continue;
    std::array<glm::vec2, 4> corners = skeleton_->PartCorners(part);
    for (auto& c : corners) c *= skeletonScale;
    if (InQuad(corners, local)) return true;
  }
  return false;
}

}  // namespace engine
