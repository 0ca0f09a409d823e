#pragma once
// A UI text: UTF-8 (Korean and English alike) laid out in its object's
// rectangle. The font size is in canvas units; the text is rasterised at the
// size it covers on screen, so it stays sharp on any screen.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/graphic.h"
#include "engine/render/text.h"

namespace engine {

enum class TextVerticalAlign { Top, Middle, Bottom };

class Text : public Named<Text, Graphic> {
 public:
  std::string text;      // UTF-8; '\n' breaks lines
  float fontSize = 32;   // canvas units
  std::string fontPath;  // empty: the default (Korean-capable) font
  bool bold = false;
  bool italic = false;
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  float lineSpacing = 1.f;
  // Breaks lines to the rectangle's width; otherwise lines run on past it.
  bool wrap = true;

  void SetText(std::string utf8) { text = std::move(utf8); }
  // The size the text needs at its font size, in local units: unwrapped, or
  // wrapped to the current width when `wrap` is set.
  glm::vec2 PreferredSize() const;

  void Populate(DrawList& list) override;

 private:
  TextStyle StyleAt(float pixelsPerUnit, float wrapWidthUnits) const;
};

}  // namespace engine
