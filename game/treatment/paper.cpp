/*
 * Lets a finger or a tool paint and erase on a raw image. OnFrame polls the pointer, tests whether
 * it is over the surface and passes a local point to StrokeStep, which erases, grows a blob or
 * extends a smoothed curve. Paint is queued as brush stamps and drawn into texRender, while
 * erasing clears pixels in the readable copy texRender2D. pictureInCopy_ tells which of the two
 * holds the current picture, and SetStatus carries it across when the mode changes. Bus messages
 * set colour, brush and mode; MakeTextures has to succeed before strokes can draw.
 */
#include "game/treatment/paper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/canvas.h"
#include "game/base/msg.h"

namespace game {

namespace {

constexpr glm::vec4 kTransparentWhite{1, 1, 1, 0};
// The same value as kTransparentWhite in bytes, so an erased pixel equals one that was never
// painted.
constexpr engine::Rgba8 kClearedPixel{255, 255, 255, 0};

// A soft round brush, white with opacity falling off towards the rim: the
// stamp used when a surface names no brush picture of its own.
std::shared_ptr<engine::Texture> DefaultBrush() {
  // Built on the first call and shared by the surfaces that fall back to it.
  static std::shared_ptr<engine::Texture> brush = [] {
    constexpr int kSize = 32;
    engine::PixelBuffer px(kSize, kSize);
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Distance from the centre in units of the half width, 16 pixels. Opacity is full up to d
        // = 2/3 and falls to 0 at d = 1, so the corners of the square stay empty.
        float d = std::hypot(x - c, y - c) / (kSize * 0.5f);
        float a = std::clamp((1.f - d) * 3.f, 0.f, 1.f);
        px.at(x, y) = engine::Rgba8{255, 255, 255, uint8_t(std::lround(a * 255))};
      }
    auto t = engine::Texture::FromPixels(std::move(px), true);
    t->SetName("paper/default-brush");
    return t;
  }();
  return brush;
}

}  // namespace

// Faster strokes get thinner: 0.8 at distance 0, down to 0.3 at 100, where both formulas meet,
// then a gentler slope that reaches 0 at 340. Beyond that the result is negative, so callers take
// the larger of it and miniminWidth.
float Paper::SpeedScale(float v) { return v < 100 ? 0.8f - 0.005f * v : 0.425f - 0.00125f * v; }

float Paper::SetScale(float distance) {
  brushScale = std::max(miniminWidth, SpeedScale(distance)) * brushStartScale * brushScaleFactor;
  return brushScale;
}

void Paper::OnStart() { StartRoutine(SetUpRoutine()); }

// Handlers are registered only after the textures exist; a surface without an image or a size
// stops early, stays active and never listens to the bus. On success the object ends up inactive,
// so something else has to activate it before use.
engine::Routine Paper::SetUpRoutine() {
  if (!raw) raw = engine::Ref<engine::RawImage>(object()->Get<engine::RawImage>());
  if (!rt) rt = engine::Ref<engine::SceneObject>(object());
  if (!raw) {
    engine::Log::Error("Paper '" + name() + "': no raw image to paint on");
    co_return;
  }
  glm::vec2 size = raw->rect().size();
  if (!MakeTextures(int(std::floor(size.x)), int(std::floor(size.y)))) co_return;
  co_await engine::NextFrame{};
  RegisterEvents();
  object()->SetActive(false);
}

// Direct set-up for a surface made in code: it takes the image and rectangle from its own object,
// replacing earlier references, and neither registers the bus handlers nor deactivates the object.
void Paper::InitWithSize(glm::vec2 size) {
  raw = engine::Ref<engine::RawImage>(object()->Get<engine::RawImage>());
  rt = engine::Ref<engine::SceneObject>(object());
  object()->rect().SetSizeDelta(size);
  if (!raw) {
    engine::Log::Error("Paper '" + name() + "': no raw image to paint on");
    return;
  }
  glm::vec2 s = raw->rect().size();
  MakeTextures(int(std::floor(s.x)), int(std::floor(s.y)));
}

