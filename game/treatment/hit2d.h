#pragma once
// Pointer hit tests against 2D colliders, part of the small TS library. Every
// test uses the main camera and the current pointer position; "pressed" means
// the primary pointer went down in this frame. Without a runtime or a main
// camera nothing is hit.
//
// The ray through the pointer runs straight into the screen, so in the 2D
// world it has no direction: it finds the colliders under the pointer's world
// point, and the one it reports is the oldest of them.
#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace game {

class Hit2d {
 public:
  // True if the ray from the pointer hits a collider whose object has tag
  // `name` or is named `name`. Does not wait for a press.
  static bool singleHit(const std::string& name);
  // When pressed: the collider hit if its object has tag `tag`; else none.
  static engine::Collider* GetHitCol(const std::string& tag);
  // When pressed: the name of the object hit; else the empty string.
  static std::string singleHitObjName();
  // Every collider overlapping the pointer's world point (no press test).
  static std::vector<engine::Collider*> GetHitColliders();
  // The same, but only in a frame in which the primary pointer went down, is
  // held or went up; otherwise none.
  static std::vector<engine::Collider*> GetHitCollidersAllAction();
  // When pressed: true if a collider overlapping the pointer's world point
  // has tag `tag`.
  static bool singleHitForAll(const std::string& tag);
};

}  // namespace game
