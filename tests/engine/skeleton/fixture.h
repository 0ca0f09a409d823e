/*
 * Holds one skeleton document as JSON text and hands it out parsed. Fixture() parses the text on
 * its first call and keeps the result in a function static, so later calls in the same program get
 * the same read-only data. Tests address bones and parts by index, so the order in the text
 * matters: the arm is bone 1 and part b is part 1.
 */
#pragma once
// A small skeleton shared by the skeleton tests: an arm with a hand on a root,
// three parts, one skin, and animations that each exercise one timeline kind.
#include <gtest/gtest.h>

#include <memory>

#include "engine/skeleton/skeleton_data.h"

namespace skeleton_test {

// Tests rely on the irregular entries: "turn" appears twice, with durations 1 and 5, beside a
// "Turn" of 3; "move" gives no duration; the events of "ev" are not in time order. Tidying them up
// would leave those tests checking nothing.
inline const char* kFixtureJson = R"({
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 10 },
    { "name": "hand", "parent": "arm", "x": 100 }
  ],
  "parts": [
    { "name": "a", "bone": "root", "sprite": "a.svg", "width": 10, "height": 10 },
    { "name": "b", "bone": "arm", "sprite": "b.svg", "width": 10, "height": 10, "opacity": 0.5 },
    { "name": "c", "bone": "hand", "sprite": "c.svg", "width": 10, "height": 10 }
  ],
  "skins": [ { "name": "blue", "sprites": { "b": "b_blue.svg" } } ],
  "animations": [
    { "name": "turn", "duration": 1,
      "bones": { "arm": { "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] } } },
    { "name": "hold90", "duration": 1,
      "bones": { "arm": { "rotate": [ { "time": 0, "value": 90 } ] } } },
    { "name": "move",
      "bones": { "arm": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 2, "x": 20, "y": 40 } ],
                          "scale": [ { "time": 0, "x": 2, "y": 3 } ] } } },
    { "name": "ev", "duration": 1,
      "events": [ { "time": 1, "name": "end" }, { "time": 0, "name": "start" },
                  { "time": 0.5, "name": "mid", "int": 7, "float": 1.5, "string": "x" } ] },
    { "name": "order", "duration": 1,
      "drawOrder": [ { "time": 0.5, "order": ["c", "b", "a"] }, { "time": 0.8 } ] },
    { "name": "sprites", "duration": 1,
      "parts": { "b": { "sprite": [ { "time": 0.25, "sprite": "b2.svg" }, { "time": 0.5, "sprite": null } ],
                        "opacity": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] } } },
    { "name": "step", "duration": 1,
      "bones": { "arm": { "rotate": [ { "time": 0, "value": 0, "curve": "stepped" }, { "time": 0.5, "value": 50 } ] } } },
    { "name": "late", "duration": 1,
      "bones": { "arm": { "rotate": [ { "time": 0.5, "value": 30 } ] } } },
    { "name": "short", "duration": 0.25 },
    { "name": "Turn", "duration": 3 },
    { "name": "turn", "duration": 5 }
  ]
})";

inline std::shared_ptr<const engine::SkeletonData> Fixture() {
  static std::shared_ptr<const engine::SkeletonData> data = [] {
    engine::SkeletonLoad load = engine::SkeletonData::Parse(kFixtureJson, "test/fixture.json");
    // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and this lambda
    // has to return one. The parse runs once, so a broken document is reported only in the first
    // test that asks for it.
    EXPECT_TRUE(load) << load.error;
    return load.data;
  }();
  return data;
}

}  // namespace skeleton_test