bool Paper::MakeTextures(int width, int height) {
  if (width <= 0 || height <= 0) {
    engine::Log::Error("Paper '" + name() + "': the surface has no size (" + std::to_string(width) + "x" +
                       std::to_string(height) + ")");
    return false;
  }
  // The fractional size is kept beside the whole pixels: a width of 801.5 gives a texture of 801,
  // a half of 400.75 for placing stamps and a whole half of 400 for erasing.
  rawWidth = raw ? raw->rect().size().x : float(width);
  rawHeight = raw ? raw->rect().size().y : float(height);
  rawWidthInt = width;
  rawHeightInt = height;
  rawWidthHalf = rawWidth * 0.5f;
  rawHeightHalf = rawHeight * 0.5f;
  rawWidthHalfInt = int(std::floor(rawWidthHalf));
  rawHeightHalfInt = int(std::floor(rawHeightHalf));

  texRender = engine::RenderTarget::Create(width, height);
  if (!texRender) {
    engine::Log::Error("Paper '" + name() + "': no render target for the paint");
    return false;
  }
  texRender->SetName(name() + "/paint");
  texRender2D = engine::Texture::Create(width, height, true);
  texRender2D->SetName(name() + "/paint-copy");
  // Holds the squared radius despite its name, so that EraseSpot can compare squared distances
  // without a root.
  stencilRadius = float(stencilSize) * float(stencilSize);
  if (!mat) mat = std::make_shared<PaintMaterial>();
  // A picture set on the surface wins over the material's, and the built-in brush comes last. The
  // next line gives the choice to a material that has none.
  if (!brushTypeTexture) brushTypeTexture = mat->mainTexture ? mat->mainTexture : DefaultBrush();
  if (!mat->mainTexture) mat->mainTexture = brushTypeTexture;
  Show(texRender);
  texRender->Clear(kTransparentWhite);
  pictureInCopy_ = false;
  return true;
}

void Paper::RegisterEvents() {
  if (eventsRegistered_) return;
  eventsRegistered_ = true;
  Msg::Add("SetDrawColor", this, &Paper::SetDrawColor);
  Msg::Add("SetDrawColors", this, &Paper::SetDrawColors);
  Msg::Add("SetDrawMat", this, &Paper::SetDrawMat);
  Msg::Add("SetDrawTex", this, &Paper::SetDrawTex);
  Msg::Add("SetPenShape", this, &Paper::SetPenShape);
  Msg::Add("OnEraseBtn", this, &Paper::OnEraseBtn);
  Msg::Add("ClosePaper", this, &Paper::ClosePaper);
  Msg::Add("SetBrushList", this, &Paper::SetBrushList);
}

// --- Input -----------------------------------------------------------------------

glm::vec3 Paper::PointerWorld() const {
  // With drawPoint set, the paint lands at that object, and the pointer only tells whether it is
  // pressed.
  if (drawPoint) return drawPoint->rect().position();
  engine::Runtime* runtime = engine::Runtime::Current();
  glm::vec2 screen = runtime ? runtime->pointer().position() : glm::vec2(0);
  const engine::Camera* camera = mainCam.get();
  if (!camera) {
    // The camera the surface's canvas is seen through (none for a
    // screen-space canvas, whose world units are pixels), else the main one.
    if (engine::Canvas* canvas = engine::Canvas::Of(object()))
      camera = canvas->worldCamera();
    else
      camera = engine::Camera::Main();
  }
  const engine::SceneObject* surface = rt ? rt.get() : object();
  glm::vec3 world;
  if (engine::ScreenToWorldInRect(surface->rect(), screen, camera, world)) return world;
  return camera ? camera->ScreenToWorld(screen) : glm::vec3(screen, 0);
}

glm::vec3 Paper::WorldToSurface(glm::vec3 world) const {
  const engine::SceneObject* surface = rt ? rt.get() : object();
  glm::vec3 local = surface->rect().InverseTransformPoint(world);
  // Keeps stroke lengths flat. The local origin has to be the centre of the surface, since Stamp
  // and EraseSpot add half its size to reach picture coordinates.
  local.z = 0;
  return local;
}

