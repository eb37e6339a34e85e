// The two modules: each read and loaded by the show's own player, and the soundtrack followed in
// lockstep with the frames, as a run of the show hears it, to the rows the greeting waits for.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/files/DataFile.h"
#include "platform/music/ModulePlayer.h"
#include "show/Catalogue.h"
#include "tools/check/FolderFiles.h"
#include "tools/check/FolderReport.h"
#include "tools/modules/ModuleSoundness.h"

namespace {

// Judges the show's modules by loading and playing them. CheckMusic reads each catalogued file and
// passes its bytes to CheckModuleBytes, which needs both the show's player and libopenmpt to
// accept them before it listens for cuts and silence. The soundtrack alone is then followed at 100
// and at 60 frames a second. Both sets of milestones stay in the report, where the findings below
// and the JSON output read them.
constexpr double kLongestFollow = 3600.0;  // seconds of music followed at most
constexpr double kOpeningHeard = 120.0;    // seconds of each module's opening listened to

// The module's format in the library's words and its length once through; false when the library
// reads no module.
bool Describe(const std::vector<uint8_t>& bytes, std::string& format, double& seconds) {
  // libopenmpt throws from the constructor when the bytes are no module, so the catch turns that
  // into false.
  try {
    openmpt::module module(bytes);
    format = module.get_metadata("type_long");
    const std::string tracker = module.get_metadata("tracker");
    if (!tracker.empty()) format += ", written by " + tracker;
    seconds = module.get_duration_seconds();
    return true;
  } catch (...) {
    return false;
  }
}

// The frames of one run at fps in which the greeting first reads each milestone.
SoundtrackMilestones Follow(ModulePlayer& player, int fps, double songSeconds) {
  SoundtrackMilestones m;
  m.fps = fps;
  player.Restart();
  // The search ends two seconds past the song's length or at the hour, whichever is sooner: 180 s
  // at 60 frames a second gives 182 * 60 + 1 = 10921 frames.
  const long lastFrame = static_cast<long>(std::min(songSeconds + 2.0, kLongestFollow) * fps) + 1;
  // Two 16-bit values for each stereo sample, with room for the one extra sample a frame gets when
  // the remainder carries over.
  std::vector<int16_t> buffer(2 * (kMusicRate / fps + 1));
  long carry = 0;
  for (long frame = 1; frame <= lastFrame && m.position10Row0 < 0; ++frame) {
    // The remainder of the division goes into the next frame, so the music does not drift from the
    // frames. With a rate of 1000 at 60 frames a second, the frames would get 16, 17 and 17
    // samples, exactly 50 for three frames.
    carry += kMusicRate;
    const long samples = carry / fps;
    carry %= fps;
    player.Render(buffer.data(), static_cast<size_t>(samples));
    // The frame after this one reads where the music stands now.
    const long reading = frame + 1;
    const int order = player.Order(), row = player.Row();
    if (order == 9 && m.position9 < 0) m.position9 = reading;
    // A milestone is negative until first met and then keeps its earliest frame. The position is
    // read once a frame, so a row that begins and ends within one frame's samples goes unnoticed,
    // as it would in the show.
    if (order == 9 && row == 0 && m.position9Row0 < 0) m.position9Row0 = reading;
    if (order == 9 && row == 63 && m.position9Row63 < 0) m.position9Row63 = reading;
    // No check for an earlier value is needed, as setting this one ends the loop.
    if (order == 10 && row == 0) m.position10Row0 = reading;
  }
  return m;
}

// Frame 150 at 60 gives "2.50 s (frame 150 at 60 fps)".
std::string At(long frame, int fps) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f s (frame %ld at %d fps)", static_cast<double>(frame) / fps,
                frame, fps);
  return text;
}

}  // namespace

void CheckModuleBytes(const std::string& name, const std::vector<uint8_t>& bytes, FolderReport& report) {
  const bool soundtrack = name == SceneModule(false).file;
  const std::string absent = soundtrack ? "the greeting stays in its opening rose until Escape"
                                        : "the farewell plays in silence";
  std::string format;
  double seconds = 0;
  std::unique_ptr<ModulePlayer> player = ModulePlayer::FromBytes(bytes);
  if (player == nullptr || !Describe(bytes, format, seconds)) {
    report.Add("music", Severity::problem, name, "cannot be read as a module: " + absent);
    return;
  }
  char length[32];
  std::snprintf(length, sizeof length, "%.1f s", seconds);
  report.Add("music", Severity::fine, name, "loads: " + format + ", " + length + " once through");
  const ModuleSoundness soundness = CheckModuleSoundness(bytes, kOpeningHeard);
  if (soundness.cutIn != nullptr) report.Add("music", Severity::problem, name, ModuleCutWords(soundness));
  if (soundness.silent) report.Add("music", Severity::problem, name, ModuleSilenceWords(soundness));
  if (!soundtrack) return;

  // The run at 100 must come first, because front() below takes it as the one to describe. One
  // player serves both runs, since Follow restarts it.
  for (int fps : {100, 60}) report.soundtrack.push_back(Follow(*player, fps, seconds));
  const SoundtrackMilestones& m = report.soundtrack.front();
  // The later rows are not worth reporting when position 9 itself is never reached, so the check
  // ends with this one problem.
  if (m.position9 < 0) {
    report.Add("music", Severity::problem, name,
               "never reaches order position 9: the rose spiral never ends and the scroller never starts");
    return;
  }
  report.Add("music", Severity::fine, name, "reaches order position 9 at " + At(m.position9, m.fps));
  if (m.position9Row63 < 0)
    report.Add("music", Severity::problem, name,
               "the greeting never sees row 63 of position 9: the card never swings and the backgrounds never start");
  // Both rates are tested, since readings 1/60 s apart can step over a short row that readings
  // 1/100 s apart still catch.
  for (const SoundtrackMilestones& f : report.soundtrack) {
    if (f.position10Row0 >= 0) continue;
    report.Add("music", Severity::problem, name,
               "the greeting never sees order position 10, row 0 at " + std::to_string(f.fps) +
                   " frames a second: the scroller never starts and the greeting runs until Escape");
  }
  if (m.position10Row0 >= 0)
    report.Add("music", Severity::fine, name,
               "reaches order position 10, row 0 at " + At(m.position10Row0, m.fps) + ": the scroller starts");
}

void CheckMusic(const std::string& folder, FolderReport& report) {
  for (const CatalogueModule& module : kCatalogueModules) {
    const char* name = module.file;
    const std::string absent = module.farewell ? "the farewell plays in silence"
                                               : "the greeting stays in its opening rose until Escape";
    std::vector<uint8_t> bytes;
    const FileRead read = ReadFolderFile(folder + "/" + name, kMaxModuleFileBytes, bytes);
    if (read != FileRead::read) {
      report.Add("music", Severity::problem, name, FileReadWords(read, name) + ": " + absent);
      // One unreadable module does not keep the other from being checked.
      continue;
    }
    CheckModuleBytes(name, bytes, report);
  }
}
