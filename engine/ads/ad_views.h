#pragma once
// The scene objects ads show themselves with: a canvas of their own above the
// game's pages, pictures, texts and tap areas. Shared by banners, full-screen
// ads and native ads.
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class SceneObject;
class Image;
class Text;

// Drawing orders of the ads' own canvases: banners over every page, a
// full-screen ad over everything, and a parental gate asked for a banner or
// native ad over that.
constexpr int kBannerSortingOrder = 20000;
constexpr int kFullScreenAdSortingOrder = 30000;
constexpr int kAdGateSortingOrder = 31000;

// Calls `onClick` when the object is tapped (a press and release on it).
class AdClickArea : public Named<AdClickArea>, public PointerClickHandler {
 public:
  std::function<void()> onClick;
  void OnPointerClick(const PointerEvent& e) override {
    if (onClick) onClick();
  }
};

namespace adview {

// A root object with a screen-space canvas at `sortingOrder`, kept across
// scene loads. With `referenceScaled`, canvas units follow the game's
// 2560x1440 reference (matched by height); otherwise a unit is a pixel.
SceneObject* MakeCanvas(const std::string& name, int sortingOrder, bool referenceScaled);
// A child placed by anchors (both at `anchor`), pivot, position and size.
SceneObject* Place(SceneObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                   glm::vec2 size);
// A child covering its parent.
SceneObject* Fill(SceneObject* parent, const std::string& name);
Image* AddImage(SceneObject* o, glm::vec4 color, const std::string& picture = "");
Text* AddText(SceneObject* o, const std::string& text, float fontSize, glm::vec4 color, bool bold);
glm::vec4 Rgb(unsigned hex, float alpha = 1.f);

}  // namespace adview
}  // namespace engine
