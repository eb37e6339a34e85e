// The muxer, the two encoders and the sound's path to them (resampled where the codec needs it,
// cut into the encoder's frame size). Errors after Open are remembered and reported by Finish.
#include "tools/render/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "tools/render/FrameConverter.h"
#include "tools/render/PartialFile.h"

namespace {

constexpr int kMusicRate = 44100;  // samples per second of the show's music

// What a file name's extension decides: the muxer, both encoders and the range of the quality
// setting. In that setting a lower number means a better picture and a larger file.
struct Container {
  const char* extension;  // lowercase, without the dot
  const char* muxer;      // libavformat's name
  const char* video;      // libavcodec encoder names
  const char* audio;
  const char* codecs;     // for people
  int defaultQuality;     // constant rate factor
  int maxQuality;
};

// H.264 at CRF 20: the stars and the letters' edges stay crisp and every frame of the show's
// busiest scenes keeps about 38 dB PSNR (luma) or more against the frames as shown, at three
// quarters of CRF 17's size; from CRF 23 on the stars visibly soften. VP9 at 28 (its real-time
// speed) keeps the same frames above 40 dB.
const Container kContainers[] = {
    {"mp4", "mp4", "libx264", "aac", "H.264 and AAC", 20, 51},
    {"mkv", "matroska", "libvpx-vp9", "libopus", "VP9 and Opus", 28, 63},
    {"webm", "webm", "libvpx-vp9", "libopus", "VP9 and Opus", 28, 63},
};

// Finds the table entry by extension, ignoring case: "Clip.MP4" gives the mp4 entry. A dot before
// the last slash belongs to a folder, so "out.d/clip" has no extension and gives null.
const Container* ContainerOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  const size_t dot = file.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Container& c : kContainers)
    if (ext == c.extension) return &c;
  return nullptr;
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// An unknown extension gets the mp4 entry's value; the name itself is refused later by
// CheckVideoFile or Open.
int DefaultVideoQuality(const std::string& file) {
  const Container* c = ContainerOf(file);
  return c ? c->defaultQuality : kContainers[0].defaultQuality;
}

// Aiming at a size takes two passes, and OpenVideo sets those up for libx264 alone.
bool CanSizeVideo(const std::string& file) {
  const Container* c = ContainerOf(file);
  return c != nullptr && std::string(c->video) == "libx264";
}

// Tests, without encoding anything, what would stop Open early: the extension, both encoders, and
// whether a file can be created beside the checks on the target itself.
bool CheckVideoFile(const std::string& file, std::string& error) {
  const Container* c = ContainerOf(file);
  if (c == nullptr) {
    error = "cannot tell the video type of " + file + ": use .mp4, .mkv or .webm";
    return false;
  }
  av_log_set_level(AV_LOG_ERROR);
  const bool videoFound = avcodec_find_encoder_by_name(c->video) != nullptr;
  if (!videoFound || avcodec_find_encoder_by_name(c->audio) == nullptr) {
    error = std::string("this system's FFmpeg has no ") + (videoFound ? c->audio : c->video) +
            " encoder for ." + c->extension + " files";
    return false;
  }
  // Tested separately because the probe below opens only the temporary name, which would not show
  // that the target is a folder.
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = file + " is a folder";
    return false;
  }
  PartialFile probe(file);
  std::FILE* out = std::fopen(probe.TemporaryName().c_str(), "wb");
  if (out == nullptr) {
    error = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(out);
  return true;  // the probe removes its file
}

