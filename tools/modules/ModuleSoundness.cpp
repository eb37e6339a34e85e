// A module's layout walked header by header, and its opening listened to.
#include "tools/modules/ModuleSoundness.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/music/ModulePlayer.h"

namespace {

constexpr char kSignature[] = "Extended Module: ";
constexpr size_t kHeaderSizeAt = 60;  // the song header's size is counted from here
constexpr uint32_t kLargestHeader = 1u << 16;  // bigger than any tracker writes

uint32_t Little(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

// Reads a field when it lies inside the file; past its end the walk has found where the file stops.
struct Walk {
  const std::vector<uint8_t>& bytes;
  bool Has(size_t at, int n) const { return at + static_cast<size_t>(n) <= bytes.size(); }
};

std::string Grouped(size_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

bool ExtendedModuleEnd(const std::vector<uint8_t>& bytes, size_t& end, const char*& lastPart) {
  const size_t signature = sizeof kSignature - 1;
  if (bytes.size() < kHeaderSizeAt + 4 + 16 ||
      std::memcmp(bytes.data(), kSignature, signature) != 0)
    return false;
  // Earlier versions keep another order of parts; only 1.04, what trackers write today, is walked.
  if (Little(bytes, 58, 2) != 0x0104) return false;
  const Walk w{bytes};
  const uint32_t headerSize = Little(bytes, kHeaderSizeAt, 4);
  if (headerSize < 20 || headerSize > kLargestHeader) return false;
  const uint32_t patterns = Little(bytes, 70, 2), instruments = Little(bytes, 72, 2);
  if (patterns > 256 || instruments > 256) return false;
  size_t at = kHeaderSizeAt + headerSize;
  lastPart = "patterns";
  for (uint32_t p = 0; p < patterns; ++p) {
    if (!w.Has(at, 9)) {
      end = at + 9;
      return true;
    }
    const uint32_t length = Little(bytes, at, 4);
    if (length < 9 || length > kLargestHeader) return false;
    // Length, packing, rows, then the packed data's size; the data follows the whole header.
    at += length + Little(bytes, at + 7, 2);
    if (at > bytes.size()) {
      end = at;
      return true;
    }
  }
  for (uint32_t i = 0; i < instruments; ++i) {
    lastPart = "instruments";
    if (!w.Has(at, 29)) {
      end = at + 29;
      return true;
    }
    const uint32_t size = Little(bytes, at, 4);
    const uint32_t samples = Little(bytes, at + 27, 2);
    if (size < 29 || size > kLargestHeader || samples > 16) return false;
    if (samples == 0) {
      at += size;
      if (at > bytes.size()) break;
      continue;
    }
    if (!w.Has(at, 33)) {
      end = at + 33;
      return true;
    }
    const uint32_t sampleHeader = Little(bytes, at + 29, 4);
    if (sampleHeader < 4 || sampleHeader > kLargestHeader) return false;
    at += size;
    if (at > bytes.size()) break;
    size_t data = 0;
    for (uint32_t s = 0; s < samples; ++s) {
      if (!w.Has(at, 4)) {
        end = at + 4;
        return true;
      }
      data += Little(bytes, at, 4);
      at += sampleHeader;
    }
    if (at > bytes.size()) break;
    lastPart = "samples";
    at += data;
  }
  end = at;
  return true;
}

ModuleSoundness CheckModuleSoundness(const std::vector<uint8_t>& bytes, double listenSeconds) {
  ModuleSoundness s;
  s.fileBytes = bytes.size();
  size_t end = 0;
  const char* part = nullptr;
  if (ExtendedModuleEnd(bytes, end, part)) {
    s.claimedBytes = end;
    if (end > bytes.size()) s.cutIn = part;
  }
  std::unique_ptr<ModulePlayer> player = ModulePlayer::FromBytes(bytes);
  if (!player) return s;
  double song = listenSeconds;
  try {
    song = openmpt::module(bytes).get_duration_seconds();
  } catch (...) {
  }
  s.heardSeconds = std::max(0.0, std::min(listenSeconds, song));
  // A tenth of a second at a time: a sounding module is found out in its first few.
  constexpr size_t kChunk = kMusicRate / 10;
  std::vector<int16_t> buffer(2 * kChunk);
  const size_t total = static_cast<size_t>(s.heardSeconds * kMusicRate);
  s.silent = true;
  for (size_t done = 0; done < total && s.silent; done += kChunk) {
    const size_t n = std::min(kChunk, total - done);
    player->Render(buffer.data(), n);
    s.silent = std::all_of(buffer.begin(), buffer.begin() + static_cast<long>(2 * n),
                           [](int16_t v) { return v == 0; });
  }
  return s;
}

std::string ModuleCutWords(const ModuleSoundness& s) {
  if (s.cutIn == nullptr) return {};
  return "the file ends after " + Grouped(s.fileBytes) + " bytes, in the middle of its " + s.cutIn +
         ": it was cut short (an unfinished download or copy?) and plays only what is left; copy the "
         "whole file again";
}

std::string ModuleSilenceWords(const ModuleSoundness& s) {
  if (!s.silent) return {};
  char seconds[32];
  if (s.heardSeconds >= 60)
    std::snprintf(seconds, sizeof seconds, "%.0f minute%s", s.heardSeconds / 60, s.heardSeconds >= 90 ? "s" : "");
  else
    std::snprintf(seconds, sizeof seconds, "%.0f seconds", s.heardSeconds);
  return std::string("plays no sound at all in its first ") + seconds +
         ": the scene will be silent";
}
