// Content names for the engine's own components: UI canvases, images, texts,
// buttons, scroll views and masks, skeletal graphics, 2D colliders and the
// video player, under their class names with fields named like their members.
// Sprite fields read resource paths (engine/assets/sprite_field.h).
#include <memory>
#include <string>

#include "engine/assets/sprite_field.h"
#include "engine/physics/collider.h"
#include "engine/prefab/type_registry.h"
#include "engine/render/graphic.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "engine/skeleton/animator.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"

namespace {
// The colour of a graphic is protected; this names it for the registry.
struct GraphicFields : engine::Graphic {
  using engine::Graphic::color_;
};
}  // namespace

// The quoted names are the words content uses and the enumerators are what the engine sees.
// Renaming an enumerator leaves content alone as long as its string stays, while changing a string
// cuts off content that still uses the old word.
ENGINE_ENUM(engine::CanvasRenderMode) {
  type.Value("ScreenSpace", engine::CanvasRenderMode::ScreenSpace)
      .Value("CameraSpace", engine::CanvasRenderMode::CameraSpace);
}
ENGINE_ENUM(engine::CanvasScalerMode) {
  type.Value("ConstantPixelSize", engine::CanvasScalerMode::ConstantPixelSize)
      .Value("ScaleWithScreenSize", engine::CanvasScalerMode::ScaleWithScreenSize);
}
ENGINE_ENUM(engine::ImageKind) {
  type.Value("Simple", engine::ImageKind::Simple).Value("Filled", engine::ImageKind::Filled);
}
ENGINE_ENUM(engine::FillMethod) {
  type.Value("Horizontal", engine::FillMethod::Horizontal)
      .Value("Vertical", engine::FillMethod::Vertical)
      .Value("Radial360", engine::FillMethod::Radial360);
}
ENGINE_ENUM(engine::TextAlign) {
  type.Value("Left", engine::TextAlign::Left)
      .Value("Center", engine::TextAlign::Center)
      .Value("Right", engine::TextAlign::Right);
}
// Horizontal and vertical alignment are separate enums with their own words for the centre:
// "Center" belongs to TextAlign and "Middle" to this one, so content that writes "Center" for
// verticalAlign matches no name listed here.
ENGINE_ENUM(engine::TextVerticalAlign) {
  type.Value("Top", engine::TextVerticalAlign::Top)
      .Value("Middle", engine::TextVerticalAlign::Middle)
      .Value("Bottom", engine::TextVerticalAlign::Bottom);
}
ENGINE_ENUM(engine::ScrollMovement) {
  type.Value("Unrestricted", engine::ScrollMovement::Unrestricted)
      .Value("Elastic", engine::ScrollMovement::Elastic)
      .Value("Clamped", engine::ScrollMovement::Clamped);
}

ENGINE_COMPONENT(engine::Canvas) {
  using engine::Canvas;
  // The compiler checks the member pointer but not the string beside it. A misspelt string still
  // builds, and the key that content uses then no longer reaches the member.
  type.Field("renderMode", &Canvas::renderMode)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("sortingOrder", &Canvas::sortingOrder);
}
ENGINE_COMPONENT(engine::CanvasScaler) {
  using engine::CanvasScaler;
  // All four fields are registered whatever the mode is, and nothing here ties a field to one of
  // the two modes.
  type.Field("mode", &CanvasScaler::mode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("constantScaleFactor", &CanvasScaler::constantScaleFactor);
}
ENGINE_COMPONENT(engine::Graphic) {
  // A using-declaration changes access, not ownership, so &GraphicFields::color_ still has the
  // type of a pointer to a member of engine::Graphic. It therefore works on any Graphic and no
  // GraphicFields object is needed. Content writes the key as "color", without the member's
  // underscore.
  type.Field("color", &GraphicFields::color_).Field("takesTouches", &engine::Graphic::takesTouches);
}
ENGINE_COMPONENT(engine::Image) {
  using engine::Image;
  // Base ties this entry to Graphic's, which is why color and takesTouches are not listed again.
  // The sprite field goes through the codec in sprite_field.h: "art/main/background.svg" is looked
  // up as the "sprite" resource "art/main/background", and the path as written is used if that
  // finds nothing. Null or an empty string clears the sprite, while a value that is not a string,
  // or a picture that does not load, fails the parse.
  type.Base<engine::Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("kind", &Image::kind)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("coverAspect", &Image::coverAspect);
}
ENGINE_COMPONENT(engine::Text) {
  using engine::Text;
  type.Base<engine::Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("fontPath", &Text::fontPath)
      .Field("bold", &Text::bold)
      .Field("italic", &Text::italic)
      .Field("align", &Text::align)
      .Field("verticalAlign", &Text::verticalAlign)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("wrap", &Text::wrap);
}
ENGINE_COMPONENT(engine::SkeletonImage) {
  using engine::SkeletonImage;
  type.Base<engine::Graphic>()
      .Field("dataPath", &SkeletonImage::dataPath)
      .Field("initialSkinName", &SkeletonImage::initialSkinName)
      .Field("startingAnimation", &SkeletonImage::startingAnimation)
      .Field("startingLoop", &SkeletonImage::startingLoop)
      .Field("defaultMix", &SkeletonImage::defaultMix)
      .Field("skeletonScale", &SkeletonImage::skeletonScale)
      .Field("timeScale", &SkeletonImage::timeScale);
}
ENGINE_COMPONENT(engine::Animator) {
  using engine::Animator;
  type.Field("controllerPath", &Animator::controllerPath)
      .Field("skeleton", &Animator::skeleton)
      .Field("speed", &Animator::speed);
}
// The empty body still registers the type, which gives Button a base to name. A field added here
// would belong to the shared base and need no second listing under Button.
ENGINE_COMPONENT(engine::Selectable) {}
ENGINE_COMPONENT(engine::Button) { type.Base<engine::Selectable>(); }
ENGINE_COMPONENT(engine::ScrollView) {
  using engine::ScrollView;
  type.Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("movement", &ScrollView::movement)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate);
}

