// Whether a module file is whole and sounds: a file cut short (an unfinished download or copy) is
// still taken by the player, which then plays what is left, often nothing at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ModuleSoundness {
  size_t fileBytes = 0;
  size_t claimedBytes = 0;      // where its headers say its parts end, as far as the file reaches; 0 unknown
  const char* cutIn = nullptr;  // "patterns", "instruments" or "samples": where the file ends; null when whole
  double heardSeconds = 0;      // seconds of the opening listened to
  bool silent = false;          // no sample above zero in those seconds
};

// Where an extended module's (.xm) patterns, instruments and samples end by its headers; false when
// the bytes are no extended module or a header holds a size no tracker writes (nothing is claimed).
bool ExtendedModuleEnd(const std::vector<uint8_t>& bytes, size_t& end, const char*& lastPart);

// The file's layout and up to listenSeconds of its opening, rendered by the show's player (no
// more than the song lasts).
ModuleSoundness CheckModuleSoundness(const std::vector<uint8_t>& bytes, double listenSeconds);

// What a finding says about it, in plain words; empty when the module is whole and sounds.
std::string ModuleCutWords(const ModuleSoundness& s);
std::string ModuleSilenceWords(const ModuleSoundness& s);
