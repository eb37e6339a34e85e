// The module player: one tracker module rendered as 16-bit stereo at 44,100 Hz with our own volume.
// Shared by the SDL realisation (called from the audio callback only) and the headless one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kMusicRate = 44100;    // samples per second and channel
constexpr int kFullMusicVolume = 64;  // the player's volume scale runs 0..64

struct ModuleState;  // the library's module, hidden from callers

class ModulePlayer {
 public:
  ~ModulePlayer();
  // Parses the file's bytes; null when the library takes them for no module it knows.
  static std::unique_ptr<ModulePlayer> FromBytes(const std::vector<uint8_t>& bytes);
  // Reads the whole file (a regular file of at most kMaxModuleFileBytes, see DataFile.h) and parses
  // it; null when it cannot be read, is too large or is no module.
  static std::unique_ptr<ModulePlayer> FromFile(const char* path);

  // Back to the first row of the first order, full volume, nothing rendered yet. Called by
  // PlayMusic before the module becomes the one heard. False when memory ran out.
  bool Restart();
  // The volume (0..64, clamped) that the next Render ramps to over its length.
  void SetVolume(int volume);
  int Volume() const { return targetVolume_; }
  // Renders frames stereo sample pairs (left, right interleaved) with the volume applied as the
  // exact linear gain s * v / 64, a change sliding over this render (none on the first render of
  // a play); fills with silence past a song end the library reports.
  void Render(int16_t* out, size_t frames);
  // Order position and row of the last sample rendered; 0 and 0 before any.
  int Order() const { return order_; }
  int Row() const { return row_; }
  // The program that wrote the module, as the library detects it (it decides playback quirks).
  const std::string& Tracker() const { return tracker_; }

 private:
  ModulePlayer() = default;
  bool Build();  // (re)creates the library's module from bytes_

  std::vector<uint8_t> bytes_;           // the file, kept to start the module afresh
  std::unique_ptr<ModuleState> module_;  // the library's module
  bool rendered_ = false;                // true once Render ran since the last start
  int appliedVolume_ = kFullMusicVolume;  // volume at the end of the last Render, 0..64
  int targetVolume_ = kFullMusicVolume;   // volume asked for, 0..64
  int order_ = 0;
  int row_ = 0;
  std::string tracker_;
};
