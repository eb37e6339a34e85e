// Stamps of the music rendered by the audio callback, handed to the frame thread without locks.
// One producer (the audio callback) and one consumer (the frame thread); the producer never waits
// and overwrites the oldest stamps, and the consumer notices a stamp overwritten while it read.
#pragma once
#include <atomic>
#include <cstdint>

struct AudioStamp {
  int64_t sampleEnd = 0;  // sample frames rendered since the module started, this chunk included
  int32_t order = 0;      // order position of the chunk's last sample
  int32_t row = 0;        // row of the chunk's last sample
};

class AudioRing {
 public:
  static constexpr int kCapacity = 128;  // with 256-sample chunks: 0.74 s of music

  // Producer. Stamps come in rendering order, sampleEnd rising.
  void Push(const AudioStamp& stamp) {
    const uint64_t n = pushed_.load(std::memory_order_relaxed);
    Slot& slot = slots_[n % kCapacity];
    slot.seq.store(2 * n + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    slot.sampleEnd.store(stamp.sampleEnd, std::memory_order_relaxed);
    slot.position.store(Pack(stamp.order, stamp.row), std::memory_order_relaxed);
    slot.seq.store(2 * n + 2, std::memory_order_release);
    pushed_.store(n + 1, std::memory_order_release);
  }

  // Consumer: the stamp of the chunk that holds sample, or the oldest still held when sample lies
  // before it, or the newest when sample lies past it. False when no stamp is held.
  bool Find(int64_t sample, AudioStamp* out) const {
    const uint64_t end = pushed_.load(std::memory_order_acquire);
    const uint64_t begin = end > kCapacity ? end - kCapacity : 0;
    bool found = false;
    for (uint64_t n = begin; n < end; ++n) {
      AudioStamp stamp;
      if (!Read(n, &stamp)) continue;  // overwritten meanwhile: a newer stamp follows
      *out = stamp;
      found = true;
      if (stamp.sampleEnd > sample) break;
    }
    return found;
  }

  // Forgets every stamp. Only while the producer is stopped (the audio device locked).
  void Clear() {
    pushed_.store(0, std::memory_order_relaxed);
    for (Slot& slot : slots_) slot.seq.store(0, std::memory_order_relaxed);
  }

 private:
  struct Slot {
    std::atomic<uint64_t> seq{0};  // 2n + 2 once stamp n is complete, odd while it is written
    std::atomic<int64_t> sampleEnd{0};
    std::atomic<uint64_t> position{0};  // order in the high half, row in the low half
  };
  static uint64_t Pack(int32_t order, int32_t row) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(order)) << 32) | static_cast<uint32_t>(row);
  }
  bool Read(uint64_t n, AudioStamp* out) const {
    const Slot& slot = slots_[n % kCapacity];
    if (slot.seq.load(std::memory_order_acquire) != 2 * n + 2) return false;
    const int64_t sampleEnd = slot.sampleEnd.load(std::memory_order_relaxed);
    const uint64_t position = slot.position.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.seq.load(std::memory_order_relaxed) != 2 * n + 2) return false;
    out->sampleEnd = sampleEnd;
    out->order = static_cast<int32_t>(position >> 32);
    out->row = static_cast<int32_t>(position & 0xffffffffu);
    return true;
  }

  Slot slots_[kCapacity];
  std::atomic<uint64_t> pushed_{0};  // stamps pushed since the last Clear
};
