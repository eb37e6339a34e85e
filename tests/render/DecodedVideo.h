// A video file read back through libavformat and libavcodec: every frame's time stamp, chosen
// frames' planes, and the whole sound track as float samples.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// One decoded 4:2:0 picture, planes without padding.
struct PicturePlanes {
  int width = 0;                  // luma size, pixels
  int height = 0;
  // Chroma sizes round down, so a 640x480 picture has 307200 luma bytes and 320 * 240 = 76800
  // bytes in each chroma plane.
  std::vector<uint8_t> y, cb, cr; // width*height, then (width/2)*(height/2) each
};

struct DecodedVideo {
  std::string videoCodec, audioCodec;   // libavcodec's names, e.g. "h264", "aac"
  int width = 0, height = 0;            // pixels
  AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
  AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
  AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
  AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
  AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
  AVRational videoTimeBase{0, 1};
  // One entry for each decoded picture, so its size is also the frame count that Take numbers
  // frames by.
  std::vector<int64_t> framePts;        // presentation stamps in display order, videoTimeBase
  // Can hold fewer pictures than were asked for: a number past the end, or a picture in another
  // pixel format, adds nothing. Check the size before indexing.
  std::vector<PicturePlanes> kept;      // the frames asked for, in the order of their numbers
  // -1 also means that the stream carries no start time.
  double videoStart = -1, audioStart = -1;  // the streams' start times, seconds
  double firstAudioPts = -1;            // stamp of the first decoded sound, seconds
  int sampleRate = 0;                   // Hz
  std::vector<float> left, right;       // the decoded sound
};

namespace detail {

// Files one decoded frame under out, as a picture or as sound depending on the decoder it came
// from. swr belongs to the caller and must be the same variable on every call for one file,
// because the converter made for the first sound frame serves the later ones.
inline void Take(AVCodecContext* codec, AVFrame* frame, DecodedVideo& out, const std::set<long>& keep,
                 SwrContext*& swr, AVRational audioBase) {
  if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
    // Taken before the stamp is added, so the first picture has index 0 and is number 1 in keep.
    const long index = static_cast<long>(out.framePts.size());
    out.framePts.push_back(frame->best_effort_timestamp);
    out.pixelFormat = static_cast<AVPixelFormat>(frame->format);
    if (keep.count(index + 1) != 0 && frame->format == AV_PIX_FMT_YUV420P) {
      PicturePlanes p;
      p.width = frame->width;
      p.height = frame->height;
      for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? frame->width : frame->width / 2;
        const int h = plane == 0 ? frame->height : frame->height / 2;
        std::vector<uint8_t>& to = plane == 0 ? p.y : plane == 1 ? p.cb : p.cr;
        for (int row = 0; row < h; ++row) {
          // Rows lie linesize bytes apart, which may be more than the picture's width. Stepping by
          // linesize but copying only w bytes drops that padding, so that planes can be compared
          // sample by sample.
          const uint8_t* from = frame->data[plane] + static_cast<ptrdiff_t>(row) * frame->linesize[plane];
          to.insert(to.end(), from, from + w);
        }
      }
      out.kept.push_back(std::move(p));
    }
    return;
  }
  // Ticks times seconds per tick: a stamp of 1024 in a base of 1/44100 is about 0.023 s.
  if (out.firstAudioPts < 0 && frame->best_effort_timestamp != AV_NOPTS_VALUE)
    out.firstAudioPts = static_cast<double>(frame->best_effort_timestamp) * av_q2d(audioBase);
  // Made at the first sound frame, whose layout and sample format it needs. Input and output rates
  // are equal, so only the layout and the format change, not the number of samples.
  if (swr == nullptr) {
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, frame->sample_rate, &frame->ch_layout,
                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    swr_init(swr);
  }
  std::vector<float> interleaved(2 * static_cast<size_t>(frame->nb_samples));
  uint8_t* to[1] = {reinterpret_cast<uint8_t*>(interleaved.data())};
  // A failed conversion returns a negative count, and the loop below then adds nothing.
  const int made = swr_convert(swr, to, frame->nb_samples, const_cast<const uint8_t**>(frame->extended_data),
                               frame->nb_samples);
  for (int i = 0; i < made; ++i) {
    out.left.push_back(interleaved[2 * i]);
    out.right.push_back(interleaved[2 * i + 1]);
  }
}

