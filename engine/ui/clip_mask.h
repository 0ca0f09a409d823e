#pragma once
// Clips everything below its object to the object's rectangle (scroll view
// viewports, sliding panels) or to the shape of the object's image (a mask
// picture whose size is animated). Clipping applies to drawing and to touches:
// a child outside the mask neither shows nor takes touches there.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Canvas;

enum class ClipShape {
  Rectangle,  // the object's rectangle (cheap; the scroll views' choice)
  Picture,    // the opacity of the object's image sprite over its rectangle
};

class ClipMask : public Named<ClipMask> {
 public:
  ClipShape shape = ClipShape::Rectangle;
  // Whether the mask object's own graphic is drawn (it always clips).
  bool showMaskGraphic = true;

  // Whether a screen point falls inside the mask's rectangle, seen through `canvas`.
  bool ContainsScreenPoint(glm::vec2 screen, const Canvas& canvas) const;
};

}  // namespace engine