void Paper::OnFrame(float) {
  if (status == PaintStatus::NONE || !isDraggingBool || !ready()) return;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime) return;
  const engine::Pointer& pointer = runtime->pointer();
  if (pointer.pressedThisFrame() || pointer.held()) {
    glm::vec3 world = PointerWorld();
    bool onThis = false;
    // The surface counts as hit when a collider under the point belongs to an object bearing this
    // object's name; the comparison is by name, not identity.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Current())
      for (engine::Collider* c : physics->OverlapPointAll(glm::vec2(world)))
        if (c->object()->name() == object()->name()) {
          onThis = true;
          break;
        }
    if (onThis) {
      Msg::Send("PaperDraw");
      isPressing = true;
    } else {
      // Leaving the surface ends the stroke, so coming back starts a new one instead of drawing a
      // line from the exit point.
      isPressing = false;
      EndStroke();
    }
  }
  // A pointer pressed and let go within one frame is no longer held, so it paints nothing.
  if (!pointer.held()) isPressing = false;
  if (pointer.releasedThisFrame()) {
    EndStroke();
    isPressing = false;
  } else if (isPressing) {
    HandleInput();
    Msg::Send("PutMedicien");
  }
}

void Paper::HandleInput() {
  StrokeStep(WorldToSurface(PointerWorld()));
  // Erasing changes the copy and painting the render target, so the image must show whichever the
  // step wrote to. The cast gives both branches one type.
  Show(status == PaintStatus::ERASING ? texRender2D : std::shared_ptr<engine::Texture>(texRender));
}

void Paper::EndStroke() {
  // Empties the curve window. The zero start position is the mark by which StrokeStep recognises a
  // new stroke.
  b = 0;
  s = 0;
  startPosition = glm::vec3(0);
}

// --- Strokes -----------------------------------------------------------------------

void Paper::StrokeStep(glm::vec3 p) {
  if (!ready()) return;
  bool begun = false;
  // A start at zero means no stroke is under way. The first point then serves as its own start,
  // giving distance 0 and the widest speed scale.
  if (glm::dot(startPosition, startPosition) < 1e-10f) {
    startPosition = p;
    begun = true;
  }
  endPosition = p;
  float distance = glm::length(startPosition - p);
  // Has to precede the drawing below, because AddToCurve stamps the first points with brushScale.
  SetScale(distance);
  if (status == PaintStatus::ERASING)
    EraseLine(startPosition, p, begun);
  else if (penShape == PenShape::Fill)
    StartRoutine(BlobRoutine(p));
  else
    AddToCurve(p, distance);
  startPosition = p;
  // Comes after the curve stamps are queued, so the new colour shows from the next step on.
  AdvanceColour();
  FlushStamps();
}

void Paper::OutDraw(glm::vec3 point) { StrokeStep(point); }

void Paper::OutDrawSingle(glm::vec3 point) {
  if (!ready()) return;
  // Uses the width left by the last step and leaves the stroke's start and curve window alone,
  // though Stamp's spacing test still applies.
  Stamp(point, brushScale);
  FlushStamps();
}

void Paper::AddToCurve(glm::vec3 p, float distance) {
  positionArray1[size_t(b++)] = p;
  speedArray[size_t(s++)] = distance;
  // A curve needs four points, so the first three of a stroke are stamped as single dots.
  if (b < 4) {
    Stamp(p, brushScale);
    return;
  }
  const glm::vec3 p0 = positionArray1[0], p1 = positionArray1[1], p2 = positionArray1[2], p3 = positionArray1[3];
  // Control points for a cubic Bezier curve: the middle points are pushed away from the midpoint
  // of their neighbours to round the bend. With p0 (0,0), p1 (10,10) and p2 (20,0) the midpoint is
  // (10,0) and c1 becomes (10,15).
  const glm::vec3 m02 = (p0 + p2) * 0.5f;
  const glm::vec3 m13 = (p1 + p3) * 0.5f;
  const glm::vec3 c1 = m02 + (p1 - m02) * 1.5f;
  const glm::vec3 c2 = m13 + (p2 - m13) * 2.1f;
  const float s0 = speedArray[0], s3 = speedArray[3];
  // Only about the first two thirds of the curve is stamped; with num 60, w runs to 39 and t to
  // 0.65. The last stretch is left to the window that follows, which starts at p1. A num of 0
  // skips the loop, so nothing divides by it.
  const float steps = float(num) / 1.5f;
  std::uniform_real_distribution<float> offset(-1.5f, 1.5f);
  for (int w = 0; float(w) < steps; ++w) {
    const float t = float(w) / float(num);
    const float u = 1 - t;
    glm::vec3 q = p0 * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + p3 * (t * t * t);
    // One random value moves both axes, so stamps scatter along a diagonal by up to 1.5 per axis.
    const float r = offset(jitter_);
    q.x += r;
    q.y += r;
    q.z = 0;
    // Blends the width along the curve instead of jumping at each point: with s0 0, s3 60 and num
    // 60, step 39 has speed 39 and a speed scale of 0.605.
    const float speed = s0 + float(w) * (s3 - s0) / float(num);
    Stamp(q, brushStartScale * brushScaleFactor * std::max(miniminWidth, SpeedScale(speed)));
  }
  // Slides the window by one point. Both counters return to 3, so the next point fills the last
  // slot and the index never passes 3.
  positionArray1[0] = p1;
  positionArray1[1] = p2;
  positionArray1[2] = p3;
  speedArray[0] = speedArray[1];
  speedArray[1] = speedArray[2];
  speedArray[2] = speedArray[3];
  b = 3;
  s = 3;
}

