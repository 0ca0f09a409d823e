#pragma once
// A list of listeners that a UI control calls when something happens to it
// (a button's click, a slider's value, a dropdown's choice). Listeners are
// called in the order they were added; the list is copied before the call, so
// a listener may add or remove listeners (the change counts from the next call).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Adds a listener; the returned id removes it again.
  uint32_t AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(uint32_t id) {
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i].first == id) {
        listeners_.erase(listeners_.begin() + long(i));
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& [id, f] : snapshot)
      if (f) f(args...);
  }

 private:
  std::vector<std::pair<uint32_t, Listener>> listeners_;
  uint32_t lastId_ = 0;
};

}  // namespace engine
