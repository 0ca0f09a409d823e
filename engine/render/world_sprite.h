#pragma once
// A sprite placed in the world (not on a canvas): drawn by the renderer's world
// layer through the main camera, sized by the sprite's pixels per unit, its
// pivot on the object's position.
#include <memory>

#include "engine/render/graphic.h"
#include "engine/render/texture.h"

namespace engine {

class WorldSprite : public Named<WorldSprite, Graphic> {
 public:
  std::shared_ptr<Sprite> sprite;
  bool flipX = false;
  bool flipY = false;

  bool worldSpace() const override { return true; }
  void Populate(DrawList& list) override;
  // On the sprite's quad (local units).
  bool ContainsLocalPoint(glm::vec2 local) const override;
  // The quad in local units: min corner and size.
  void LocalQuad(glm::vec2& min, glm::vec2& size) const;
};

}  // namespace engine
