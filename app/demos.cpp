/*
 * Builds a scene by name into the runtime it is handed and tells the caller whether the name was
 * known. "ui" adds two objects to the canvas BuildUiDemo returns, while "kit" is passed on whole
 * to game::BuildKitDemo. An unknown name returns false before anything is created.
 */
#include "app/demos.h"

#include "engine/render/sprite_cache.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/tween/tweens.h"
#include "engine/ui/demo_ui.h"
#include "engine/ui/image.h"
#include "game/treatment/kit_demo.h"

namespace app {
namespace {

// The UI page, plus an animated skeleton figure waving near the bottom-right
// corner and a tooth that bobs up and down on a yoyo tween.
void BuildUi(engine::Runtime& runtime) {
  engine::SceneObject* canvas = engine::BuildUiDemo(runtime);

  engine::SceneObject* buddy = engine::SceneObject::Create("DemoSkeleton", canvas);
  buddy->rect().SetAnchors({1, 0}, {1, 0});
  buddy->rect().SetSizeDelta({360, 360});
  // With both anchors at (1, 0) the position counts from the canvas's bottom-right corner, so a
  // negative x moves left into view.
  buddy->rect().SetAnchoredPosition({-660, 200});
  auto* skeleton = buddy->Add<engine::SkeletonImage>();
  skeleton->dataPath = "demo/skeleton/tooth_buddy.json";
  skeleton->startingAnimation = "wave";
  skeleton->Initialize(true);

  engine::SceneObject* bouncer = engine::SceneObject::Create("DemoTween", canvas);
  bouncer->rect().SetAnchors({1, 0}, {1, 0});
  bouncer->rect().SetSizeDelta({180, 180});
  bouncer->rect().SetAnchoredPosition({-320, 160});
  auto* image = bouncer->Add<engine::Image>();
  image->sprite = engine::SpriteCache::Shared().LoadSprite("demo/tooth.svg");
  image->preserveAspect = true;
  // Starts from the position set above, so the tooth swings between y 160 and 300.
  engine::MoveAnchoredTo(bouncer, {-320, 300}, 0.6f).Loop(engine::kLoopForever, engine::LoopMode::Yoyo);
}

}  // namespace

bool BuildDemo(const std::string& name, engine::Runtime& runtime) {
  if (name == "ui") {
    BuildUi(runtime);
    return true;
  }
  if (name == "kit") {
    game::BuildKitDemo(runtime);
    return true;
  }
  return false;
}

}  // namespace app
