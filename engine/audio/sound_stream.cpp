/*
 * A worker thread decodes a sound file into a sliding window of stereo frames, and readers copy
 * out of that window. Readers record the play position under the mutex and wake the worker when
 * there is something to decode; it decodes one chunk with the mutex released and appends it. A
 * position before the window, or far past its end, makes the worker empty the window and begin
 * again there. The file is opened and its length set before the thread starts, so the length can
 * be read without the mutex.
 */
#include "engine/audio/sound_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace engine {
namespace {

// Frames decoded per step of the worker: a quarter of a second.
constexpr size_t kStreamChunkFrames = kMixRate / 4;
// Frames kept behind the play position (a resampling read looks one back).
constexpr size_t kStreamBehindFrames = kMixRate / 2;
// A play position this far past what is held is a jump, not a catch-up.
constexpr size_t kStreamCatchUpFrames = kMixRate / 2;

std::string StreamAvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace

// The FFmpeg side: reads the file forward from any frame, in the mix format.
struct SoundStream::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int outChannels = kMixChannels;
  AVChannelLayout inLayout{};
  AVChannelLayout outLayout{};
  // Mix frame of the next sample the resampler gives; -1 right after a seek.
  int64_t pos = 0;
  bool eof = false;
  std::vector<float> pending;  // converted, not handed out yet (outChannels wide)

