#pragma once
// Whether the app is away from the child: paused (its window minimised or
// hidden) or without the focus, as the runtime's two notifications tell it.
// Each notification answers whether it changed that.
//
//   void OnAppPause(bool paused) override { if (away_.Paused(paused)) Hold(); }
namespace game {

class AppAway {
 public:
  // True when the notification changed away().
  bool Paused(bool paused) { return Set(paused_, paused); }
  bool Focused(bool focused) { return Set(unfocused_, !focused); }

  bool away() const { return paused_ || unfocused_; }
  bool paused() const { return paused_; }
  bool focused() const { return !unfocused_; }

 private:
  bool Set(bool& flag, bool value) {
    const bool was = away();
    flag = value;
    return away() != was;
  }
  bool paused_ = false;
  bool unfocused_ = false;
};

}  // namespace game
