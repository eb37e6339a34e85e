// Video files of the show: frames as shown and the music as heard, encoded through FFmpeg's
// libraries. The container comes from the file's extension: .mp4 holds H.264 (libx264) and AAC,
// .mkv and .webm hold VP9 (libvpx) and Opus (libopus).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct VideoSettings {
  std::string file;   // the finished file; written under a temporary name until Finish
  int fps = 60;       // frames per second, constant
  int width = 640;    // size of the frames handed to AddFrame, pixels
  int height = 480;
  int scale = 1;      // video pixels per frame pixel across and down, 1..4
  int quality = -1;   // constant rate factor, lower is better; -1: this program's default
  // Two passes (H.264 only): the first at the constant rate factor, writing the encoder's
  // statistics to passLog; the second at videoBitrate, reading them.
  int pass = 0;               // 0: one pass; 1 or 2
  std::string passLog;        // the statistics file between the passes
  int64_t videoBitrate = 0;   // bits per second of the picture in the second pass
  int audioBitrate = 0;       // bits per second of the sound; 0: this program's default
};

// Seconds the calling thread spent in each step; the encoders' own threads are not counted.
struct VideoTimes {
  double convert = 0;  // enlarging and colour conversion
  double encode = 0;   // handing frames and sound to the encoders, writing packets
};

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();  // an unfinished file is removed
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Called before the show starts: checks the extension and the encoders, opens the temporary
  // file beside settings.file and writes the header. False with the reason in error.
  bool Open(const VideoSettings& settings, std::string& error);
  // One frame as shown: width x height pixels 0x00RRGGBB, rows packed. Frame k (from 0) is
  // stamped k / fps.
  void AddFrame(const uint32_t* pixels);
  // The music of the frames added: 16-bit stereo interleaved at 44,100 Hz, `frames` sample pairs.
  void AddAudio(const int16_t* samples, size_t frames);
  // Drains the encoders and completes the file under its temporary name. False with the reason
  // in error; the temporary file is then gone.
  bool Finish(std::string& error);
  // Gives the finished file its final name. False with the reason in error.
  bool Commit(std::string& error);
  // Removes the file (a first pass that did not fit); also done when the encoder is destroyed
  // without Commit.
  void Discard();

  long Frames() const;           // frames added
  uint64_t FileBytes() const;    // size of the finished file
  uint64_t VideoBytes() const;   // the picture's encoded bytes
  uint64_t AudioBytes() const;   // the sound's encoded bytes
  VideoTimes Times() const;
  std::string Codecs() const;    // e.g. "H.264 and AAC"
  int Quality() const;           // the constant rate factor in use

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The constant rate factor used when none is given: H.264 for .mp4, VP9 otherwise.
int DefaultVideoQuality(const std::string& file);
// The sound's bits per second when none is given.
constexpr int kDefaultAudioBitrate = 160000;
// Whether file can become a video: a known extension, encoders for it in this system's FFmpeg, a
// folder that takes a new file. False with the reason in error. Nothing is left behind.
bool CheckVideoFile(const std::string& file, std::string& error);
// Whether the file's type can be made to a size (two passes): H.264 in MP4.
bool CanSizeVideo(const std::string& file);
