/*
 * Default hit and visibility tests for graphics, and the wrapper that runs Populate in object
 * space.
 */
#include "engine/render/graphic.h"

namespace engine {

bool Graphic::ContainsLocalPoint(glm::vec2 local) const { return object() && object()->rect().rect().Contains(local); }

bool Graphic::IsVisible() const { return IsActiveAndEnabled() && color_.a > 0.f; }

void Graphic::Draw(DrawList& list, bool drawTransparent) {
  // The negated comparison treats a NaN alpha as transparent.
  if (!IsActiveAndEnabled() || (!drawTransparent && !(color_.a > 0.f))) return;
  DrawList::MatrixScope scope(list, object()->rect().localToWorld());
  Populate(list);
}

}  // namespace engine