// Owns every FFmpeg object of one video. The pointers start null and the free functions accept
// null, so the destructor can clear up after an Open that stopped at any step. The members are
// destroyed after the destructor's body, so the file is closed before the PartialFile that manages
// it goes away.
struct VideoEncoder::State {
  VideoSettings settings;
  const Container* container = nullptr;
  std::optional<PartialFile> output;
  AVFormatContext* muxer = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwrContext* resampler = nullptr;
  AVAudioFifo* fifo = nullptr;    // encoder-format samples waiting for a whole codec frame
  AVFrame* picture = nullptr;     // YUV420P, reused
  AVFrame* sound = nullptr;       // one codec frame of samples, reused
  AVPacket* packet = nullptr;
  FrameConverter converter;
  long frames = 0;                // video frames added
  int64_t samplesSent = 0;        // audio samples handed to the encoder, at its rate
  int quality = 0;
  std::string error;              // first failure after Open; empty: none
  uint64_t fileBytes = 0;
  uint64_t videoBytes = 0, audioBytes = 0;  // encoded packets of each stream
  VideoTimes times;
  bool headerWritten = false;

  ~State() {
    av_packet_free(&packet);
    av_frame_free(&sound);
    av_frame_free(&picture);
    av_audio_fifo_free(fifo);
    swr_free(&resampler);
    avcodec_free_context(&audio);
    avcodec_free_context(&video);
    // The muxer itself needs the test because its pb is read here. After Finish pb is already
    // null, and closing it again does nothing.
    if (muxer != nullptr) {
      avio_closep(&muxer->pb);
      avformat_free_context(muxer);
    }
  }

  // Keeps the first failure, since later ones are often only its consequences. Once error is set,
  // AddFrame and AddAudio return at once and Finish gives the text to the caller.
  void Fail(const std::string& what, int code) {
    if (error.empty()) error = what + ": " + AvError(code);
  }

  // Writes every packet the encoder has ready; flushing: until the encoder is drained.
  void Drain(AVCodecContext* codec, AVStream* stream) {
    for (;;) {
      const int got = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants more input before it gives another packet; EOF means it has
      // been flushed and is empty. Neither is a failure.
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      if (got < 0) return Fail("encoding failed", got);
      (codec == video ? videoBytes : audioBytes) += static_cast<uint64_t>(packet->size);
      // The encoder counts in its own units and the muxer may have chosen others when the header
      // was written. With 1/60 for the codec and 1/15360 for the stream, frame 1 gets time 256.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The call takes over the packet's data and leaves the packet blank, on failure too, so the
      // same packet can be filled again without an unref.
      const int wrote = av_interleaved_write_frame(muxer, packet);
      if (wrote < 0) return Fail("cannot write " + settings.file, wrote);
    }
  }

