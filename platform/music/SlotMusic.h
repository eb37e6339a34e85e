// The music half the SDL and web realisations share: the modules held in the show's numbered
// slots, the one heard, and the position-then-row question answered from one instant. Starting
// and stopping the output, and finding the sample the listener hears now, stay with each of them.
#pragma once
#include <map>
#include <memory>

#include "platform/music/AudioRing.h"
#include "platform/music/ModulePlayer.h"
#include "platform/Platform.h"

class SlotMusicPlatform : public Platform {
 public:
  bool LoadMusic(int slot, const char* file) override;
  int GetMusicPosition() override;
  int GetMusicRow() override;
  void StopMusic() override;
  void FreeMusic(int slot) override;
  void ReleaseMusic() override;

 protected:
  virtual void Detach() = 0;            // no module is heard any more: current_ becomes null
  virtual AudioStamp HeardStamp() = 0;  // the stamp of the sample reaching the listener now
  virtual void BeforeMusicQuery() {}    // called before a position or row is answered

  ModulePlayer* SlotModule(int slot) const;  // null for an empty slot
  void ClosePair() { pairOpen_ = false; }    // the next row question takes a new instant

  std::map<int, std::unique_ptr<ModulePlayer>> slots_;
  ModulePlayer* current_ = nullptr;  // the module heard; changed by PlayMusic and Detach only

 private:
  AudioStamp pairStamp_;   // the stamp GetMusicPosition took, answered by GetMusicRow
  bool pairOpen_ = false;  // GetMusicPosition asked and GetMusicRow has not yet
};
