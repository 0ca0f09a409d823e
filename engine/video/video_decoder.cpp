#include "engine/video/video_decoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// FFmpeg's own decoding threads hand frames to each other through atomics
// built without ThreadSanitizer, which it would report as races; under it the
// decoder decodes on the calling thread alone, so every report is about our
// own hand-over between the player and its worker.
#if defined(__SANITIZE_THREAD__)
constexpr int kDecodeThreads = 1;
#else
constexpr int kDecodeThreads = 2;
#endif

// The longest side a picture is converted to.
constexpr int kMaxPictureSide = 4096;

}  // namespace

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  AVFrame* decoded = nullptr;  // the decoder's latest frame
  AVFrame* shown = nullptr;    // the picture on screen, kept to convert it again
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;
  double timeBase = 0;
  double frameDuration = 1.0 / 30;
  double startTime = 0;
  // Presentation time of `shown`: the picture on screen, kept to answer
  // repeated asks (converted again when the output changed) and to decode
  // forward from.
  double shownTime = -1;
  bool eof = false;

  ~Impl() {
    if (sws) sws_freeContext(sws);
    if (decoded) av_frame_free(&decoded);
    if (shown) av_frame_free(&shown);
    if (packet) av_packet_free(&packet);
    if (video) avcodec_free_context(&video);
    if (format) avformat_close_input(&format);
  }

  // Decodes the next frame into `shown` and gives its time; false at the end
  // of the stream. Only the picture finally shown is converted (Convert).
  bool NextFrame(double& time) {
    for (;;) {
      int r = avcodec_receive_frame(video, decoded);
      if (r == 0) {
        int64_t pts = decoded->best_effort_timestamp;
        time = pts == AV_NOPTS_VALUE ? shownTime + frameDuration : pts * timeBase - startTime;
        shownTime = time;
        av_frame_unref(shown);
        av_frame_move_ref(shown, decoded);
        return true;
      }
      if (r == AVERROR_EOF) return false;
      if (r != AVERROR(EAGAIN)) return false;
      if (eof) return false;
      int rr = av_read_frame(format, packet);
      if (rr < 0) {
        eof = true;
        avcodec_send_packet(video, nullptr);  // drain
        continue;
      }
      if (packet->stream_index == videoStream) avcodec_send_packet(video, packet);
      av_packet_unref(packet);
    }
  }

  // Whether `out` holds the picture of `shown` as `size` asks already.
  bool Holds(const VideoFrame& out, const VideoOutput& size) const {
    return out.time == shownTime && out.width == size.width && out.height == size.height && out.order == size.pixels &&
           out.pixels.size() == size_t(size.width) * size.height * 4;
  }

  // Converts `shown` into `out` at `size` in one pass (scaling and pixel
  // order together), straight into the caller's picture: no copy after.
  bool Convert(const VideoOutput& size, VideoFrame& out) {
    if (!shown->data[0]) return false;
    const AVPixelFormat to = size.pixels == VideoPixels::Drawing ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_RGBA;
    sws = sws_getCachedContext(sws, shown->width, shown->height, AVPixelFormat(shown->format), size.width, size.height,
                               to, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return false;
    out.width = size.width;
    out.height = size.height;
    out.time = shownTime;
    out.order = size.pixels;
    out.pixels.resize(size_t(size.width) * size.height * 4);
    uint8_t* dst[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
    int stride[4] = {size.width * 4, 0, 0, 0};
    sws_scale(sws, shown->data, shown->linesize, 0, shown->height, dst, stride);
    return true;
  }

  void SeekTo(double seconds) {
    int64_t target = int64_t((seconds + startTime) / timeBase);
    av_seek_frame(format, videoStream, target, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(video);
    eof = false;
    av_frame_unref(shown);
    shownTime = -1;
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return impl_ && impl_->video; }

bool VideoDecoder::Open(const std::string& path, std::string* error) {
  impl_ = std::make_unique<Impl>();
  info_ = {};
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    impl_.reset();
    return false;
  };
  if (avformat_open_input(&impl_->format, path.c_str(), nullptr, nullptr) < 0) return fail("cannot open " + path);
  if (avformat_find_stream_info(impl_->format, nullptr) < 0) return fail("no stream info in " + path);
  impl_->videoStream = av_find_best_stream(impl_->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  impl_->audioStream = av_find_best_stream(impl_->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (impl_->videoStream < 0) return fail("no video stream in " + path);
  AVStream* s = impl_->format->streams[impl_->videoStream];
  const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
  if (!codec) return fail("no decoder for " + path);
  impl_->video = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(impl_->video, s->codecpar);
  impl_->video->thread_count = kDecodeThreads;
  if (avcodec_open2(impl_->video, codec, nullptr) < 0) return fail("cannot decode " + path);
  impl_->decoded = av_frame_alloc();
  impl_->shown = av_frame_alloc();
  impl_->packet = av_packet_alloc();
  impl_->timeBase = av_q2d(s->time_base);
  impl_->startTime = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time * impl_->timeBase;
  AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
  info_.frameRate = rate.num ? av_q2d(rate) : 30.0;
  impl_->frameDuration = 1.0 / info_.frameRate;
  info_.width = s->codecpar->width;
  info_.height = s->codecpar->height;
  if (s->duration != AV_NOPTS_VALUE)
    info_.duration = s->duration * impl_->timeBase;
  else if (impl_->format->duration != AV_NOPTS_VALUE)
    info_.duration = impl_->format->duration / double(AV_TIME_BASE);
  info_.frameCount = s->nb_frames > 0 ? s->nb_frames : int64_t(std::llround(info_.duration * info_.frameRate));
  info_.hasAudio = impl_->audioStream >= 0;
  return true;
}

VideoOutput VideoDecoder::Resolve(const VideoOutput& output, const VideoStreamInfo& info) {
  VideoOutput r = output;
  if (r.width <= 0 || r.height <= 0) r.width = info.width, r.height = info.height;
  r.width = std::clamp(r.width, 1, kMaxPictureSide);
  r.height = std::clamp(r.height, 1, kMaxPictureSide);
  return r;
}

void VideoDecoder::SetOutput(const VideoOutput& output) { output_ = output; }

bool VideoDecoder::FrameAt(double seconds, VideoFrame& out) {
  if (!isOpen()) return false;
  Impl& d = *impl_;
  const VideoOutput size = Resolve(output_, info_);
  seconds = std::clamp(seconds, 0.0, std::max(0.0, info_.duration - d.frameDuration * 0.5));
  const double eps = d.frameDuration * 0.01;
  const bool haveShown = d.shownTime >= 0 && d.shown->data[0];
  // The picture on screen is still the one for that time.
  if (haveShown && seconds + eps >= d.shownTime && seconds < d.shownTime + d.frameDuration - eps)
    return d.Holds(out, size) || d.Convert(size, out);
  // Decode forward when the target is a little ahead; else seek back first.
  if (!haveShown || seconds < d.shownTime || seconds > d.shownTime + 2.0) d.SeekTo(seconds);
  double time = -1;
  while (d.NextFrame(time))
    if (time + d.frameDuration - eps > seconds) break;
  if (d.shownTime < 0 || !d.shown->data[0]) return false;  // nothing decoded
  return d.Holds(out, size) || d.Convert(size, out);
}

}  // namespace engine
