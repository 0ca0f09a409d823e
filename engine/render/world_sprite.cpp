/*
 * Draws a sprite as one textured rectangle in the object's local units; drawing and hit testing
 * take the same quad, so they agree on its bounds.
 */
#include "engine/render/world_sprite.h"

#include <utility>

namespace engine {

void WorldSprite::LocalQuad(glm::vec2& min, glm::vec2& size) const {
  if (!sprite) {
    min = size = glm::vec2(0);
    return;
  }
  size = sprite->worldSize();
  // The pivot is a fraction of the size: size (2, 4) with pivot (0.5, 0) gives min (-1, 0), which
  // puts the pivot on the local origin.
  min = -sprite->pivot * size;
}

bool WorldSprite::ContainsLocalPoint(glm::vec2 local) const {
  glm::vec2 min, size;
  LocalQuad(min, size);
  return size.x > 0 && size.y > 0 && Rect2{min, size}.Contains(local);
}

void WorldSprite::Populate(DrawList& list) {
  if (!sprite || !sprite->texture) return;
  glm::vec2 min, size;
  LocalQuad(min, size);
  // How many pixels the quad covers, for vector sprites rasterised to fit.
  const glm::mat4& m = list.matrix();
  glm::vec2 drawn{glm::length(glm::vec2(m[0]) * size.x), glm::length(glm::vec2(m[1]) * size.y)};
  glm::vec2 uv0 = sprite->uvMin, uv1 = sprite->uvMax;
  if (flipX) std::swap(uv0.x, uv1.x);
  if (flipY) std::swap(uv0.y, uv1.y);
  list.AddRect(sprite->TextureFor(drawn), min, size, color_, uv0, uv1, blend);
}

}  // namespace engine
