#pragma once
// Hears bus events for a test: each send of a listened name, in order, with
// its int argument (for events that carry one) and the second it came at, in
// the frame driver's clock (the runtime's unscaled time). Counts start at 0:
// an event never sent counts 0.
//
//   auto* bus = test_support::BusRecorder::Create();
//   bus->Listen("FinishStep");
//   ... EXPECT_EQ(bus->Count("FinishStep"), 3);
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace test_support {

class BusRecorder : public engine::Named<BusRecorder> {
 public:
  struct Heard {
    std::string name;
    std::optional<int> value;  // the argument of an event with an int or a flag
    double time;
  };
  // A recorder on an object of its own that survives scene loads.
  static BusRecorder* Create();

  // An event without arguments; listening again to a name changes nothing.
  void Listen(const std::string& name);
  // An event with one int.
  void ListenInt(const std::string& name);
  // An event with one flag, heard as 1 or 0.
  void ListenBool(const std::string& name);

  int Count(const std::string& name) const;
  int Count(const std::string& name, int value) const;
  // Second of the n-th (from 0) send of `name`, or -1 when there was none.
  double TimeOf(const std::string& name, int n = 0) const;
  // The arguments heard with `name`, in order (0 for an event without one).
  std::vector<int> Values(const std::string& name) const;
  // The names heard, in order.
  std::vector<std::string> Names() const;

  std::vector<Heard> heard;

 private:
  void Note(const std::string& name, std::optional<int> value);
  std::set<std::string> listened_;
};

}  // namespace test_support
