// The music core: slots, the module heard, the chunked render with its stamps, the heard clock.
#include "platform/music/MusicCore.h"

#include <algorithm>

MusicCore::MusicCore(MusicOutput& output, int chunkFrames) : output_(output), chunkFrames_(chunkFrames) {}

void MusicCore::ReleaseSound() {
  if (!output_.IsOpen()) return;
  Detach();
  output_.Close();
}

bool MusicCore::Load(int slot, const char* file) {
  if (slot < 0) return false;
  std::unique_ptr<ModulePlayer> player = ModulePlayer::FromFile(file);
  if (!player) return false;  // the slot keeps what it held
  lastTracker_ = player->Tracker();
  std::unique_ptr<ModulePlayer>& held = slots_[slot];
  if (held && held.get() == current_) Detach();
  held = std::move(player);
  return true;
}

ModulePlayer* MusicCore::SlotModule(int slot) const {
  auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : it->second.get();
}

void MusicCore::Detach() {
  output_.Lock();
  current_ = nullptr;
  startPending_ = false;
  output_.Unlock();
  output_.Pause();
}

void MusicCore::Play(int slot) {
  Detach();
  ModulePlayer* module = SlotModule(slot);
  if (module == nullptr || !output_.IsOpen()) return;
  // Not heard now, so the frame thread may start it afresh.
  if (!module->Restart()) return;
  output_.Lock();
  rendered_ = 0;
  ring_.Clear();
  markSeq_.store(0, std::memory_order_relaxed);
  markStart_.store(0, std::memory_order_relaxed);
  markEnd_.store(0, std::memory_order_relaxed);
  volume_.store(kFullMusicVolume, std::memory_order_relaxed);
  current_ = module;
  output_.Unlock();
  lastHeard_ = 0;
  pairOpen_ = false;
  // The output starts at the next volume change, music query or frame: a volume set right after
  // Play, as the show does to start its music silent, then holds from the first sample.
  startPending_ = true;
}

void MusicCore::StartIfPending() {
  if (!startPending_) return;
  startPending_ = false;
  output_.Resume();
}

void MusicCore::SetVolume(int slot, int playerVolume) {
  if (current_ == nullptr || SlotModule(slot) != current_) return;
  volume_.store(std::clamp(playerVolume, 0, kFullMusicVolume), std::memory_order_relaxed);
  StartIfPending();
}

int MusicCore::Volume() const {
  return current_ == nullptr ? 0 : volume_.load(std::memory_order_relaxed);
}

// The loop asks for the position, then the row: both answers come from one instant, so a row
// change between the two questions cannot pair an old position with a new row.
int MusicCore::Position() {
  if (current_ == nullptr) return 0;
  StartIfPending();
  pairStamp_ = HeardStamp();
  pairOpen_ = true;
  return pairStamp_.order;
}

int MusicCore::Row() {
  if (current_ == nullptr) return 0;
  StartIfPending();
  if (!pairOpen_) pairStamp_ = HeardStamp();
  pairOpen_ = false;
  return pairStamp_.row;
}

void MusicCore::FrameDone() {
  pairOpen_ = false;  // a new frame asks for a new position
  StartIfPending();
}

void MusicCore::Free(int slot) {
  auto it = slots_.find(slot);
  if (it == slots_.end()) return;
  if (it->second.get() == current_) Detach();
  slots_.erase(it);
}

void MusicCore::Release() {
  Detach();
  slots_.clear();
}

bool MusicCore::Render(int16_t* out, int frames, double time) {
  ModulePlayer* module = current_;  // changed only while the output is locked, so not now
  if (module == nullptr) {
    std::fill(out, out + 2 * std::max(frames, 0), int16_t{0});
    return false;
  }
  const int volume = volume_.load(std::memory_order_relaxed);
  const int64_t start = rendered_;
  const int chunk = chunkFrames_ > 0 ? chunkFrames_ : std::max(frames, 1);
  for (int done = 0; done < frames; done += chunk) {
    const int n = std::min(chunk, frames - done);
    module->SetVolume(volume);
    module->Render(out + 2 * done, static_cast<size_t>(n));
    rendered_ += n;
    ring_.Push(AudioStamp{rendered_, module->Order(), module->Row()});
  }
  const uint64_t seq = markSeq_.load(std::memory_order_relaxed);
  markSeq_.store(seq + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  markStart_.store(start, std::memory_order_relaxed);
  markEnd_.store(rendered_, std::memory_order_relaxed);
  markTime_.store(time, std::memory_order_relaxed);
  markSeq_.store(seq + 2, std::memory_order_release);
  return true;
}

AudioStamp MusicCore::HeardStamp() {
  RenderMark mark;
  for (;;) {
    const uint64_t seq = markSeq_.load(std::memory_order_acquire);
    mark.sampleStart = markStart_.load(std::memory_order_relaxed);
    mark.sampleEnd = markEnd_.load(std::memory_order_relaxed);
    mark.time = markTime_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if ((seq & 1) == 0 && markSeq_.load(std::memory_order_relaxed) == seq) break;
  }
  if (mark.sampleEnd == 0) return AudioStamp{};  // nothing rendered yet
  const int64_t heard = std::max(output_.HeardSample(mark), lastHeard_);
  lastHeard_ = heard;
  if (heard < 0) return AudioStamp{};  // the song's first sample is not at the output yet
  AudioStamp stamp;
  return ring_.Find(heard, &stamp) ? stamp : AudioStamp{};
}
