/*
 * Draws a string as one image. StyleAt converts canvas units to pixels; Populate has the text
 * rasterised at the matrix's scale, converts the image size back to local units, aligns it in the
 * rectangle and adds it to the draw list. PreferredSize measures with the same style at one pixel
 * per unit.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace engine {

TextStyle Text::StyleAt(float pixelsPerUnit, float wrapWidthUnits) const {
  TextStyle s;
  s.fontPath = fontPath;
  s.pixelSize = std::max(1, int(std::lround(fontSize * pixelsPerUnit)));
  s.bold = bold;
  s.italic = italic;
  s.align = align;
  s.lineSpacing = lineSpacing;
  s.wrapWidth = wrap ? std::max(1, int(std::floor(wrapWidthUnits * pixelsPerUnit))) : 0;
  return s;
}

glm::vec2 Text::PreferredSize() const {
  if (text.empty()) return {0, 0};
  float width = object() ? rect().rect().size.x : 0.f;
  glm::ivec2 px = MeasureText(text, StyleAt(1.f, width));
  return glm::vec2(px);
}

void Text::Populate(DrawList& list) {
  if (text.empty()) return;
  Rect2 r = rect().rect();
  const glm::mat4& m = list.matrix();
  float scale = PixelScaleOf(m).y;
  // The negated comparison turns away a NaN scale as well as a zero one.
  if (!(scale > 1e-4f)) return;
  std::shared_ptr<const TextImage> img = RenderText(text, StyleAt(scale, r.size.x));
  if (!img || !img->texture) return;
  glm::vec2 size = glm::vec2(img->size) / scale;

  glm::vec2 min;
  switch (align) {
    case TextAlign::Left:
      min.x = r.min.x;
      break;
    case TextAlign::Center:
      min.x = r.center().x - size.x * 0.5f;
      break;
    case TextAlign::Right:
      min.x = r.max().x - size.x;
      break;
  }
  switch (verticalAlign) {
    case TextVerticalAlign::Top:
      min.y = r.max().y - size.y;
      break;
    case TextVerticalAlign::Middle:
      min.y = r.center().y - size.y * 0.5f;
      break;
    case TextVerticalAlign::Bottom:
      min.y = r.min.y;
      break;
  }
  // Without rotation, put the block on whole target pixels so glyphs are not
  // resampled between pixels.
  if (m[0][1] == 0 && m[1][0] == 0 && m[0][0] > 0 && m[1][1] > 0) {
    // With a scale of 2 and no offset, a min.x of 10.3 lands on pixel 20.6, is rounded to 21 and
    // becomes 10.5.
    float px = m[0][0] * min.x + m[3][0], py = m[1][1] * min.y + m[3][1];
    min.x = (std::round(px) - m[3][0]) / m[0][0];
    min.y = (std::round(py) - m[3][1]) / m[1][1];
    // The size is redone for each axis so that one image pixel covers exactly one target pixel.
    size = glm::vec2(float(img->size.x) / m[0][0], float(img->size.y) / m[1][1]);
  }
  list.AddRect(img->texture, min, size, color_, {0, 0}, {1, 1}, blend);
}

}  // namespace engine
