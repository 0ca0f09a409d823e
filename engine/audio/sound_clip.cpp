#include "engine/audio/sound_clip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/audio/sound_stream.h"
#include "engine/core/log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace engine {
namespace {

// Bytes in memory read through FFmpeg's I/O callbacks.
struct MemoryReader {
  const uint8_t* data = nullptr;
  int64_t size = 0;
  int64_t pos = 0;

  static int Read(void* opaque, uint8_t* buf, int n) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const int64_t left = r->size - r->pos;
    if (left <= 0) return AVERROR_EOF;
    const int take = int(std::min<int64_t>(left, n));
    std::memcpy(buf, r->data + r->pos, size_t(take));
    r->pos += take;
    return take;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    if (whence == AVSEEK_SIZE) return r->size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET:
        base = 0;
        break;
      case SEEK_CUR:
        base = r->pos;
        break;
      case SEEK_END:
        base = r->size;
        break;
      default:
        return -1;
    }
    const int64_t to = base + offset;
    if (to < 0 || to > r->size) return -1;
    r->pos = to;
    return to;
  }
};

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// Owns every FFmpeg object of one decode so each early return cleans up.
struct Decode {
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  std::vector<float> out;
  int outChannels = kMixChannels;  // 1 for a mono source, widened at the end

  ~Decode() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&codec);
    avformat_close_input(&format);  // frees `format` (also when it was opened with our I/O)
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // Converts `frame` (or, with nullptr, whatever the resampler still holds).
  bool Convert(const AVFrame* in) {
    const int inSamples = in ? in->nb_samples : 0;
    const int room = swr_get_out_samples(swr, inSamples);
    if (room < 0) return false;
    if (room == 0) return true;
    const size_t at = out.size();
    out.resize(at + size_t(room) * outChannels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
    const int got =
        swr_convert(swr, &dst, room, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr, inSamples);
    if (got < 0) return false;
    out.resize(at + size_t(got) * outChannels);
    return true;
  }

  // Drains decoded frames; false on a decoding error.
  bool Drain() {
    for (;;) {
      const int r = avcodec_receive_frame(codec, frame);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      const bool ok = Convert(frame);
      av_frame_unref(frame);
      if (!ok) return false;
    }
  }

  // Opens the stream, decodes it whole and converts it. Empty string on
  // success, else the reason.
  std::string Run() {
    // Most files (WAV, OGG) describe their audio fully in the header; probing
    // further reads and analyses the whole file, which is most of the cost of
    // loading a short clip, so it is done only when the header falls short.
    int r = 0;
    bool described = false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVCodecParameters* p = format->streams[i]->codecpar;
      if (p->codec_type == AVMEDIA_TYPE_AUDIO && p->codec_id != AV_CODEC_ID_NONE && p->sample_rate > 0 &&
          p->ch_layout.nb_channels > 0)
        described = true;
    }
    if (!described && (r = avformat_find_stream_info(format, nullptr)) < 0)
      return "no stream information (" + AvError(r) + ")";
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return "no audio stream";
    codec = avcodec_alloc_context3(decoder);
    if (!codec) return "out of memory";
    if ((r = avcodec_parameters_to_context(codec, format->streams[stream]->codecpar)) < 0) return AvError(r);
    if ((r = avcodec_open2(codec, decoder, nullptr)) < 0) return "cannot open decoder (" + AvError(r) + ")";
    if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) return "no sample rate or channels";

    AVChannelLayout inLayout{};
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&inLayout, codec->ch_layout.nb_channels);
    else
      av_channel_layout_copy(&inLayout, &codec->ch_layout);
    // Mono stays mono through the resampler (spreading it over two channels
    // there is slower and lowers it by 3 dB) and is copied to both sides at the end.
    outChannels = codec->ch_layout.nb_channels == 1 ? 1 : kMixChannels;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, outChannels);
    r = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, kMixRate, &inLayout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (r < 0 || !swr) return "cannot convert this format (" + AvError(r) + ")";
    if ((r = swr_init(swr)) < 0) return "cannot convert this format (" + AvError(r) + ")";
    // The header's duration sizes the buffer once instead of growing it.
    if (format->duration > 0 && format->duration < int64_t(3600) * AV_TIME_BASE)
      out.reserve(size_t(double(format->duration) / AV_TIME_BASE * kMixRate + 4096) * outChannels);

    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!packet || !frame) return "out of memory";
    while ((r = av_read_frame(format, packet)) >= 0) {
      if (packet->stream_index == stream) {
        const int s = avcodec_send_packet(codec, packet);
        if (s < 0 && s != AVERROR(EAGAIN)) {
          av_packet_unref(packet);
          return "corrupt audio data (" + AvError(s) + ")";
        }
        if (!Drain()) {
          av_packet_unref(packet);
          return "corrupt audio data";
        }
      }
      av_packet_unref(packet);
    }
    if (r != AVERROR_EOF) return "read error (" + AvError(r) + ")";
    avcodec_send_packet(codec, nullptr);
    if (!Drain()) return "corrupt audio data";
    if (!Convert(nullptr)) return "conversion failed";
    if (outChannels == 1) {
      std::vector<float> stereo(out.size() * 2);
      for (size_t i = 0; i < out.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = out[i];
      out.swap(stereo);
    }
    return {};
  }
};

