// The music every realisation plays: the modules held in the show's numbered slots, the one heard
// and its volume, the render loop that stamps each chunk with its order and row, and the heard
// clock that answers GetMusicPosition and GetMusicRow from one instant. A realisation keeps only
// its output device (MusicOutput), which pulls samples through Render.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/music/AudioRing.h"
#include "platform/music/ModulePlayer.h"
#include "platform/music/MusicOutput.h"

class MusicCore {
 public:
  // chunkFrames: samples rendered per stamp; 0 renders each pull in one piece (lockstep runs,
  // where the position and row are those of the last sample rendered).
  MusicCore(MusicOutput& output, int chunkFrames);
  MusicCore(const MusicCore&) = delete;
  MusicCore& operator=(const MusicCore&) = delete;

  // ---- The music operations (the frame thread) ----
  bool StartSound() { return output_.Open(); }
  void ReleaseSound();
  bool StartMusic() { return output_.MusicReady(); }
  bool Load(int slot, const char* file);
  void Play(int slot);
  void SetVolume(int slot, int playerVolume);  // the player's 0..64 scale
  int Position();  // opens the pair: the next Row answers from the same instant
  int Row();
  void Stop() { Detach(); }
  void Free(int slot);
  void Release();
  // Called once at the end of every frame: the next Position takes a new instant, and an output
  // waiting since PlayMusic starts.
  void FrameDone();

  bool Playing() const { return current_ != nullptr; }    // a module is heard (or waits to be)
  int Volume() const;                                      // the heard module's volume; 0 if none
  const std::string& LastTracker() const { return lastTracker_; }  // of the last module loaded

  // ---- The output's side (its own thread, if it has one) ----
  // Renders frames stereo samples of the module heard into out, stamping each chunk, and marks the
  // render with the output's time. Silence and false when no module is heard.
  bool Render(int16_t* out, int frames, double time);

 private:
  ModulePlayer* SlotModule(int slot) const;  // null for an empty slot
  void Detach();                             // no module is heard any more
  void StartIfPending();                     // lets the output run after Play
  AudioStamp HeardStamp();                   // the stamp of the sample reaching the listener now

  MusicOutput& output_;
  const int chunkFrames_;

  // ---- The frame thread's ----
  std::map<int, std::unique_ptr<ModulePlayer>> slots_;
  std::string lastTracker_;
  bool startPending_ = false;  // Play attached a module; the output still waits
  int64_t lastHeard_ = 0;      // the heard position never goes back
  AudioStamp pairStamp_;       // the stamp Position took, answered by Row
  bool pairOpen_ = false;      // Position asked and Row has not yet

  // ---- Shared with the output: current_ changes only with the output locked ----
  ModulePlayer* current_ = nullptr;            // the module heard
  std::atomic<int> volume_{kFullMusicVolume};  // its volume, 0..64
  int64_t rendered_ = 0;                       // output side: samples rendered since Play
  AudioRing ring_;                             // output -> frame thread: order and row per chunk
  // The last render's mark, written under a sequence number (odd while written).
  std::atomic<uint64_t> markSeq_{0};
  std::atomic<int64_t> markStart_{0};
  std::atomic<int64_t> markEnd_{0};
  std::atomic<double> markTime_{0};
};
