#pragma once
// AddPaperMask: clips a paint surface to the opaque shape of a picture (a
// tooth), so paint only shows on the tooth. On its first start it makes a
// child "DrawMask" carrying an image of the clip picture and a picture-shaped
// clip mask (its own graphic hidden: it only clips), and moves the surface
// under it.
//
// The clip picture (`combine`) keeps the fully opaque pixels of `original`
// and makes every other pixel transparent black, so the soft rim of the tooth
// does not take paint.
//
// Disabling the component alone takes the clip away: the surface goes back
// to its former parent (keeping its paint) and "DrawMask" and the clip picture
// are dropped; enabling it again clips anew. When the tooth object is merely
// hidden the clip stays as it is, hidden with it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "game/treatment/paper.h"

namespace game {

class AddPaperMask : public engine::Named<AddPaperMask> {
 public:
  // The surface to clip (editor).
  engine::Ref<Paper> paper;
  // The tooth picture, readable (editor). Unset: the picture of the Image on
  // this object, at that sprite's authored size.
  std::shared_ptr<engine::Texture> original;
  // The clipping object made at start ("DrawMask").
  engine::Ref<engine::SceneObject> mask;
  // The clip picture and its pixels.
  std::shared_ptr<engine::Texture> combine;
  engine::PixelBuffer combinePixels;

  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  // The clip picture of `source`: opaque pixels kept, every other pixel (0, 0, 0, 0).
  static engine::PixelBuffer OpaqueOnly(const engine::PixelBuffer& source);

 private:
  bool Build();
  void TearDown();

  engine::Ref<engine::SceneObject> paperHome_;  // the surface's parent before it moved under the mask
  bool tornDown_ = false;
};

}  // namespace game
