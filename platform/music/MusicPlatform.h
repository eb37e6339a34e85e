// The music half of every realisation: the Platform's sound and music operations answered by the
// shared music core, with the realisation itself as the core's output device. A realisation
// derives from this and implements MusicOutput for its device; nothing else of the music is its.
#pragma once
#include "platform/music/MusicCore.h"
#include "platform/music/MusicOutput.h"
#include "platform/Platform.h"

class MusicPlatform : public Platform, protected MusicOutput {
 public:
  bool StartSound() override { return music_.StartSound(); }
  void ReleaseSound() override { music_.ReleaseSound(); }
  bool StartMusic() override { return music_.StartMusic(); }
  bool LoadMusic(int slot, const char* file) override { return music_.Load(slot, file); }
  void PlayMusic(int slot) override { music_.Play(slot); }
  void SetMusicVolume(int slot, int playerVolume) override { music_.SetVolume(slot, playerVolume); }
  int GetMusicPosition() override { return music_.Position(); }
  int GetMusicRow() override { return music_.Row(); }
  void StopMusic() override { music_.Stop(); }
  void FreeMusic(int slot) override { music_.Free(slot); }
  void ReleaseMusic() override { music_.Release(); }
  // A realisation that does more at the end of a frame calls this too.
  void FrameDone() override { music_.FrameDone(); }

 protected:
  explicit MusicPlatform(int chunkFrames) : music_(*this, chunkFrames) {}
  MusicCore& Music() { return music_; }
  const MusicCore& Music() const { return music_; }

 private:
  MusicCore music_;
};
