// A skeleton graphic that has not woken yet (an inactive cover, a later step)
// lays out for warming the parts its first pose will draw, at the same
// sizes, without being built.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_cache.h"
#include "engine/skeleton/skeleton_image.h"
#include "fixture.h"

using namespace engine;

namespace {

TEST(SkeletonWarmingTest, AnUnwokenGraphicLaysOutWhatItsFirstPoseDrawsWithoutBeingBuilt) {
  Runtime rt;
  SpriteCache::Shared().Clear();
  auto data = skeleton_test::Fixture();
  for (const char* sprite : {"a.svg", "b.svg", "b_blue.svg", "c.svg"})
    SpriteCache::Shared().AddSource(data->ResolveSprite(sprite),
                                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
  SceneObject* o = SceneObject::Create("figure");
  o->SetActive(false);
  auto* image = o->Add<SkeletonImage>();
  image->SetSkeletonData(data);
  image->initialSkinName = "blue";
  image->startingAnimation = "move";  // the arm at twice and three times its size from the start
  image->skeletonScale = 8;

  DrawList warmed;
  image->PopulateForWarming(warmed);
  EXPECT_EQ(image->skeleton(), nullptr);
  EXPECT_EQ(image->buildCount(), 0);

  o->SetActive(true);
  ASSERT_NE(image->skeleton(), nullptr);
  DrawList drawn;
  image->Populate(drawn);
  ASSERT_EQ(warmed.commands().size(), drawn.commands().size());
  ASSERT_EQ(drawn.commands().size(), 3u);
  for (size_t i = 0; i < drawn.commands().size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(drawn.commands()[i].texture, nullptr);
    EXPECT_EQ(warmed.commands()[i].texture, drawn.commands()[i].texture) << drawn.commands()[i].texture->name();
  }
  EXPECT_NE(drawn.commands()[0].texture->width(), drawn.commands()[1].texture->width()) << "b is drawn larger";
  SpriteCache::Shared().Clear();
}

}  // namespace
