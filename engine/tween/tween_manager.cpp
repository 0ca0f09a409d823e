/*
 * Keeps a runtime's tweens in one owning list and walks it once per frame. A new tween enters
 * through AdoptNew and Adopt, is advanced by Update until it is finished, and is then deleted by
 * Compact; Extract hands it to a sequence instead. An extracted tween leaves an empty slot behind,
 * so indexes stay valid until Compact closes the gaps. The free functions at the end forward to
 * the manager of the current runtime.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_sequence.h"

namespace engine {
namespace {

// Holds a runtime's manager on a hidden kept object, so that the manager ends
// with the runtime (its scenes are torn down with it) without the core knowing.
class TweenHost final : public Named<TweenHost> {
 public:
  Runtime* runtime = nullptr;
  std::unique_ptr<TweenManager> manager;
};

Ref<TweenHost>& CachedHost() {
  static Ref<TweenHost> host;
  return host;
}

// A host may belong to an earlier runtime or be on its way out; new tweens put in its manager
// would never play or would soon vanish with it.
bool Usable(const TweenHost* h, const Runtime* rt) {
  return h && h->runtime == rt && h->manager && !h->object()->destroyRequested();
}

}  // namespace

TweenManager::TweenManager(Runtime* runtime) : runtime_(runtime) {
  if (runtime_) runtime_->AddSystem(this);
}

TweenManager::~TweenManager() {
  if (runtime_) runtime_->RemoveSystem(this);
  tweens_.clear();
}

TweenManager* TweenManager::Current() {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  if (TweenHost* h = CachedHost().get(); Usable(h, rt)) return h->manager.get();
  // The cache misses when the runtime has changed or its host is no longer usable, so the kept
  // scene's roots are searched before a new host is made.
  if (Scene* kept = rt->keptScene()) {
    for (size_t i = 0; i < kept->rootCount(); ++i) {
      TweenHost* h = kept->root(i)->Get<TweenHost>();
      if (Usable(h, rt)) {
        CachedHost() = h;
        return h->manager.get();
      }
    }
  }
  SceneObject* o = SceneObject::Create("[TweenManager]");
  if (!o) return nullptr;
  o->KeepAcrossLoads();
  TweenHost* h = o->Add<TweenHost>();
  h->runtime = rt;
  h->manager = std::make_unique<TweenManager>(rt);
  CachedHost() = h;
  return h->manager.get();
}

Tween& TweenManager::AdoptNew(std::unique_ptr<Tween> tween) {
  if (TweenManager* m = Current()) return m->Adopt(std::move(tween));
  // With a null runtime this manager is not part of any frame, so its list is emptied by hand on
  // the next call. Until then the caller has a valid reference to chain settings on.
  static TweenManager orphans(nullptr);
  Log::Error("A tween was made without a runtime; it does nothing");
  orphans.Update(0, 0);  // deletes the previous orphans
  Tween& t = orphans.Adopt(std::move(tween));
  t.killed_ = true;
  return t;
}

Tween& TweenManager::Adopt(std::unique_ptr<Tween> tween) {
  Tween& t = *tween;
  t.manager_ = this;
  // The index lets Extract find the tween without a search; Compact has to keep it up to date.
  t.slot_ = tweens_.size();
  tweens_.push_back(std::move(tween));
  return t;
}

// Returns null unless the tween is top level here and its slot really holds it. Moving the pointer
// out leaves a null entry, which the loops over tweens_ skip.
std::unique_ptr<Tween> TweenManager::Extract(Tween& tween) {
  if (tween.manager_ != this || tween.parent_ || tween.slot_ >= tweens_.size() || tweens_[tween.slot_].get() != &tween)
    return nullptr;
  return std::move(tweens_[tween.slot_]);
}

void TweenManager::AfterFrame(float dt) { Update(dt, runtime_ ? runtime_->time().unscaledDeltaTime : dt); }

void TweenManager::Update(float scaledDt, float unscaledDt) {
  // A nested call, say from a completion callback, would advance tweens twice and let Compact
  // delete the one whose callback is still running.
  if (updating_) return;
  updating_ = true;
  const size_t n = tweens_.size();  // tweens made during the walk start next time
  for (size_t i = 0; i < n; ++i) {
    // Looked up by index each time, because a callback may adopt a tween and make the vector
    // reallocate. The Tween itself does not move, as the vector holds pointers.
    Tween* t = tweens_[i].get();
    if (!t || t->finished()) continue;
    if (!t->TargetAlive()) {
      t->killed_ = true;  // its object is gone: it ends quietly
      continue;
    }
    if (t->paused_) continue;
    t->Advance(t->ignoreTimeScale_ ? unscaledDt : scaledDt);
  }
  updating_ = false;
  Compact();
}

void TweenManager::Compact() {
  size_t w = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (!tweens_[i] || tweens_[i]->finished()) continue;
    // Closes gaps in order: in [A, finished, B], B moves to slot 1, which deletes the finished
    // tween there, and the list shrinks to 2.
    if (w != i) tweens_[w] = std::move(tweens_[i]);
    tweens_[w]->slot_ = w;
    ++w;
  }
  tweens_.resize(w);  // deletes the finished ones
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  const ObjectHandle h = target->handle();
  int killed = 0;
  // Fixed before the loop, because completing a tween can run a callback that makes a new one for
  // the same target; that one lives on.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = tweens_[i].get();
    if (!t || t->finished()) continue;
    if (t->hasTarget_ && t->target_ == h) {
      t->Kill(complete);
      ++killed;
    } else if (auto* s = dynamic_cast<TweenSequence*>(t)) {
      // A sequence has no target of its own, so its children are asked.
      killed += s->KillChildrenOf(h, complete);
    }
  }
  return killed;
}

// The count includes tweens that were already paused.
int TweenManager::PauseTweensOf(const Object* target) {
  if (!target) return 0;
  int n = 0;
  for (auto& t : tweens_)
    if (t && !t->finished() && t->hasTarget_ && t->target_ == target->handle()) {
      t->paused_ = true;
      ++n;
    }
  return n;
}

int TweenManager::ResumeTweensOf(const Object* target) {
  if (!target) return 0;
  int n = 0;
  for (auto& t : tweens_)
    if (t && !t->finished() && t->hasTarget_ && t->target_ == target->handle()) {
      t->paused_ = false;
      ++n;
    }
  return n;
}

void TweenManager::KillAll(bool complete) {
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i)
    if (Tween* t = tweens_[i].get()) t->Kill(complete);
}

void TweenManager::PauseAll() {
  for (auto& t : tweens_)
    if (t) t->paused_ = true;
}

void TweenManager::ResumeAll() {
  for (auto& t : tweens_)
    if (t) t->paused_ = false;
}

// Paused tweens count too, since they are unfinished.
bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  const ObjectHandle h = target->handle();
  for (auto& t : tweens_) {
    if (!t || t->finished()) continue;
    if (t->hasTarget_ && t->target_ == h) return true;
    if (auto* s = dynamic_cast<const TweenSequence*>(t.get()); s && s->AnimatesTarget(h)) return true;
  }
  return false;
}

size_t TweenManager::playingCount() const {
  return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && !t->finished(); }));
}

// The state must not be zero, or xorshift would return zero for ever; the initial value and
// SetRandomSeed both see to that.
uint32_t TweenManager::NextRandomSeed() {
  // xorshift32: small, fast and the same on every machine.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return rng_;
}

// Like the other shortcuts, this goes through Current, which makes the manager if the runtime has
// none yet.
int KillTweensOf(const Object* target, bool complete) {
  TweenManager* m = TweenManager::Current();
  return m ? m->KillTweensOf(target, complete) : 0;
}

int PauseTweensOf(const Object* target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->PauseTweensOf(target) : 0;
}

int ResumeTweensOf(const Object* target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->ResumeTweensOf(target) : 0;
}

bool IsTweening(const Object* target) {
  TweenManager* m = TweenManager::Current();
  return m && m->IsTweening(target);
}

}  // namespace engine
