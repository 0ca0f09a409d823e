#pragma once
// The monkey: a small child let loose on the game for a while. It taps,
// drags, holds, swipes and presses with a second finger, anywhere but
// mostly on what can be touched (buttons, tools, patients); it presses the
// treatment room's home button in the middle of steps, sends the game away
// and back while videos play, and when nothing new has come for a long time
// it closes and opens the game again, as a child would. A grown-up has set
// the game up first: the first start's consent counts as given.
//
// Every choice comes from the seed, and game time from the frame loop, so a
// seed plays the same way each time: the first line names the seed and the
// command that replays it. At the end it reports the game time played, the
// pages and patients reached, and the steps finished, and asks the runtime
// to quit.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game::autoplay {
class Finger;
}

namespace app {

struct MonkeySettings {
  uint64_t seed = 1;
  float seconds = 60;  // game time to play
  // Game seconds without a new page, patient or step before the game is
  // started afresh.
  float boredAfter = 45;
  bool quitWhenDone = true;
  // Where the lines go (standard output when empty).
  std::function<void(const std::string&)> print;
};

// What the monkey saw.
struct MonkeyReport {
  std::set<std::string> pages;     // page names ("TreatmentRoomPage")
  std::set<std::string> patients;  // patients whose treatment room was reached
  int actions = 0;
  int stepsBegun = 0;
  int stepsFinished = 0;
  int restarts = 0;
};

class Monkey : public engine::Named<Monkey> {
 public:
  // Makes the monkey on a kept object and starts it.
  static Monkey* Start(MonkeySettings settings);
  ~Monkey() override;

  bool done() const { return done_; }
  const MonkeyReport& report() const { return report_; }
  // The report as one line ("monkey: seed 7, 60 s played, ...").
  std::string Summary() const;

 private:
  engine::Routine Play();
  engine::Routine Act();
  engine::Routine Tap(glm::vec2 at);
  engine::Routine Drag(glm::vec2 from, glm::vec2 to, float seconds);
  engine::Routine Hold(glm::vec2 at, float seconds);
  engine::Routine TwoFingers(glm::vec2 a, glm::vec2 b);
  engine::Routine AwayAndBack();
  void Look();
  void Say(const std::string& line) const;

  // Where to touch: a touchable object's centre most of the time, else anywhere.
  glm::vec2 Somewhere();
  glm::vec2 Anywhere();
  std::vector<glm::vec2> Touchables() const;
  float Uniform(float lo, float hi);
  bool Chance(float p) { return Uniform(0, 1) < p; }

  MonkeySettings settings_;
  std::mt19937_64 random_;
  std::unique_ptr<game::autoplay::Finger> finger_;
  MonkeyReport report_;
  double lastProgress_ = 0;
  bool done_ = false;
};

}  // namespace app
