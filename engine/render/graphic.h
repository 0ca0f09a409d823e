#pragma once
// The base of every component that draws something: UI images and texts,
// skeletal graphics, world sprites. A graphic has a colour, says whether it
// takes touches, and fills a draw list with its geometry in its object's local
// space; `Draw` puts the object's localToWorld on the list's matrix stack
// first, so the layer drawing it only sets the view (world -> pixels).
//
// Who draws a graphic: graphics under a UI canvas are drawn by the canvas
// system (a render layer of the UI); graphics that say `worldSpace()` are
// drawn by the renderer's world layer through the main camera, ordered by
// `sortingOrder`, then by depth (larger z further away, drawn first), then by
// creation order.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_list.h"

namespace engine {

class Graphic : public Named<Graphic> {
 public:
  // Tint multiplied into every vertex, 0..1 RGBA.
  const glm::vec4& color() const { return color_; }
  virtual void SetColor(const glm::vec4& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) {
    glm::vec4 c = color_;
    c.a = a;
    SetColor(c);
  }

  // Whether touches stop on this graphic (the event system's hit tests).
  bool takesTouches = true;
  // Draw order among world graphics (see above); canvases have their own order.
  int sortingOrder = 0;
  BlendMode blend = BlendMode::Alpha;

  // True for graphics the world layer draws (world sprites); UI graphics are false.
  virtual bool worldSpace() const { return false; }

  // Adds the graphic's geometry, in its object's local space, to `list`.
  virtual void Populate(DrawList& list) = 0;
  // What warming pictures before the graphic shows lays out (PictureWarmer):
  // what Populate draws; a graphic that draws nothing until it wakes lays
  // out what it will first show.
  virtual void PopulateForWarming(DrawList& list) { Populate(list); }
  // Whether a point in the object's local space is on the graphic (for hit
  // tests). The default is the object's rectangle.
  virtual bool ContainsLocalPoint(glm::vec2 local) const;

  // Populates under the object's localToWorld. Draws nothing when the graphic
  // is disabled, its object inactive, or fully transparent and not forced.
  void Draw(DrawList& list, bool drawTransparent = false);
  // Whether Draw would draw: active, enabled, and colour alpha above zero.
  bool IsVisible() const;

 protected:
  glm::vec4 color_{1, 1, 1, 1};
};

}  // namespace engine