// Empties the decoder after a packet. One packet may yield no frame or several, and the call turns
// negative both when more input is needed and at the end of the stream.
inline void Receive(AVCodecContext* codec, AVFrame* frame, DecodedVideo& out, const std::set<long>& keep,
                    SwrContext*& swr, AVRational audioBase) {
  while (avcodec_receive_frame(codec, frame) >= 0) {
    Take(codec, frame, out, keep, swr, audioBase);
    av_frame_unref(frame);
  }
}

}  // namespace detail

// Reads the file at path; keep: frame numbers (from 1, display order) whose planes to keep.
// Failures are test failures.
inline DecodedVideo ReadVideo(const std::string& path, const std::set<long>& keep = {}) {
  DecodedVideo out;
  AVFormatContext* format = nullptr;
  // ReadVideo returns a value, so gtest's ASSERT macros cannot be used in it; it records a failure
  // and returns what it has.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    ADD_FAILURE() << "cannot open " << path;
    return out;
  }
  EXPECT_GE(avformat_find_stream_info(format, nullptr), 0);
  const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  EXPECT_GE(videoIndex, 0);
  EXPECT_GE(audioIndex, 0);
  if (videoIndex < 0 || audioIndex < 0) {
    avformat_close_input(&format);
    return out;
  }
  // Slot 0 is the picture and slot 1 the sound; the packet loop's `which` uses the same numbering.
  AVCodecContext* codecs[2] = {};
  const int indexes[2] = {videoIndex, audioIndex};
  for (int i = 0; i < 2; ++i) {
    const AVStream* stream = format->streams[indexes[i]];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    codecs[i] = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codecs[i], stream->codecpar);
    // Tells the decoder the unit of the packets' stamps, which it needs when it moves a stamp past
    // skipped priming samples.
    codecs[i]->pkt_timebase = stream->time_base;
    EXPECT_GE(avcodec_open2(codecs[i], decoder, nullptr), 0);
    const double start = stream->start_time == AV_NOPTS_VALUE
                             ? -1
                             : static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
    (i == 0 ? out.videoStart : out.audioStart) = start;
  }
  const AVCodecParameters* v = format->streams[videoIndex]->codecpar;
  out.videoCodec = avcodec_get_name(v->codec_id);
  out.audioCodec = avcodec_get_name(format->streams[audioIndex]->codecpar->codec_id);
  out.width = v->width;
  out.height = v->height;
  out.range = v->color_range;
  out.matrix = v->color_space;
  out.primaries = v->color_primaries;
  out.transfer = v->color_trc;
  out.videoTimeBase = format->streams[videoIndex]->time_base;
  out.sampleRate = format->streams[audioIndex]->codecpar->sample_rate;
  const AVRational audioBase = format->streams[audioIndex]->time_base;

  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwrContext* swr = nullptr;
  while (av_read_frame(format, packet) >= 0) {
    const int which = packet->stream_index == videoIndex ? 0 : packet->stream_index == audioIndex ? 1 : -1;
    if (which >= 0 && avcodec_send_packet(codecs[which], packet) >= 0)
      detail::Receive(codecs[which], frame, out, keep, swr, audioBase);
    av_packet_unref(packet);
  }
  // A null packet marks the end of input and makes the decoder give up the pictures it held back
  // for reordering. Without it the last frames would be missing from framePts.
  for (AVCodecContext* codec : codecs) {
    avcodec_send_packet(codec, nullptr);
    detail::Receive(codec, frame, out, keep, swr, audioBase);
  }
  swr_free(&swr);
  av_frame_free(&frame);
  av_packet_free(&packet);
  for (AVCodecContext*& codec : codecs) avcodec_free_context(&codec);
  avformat_close_input(&format);
  return out;
}

}  // namespace testsupport
