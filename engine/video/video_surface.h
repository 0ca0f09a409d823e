#pragma once
// Shows a video player's pictures in a raw image: the player's picture is
// copied into a texture the image draws, and the image is sized inside its
// parent's rectangle by the player's fit mode. Once the image has been drawn,
// the player converts its pictures straight to the size drawn, in the drawing
// targets' pixel order, so drawing a picture is a 1:1 copy; when the drawn
// size changes, the next pictures follow.
//
// Windows decode pictures while the video plays. Headless runs decode only
// when a frame is drawn for a screenshot: the program calls RefreshAll()
// before drawing it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/video/video_player.h"

namespace engine {

class RawImage;

class VideoSurface : public Named<VideoSurface> {
 public:
  // The player shown; by default the one on this object.
  Ref<VideoPlayer> player;
  // The image drawn into; by default the one on this object.
  Ref<RawImage> image;

  // Decodes the current picture of every surface now (headless screenshots).
  static void RefreshAll();

  // The texture shown: the latest picture, at the size it is drawn at.
  const std::shared_ptr<FrameTexture>& texture() const { return texture_; }

  void OnWake() override;
  void OnLateFrame(float dt) override;

 private:
  void Connect();
  void Show(const VideoFrame& frame);
  void Fit(int videoWidth, int videoHeight);
  // Fits the image showing our texture again.
  void FitShown();
  // Asks the player for pictures at the image's drawn size.
  void FollowDrawnSize();

  std::shared_ptr<FrameTexture> texture_;
  VideoPlayer* connected_ = nullptr;
};

}  // namespace engine