  // Passes one frame in and empties the encoder straight away, so its output queue does not fill
  // up and block the next frame. A null frame tells the encoder that no more will come; Drain then
  // runs until EOF.
  void Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    const int sent = avcodec_send_frame(codec, frame);
    if (sent < 0) return Fail("encoding failed", sent);
    Drain(codec, stream);
  }

  // Hands whole codec frames from the queue to the audio encoder; at the end the rest too.
  void SendSound(bool end) {
    // A frame_size of 0 means the codec takes any count. OpenAudio sizes the sound buffer by the
    // same rule, so the two must stay alike.
    const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
    const bool shortLast = (audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    // With a size of 1024 and 2,500 samples queued, two frames go out and 452 samples wait. At the
    // end those 452 go out as well, as a short frame or filled up to 1024.
    while (error.empty() && (av_audio_fifo_size(fifo) >= size || (end && av_audio_fifo_size(fifo) > 0))) {
      const int available = std::min(av_audio_fifo_size(fifo), size);
      const int count = available < size && !shortLast ? size : available;
      // The encoder may still hold a reference to the previous frame's buffer; this gives the
      // frame a buffer of its own before it is overwritten.
      if (const int ready = av_frame_make_writable(sound); ready < 0) return Fail("out of memory", ready);
      sound->nb_samples = count;
      av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound->data), available);
      if (count > available)  // an encoder without short frames ends on silence
        av_samples_set_silence(sound->data, available, count - available, 2, audio->sample_fmt);
      // The audio time base is 1/rate, so a timestamp is simply the number of samples sent before
      // this frame, padding included.
      sound->pts = samplesSent;
      samplesSent += count;
      Send(audio, audioStream, sound);
    }
  }

  // Opens the encoder, then makes its stream, then the reusable picture. The order matters: the
  // encoder's settings must be in place before avcodec_open2, and the stream copies its parameters
  // from the opened encoder. On failure why holds the reason, and what was allocated is left to
  // the destructor.
  bool OpenVideo(const AVCodec* codec, std::string& why) {
    video = avcodec_alloc_context3(codec);
    if (video == nullptr) return why = "out of memory", false;
    video->width = converter.PictureWidth();
    video->height = converter.PictureHeight();
    // One tick per frame, so AddFrame can use the frame number as the timestamp.
    video->time_base = AVRational{1, settings.fps};
    video->framerate = AVRational{settings.fps, 1};
    video->sample_aspect_ratio = AVRational{1, 1};
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // These fields only label the picture's range and colours for players; they convert nothing.
    // The same labels are copied to each picture below, so the two agree.
    video->color_range = AVCOL_RANGE_MPEG;
    video->colorspace = AVCOL_SPC_SMPTE170M;
    video->color_primaries = AVCOL_PRI_SMPTE170M;
    video->color_trc = AVCOL_TRC_SMPTE170M;
    video->chroma_sample_location = AVCHROMA_LOC_CENTER;
    video->gop_size = 4 * settings.fps;  // a key frame every 4 seconds, for seeking
    video->thread_count = 0;            // as many as the machine has
    // Formats such as MP4 keep the codec's setup data once in the file header instead of in the
    // stream. The encoder has to know this before it is opened.
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    const std::string crf = std::to_string(quality);
    if (std::string(codec->name) == "libx264") {
      // The "veryfast" preset with the quickest sub-pixel search: a fifth less time for the same
      // quality at 6 % more size; the whole show exports many times faster than it plays.
      av_dict_set(&options, "preset", "veryfast", 0);
      av_dict_set(&options, "x264-params", "subme=1", 0);
      // Pass 2 aims at a bit rate, guided by the statistics pass 1 wrote. Pass 0 (a single run)
      // and pass 1 work at constant quality instead.
      if (settings.pass == 2) {
        video->flags |= AV_CODEC_FLAG_PASS2;
        video->bit_rate = settings.videoBitrate;
      } else {
        av_dict_set(&options, "crf", crf.c_str(), 0);
      }
      if (settings.pass == 1) {
        video->flags |= AV_CODEC_FLAG_PASS1;
        // The first pass is a finished file of its own when it already fits: the same settings.
        av_dict_set(&options, "fastfirstpass", "0", 0);
      }
      // Pass 1 writes this file and pass 2 reads it, so both must be given the same passLog.
      if (settings.pass != 0) av_dict_set(&options, "stats", settings.passLog.c_str(), 0);
    } else {
      // With a rate other than 0, libvpx would treat it as a limit on top of the crf value.
      video->bit_rate = 0;  // constant quality
      av_dict_set(&options, "crf", crf.c_str(), 0);
      av_dict_set(&options, "deadline", "realtime", 0);
      av_dict_set(&options, "cpu-used", "8", 0);
      av_dict_set(&options, "row-mt", "1", 0);
    }
    const int opened = avcodec_open2(video, codec, &options);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it is freed
    // whether opening worked or not.
    av_dict_free(&options);
    if (opened < 0) return why = std::string("cannot start the ") + codec->name + " encoder: " + AvError(opened), false;
    videoStream = avformat_new_stream(muxer, nullptr);
    if (videoStream == nullptr) return why = "out of memory", false;
    // Only a wish: avformat_write_header may replace it, which is why Drain rescales every packet.
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    avcodec_parameters_from_context(videoStream->codecpar, video);
    picture = av_frame_alloc();
    if (picture == nullptr) return why = "out of memory", false;
    picture->format = video->pix_fmt;
    picture->width = video->width;
    picture->height = video->height;
    picture->color_range = video->color_range;
    picture->colorspace = video->colorspace;
    picture->color_primaries = video->color_primaries;
    picture->color_trc = video->color_trc;
    picture->chroma_location = video->chroma_sample_location;
    // The buffer's size follows from the format, width and height, so these have to be set first.
    if (const int got = av_frame_get_buffer(picture, 0); got < 0) return why = "out of memory", false;
    return true;
  }

  // Opens the audio encoder, its stream, the resampler, the queue and the reusable frame, in an
  // order where each takes its rate, format or frame size from the opened encoder.
  bool OpenAudio(const AVCodec* codec, std::string& why) {
    audio = avcodec_alloc_context3(codec);
    if (audio == nullptr) return why = "out of memory", false;
    // The music's own rate where the codec takes it (AAC), else the nearest it offers (Opus: 48 kHz).
    int rate = kMusicRate;
    if (codec->supported_samplerates != nullptr) {
      // The list ends with 0, and best stays 0 until the first entry is taken. Between 48000
      // (3,900 away) and 24000 (20,100 away) the first wins; a tie keeps the earlier entry.
      int best = 0;
      for (const int* r = codec->supported_samplerates; *r != 0; ++r)
        if (best == 0 || std::abs(*r - kMusicRate) < std::abs(best - kMusicRate)) best = *r;
      rate = best;
    }
    audio->sample_rate = rate;
    // The codec's first listed sample format is used. The resampler is therefore needed even when
    // the rate stays 44,100, because the music comes as interleaved 16-bit samples.
    audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio->ch_layout, &stereo);
    audio->bit_rate = settings.audioBitrate > 0 ? settings.audioBitrate : kDefaultAudioBitrate;
    audio->time_base = AVRational{1, rate};
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(audio, codec, nullptr);
    if (opened < 0) return why = std::string("cannot start the ") + codec->name + " encoder: " + AvError(opened), false;
    audioStream = avformat_new_stream(muxer, nullptr);
    if (audioStream == nullptr) return why = "out of memory", false;
    audioStream->time_base = audio->time_base;
    avcodec_parameters_from_context(audioStream->codecpar, audio);

    if (swr_alloc_set_opts2(&resampler, &audio->ch_layout, audio->sample_fmt, rate, &stereo,
                            AV_SAMPLE_FMT_S16, kMusicRate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0)
      return why = "cannot convert the sound for the encoder", false;
    const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
    // Room for four codec frames to begin with; AddAudio enlarges the queue when one call brings
    // more than is free.
    fifo = av_audio_fifo_alloc(audio->sample_fmt, 2, 4 * size);
    sound = av_frame_alloc();
    if (fifo == nullptr || sound == nullptr) return why = "out of memory", false;
    sound->format = audio->sample_fmt;
    sound->sample_rate = rate;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    // The buffer is allocated for a full codec frame, so SendSound may lower nb_samples for a
    // short last one.
    sound->nb_samples = size;
    if (av_frame_get_buffer(sound, 0) < 0) return why = "out of memory", false;
    return true;
  }
};

