#include "engine/video/video_surface.h"

#include <algorithm>
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace engine {

void VideoSurface::OnWake() { Connect(); }

void VideoSurface::Connect() {
  if (!player) player = object()->Get<VideoPlayer>();
  if (!image) image = object()->Get<RawImage>();
  VideoPlayer* p = player.get();
  if (!p || p == connected_) return;
  connected_ = p;
  p->decodePictures = !Application::headless();
  Ref<VideoSurface> self(this);
  p->onPicture = [self](const VideoFrame& f) {
    if (VideoSurface* s = self.get()) s->Show(f);
  };
}

void VideoSurface::OnLateFrame(float) { Connect(); }

void VideoSurface::Show(const VideoFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  if (!texture_ || texture_->width() != frame.width || texture_->height() != frame.height) {
    texture_ = Texture::Create(frame.width, frame.height);
    texture_->SetName("video");
  }
  PixelBuffer& px = texture_->pixels();
  std::memcpy(px.data(), frame.rgba.data(), std::min(frame.rgba.size(), size_t(px.width()) * px.height() * 4));
  texture_->MarkAllChanged();
  texture_->Apply();
  if (RawImage* img = image.get()) {
    img->texture = texture_;
    Fit(frame.width, frame.height);
  }
}

void VideoSurface::Fit(int vw, int vh) {
  RawImage* img = image.get();
  VideoPlayer* p = player.get();
  if (!img || !p) return;
  UiRect& r = img->rect();
  UiRect* parent = r.parent();
  glm::vec2 area = parent && parent->isRect() ? parent->rect().size : r.rect().size;
  if (area.x <= 0 || area.y <= 0) return;
  float sx = area.x / vw, sy = area.y / vh;
  glm::vec2 size;
  switch (p->fit) {
    case VideoFit::NoScaling: size = {float(vw), float(vh)}; break;
    case VideoFit::FitHorizontally: size = glm::vec2(vw, vh) * sx; break;
    case VideoFit::FitVertically: size = glm::vec2(vw, vh) * sy; break;
    case VideoFit::FitInside: size = glm::vec2(vw, vh) * std::min(sx, sy); break;
    case VideoFit::FitOutside: size = glm::vec2(vw, vh) * std::max(sx, sy); break;
    case VideoFit::Stretch: size = area; break;
  }
  r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.SetSizeDelta(size);
  r.SetAnchoredPosition({0, 0});
}

void VideoSurface::RefreshAll() {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  for (VideoSurface* s : rt->FindAll<VideoSurface>(false)) {
    s->Connect();
    if (VideoPlayer* p = s->player.get()) p->CurrentPicture(true);
  }
}

}  // namespace engine
