// The module player on libopenmpt: loading, bit-exact rendering, our linear volume, order and row.
#include "platform/music/ModulePlayer.h"

#include <algorithm>
#include <new>
#include <ostream>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/files/DataFile.h"

struct ModuleState {
  openmpt::module module;
  explicit ModuleState(const std::vector<uint8_t>& bytes, std::ostream& log) : module(bytes, log) {}
};

namespace {
// Swallows the library's load messages: the show logs nothing while it runs.
std::ostream& NullLog() {
  static std::ostream log(nullptr);
  return log;
}
}  // namespace

ModulePlayer::~ModulePlayer() = default;

std::unique_ptr<ModulePlayer> ModulePlayer::FromBytes(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<ModulePlayer> player(new (std::nothrow) ModulePlayer());
  if (!player) return nullptr;
  try {
    player->bytes_ = bytes;
  } catch (...) {
    return nullptr;
  }
  if (!player->Build()) return nullptr;
  return player;
}

std::unique_ptr<ModulePlayer> ModulePlayer::FromFile(const char* path) {
  if (path == nullptr) return nullptr;
  std::unique_ptr<ModulePlayer> player(new (std::nothrow) ModulePlayer());
  if (!player) return nullptr;
  if (ReadDataFile(path, kMaxModuleFileBytes, player->bytes_) != DataFileRead::kRead) return nullptr;
  if (!player->Build()) return nullptr;
  return player;
}

bool ModulePlayer::Build() {
  // The library reports a file it does not take, and any failure of its own, by throwing.
  try {
    module_ = std::make_unique<ModuleState>(bytes_, NullLog());
    openmpt::module& m = module_->module;
    // Nearest-sample interpolation, no dither, looping forever: a render is exact and repeatable.
    m.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
    m.ctl_set_integer("dither", 0);
    m.set_repeat_count(-1);
    tracker_ = m.get_metadata("tracker");
  } catch (...) {
    module_.reset();
    return false;
  }
  rendered_ = false;
  order_ = 0;
  row_ = 0;
  return true;
}

bool ModulePlayer::Restart() {
  appliedVolume_ = kFullMusicVolume;
  targetVolume_ = kFullMusicVolume;
  // A module that has not sounded yet stands at its start; otherwise start from a fresh copy, so
  // a replay sounds exactly like the first play.
  if (!rendered_ && module_) return true;
  return Build();
}

void ModulePlayer::SetVolume(int volume) { targetVolume_ = std::clamp(volume, 0, kFullMusicVolume); }

void ModulePlayer::Render(int16_t* out, size_t frames) {
  if (frames == 0) return;
  // A volume set before the play made any sound applies from its first sample: nothing to slide from.
  if (!rendered_) appliedVolume_ = targetVolume_;
  rendered_ = true;
  size_t got = 0;
  if (module_) {
    openmpt::module& m = module_->module;
    // With looping on, the library stops short only where the song cannot go on.
    while (got < frames) {
      const size_t n = m.read_interleaved_stereo(kMusicRate, frames - got, out + 2 * got);
      if (n == 0) break;
      got += n;
    }
    order_ = m.get_current_order();
    row_ = m.get_current_row();
  }
  std::fill(out + 2 * got, out + 2 * frames, int16_t{0});

  const int64_t from = appliedVolume_;
  const int64_t to = targetVolume_;
  appliedVolume_ = targetVolume_;
  if (from == to) {
    if (to == kFullMusicVolume) return;
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = static_cast<int16_t>(out[i] * to / kFullMusicVolume);
    return;
  }
  // A change of volume slides linearly over this render, reaching the new volume on its last pair,
  // so a step makes no click.
  const int64_t n = static_cast<int64_t>(frames);
  for (int64_t i = 0; i < n; ++i) {
    const int64_t gain = from * (n - 1 - i) + to * (i + 1);  // volume * n
    for (int c = 0; c < 2; ++c) {
      int16_t& s = out[2 * i + c];
      s = static_cast<int16_t>(s * gain / (kFullMusicVolume * n));
    }
  }
}