  // Open can fail at any step; handles not made yet are still null, which these calls accept, so a
  // half-opened decoder is released here too.
  ~Decoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
  }

  std::string Open(const std::string& path, size_t* frames) {
    int r = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    if (r < 0) return "cannot be opened (" + StreamAvError(r) + ")";
    if ((r = avformat_find_stream_info(format, nullptr)) < 0) return "no stream information (" + StreamAvError(r) + ")";
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return "no sound track";
    codec = avcodec_alloc_context3(decoder);
    if (!codec) return "out of memory";
    const AVStream* s = format->streams[stream];
    if ((r = avcodec_parameters_to_context(codec, s->codecpar)) < 0) return StreamAvError(r);
    if ((r = avcodec_open2(codec, decoder, nullptr)) < 0) return "cannot open decoder (" + StreamAvError(r) + ")";
    if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) return "no sample rate or channels";
    // An unspecified order gives only a number of channels, so the default layout for that number
    // is used.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&inLayout, codec->ch_layout.nb_channels);
    else
      av_channel_layout_copy(&inLayout, &codec->ch_layout);
    // Mono is copied to both sides by us, as the clip loader does, so a
    // streamed track sounds exactly as loud as the same file loaded whole.
    outChannels = codec->ch_layout.nb_channels == 1 ? 1 : kMixChannels;
    av_channel_layout_default(&outLayout, outChannels);
    if (std::string why = ResetResampler(); !why.empty()) return why;
    double seconds = 0;
    // The track's own duration comes first, in its time base (180000 ticks of 1/90000 s are 2
    // seconds), then the container's. The result is rounded up so a last partial frame still
    // counts.
    if (s->duration > 0 && s->time_base.den > 0)
      seconds = double(s->duration) * av_q2d(s->time_base);
    else if (format->duration > 0)
      seconds = double(format->duration) / AV_TIME_BASE;
    // NeedsWork compares positions with the length, so a track of length 0 would never be decoded.
    if (seconds <= 0) return "unknown length";
    *frames = size_t(std::ceil(seconds * kMixRate));
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!packet || !frame) return "out of memory";
    return {};
  }

  std::string ResetResampler() {
    // Building the resampler anew discards the samples it still holds; after a seek they would
    // otherwise come out ahead of the new place's sound.
    swr_free(&swr);
    int r = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, kMixRate, &inLayout, codec->sample_fmt,
                                codec->sample_rate, 0, nullptr);
    if (r < 0 || !swr || (r = swr_init(swr)) < 0) return "cannot convert this format (" + StreamAvError(r) + ")";
    return {};
  }

  // Goes to `target` (mix frames): the keyframe before it, decoded forward.
  void Seek(int64_t target) {
    const AVStream* s = format->streams[stream];
    // Timestamps in a file need not begin at 0, so the track's start is added here and subtracted
    // again in DecodeSome. One second in, with a time base of 1/90000 and a start of 900, gives
    // tick 90900.
    const int64_t ts = av_rescale_q(target, AVRational{1, kMixRate}, s->time_base) +
                       (s->start_time != AV_NOPTS_VALUE ? s->start_time : 0);
    av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec);
    ResetResampler();
    pending.clear();
    // Where the seek landed is unknown until the first decoded frame brings its timestamp.
    pos = -1;
    eof = false;
  }

  void Convert(const AVFrame* in) {
    const int inSamples = in ? in->nb_samples : 0;
    // This is an upper bound: the buffer grows to it and is then cut to what was really converted.
    // A null input drains the resampler's tail.
    const int room = swr_get_out_samples(swr, inSamples);
    if (room <= 0) return;
    const size_t at = pending.size();
    pending.resize(at + size_t(room) * outChannels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(pending.data() + at);
    const int got =
        swr_convert(swr, &dst, room, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr, inSamples);
    pending.resize(at + size_t(std::max(got, 0)) * outChannels);
  }

  // Decodes at least one more frame of the file into `pending`; false at the end.
  bool DecodeSome() {
    if (eof) return false;
    for (;;) {
      int r = avcodec_receive_frame(codec, frame);
      if (r >= 0) {
        // Only the first frame after a seek sets the position from a timestamp; from there Next
        // counts the frames it uses, so rounding does not add up.
        if (pos < 0) {
          const AVStream* s = format->streams[stream];
          int64_t t = frame->best_effort_timestamp;
          if (t == AV_NOPTS_VALUE) t = 0;
          if (s->start_time != AV_NOPTS_VALUE) t -= s->start_time;
          pos = std::max<int64_t>(0, av_rescale_q(t, s->time_base, AVRational{1, kMixRate}));
        }
        Convert(frame);
        av_frame_unref(frame);
        return true;
      }
      if (r == AVERROR_EOF) {
        Convert(nullptr);
        eof = true;
        return !pending.empty();
      }
      if (r != AVERROR(EAGAIN)) {  // corrupt data: what is left is silence
        eof = true;
        return false;
      }
      r = av_read_frame(format, packet);
      if (r < 0) {
        // A null packet puts the codec into draining: it gives out its last frames and then
        // reports the end instead of asking for more input.
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      // Packets of other streams, such as the picture of a video, are read past.
      if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
    }
  }

  // Stereo frames from `from` on, up to `count` of them; fewer only at the end.
  std::vector<float> Next(size_t from, size_t count) {
    // A chunk that continues the previous one finds the position already there and needs no seek,
    // so leftover samples in pending are used first.
    if (pos != int64_t(from)) Seek(int64_t(from));
    std::vector<float> out;
    out.reserve(count * kMixChannels);
    while (out.size() < count * kMixChannels) {
      if (pending.empty() && !DecodeSome()) break;
      if (pos < 0) continue;
      const size_t have = pending.size() / size_t(outChannels);
      size_t skip = 0;
      // A seek usually lands early. Wanting 10000 with 1024 frames decoded from 9600, 400 are
      // skipped, up to 624 are taken, and the position becomes 10624 if all fit.
      if (pos < int64_t(from)) skip = std::min(have, size_t(int64_t(from) - pos));
      // A track that starts late (or a gap after a seek) is silent up to its first sample.
      const int64_t at = pos + int64_t(skip);
      const size_t end = from + out.size() / kMixChannels;
      if (at > int64_t(end)) out.resize(out.size() + size_t(at - int64_t(end)) * kMixChannels, 0.f);
      const size_t room = count - std::min(count, out.size() / kMixChannels);
      const size_t take = std::min(have - skip, room);
      for (size_t i = skip; i < skip + take; ++i) {
        if (outChannels == 1) {
          out.push_back(pending[i]);
          out.push_back(pending[i]);
        } else {
          out.push_back(pending[2 * i]);
          out.push_back(pending[2 * i + 1]);
        }
      }
      pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t((skip + take) * outChannels));
      pos += int64_t(skip + take);
    }
    // Silence inserted for a gap may run past the requested count, so the excess is cut off.
    out.resize(std::min(out.size(), count * kMixChannels));
    return out;
  }
};