ENGINE_ENUM(engine::ClipShape) {
  type.Value("Rectangle", engine::ClipShape::Rectangle).Value("Picture", engine::ClipShape::Picture);
}
ENGINE_COMPONENT(engine::ClipMask) {
  type.Field("shape", &engine::ClipMask::shape).Field("showMaskGraphic", &engine::ClipMask::showMaskGraphic);
}
ENGINE_COMPONENT(engine::RawImage) {
  using engine::RawImage;
  // The picture's key is "picture" here and "sprite" on Image, so the two kinds of image cannot
  // swap content unchanged even though both build on Graphic.
  type.Base<engine::Graphic>()
      .Field("uvMin", &RawImage::uvMin)
      .Field("uvMax", &RawImage::uvMax)
      .Field("picture", &RawImage::picture)
      .Field("pictureNativeSize", &RawImage::pictureNativeSize);
}

// Holds what the box, circle and polygon entries below have in common. Each of them names this
// type as its base and adds only its own geometry: size, radius or points.
ENGINE_COMPONENT(engine::Collider) {
  type.Field("offset", &engine::Collider::offset)
      .Field("isTrigger", &engine::Collider::isTrigger)
      .Field("isStatic", &engine::Collider::isStatic);
}
ENGINE_COMPONENT(engine::BoxCollider) { type.Base<engine::Collider>().Field("size", &engine::BoxCollider::size); }
ENGINE_COMPONENT(engine::CircleCollider) {
  type.Base<engine::Collider>().Field("radius", &engine::CircleCollider::radius);
}
ENGINE_COMPONENT(engine::PolygonCollider) {
  type.Base<engine::Collider>().Field("points", &engine::PolygonCollider::points);
}

ENGINE_ENUM(engine::VideoFit) {
  type.Value("NoScaling", engine::VideoFit::NoScaling)
      .Value("FitVertically", engine::VideoFit::FitVertically)
      .Value("FitHorizontally", engine::VideoFit::FitHorizontally)
      .Value("FitInside", engine::VideoFit::FitInside)
      .Value("FitOutside", engine::VideoFit::FitOutside)
      .Value("Stretch", engine::VideoFit::Stretch);
}
ENGINE_COMPONENT(engine::VideoPlayer) {
  // No field names the video itself; content reaches only these three settings through this entry.
  type.Field("isLooping", &engine::VideoPlayer::isLooping)
      .Field("playOnWake", &engine::VideoPlayer::playOnWake)
      .Field("fit", &engine::VideoPlayer::fit);
}
// Registered without a base, so unlike RawImage it has no color or takesTouches key of its own.
ENGINE_COMPONENT(engine::VideoSurface) {
  type.Field("player", &engine::VideoSurface::player).Field("image", &engine::VideoSurface::image);
}