// Runs over many frames, outside StrokeStep, and so flushes its own stamps. The scale climbs from
// 1 to 10 at 20 per second, about 0.45 seconds in all.
engine::Routine Paper::BlobRoutine(glm::vec3 point) {
  float scale = 1;
  while (scale < 10) {
    Stamp(point, scale);
    FlushStamps();
    co_await engine::NextFrame{};
    engine::Runtime* runtime = engine::Runtime::Current();
    scale += (runtime ? runtime->time().deltaTime : 0.f) * 20.f;
  }
}

std::shared_ptr<engine::Texture> Paper::BrushPicture() const {
  if (brushTypeTexture) return brushTypeTexture;
  if (mat && mat->mainTexture) return mat->mainTexture;
  // Reached after SetDrawTex was given null, which empties both the surface's picture and the
  // material's.
  return DefaultBrush();
}

void Paper::Stamp(glm::vec3 q, float scale) {
  // Spacing is measured from the last stamp placed, even one from an earlier stroke, since
  // EndStroke does not reset it. The very first stamp passes whatever the gap, and a gap of 0
  // skips nothing.
  if (hasStamped_ && glm::length(q - lastV3) < gap) return;
  lastV3 = q;
  hasStamped_ = true;
  std::shared_ptr<engine::Texture> picture = BrushPicture();
  glm::vec2 size = glm::vec2(picture->size()) * scale;
  // Moves the origin from the surface's centre to its corner: with a half width of 400, x -400
  // becomes 0. The stamp is only queued here and reaches the target in FlushStamps.
  glm::vec2 center{q.x + rawWidthHalf, q.y + rawHeightHalf};
  engine::BlendMode blend = mat ? mat->blend : engine::BlendMode::Alpha;
  stamps_.AddRect(picture, center - size * 0.5f, size, drawColor, {0, 0}, {1, 1}, blend);
  ++pendingStamps_;
  ++stampCount_;
}

void Paper::FlushStamps() {
  if (!pendingStamps_ || !texRender) return;
  texRender->Draw(stamps_);
  stamps_.Clear();
  pendingStamps_ = 0;
  // The render target is now newer than the copy, so the next SyncCopyFromPaint has to copy it
  // over.
  pictureInCopy_ = false;
}

// --- Erasing -----------------------------------------------------------------------

void Paper::EraseLine(glm::vec3 from, glm::vec3 to, bool strokeBegun) {
  float delta = glm::length(to - from);
  if (delta < 10 || strokeBegun) {
    EraseSpot(to);
  } else {
    // One spot per 10 units, five at most: a move of 37 gives 4 spots at quarter steps, a move of
    // 200 gives 5 spots 40 apart. Counting from 1 leaves out the start, which the previous step
    // erased.
    int n = std::min(5, int(std::nearbyint(delta / 10.f)));
    for (int i = 1; i <= n; ++i) EraseSpot(from + (to - from) * (float(i) / float(n)));
  }
  pictureInCopy_ = true;
  // The spots of one step share a single dirty rectangle, which is reset here so that the next
  // step reports only its own changes.
  if (!eraseDirty_.empty()) {
    texRender2D->MarkChanged(eraseDirty_);
    eraseDirty_ = {};
  }
  texRender2D->Apply();
}

