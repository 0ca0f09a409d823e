/*
 * Carries decoded pictures from a video player to a texture shown by a raw image. Connect installs
 * the player's onPicture callback, which leads to Show; Show fills the texture and refits the
 * image. Each late frame connects again if the player changed, refits to the parent and passes the
 * drawn size back to the player, so later pictures arrive at that size.
 */
#include "engine/video/video_surface.h"

#include <algorithm>
#include <cmath>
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
  // Connect runs every late frame, so an already connected player ends here, while a different one
  // put in `player` is picked up.
  if (!p || p == connected_) return;
  connected_ = p;
  p->decodePictures = !Application::headless();
  FollowDrawnSize();
  // The player can still hold the callback once this surface is gone, so it tests the Ref on each
  // call.
  Ref<VideoSurface> self(this);
  p->onPicture = [self](const VideoFrame& f) {
    if (VideoSurface* s = self.get()) s->Show(f);
  };
}

void VideoSurface::OnLateFrame(float) {
  Connect();
  FitShown();  // the parent may have changed size
  FollowDrawnSize();
}

void VideoSurface::FollowDrawnSize() {
  VideoPlayer* p = player.get();
  if (!p) return;
  VideoOutput want{0, 0, VideoPixels::Drawing};
  if (RawImage* img = image.get()) {
    // The whole texture's size on the target (the image may show a part).
    const glm::vec2 span = glm::abs(img->uvMax - img->uvMin);
    const glm::vec2 drawn = img->drawnPixels();
    // Half the texture's width (span 0.5) drawn over 960 pixels asks for a picture 1920 wide. With
    // no usable drawn size, 0 by 0 stands and means the video's own size.
    if (span.x > 0 && span.y > 0 && drawn.x >= 0.5f && drawn.y >= 0.5f) {
      want.width = int(std::lround(drawn.x / span.x));
      want.height = int(std::lround(drawn.y / span.y));
    }
  }
  if (!(p->pictureOutput() == want)) p->SetPictureOutput(want);
}

void VideoSurface::Show(const VideoFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < size_t(frame.width) * frame.height * 4) return;
  if (!texture_ || texture_->width() != frame.width || texture_->height() != frame.height) {
    // Readable while nothing draws it (headless reads), a plain upload once drawn.
    texture_ = FrameTexture::Create(frame.width, frame.height, false);
    texture_->SetName("video");
  }
  if (frame.order == VideoPixels::Drawing) {
    texture_->SetFrame(reinterpret_cast<const uint32_t*>(frame.pixels.data()));
  } else {
    PixelBuffer px(frame.width, frame.height);
    std::memcpy(px.data(), frame.pixels.data(), size_t(frame.width) * frame.height * 4);
    texture_->SetPixels(px);
    texture_->Apply();
  }
  if (RawImage* img = image.get()) {
    img->texture = texture_;
    FitShown();
  }
}

void VideoSurface::FitShown() {
  RawImage* img = image.get();
  VideoPlayer* p = player.get();
  // An image that has since been given another texture keeps its rectangle untouched.
  if (!img || !texture_ || img->texture != texture_) return;
  // By the video's own shape, whatever size its pictures come at.
  if (p && p->width() > 0 && p->height() > 0)
    Fit(p->width(), p->height());
  else
    Fit(texture_->width(), texture_->height());
}

void VideoSurface::Fit(int vw, int vh) {
  RawImage* img = image.get();
  VideoPlayer* p = player.get();
  if (!img || !p) return;
  UiRect& r = img->rect();
  UiRect* parent = r.parent();
  glm::vec2 area = parent && parent->isRect() ? parent->rect().size : r.rect().size;
  if (area.x <= 0 || area.y <= 0) return;
  // For a 1920x1080 video in a 960x1080 area, sx is 0.5 and sy is 1: FitInside takes the smaller
  // and gives 960x540, FitOutside the larger and gives 1920x1080.
  float sx = area.x / vw, sy = area.y / vh;
  glm::vec2 size;
  switch (p->fit) {
    case VideoFit::NoScaling:
      size = {float(vw), float(vh)};
      break;
    case VideoFit::FitHorizontally:
      size = glm::vec2(vw, vh) * sx;
      break;
    case VideoFit::FitVertically:
      size = glm::vec2(vw, vh) * sy;
      break;
    case VideoFit::FitInside:
      size = glm::vec2(vw, vh) * std::min(sx, sy);
      break;
    case VideoFit::FitOutside:
      size = glm::vec2(vw, vh) * std::max(sx, sy);
      break;
    case VideoFit::Stretch:
      size = area;
      break;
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
    // Comes before the decode because a changed output makes the held picture stale;
    // CurrentPicture then converts it again and delivers it to Show through onPicture.
    s->FollowDrawnSize();
    if (VideoPlayer* p = s->player.get()) p->CurrentPicture(true);
  }
}

}  // namespace engine
