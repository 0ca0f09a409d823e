#pragma once
// TransRecorder: remembers where an object sat when the component was
// created (parent, world and local position, local scale, local rotation) and
// puts it back there. A tool that the child drags away returns home through
// it; later Reset calls always go back to the first recording.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace game {

class TransRecorder : public engine::Named<TransRecorder> {
 public:
  glm::vec3 startPos{0};                        // world position
  glm::vec3 startLocalPos{0};                   // local position
  glm::vec3 startScale{1};                      // local scale
  glm::quat startRotation{1, 0, 0, 0};          // local rotation
  engine::Ref<engine::SceneObject> startLayer;  // the parent at recording time

  // Records the placement; runs when the component is created.
  void Init();
  // Back under startLayer (keeping the world placement at that moment), then
  // tweens the local position to startLocalPos and the local scale to
  // startScale over 0.5 s with the default ease; the rotation becomes
  // startRotation at once (the recorded local rotation, applied as the world
  // rotation). A recorded parent that has been destroyed since leaves the
  // object where it hangs now.
  void Reset();
  // The same placement at once: parent, world position startPos, then local
  // position, local scale and rotation.
  void ResetImmediately();

  void OnWake() override;

 private:
  void Reparent();
  bool hadParent_ = false;
};

}  // namespace game
