// The music slots and the position-then-row pair of the realisations with an output of their own.
#include "platform/music/SlotMusic.h"

bool SlotMusicPlatform::LoadMusic(int slot, const char* file) {
  if (slot < 0) return false;
  std::unique_ptr<ModulePlayer> player = ModulePlayer::FromFile(file);
  if (!player) return false;  // the slot keeps what it held
  std::unique_ptr<ModulePlayer>& held = slots_[slot];
  if (held && held.get() == current_) Detach();
  held = std::move(player);
  return true;
}

ModulePlayer* SlotMusicPlatform::SlotModule(int slot) const {
  auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : it->second.get();
}

// The loop asks for the position, then the row: both answers come from one instant, so a row
// change between the two questions cannot pair an old position with a new row.
int SlotMusicPlatform::GetMusicPosition() {
  if (current_ == nullptr) return 0;
  BeforeMusicQuery();
  pairStamp_ = HeardStamp();
  pairOpen_ = true;
  return pairStamp_.order;
}

int SlotMusicPlatform::GetMusicRow() {
  if (current_ == nullptr) return 0;
  BeforeMusicQuery();
  if (!pairOpen_) pairStamp_ = HeardStamp();
  pairOpen_ = false;
  return pairStamp_.row;
}

void SlotMusicPlatform::StopMusic() { Detach(); }

void SlotMusicPlatform::FreeMusic(int slot) {
  auto it = slots_.find(slot);
  if (it == slots_.end()) return;
  if (it->second.get() == current_) Detach();
  slots_.erase(it);
}

void SlotMusicPlatform::ReleaseMusic() {
  Detach();
  slots_.clear();
}