VideoEncoder::VideoEncoder() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr must see the complete State to delete it.
VideoEncoder::~VideoEncoder() = default;

// Runs the checks that need no file first, then opens the output, both encoders and the packet,
// and writes the header last. The encoders come before the header because it describes their
// streams. Failures in here go to the caller's error, not to State::error.
bool VideoEncoder::Open(const VideoSettings& settings, std::string& error) {
  State& s = *state_;
  // The libraries' own chatter stays off the terminal; failures come back as error codes.
  av_log_set_level(AV_LOG_ERROR);
  s.settings = settings;
  s.container = ContainerOf(settings.file);
  if (s.container == nullptr) {
    error = "cannot tell the video type of " + settings.file + ": use .mp4, .mkv or .webm";
    return false;
  }
  const AVCodec* videoCodec = avcodec_find_encoder_by_name(s.container->video);
  const AVCodec* audioCodec = avcodec_find_encoder_by_name(s.container->audio);
  if (videoCodec == nullptr || audioCodec == nullptr) {
    error = std::string("this system's FFmpeg has no ") +
            (videoCodec == nullptr ? s.container->video : s.container->audio) + " encoder for ." +
            s.container->extension + " files";
    return false;
  }
  // A negative quality asks for the container's default; 0 is a real setting.
  s.quality = settings.quality >= 0 ? settings.quality : s.container->defaultQuality;
  if (s.quality > s.container->maxQuality) {
    error = "quality " + std::to_string(s.quality) + " is out of range for ." + s.container->extension +
            " (0.." + std::to_string(s.container->maxQuality) + ")";
    return false;
  }
  if (settings.pass != 0 && !CanSizeVideo(settings.file)) {
    error = std::string("two passes need an .mp4 file, not .") + s.container->extension;
    return false;
  }
  struct stat info {};
  if (::stat(settings.file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = settings.file + " is a folder";
    return false;
  }
  // Must come before OpenVideo, which takes the picture's size from the converter. The scale is
  // held to 1..4: 0 becomes 1 and 7 becomes 4.
  s.converter.Open(settings.width, settings.height, std::clamp(settings.scale, 1, 4));

  // The muxer writes under the temporary name only; the name asked for serves here for checks and
  // messages.
  s.output.emplace(settings.file);
  const std::string& temporary = s.output->TemporaryName();
  int got = avformat_alloc_output_context2(&s.muxer, nullptr, s.container->muxer, temporary.c_str());
  if (got < 0 || s.muxer == nullptr) {
    error = std::string("no ") + s.container->muxer + " muxer in this system's FFmpeg";
    return false;
  }
  got = avio_open(&s.muxer->pb, temporary.c_str(), AVIO_FLAG_WRITE);
  if (got < 0) {
    error = "cannot write " + settings.file + ": " + AvError(got);
    s.output->Discard();
    return false;
  }
  if (!s.OpenVideo(videoCodec, error) || !s.OpenAudio(audioCodec, error)) return false;
  s.packet = av_packet_alloc();
  if (s.packet == nullptr) return error = "out of memory", false;

  AVDictionary* options = nullptr;
  // MP4: the index at the front, so players start before the whole file has arrived.
  if (std::string(s.container->muxer) == "mp4") av_dict_set(&options, "movflags", "+faststart", 0);
  got = avformat_write_header(s.muxer, &options);
  av_dict_free(&options);
  if (got < 0) {
    error = "cannot write " + settings.file + ": " + AvError(got);
    return false;
  }
  // AddFrame, AddAudio and Finish test this flag, so after a failed Open they leave the half-built
  // encoders alone.
  s.headerWritten = true;
  return true;
}

// Converts one frame and encodes it. After a failure further frames are dropped without a word,
// and Finish reports the cause.
void VideoEncoder::AddFrame(const uint32_t* pixels) {
  State& s = *state_;
  if (!s.error.empty() || !s.headerWritten) return;
  const auto start = std::chrono::steady_clock::now();
  // The encoder may keep earlier pictures for its look-ahead or as references; without this their
  // pixels could be overwritten while still in use.
  if (const int ready = av_frame_make_writable(s.picture); ready < 0) return s.Fail("out of memory", ready);
  s.converter.Convert(pixels, s.picture);
  s.picture->pts = s.frames++;
  const auto converted = std::chrono::steady_clock::now();
  s.times.convert += std::chrono::duration<double>(converted - start).count();
  s.Send(s.video, s.videoStream, s.picture);
  s.times.encode += Seconds(converted);
}

void VideoEncoder::AddAudio(const int16_t* samples, size_t frames) {
  State& s = *state_;
  if (!s.error.empty() || !s.headerWritten || frames == 0) return;
  const auto start = std::chrono::steady_clock::now();
  const int in = static_cast<int>(frames);
  // An upper bound that counts what the resampler still holds: 735 samples at 44,100 Hz make about
  // 800 at 48,000 Hz, and room is at least what the call can give.
  const int room = swr_get_out_samples(s.resampler, in);
  if (av_audio_fifo_space(s.fifo) < room && av_audio_fifo_realloc(s.fifo, av_audio_fifo_size(s.fifo) + room) < 0)
    return s.Fail("out of memory", AVERROR(ENOMEM));
  // Convert straight into a scratch frame of the encoder's format, then queue it.
  uint8_t** converted = nullptr;
  if (av_samples_alloc_array_and_samples(&converted, nullptr, 2, room, s.audio->sample_fmt, 0) < 0)
    return s.Fail("out of memory", AVERROR(ENOMEM));
  const uint8_t* input[1] = {reinterpret_cast<const uint8_t*>(samples)};
  // May give fewer samples than the input suggests, as the resampler keeps some back for its
  // filter. They come out with later calls or in Finish.
  const int made = swr_convert(s.resampler, converted, room, input, in);
  if (made > 0) av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(converted), made);
  // The samples and the array of channel pointers are two allocations. The samples go first, since
  // their address is read from the array, and both go before the error return below.
  av_freep(&converted[0]);
  av_freep(&converted);
  if (made < 0) return s.Fail("cannot convert the sound", made);
  s.SendSound(false);
  s.times.encode += Seconds(start);
}

