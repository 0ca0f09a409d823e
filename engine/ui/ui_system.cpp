/*
 * Keeps the two canvas layers registered for exactly this object's lifetime, removing them in
 * reverse order.
 */
#include "engine/ui/ui_system.h"

namespace engine {

UiSystem::UiSystem(Runtime& runtime) : events_(runtime), warmer_(runtime) {
  RegisterRenderLayer(&cameraLayer_);
  RegisterRenderLayer(&screenLayer_);
}

UiSystem::~UiSystem() {
  UnregisterRenderLayer(&screenLayer_);
  UnregisterRenderLayer(&cameraLayer_);
}

}  // namespace engine