// Opens `d.format` with a small probe budget. WAV files ask the demuxer to
// look for other codecs hidden in their PCM data, and with the default budget
// it re-analyses every packet of the whole file, which costs several
// milliseconds per clip; a few kilobytes are plenty for the formats we read.
int OpenInput(Decode& d, const char* path) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "probesize", "4096", 0);
  const int r = avformat_open_input(&d.format, path, nullptr, &options);
  av_dict_free(&options);
  return r;
}

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

SoundClip::SoundClip(std::string name, std::string path, std::vector<float> samples)
    : name_(std::move(name)), path_(std::move(path)), samples_(std::move(samples)) {
  if (samples_.size() % kMixChannels) samples_.pop_back();
  frames_ = samples_.size() / kMixChannels;
}

SoundClipPtr SoundClip::FromSamples(std::string name, std::vector<float> stereoSamples, std::string path) {
  return SoundClipPtr(new SoundClip(std::move(name), std::move(path), std::move(stereoSamples)));
}

SoundClipPtr SoundClip::FromMono(std::string name, const std::vector<float>& mono, std::string path) {
  std::vector<float> stereo(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  return FromSamples(std::move(name), std::move(stereo), std::move(path));
}

SoundClipPtr SoundClip::LoadFile(const std::string& path, std::string name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  Decode d;
  const int r = OpenInput(d, path.c_str());
  if (r < 0) {
    Log::Warning("Sound clip " + path + " cannot be opened: " + AvError(r));
    return nullptr;
  }
  if (std::string why = d.Run(); !why.empty()) {
    Log::Warning("Sound clip " + path + " cannot be decoded: " + why);
    return nullptr;
  }
  if (name.empty()) name = StemOf(path);
  return FromSamples(std::move(name), std::move(d.out), path);
}

SoundClipPtr SoundClip::StreamFile(const std::string& path, std::string name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  std::string why;
  std::shared_ptr<SoundStream> stream = SoundStream::Open(path, &why);
  if (!stream) {
    Log::Warning("Sound track of " + path + " cannot be streamed: " + why);
    return nullptr;
  }
  if (name.empty()) name = StemOf(path);
  SoundClipPtr clip(new SoundClip(std::move(name), path, {}));
  clip->frames_ = stream->frames();
  clip->stream_ = std::move(stream);
  return clip;
}

SoundClipPtr SoundClip::LoadWithoutExtension(const std::string& base) {
  std::string name = std::filesystem::path(base).filename().string();
  std::error_code ec;
  for (const char* ext : kSoundFileExtensions)
    if (std::filesystem::is_regular_file(base + ext, ec)) return LoadFile(base + ext, name);
  if (std::filesystem::is_regular_file(base, ec)) return LoadFile(base);
  return nullptr;
}

SoundClipPtr SoundClip::LoadMemory(std::string_view bytes, std::string name, std::string path) {
  const std::string label = path.empty() ? "\"" + name + "\"" : path;
  if (bytes.empty()) {
    Log::Warning("Sound clip " + label + " cannot be decoded: no data");
    return nullptr;
  }
  MemoryReader reader{reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()), 0};
  Decode d;
  constexpr int kBuffer = 16 * 1024;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
  if (!buffer) return nullptr;
  d.io = avio_alloc_context(buffer, kBuffer, 0, &reader, &MemoryReader::Read, nullptr, &MemoryReader::Seek);
  if (!d.io) {
    av_free(buffer);
    return nullptr;
  }
  d.format = avformat_alloc_context();
  if (!d.format) return nullptr;
  d.format->pb = d.io;
  d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  const int r = OpenInput(d, nullptr);
  if (r < 0) {
    // avformat_open_input frees the context on failure; our I/O stays ours.
    Log::Warning("Sound clip " + label + " cannot be opened: " + AvError(r));
    return nullptr;
  }
  if (std::string why = d.Run(); !why.empty()) {
    Log::Warning("Sound clip " + label + " cannot be decoded: " + why);
    return nullptr;
  }
  if (name.empty()) name = StemOf(path);
  return FromSamples(std::move(name), std::move(d.out), std::move(path));
}

}  // namespace engine