// Ends the sound and the picture in turn, writes the trailer and closes the file. The result stays
// under the temporary name, so the caller can look at its size and then choose Commit or Discard.
bool VideoEncoder::Finish(std::string& error) {
  State& s = *state_;
  if (!s.headerWritten) {
    error = "the video was never started";
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  // What the resampler still holds, then the last short codec frame, then the encoders' delay.
  if (s.error.empty()) {
    const int rest = swr_get_out_samples(s.resampler, 0);
    if (rest > 0) {
      uint8_t** converted = nullptr;
      if (av_samples_alloc_array_and_samples(&converted, nullptr, 2, rest, s.audio->sample_fmt, 0) >= 0) {
        // Null input makes the resampler give up what it held back. This has to happen before
        // SendSound(true), which empties the queue for good.
        const int made = swr_convert(s.resampler, converted, rest, nullptr, 0);
        if (made > 0) av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(converted), made);
        av_freep(&converted[0]);
        av_freep(&converted);
      }
    }
    s.SendSound(true);
  }
  // Both encoders have to be flushed before the trailer, or the frames they still hold would be
  // missing from the file.
  if (s.error.empty()) s.Send(s.video, s.videoStream, nullptr);
  if (s.error.empty()) s.Send(s.audio, s.audioStream, nullptr);
  if (s.error.empty()) {
    const int wrote = av_write_trailer(s.muxer);
    if (wrote < 0) s.Fail("cannot write " + s.settings.file, wrote);
  }
  // Closed after a failure too, and before the file is removed or measured: closing writes out
  // what is still buffered, so it can itself fail.
  const int closed = avio_closep(&s.muxer->pb);
  if (closed < 0) s.Fail("cannot write " + s.settings.file, closed);
  s.times.encode += Seconds(start);
  if (!s.error.empty()) {
    error = s.error;
    s.output->Discard();
    return false;
  }
  struct stat info {};
  if (::stat(s.output->TemporaryName().c_str(), &info) == 0) s.fileBytes = static_cast<uint64_t>(info.st_size);
  return true;
}

bool VideoEncoder::Commit(std::string& error) {
  State& s = *state_;
  if (!s.output) return error = "the video was never started", false;
  return s.output->Commit(error);
}

void VideoEncoder::Discard() {
  if (state_->output) state_->output->Discard();
}

long VideoEncoder::Frames() const { return state_->frames; }
// FileBytes is set by Finish and is 0 until then. Less VideoBytes and AudioBytes it leaves the
// container's own share: a file of 1,000,000 bytes with 900,000 of video and 80,000 of audio has
// 20,000 of index and headers.
uint64_t VideoEncoder::FileBytes() const { return state_->fileBytes; }
uint64_t VideoEncoder::VideoBytes() const { return state_->videoBytes; }
uint64_t VideoEncoder::AudioBytes() const { return state_->audioBytes; }
VideoTimes VideoEncoder::Times() const { return state_->times; }
std::string VideoEncoder::Codecs() const { return state_->container ? state_->container->codecs : ""; }
int VideoEncoder::Quality() const { return state_->quality; }