void Paper::EraseSpot(glm::vec3 p) {
  engine::PixelBuffer& px = texRender2D->pixels();
  const int w = px.width(), h = px.height();
  if (w <= 0 || h <= 0) return;
  // Centre-based coordinates to pixel indices, with the fraction cut towards zero: at a half width
  // of 400, x -10.7 gives 390.
  const int cx = rawWidthHalfInt + int(p.x);
  const int cy = rawHeightHalfInt + int(p.y);
  const int size = stencilSize;
  int minX = w, minY = h, maxX = -1, maxY = -1;
  // Walks the disc in blocks of 2x2 pixels with one distance test per block, a quarter of the
  // tests a pixel-by-pixel walk would need.
  for (int i = cx - size; i < cx + size; i += 2) {
    const float di = float(i - cx);
    for (int c = -size; c < size; c += 2) {
      if (di * di + float(c) * float(c) > stencilRadius) continue;
      const int y = cy + c;
      for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 2; ++bx) {
          // Keeps the index inside the picture; the part of a disc beyond an edge falls on the
          // border pixels.
          const int qx = std::clamp(i + bx, 0, w - 1);
          const int qy = std::clamp(y + by, 0, h - 1);
          engine::Rgba8& pixel = px.at(qx, qy);
          // Pixels already empty do not widen the dirty rectangle. If the spot changes nothing,
          // maxX stays -1 and no area is reported.
          if (pixel.a == 0) continue;
          pixel = kClearedPixel;
          minX = std::min(minX, qx);
          maxX = std::max(maxX, qx);
          minY = std::min(minY, qy);
          maxY = std::max(maxY, qy);
        }
    }
  }
  // Both bounds are inclusive, hence the + 1: columns 3 to 5 make a width of 3.
  if (maxX >= 0) eraseDirty_ = eraseDirty_.Union({minX, minY, maxX - minX + 1, maxY - minY + 1});
}

// --- Colours and status --------------------------------------------------------------

void Paper::AdvanceColour() {
  const size_t n = colorSeq.size();
  if (n < 2) return;
  // The remainder keeps the index valid after SetDrawColors brings a shorter list, and the
  // sequence wraps: with three colours, index 2 blends the third into the first. Each blend takes
  // about 20 stroke steps.
  const size_t at = size_t(colorIndex) % n;
  const glm::vec4 from = colorSeq[at], to = colorSeq[(at + 1) % n];
  drawColor = glm::mix(from, to, std::clamp(colorStep, 0.f, 1.f));
  drawColor.a = 1;
  colorStep += 0.05f;
  if (colorStep >= 1) {
    colorStep = 0;
    colorIndex = int((at + 1) % n);
  }
}

void Paper::Show(const std::shared_ptr<engine::Texture>& t) {
  if (raw && t) raw->texture = t;
}

std::shared_ptr<engine::Texture> Paper::shownTexture() const { return raw ? raw->texture : nullptr; }

void Paper::SyncCopyFromPaint() {
  // When the copy already holds the current picture, copying from the target would bring erased
  // paint back.
  if (!ready() || pictureInCopy_) return;
  texRender->CopyTo(*texRender2D);
}

void Paper::SetStatus(PaintStatus next) {
  if (next == status) return;
  if (ready()) {
    // The picture lives in the render target while painting and in the
    // readable copy once erased; each switch carries it to the side the new
    // status works on (also when passing through NONE on the way).
    if (next == PaintStatus::ERASING) {
      SyncCopyFromPaint();
      pictureInCopy_ = true;
      Show(texRender2D);
    } else if (next == PaintStatus::PAINTING) {
      if (pictureInCopy_) {
        texRender->Clear(kTransparentWhite);
        texRender->CopyFrom(*texRender2D);
        pictureInCopy_ = false;
      }
      Show(texRender);
    }
  }
  // Taken over even before the textures exist; in that case there is no picture to carry across.
  status = next;
}

