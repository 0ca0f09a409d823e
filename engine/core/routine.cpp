/*
 * Runs coroutines as cooperative routines. Start takes over a coroutine frame, files it in a
 * RoutineRecord and resumes it to its first wait; an awaiter stores its wait in that record, and
 * ResumeFrame or ResumeEndOfFrame resumes it once Ready agrees. Nested routines share the
 * outermost one's record, whose `current` follows the frame to resume next. Release destroys the
 * frames, but Compact erases records only when no walk or resume is on the stack.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime.h"

namespace engine {

// --- Routine ---------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Gives up ownership of the frame: the destructor then finds an empty handle, and the caller must
// destroy the frame.
Routine::Handle Routine::Release() {
  Handle h = handle_;
  handle_ = {};
  return h;
}

// A finished child hands control straight back to its parent. Only a routine without a parent
// marks the record finished, so the scheduler doesn't release it while an outer frame still has
// work.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.record) p.record->current = p.continuation;
    return p.continuation;
  }
  if (p.record) p.record->finished = true;
  return std::noop_coroutine();
}

// The child starts at once in place of the parent and joins its record, so waits inside the child
// suspend the whole chain.
std::coroutine_handle<> RoutineNestedAwaiter::await_suspend(Routine::Handle parent) {
  Routine::promise_type& cp = child.handle_.promise();
  cp.record = parent.promise().record;
  cp.continuation = parent;
  if (cp.record) cp.record->current = child.handle_;
  return child.handle_;
}

void RoutineNestedAwaiter::await_resume() {
  // Passes the child's exception to the awaiting parent, which may catch it; one that escapes the
  // outermost routine is logged by Release.
  if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
}

// --- Waits -----------------------------------------------------------------

namespace detail {
void Suspend(Routine::Handle h, RoutineWait wait) {
  RoutineRecord* r = h.promise().record;
  if (!r) return;  // a routine resumed by hand outside the scheduler
  Runtime* rt = Runtime::Current();
  // Ready needs a later frame than this stamp, so a wait set in frame 10 ends in frame 11 at the
  // earliest.
  wait.frame = rt ? rt->time().frameCount : 0;
  r->wait = std::move(wait);
  r->current = h;
}
}  // namespace detail

void NextFrame::await_suspend(Routine::Handle h) const { detail::Suspend(h, {RoutineWait::Kind::NextFrame}); }
void EndOfFrame::await_suspend(Routine::Handle h) const { detail::Suspend(h, {RoutineWait::Kind::EndOfFrame}); }

void WaitSeconds::await_suspend(Routine::Handle h) const {
  Runtime* rt = Runtime::Current();
  RoutineWait w{RoutineWait::Kind::Seconds};
  w.until = (rt ? rt->time().time : 0) + seconds;
  detail::Suspend(h, std::move(w));
}

void Until::await_suspend(Routine::Handle h) const {
  RoutineWait w{RoutineWait::Kind::Condition};
  w.condition = condition;
  detail::Suspend(h, std::move(w));
}

void WaitRoutine::await_suspend(Routine::Handle h) const {
  RoutineWait w{RoutineWait::Kind::OtherRoutine};
  RoutineHandle other = handle;
  // The handle is copied, not the record, so the check still works after the other routine's
  // record is gone. An empty handle counts as ended.
  w.condition = [other] { return !other.running(); };
  detail::Suspend(h, std::move(w));
}

void WaitOperation::await_suspend(Routine::Handle h) const {
  RoutineWait w{RoutineWait::Kind::Operation};
  auto o = op;
  w.condition = [o] { return !o || o->IsDone(); };
  detail::Suspend(h, std::move(w));
}

bool RoutineHandle::running() const {
  Runtime* rt = Runtime::Current();
  return id != 0 && rt && rt->routines().IsRunning(*this);
}

// --- Scheduler -------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : records_)
    if (!r->released && r->top) r->top.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto rec = std::make_unique<RoutineRecord>();
  rec->id = nextId_++;
  rec->owner = owner;
  rec->ownerRaw = owner;
  rec->top = routine.Release();
  rec->top.promise().record = rec.get();
  rec->current = rec->top;
  RoutineRecord* r = rec.get();
  // Records are held by pointer, so their addresses stay valid for byId_ and the promise when the
  // vector grows.
  records_.push_back(std::move(rec));
  byId_[r->id] = r;
  if (owner) ++owner->routineCount_;
  // Taken before Resume, since a routine that ends without waiting may have its record freed
  // there.
  RoutineHandle handle{r->id};
  Resume(*r);  // runs to its first wait
  return handle;
}

void RoutineScheduler::Resume(RoutineRecord& r) {
  r.wait = {};
  r.running = true;
  // Keeps Compact from erasing records, this one included, while the routine's code starts or
  // stops others.
  ++walking_;
  r.current.resume();
  --walking_;
  r.running = false;
  if (r.finished || r.stopRequested) Release(r);
}

void RoutineScheduler::Release(RoutineRecord& r) {
  if (r.released) return;
  r.released = true;
  byId_.erase(r.id);
  // The owner may already be destroyed; its Ref then reads as empty and there is no count to
  // lower.
  if (Component* c = r.owner.get()) --c->routineCount_;
  if (r.finished && r.top.promise().error) {
    try {
      std::rethrow_exception(r.top.promise().error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Routine ended with an error: ") + e.what());
    } catch (...) {
      Log::Error("Routine ended with an error");
    }
  }
  // The record is emptied before the frame is destroyed, because destructors of the routine's
  // locals may call back into the scheduler.
  Routine::Handle top = r.top;
  r.top = {};
  r.current = {};
  if (top) top.destroy();  // destroys nested frames held by its awaiters
  if (walking_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = byId_.find(handle.id);
  if (it == byId_.end()) return;
  RoutineRecord& r = *it->second;
  if (r.running) {
    r.stopRequested = true;  // it ends at its next wait
    return;
  }
  Release(r);
}

void RoutineScheduler::StopAllOf(Component* owner) {
  if (!owner || owner->routineCount_ == 0) return;
  // Held up so that Release doesn't compact the list under the loop's index.
  ++walking_;
  for (size_t i = 0; i < records_.size(); ++i) {
    RoutineRecord& r = *records_[i];
    if (r.released || r.ownerRaw != owner) continue;
    if (r.running) r.stopRequested = true;
    else Release(r);
  }
  --walking_;
  if (walking_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto it = byId_.find(handle.id);
  // A routine asked to stop while it runs counts as ended at once, though its frame lives until it
  // next suspends.
  return it != byId_.end() && !it->second->stopRequested;
}

bool RoutineScheduler::Ready(const RoutineRecord& r, uint64_t frame, double time, bool endOfFrame) const {
  const RoutineWait& w = r.wait;
  // The end-of-frame pass ignores the frame stamp, so a wait set earlier in the same frame ends in
  // it.
  if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
  if (w.kind == RoutineWait::Kind::EndOfFrame || w.frame >= frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    // The small margin absorbs rounding, so a time a hair below the deadline doesn't cost another
    // frame.
    case RoutineWait::Kind::Seconds: return time + 1e-9 >= w.until;
    case RoutineWait::Kind::Condition:
    case RoutineWait::Kind::OtherRoutine:
    case RoutineWait::Kind::Operation: return !w.condition || w.condition();
    case RoutineWait::Kind::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrame(uint64_t frame, double time) {
  ++walking_;
  size_t n = records_.size();  // routines started during this walk wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord& r = *records_[i];
    if (r.released || r.running) continue;
    if (Ready(r, frame, time, false)) Resume(r);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
  ++walking_;
  // The count is fixed here too: a routine started in this walk that waits for the end of frame
  // gets the next pass.
  size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord& r = *records_[i];
    if (r.released || r.running) continue;
    if (Ready(r, frame, 0, true)) Resume(r);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::Compact() {
  if (walking_ != 0) return;
  // remove_if keeps the order of the remaining records, so routines go on resuming in the order
  // they were started.
  records_.erase(std::remove_if(records_.begin(), records_.end(), [](const auto& r) { return r->released; }),
                 records_.end());
}

}  // namespace engine
