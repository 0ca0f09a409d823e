// SEAM: content names for the engine parts Brother Finko's prefab uses that
// the engine does not register with the prefab registry yet: the 2D
// colliders, the video player, the raw image (its fields are the graphic's, registered with the UI types)
// and the video surface. Each is
// registered here only when nobody has registered it before (whoever comes
// first registers, with the same names and fields), so that this file can go
// away unchanged in content once the engine registers them itself.
#include "engine/physics/collider.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"

namespace {

template <class C>
void RegisterOnce(const char* name, void (*declare)(engine::TypeBuilder<C>&)) {
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  if (!registry.Find(typeid(C)) && !registry.Find(engine::TypeRegistry::ShortName(name)))
    registry.AddComponent<C>(name, declare);
}

const bool kRegistered = [] {
  RegisterOnce<engine::Collider>("engine::Collider", [](engine::TypeBuilder<engine::Collider>& type) {
    type.Field("offset", &engine::Collider::offset)
        .Field("isTrigger", &engine::Collider::isTrigger)
        .Field("isStatic", &engine::Collider::isStatic);
  });
  RegisterOnce<engine::BoxCollider>("engine::BoxCollider", [](engine::TypeBuilder<engine::BoxCollider>& type) {
    type.Base<engine::Collider>().Field("size", &engine::BoxCollider::size);
  });
  RegisterOnce<engine::CircleCollider>("engine::CircleCollider", [](engine::TypeBuilder<engine::CircleCollider>& type) {
    type.Base<engine::Collider>().Field("radius", &engine::CircleCollider::radius);
  });
  RegisterOnce<engine::VideoPlayer>("engine::VideoPlayer", [](engine::TypeBuilder<engine::VideoPlayer>& type) {
    type.Field("isLooping", &engine::VideoPlayer::isLooping);
  });
  RegisterOnce<engine::RawImage>("engine::RawImage",
                                 [](engine::TypeBuilder<engine::RawImage>& type) { type.Base<engine::Graphic>(); });
  RegisterOnce<engine::VideoSurface>("engine::VideoSurface", [](engine::TypeBuilder<engine::VideoSurface>& type) {
    type.Field("player", &engine::VideoSurface::player).Field("image", &engine::VideoSurface::image);
  });
  return true;
}();

}  // namespace