void Paper::Clear(bool updateRender) {
  if (!ready()) return;
  texRender->Clear(kTransparentWhite);
  // Without updateRender the copy and pictureInCopy_ stay as they are, so a picture held in the
  // copy survives.
  if (updateRender) {
    texRender->CopyTo(*texRender2D);
    pictureInCopy_ = false;
  }
}

void Paper::SetTexture2D(std::shared_ptr<engine::Texture> texture) {
  if (!ready()) return;
  if (!texture) {
    SyncCopyFromPaint();
    return;
  }
  if (texture->size() != texRender->size() || !texture->readable()) {
    engine::Log::Error("Paper '" + name() + "': SetTexture2D needs a readable " + std::to_string(rawWidthInt) + "x" +
                       std::to_string(rawHeightInt) + " texture");
    return;
  }
  // The given texture itself becomes the readable copy, so later erasing writes into the caller's
  // object. It is copied to the target as well, leaving both sides equal.
  texRender2D = std::move(texture);
  Show(texRender2D);
  texRender->CopyFrom(*texRender2D);
  pictureInCopy_ = false;
}

std::shared_ptr<engine::Texture> Paper::GetTexture2D() {
  SyncCopyFromPaint();
  // Returns the live copy, not a snapshot: later erasing changes it.
  return texRender2D;
}

void Paper::SetDrawColor(glm::vec4 color) {
  drawColor = color;
  // Paint colours are kept opaque, and choosing one also leaves erasing mode. A sequence of two or
  // more colours replaces it after the next stroke step.
  drawColor.a = 1;
  SetStatus(PaintStatus::PAINTING);
}

void Paper::SetDrawColors(std::vector<glm::vec4> colors) { colorSeq = std::move(colors); }

// While brushTypeTexture is set it wins over the new material's picture, so only the blend mode
// changes; a null material means alpha blending.
void Paper::SetDrawMat(std::shared_ptr<PaintMaterial> material) { mat = std::move(material); }

void Paper::SetDrawTex(std::shared_ptr<engine::Texture> texture) {
  brushTypeTexture = texture;
  if (mat) mat->mainTexture = std::move(texture);
}

void Paper::SetPenShape(PenShape shape) { penShape = shape; }

void Paper::OnEraseBtn() { SetStatus(PaintStatus::ERASING); }

// Stops OnFrame from painting but keeps the picture and pictureInCopy_, so a later SetStatus still
// finds the right side.
void Paper::ClosePaper() { status = PaintStatus::NONE; }

void Paper::SetBrushList(std::vector<std::shared_ptr<engine::Texture>> list) { brushList = std::move(list); }

}  // namespace game

ENGINE_ENUM(game::PaintStatus) {
  type.Value("NONE", game::PaintStatus::NONE)
      .Value("PAINTING", game::PaintStatus::PAINTING)
      .Value("ERASING", game::PaintStatus::ERASING);
}

ENGINE_ENUM(game::PenShape) { type.Value("Pen", game::PenShape::Pen).Value("Fill", game::PenShape::Fill); }

// Settings and references are registered here; the textures, stroke points and pictureInCopy_ are
// not, as set-up and drawing fill them at run time.
ENGINE_COMPONENT(game::Paper) {
  type.Field("status", &game::Paper::status)
      .Field("penShape", &game::Paper::penShape)
      .Field("raw", &game::Paper::raw)
      .Field("brushScale", &game::Paper::brushScale)
      .Field("brushStartScale", &game::Paper::brushStartScale)
      .Field("rt", &game::Paper::rt)
      .Field("brushScaleFactor", &game::Paper::brushScaleFactor)
      .Field("num", &game::Paper::num)
      .Field("stencilSize", &game::Paper::stencilSize)
      .Field("drawColor", &game::Paper::drawColor)
      .Field("colorSeq", &game::Paper::colorSeq)
      .Field("mainCam", &game::Paper::mainCam)
      .Field("drawPoint", &game::Paper::drawPoint)
      .Field("isAddMask", &game::Paper::isAddMask)
      .Field("isDraggingBool", &game::Paper::isDraggingBool)
      .Field("miniminWidth", &game::Paper::miniminWidth)
      .Field("gap", &game::Paper::gap)
      .Field("brushIndex", &game::Paper::brushIndex);
}
