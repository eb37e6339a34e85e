// Videos made to fit where they are sent: the named targets, sizes as people write them, and the
// plan for a show of a given length: frame rate, the sound's and the picture's bit rates, and
// whether the picture can still be watched at that size.
#pragma once
#include <cstdint>
#include <string>

struct SizeTarget {
  const char* name;   // as given to --for
  uint64_t bytes;     // the size the video aims under
  const char* why;    // where the limit comes from
};

// email, whatsapp, signal, telegram; null when the name is none of them.
const SizeTarget* FindSizeTarget(const std::string& name);
// "email|whatsapp|signal|telegram"
std::string SizeTargetNames();
// "20M", "20MB", "20 MB", "1.5G", "500k", "20000000" (bytes): decimal units, as messengers and mail
// programs count them. False for anything else, zero included.
bool ParseSize(const std::string& text, uint64_t& bytes);

struct SizePlan {
  int frameStep = 1;           // show frames per video frame: 2 makes 30 fps of a 60 fps run
  int audioBitrate = 0;        // the sound, bits per second
  int64_t videoBitrate = 0;    // the picture, bits per second
  int64_t leastVideoBitrate = 0;  // what the picture needs to stay watchable at this frame rate
  bool watchable = true;       // videoBitrate reaches leastVideoBitrate
  uint64_t leastBytes = 0;     // the smallest size at which it would be watchable
};

// The plan for `seconds` of show played at showFps under maxBytes; audioBitrate > 0 fixes the
// sound's rate. The container's index and headers are estimated from the frame and sound-block
// counts; a second pass corrects the picture's rate with what the first one measured.
SizePlan PlanSize(uint64_t maxBytes, double seconds, int showFps, int audioBitrate);
// The picture's rate that lands just under maxBytes once the sound (audioBytes) and the file's
// own bytes (overheadBytes) are counted, as measured by a first pass.
int64_t PictureBitrateFor(uint64_t maxBytes, double seconds, uint64_t audioBytes, uint64_t overheadBytes);
