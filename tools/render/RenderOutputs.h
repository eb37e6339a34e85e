// The files giftshow-render writes: frames as PNG, the music as WAV.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Writes width x height XRGB pixels (0x00RRGGBB) as an 8-bit RGB PNG. False on any failure.
bool WritePng(const std::string& file, const uint32_t* pixels, int width, int height);

// A 16-bit stereo 44,100 Hz WAV file written as the samples come; sizes are filled in by Finish.
struct WavFile {
  std::FILE* stream = nullptr;  // null: not open
  uint64_t dataBytes = 0;       // sample bytes written so far
  bool failed = false;          // a write went wrong
};

bool OpenWav(WavFile& wav, const std::string& file);
// frames: stereo sample pairs, interleaved left, right.
void AppendWav(WavFile& wav, const int16_t* samples, size_t frames);
// Writes the final sizes and closes the file. False when anything failed.
bool FinishWav(WavFile& wav);
