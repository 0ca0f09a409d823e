#pragma once
// Routines: C++20 coroutines owned by a component and resumed once per frame.
//
//   Routine Door::Open() {
//     co_await WaitSeconds(0.5);
//     co_await Until([&] { return unlocked; });
//     co_await Slide();          // a nested routine: continues when it ends
//   }
//   StartRoutine(Open());
//
// A routine runs at once until its first wait. Waits never end in the frame
// they began (except EndOfFrame, which ends at the close of the same frame).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct RoutineRecord;

// What a suspended routine waits for; checked by the runtime once per frame.
struct RoutineWait {
  enum class Kind { None, NextFrame, EndOfFrame, Seconds, Condition, OtherRoutine, Operation };
  Kind kind = Kind::None;
  uint64_t frame = 0;       // frame in which the wait began
  double until = 0;         // Seconds: game time at which it ends
  std::function<bool()> condition;  // Condition / OtherRoutine / Operation: true when done
};

// Names a started routine; empty when the start failed. Stale handles are harmless.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
  // True while the routine has not finished or been stopped.
  bool running() const;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineRecord* record = nullptr;      // the started routine this frame belongs to
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  bool valid() const { return bool(handle_); }
  // Gives up ownership of the coroutine frame.
  Handle Release();

 private:
  friend struct RoutineNestedAwaiter;
  Handle handle_;
};

// Awaiting a routine runs it nested: the awaiting routine continues when it ends.
struct RoutineNestedAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
  std::coroutine_handle<> await_suspend(Routine::Handle parent);
  void await_resume();
};
inline RoutineNestedAwaiter operator co_await(Routine&& r) { return RoutineNestedAwaiter{std::move(r)}; }

// --- Waits ---------------------------------------------------------------
namespace detail {
void Suspend(Routine::Handle h, RoutineWait wait);
}

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled). Reusable: one object may serve many routines.
struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until `condition` holds; tested once per frame from the next frame on.
struct Until {
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until another started routine has finished or been stopped.
struct WaitRoutine {
  explicit WaitRoutine(RoutineHandle h) : handle(h) {}
  RoutineHandle handle;
  bool await_ready() const noexcept { return !handle.running(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// An operation that completes over several frames (a load, a download).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const { return IsDone() ? 1.f : 0.f; }
};

// Waits until an asynchronous operation is done.
struct WaitOperation {
  explicit WaitOperation(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
  std::shared_ptr<AsyncOperation> op;
  bool await_ready() const noexcept { return !op || op->IsDone(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
