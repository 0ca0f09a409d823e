/*
 * Clears discs of pixels in a private copy of a picture as the pointer moves and decides when
 * enough is gone. Presses and long enough moves are turned into screen points, and each point goes
 * through CheckPoint, which maps it into the picture, clears alpha there and adds the newly
 * cleared pixels to colorA. The first point inside the picture also starts a routine that turns
 * this count into a percentage and ends the mask. CreateMask has to succeed first, because it sets
 * the sizes, the working texture and the flag that CheckPoint tests.
 */
#include "game/treatment/scratch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/device/vibration.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/canvas.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"

namespace game {

namespace {

// The camera a UI object is seen through: its canvas's (none for a
// screen-space canvas, whose world units are screen pixels), else the main one.
const engine::Camera* CameraFor(const engine::SceneObject* object) {
  if (engine::Canvas* canvas = engine::Canvas::Of(object)) return canvas->worldCamera();
  return engine::Camera::Main();
}

// Hundredths, halves to the even neighbour (the default rounding mode).
double RoundToHundredths(double v) { return std::nearbyint(v * 100.0) / 100.0; }

}  // namespace

void Scratch::OnStart() { CreateMask(); }

void Scratch::OnEnabled() {
  // A tip hidden while its mask was being erased lost its measuring routine
  // with the deactivation; it picks the measuring up again when shown.
  if (maskReady_ && isStartEraser && !isEndEraser && !measuring_.running()) StartMeasuring();
}

// On failure maskReady_ stays false, so CheckPoint returns at once and the pointer handlers still
// run without erasing.
bool Scratch::CreateMask() {
  engine::RawImage* image = uiTex.get();
  if (!image || !image->texture) {
    engine::Log::Error("Scratch '" + name() + "': the mask image shows no texture; the mask cannot start");
    return false;
  }
  tex = image->texture;
  engine::PixelBuffer pixels = tex->ReadPixels();
  MyTex = engine::Texture::FromPixels(std::move(pixels), true);
  MyTex->SetName(tex->name().empty() ? name() + "/mask" : tex->name() + "/mask");
  MyTex->filter = tex->filter;
  image->texture = MyTex;
  mWidth = MyTex->width();
  mHeight = MyTex->height();
  colorA = 0;
  // A float holds whole numbers exactly up to 16,777,216, so the count is exact for pictures up to
  // 4096 x 4096.
  maxColorA = float(mWidth) * float(mHeight);
  isStartEraser = false;
  isEndEraser = false;
  maskReady_ = true;
  return true;
}

glm::vec3 Scratch::ScreenToWorld(glm::vec2 screen) const {
  const engine::SceneObject* target = uiTex ? uiTex->object() : object();
  const engine::Camera* camera = CameraFor(target);
  glm::vec3 world;
  if (engine::ScreenToWorldInRect(target->rect(), screen, camera, world)) return world;
  return camera ? camera->ScreenToWorld(screen) : glm::vec3(screen, 0);
}

glm::vec2 Scratch::WorldToScreen(glm::vec3 world) const {
  const engine::SceneObject* target = uiTex ? uiTex->object() : object();
  return engine::WorldToScreenPoint(CameraFor(target), world);
}

void Scratch::CheckPoint(glm::vec2 screen) {
  if (!maskReady_ || isEndEraser || !uiTex) return;
  glm::vec3 world = drawPoint ? drawPoint->rect().position() : ScreenToWorld(screen);
  glm::vec3 local = uiTex->rect().InverseTransformPoint(world);
  const double d = local.x, e = local.y;
  const int halfW = mWidth / 2, halfH = mHeight / 2;
  // Written as negated ranges so that a NaN coordinate is rejected too. With a width of 200, only
  // points strictly between -100 and 100 pass.
  if (!(d > -halfW && d < halfW) || !(e > -halfH && e < halfH)) return;

  const int bs = brushSize;
  const double r2 = double(bs) * double(bs);
  const int ci = int(d), cj = int(e);  // truncation toward zero
  // The disc's square, clipped to the picture (pixel = local + half size).
  const int jLo = std::max(cj - bs, -halfH), jHi = std::min(cj + bs - 1, mHeight - 1 - halfH);
  // With a width of 5, halfW is 2 and i stays within -2 to 2, which are columns 0 to 4, so row[i +
  // halfW] can't leave the picture.
  const int iLo = std::max(ci - bs, -halfW), iHi = std::min(ci + bs - 1, mWidth - 1 - halfW);
  engine::PixelBuffer& px = MyTex->pixels();
  int minX = mWidth, minY = mHeight, maxX = -1, maxY = -1;
  int erased = 0;
  for (int j = jLo; j <= jHi; ++j) {
    const double dy = j - e;
    // What is left of the squared radius for dx in this row. With brushSize 50 and dy 30 it is
    // 2500 - 900 = 1600, so pixels up to 40 to either side of the centre are cleared.
    const double rest = r2 - dy * dy;
    if (rest < 0) continue;
    const int py = j + halfH;
    // py grows with local y while the buffer's row index runs the other way, so py 0 is row
    // mHeight - 1.
    engine::Rgba8* row = px.row(mHeight - 1 - py);
    int rowErased = 0;
    for (int i = iLo; i <= iHi; ++i) {
      const double dx = i - d;
      if (dx * dx > rest) continue;
      engine::Rgba8& p = row[i + halfW];
      // Discs of a stroke overlap; skipping clear pixels counts each one once. Pixels that were
      // transparent from the start never enter colorA, although maxColorA includes them.
      if (p.a == 0) continue;
      p.a = 0;
      ++rowErased;
      minX = std::min(minX, i + halfW);
      maxX = std::max(maxX, i + halfW);
    }
    if (rowErased) {
      erased += rowErased;
      minY = std::min(minY, py);
      maxY = std::max(maxY, py);
    }
  }
  colorA += float(erased);

  // Reached by the first point inside the picture, even if it cleared nothing. The flag is set
  // before the event runs, so a handler that leads back here can't start it a second time.
  if (!isStartEraser) {
    isStartEraser = true;
    StartMeasuring();
    if (eraserStartEvent) eraserStartEvent();
  }
  // Both ends are inclusive, hence the + 1: columns 10 to 14 are 5 wide. When nothing was cleared
  // the limits still hold their starting values and make no valid rectangle.
  if (erased) MyTex->MarkChanged({minX, minY, maxX - minX + 1, maxY - minY + 1});
  MyTex->Apply();
}

void Scratch::StartMeasuring() {
  // Both CheckPoint and OnEnabled come here, and this keeps a single measuring loop alive.
  if (measuring_.running()) return;
  measuring_ = StartRoutine(MeasureRoutine());
}

engine::Routine Scratch::MeasureRoutine() {
  for (;;) {
    getTransparentPercent();
    if (isEndEraser) co_return;
    co_await WaitHelper::GetWait(0.2f);
  }
}

// With 3,500 of 10,000 pixels cleared the result is 35, which finishes a mask whose rate is 35.
// Rounding comes before the comparison, so 34.996 becomes 35 and also counts as reached. The zero
// check covers calls made before CreateMask has set maxColorA.
double Scratch::getTransparentPercent() {
  if (maxColorA <= 0) return 0;
  double percent = RoundToHundredths(double(colorA) / double(maxColorA) * 100.0);
  fate = percent;
  if (percent >= rate && !isEndEraser) {
    // Set before the steps below, so hiding, sound and "DrawEnd" happen once even if one of them
    // leads back here.
    isEndEraser = true;
    if (uiTex) uiTex->object()->SetActive(false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommoneEffect("shining dlingling", false);
    Msg::Send("DrawEnd");
  }
  return percent;
}

// "PointDownShaver" is sent even after the mask is done, as "Shaving" is in Drag; "PointUpShaver"
// is not.
void Scratch::PointerDown(const engine::PointerEvent& e) {
  Msg::Send("PointDownShaver");
  if (isEndEraser) return;
  glm::vec2 point = drawPoint ? WorldToScreen(drawPoint->rect().position()) : e.position;
  // A new stroke starts where the finger lands: the first move joins it to
  // this point, not to where the previous stroke ended.
  penultPos = point;
  lastPos = point;
  CheckPoint(point);
  twoPoints = true;
}

void Scratch::Drag(const engine::PointerEvent& e) {
  Msg::Send("Shaving");
  if (isEndEraser) return;
  if (isPlayDragAni) engine::Vibration::Vibrate();
  Msg::Send("HideEagleStep2Guide");
  glm::vec2 p = drawPoint ? WorldToScreen(drawPoint->rect().position()) : e.position;
  float moved = glm::length(p - lastPos);
  if (twoPoints && moved > distance) {
    CheckPoint(p);
    std::vector<glm::vec2> curve = CurvePoints(lastPos, penultPos, p, SegmentsFor(moved, radius));
    for (glm::vec2 q : curve) CheckPoint(q);
    lastPos = p;
    // The last inner point becomes the control point of the next curve. A move of 24 with radius
    // 12 gives 2 segments and 3 points, so curve[1] is kept; a single segment has no inner point
    // and penultPos stays.
    if (curve.size() >= 3) penultPos = curve[curve.size() - 2];
  } else {
    // A drag with no press before it has no earlier point to join to, so it only records where it
    // is and the next one can draw.
    twoPoints = true;
    lastPos = p;
  }
}

void Scratch::PointerUp(const engine::PointerEvent&) {
  if (isEndEraser) return;
  Msg::Send("PointUpShaver");
  twoPoints = false;
}

// With a spacing of 12, a move of 30 gives 2 segments, 6 is raised to 1 and 200 is capped at 10.
// Large and non-finite values are caught before the cast, because converting a float that doesn't
// fit an int is undefined.
int Scratch::SegmentsFor(float moved, float spacing) {
  if (!(spacing > 0) || !std::isfinite(moved)) return 10;
  float n = moved / spacing;
  if (!(n < 10)) return 10;
  return std::clamp(int(n), 1, 10);
}

// Each inner point is a quadratic Bezier blend whose three weights add up to 1. On one axis, start
// 0, control 0, end 40 and 2 segments give 0, 10, 40. The end is added as given, so rounding can't
// shift it.
std::vector<glm::vec2> Scratch::CurvePoints(glm::vec2 start, glm::vec2 control, glm::vec2 end, int segments) {
  segments = std::max(segments, 1);
  std::vector<glm::vec2> points;
  points.reserve(size_t(segments) + 1);
  points.push_back(start);
  for (int k = 1; k < segments; ++k) {
    float t = float(k) / float(segments);
    float u = 1 - t;
    points.push_back(start * (u * u) + control * (2 * t * u) + end * (t * t));
  }
  points.push_back(end);
  return points;
}

}  // namespace game

ENGINE_COMPONENT(game::Scratch) {
  type.Field("boneAnim", &game::Scratch::boneAnim)
      .Field("drawPoint", &game::Scratch::drawPoint)
      .Field("uiTex", &game::Scratch::uiTex)
      .Field("brushSize", &game::Scratch::brushSize)
      .Field("rate", &game::Scratch::rate)
      .Field("isPlayDragAni", &game::Scratch::isPlayDragAni)
      .Field("radius", &game::Scratch::radius)
      .Field("distance", &game::Scratch::distance);
}