std::shared_ptr<SoundStream> SoundStream::Open(const std::string& path, std::string* error) {
  // The constructor is private, so std::make_shared cannot be used.
  std::shared_ptr<SoundStream> s(new SoundStream());
  s->decoder_ = std::make_unique<Decoder>();
  if (std::string why = s->decoder_->Open(path, &s->frames_); !why.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  // Started last, so a failed open leaves no thread to join. The worker gets a raw pointer because
  // a shared one would keep the stream alive and its destructor would never run.
  s->thread_ = std::thread([raw = s.get()] { raw->Run(); });
  return s;
}

SoundStream::~SoundStream() {
  {
    // Set under the mutex so the worker cannot miss it between testing its condition and going to
    // sleep. The join then waits for a chunk in progress, as the worker still uses the members.
    std::lock_guard l(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool SoundStream::NeedsWork() const {
  // Caller holds the mutex. A jump ignores atEnd_, since the new place may have sound again.
  // Otherwise decoding goes on while less than 3.5 seconds lie ahead: the window of 4 less the
  // half second kept behind.
  const size_t end = base_ + held_.size() / kMixChannels;
  const bool jump = want_ < base_ || want_ > end + kStreamCatchUpFrames;
  if (jump) return want_ < frames_;
  return !atEnd_ && end < frames_ && end - std::min(end, want_) < kWindowFrames - kStreamBehindFrames;
}

void SoundStream::Run() {
  std::unique_lock l(mutex_);
  while (!quit_) {
    wake_.wait(l, [&] { return quit_ || NeedsWork(); });
    if (quit_) break;
    const size_t end = base_ + held_.size() / kMixChannels;
    if (want_ < base_ || want_ > end + kStreamCatchUpFrames) {
      held_.clear();
      base_ = want_;
      atEnd_ = false;
      ++jumps_;
    }
    const size_t from = base_ + held_.size() / kMixChannels;
    const uint64_t jumps = jumps_;
    // Decoding is slow and Read may be running on the audio thread, so the mutex is let go. Only
    // this thread changes held_ and base_, so the chunk still belongs at the end of the window
    // afterwards.
    l.unlock();
    std::vector<float> chunk = decoder_->Next(from, kStreamChunkFrames);
    l.lock();
    if (jumps != jumps_) continue;  // playback moved while decoding
    // The header may promise more than the file yields; without this flag the worker would keep
    // asking for frames that never come.
    if (chunk.size() < kStreamChunkFrames * kMixChannels) atEnd_ = true;
    held_.insert(held_.end(), chunk.begin(), chunk.end());
    // Drop what lies behind the play position, and never hold more than the window.
    size_t drop = want_ > base_ + kStreamBehindFrames ? want_ - kStreamBehindFrames - base_ : 0;
    const size_t heldNow = held_.size() / kMixChannels;
    // With the position 2 seconds past base_, 1.5 seconds are dropped. The position may lie beyond
    // everything held, so the drop is limited to what there is.
    drop = std::min(heldNow, std::max(drop, heldNow > kWindowFrames ? heldNow - kWindowFrames : 0));
    held_.erase(held_.begin(), held_.begin() + std::ptrdiff_t(drop * kMixChannels));
    // Moves with the erased frames, so the first sample held is always that of frame base_.
    base_ += drop;
  }
}

void SoundStream::Read(size_t first, size_t count, float* out) {
  std::memset(out, 0, count * kMixChannels * sizeof(float));
  bool wake;
  {
    std::lock_guard l(mutex_);
    const size_t end = base_ + held_.size() / kMixChannels;
    // The overlap of request and window: with frames 1000 to 3000 held, asking for 400 from 800
    // copies 1000 to 1200 and leaves the first 200 silent.
    const size_t a = std::max(first, base_), b = std::min(first + count, end);
    if (a < b)
      std::memcpy(out + (a - first) * kMixChannels, held_.data() + (a - base_) * kMixChannels,
                  (b - a) * kMixChannels * sizeof(float));
    // Noted even when nothing could be copied; this is what brings the decoder to a place that is
    // still silent.
    want_ = first;
    wake = NeedsWork();
  }
  if (wake) wake_.notify_one();
}

void SoundStream::Want(size_t frame) {
  bool wake;
  {
    std::lock_guard l(mutex_);
    want_ = frame;
    wake = NeedsWork();
  }
  if (wake) wake_.notify_one();
}

bool SoundStream::Holds(size_t first, size_t count) const {
  std::lock_guard l(mutex_);
  const size_t end = base_ + held_.size() / kMixChannels;
  // Frames past the track's length are not asked for. If decoding ended at 980 of 1000 frames, a
  // range from 950 still counts as held, because nothing more will come.
  const size_t last = std::min(first + count, frames_);
  return first >= base_ && (last <= end || (atEnd_ && first <= end));
}

size_t SoundStream::heldFrames() const {
  std::lock_guard l(mutex_);
  return held_.size() / kMixChannels;
}

}  // namespace engine
