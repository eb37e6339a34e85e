// What giftshow-check finds in a show folder: findings in groups, the soundtrack's milestones as
// the show sees them, and the show's length when it can run to its end.
#pragma once
#include <string>
#include <vector>

#include "tools/safety/FlashAnalyser.h"

enum class Severity {
  fine,     // as it should be
  note,     // worth knowing, changes nothing
  hint,     // the show runs, but this shows on screen
  warning,  // the show runs as it is, but may harm someone who watches it
  problem,  // something will be missing, wrong or never end
};

struct Finding {
  std::string group;    // "pictures", "text", "music" or "messages"
  Severity severity = Severity::fine;
  std::string subject;  // the file or the part of the text it is about
  std::string message;  // plain words
};

// Frames at which the greeting first sees the soundtrack's milestones at a frame rate; -1: never.
struct SoundtrackMilestones {
  int fps = 100;
  long position9 = -1;       // first frame at order position 9: the rose gives way to the pulse
  long position9Row0 = -1;   // position 9, row 0: the rose picture is released
  long position9Row63 = -1;  // position 9, row 63: the card starts to swing
  long position10Row0 = -1;  // position 10, row 0: the scroller and the bursts start
};

// The show's length at a frame rate, from a run of the show itself without a screen.
struct ShowLength {
  int fps = 100;
  long greetingFrames = 0;
  long farewellFrames = 0;
  bool endsOnItsOwn = false;  // false: it was still running at the run's limit
};

struct FolderReport {
  std::string folder;
  std::vector<Finding> findings;
  std::vector<SoundtrackMilestones> soundtrack;  // 100 and 60 fps; empty when it cannot be followed
  std::vector<ShowLength> lengths;               // 100 and 60 fps; empty unless ready
  bool flashChecked = false;                     // the 60 fps run's frames went through the flash check
  int flashFps = 60;                             // frames per second of that run
  std::vector<FlashStretch> flashes;             // its failing stretches
  bool glyphLoads[256] = {};                     // the glyph picture of each byte loads

  bool Ready() const;  // no finding is a problem
  void Add(const std::string& group, Severity severity, const std::string& subject,
           const std::string& message);
};

struct CheckOptions {
  bool runShow = true;  // run the show without a screen to measure its length and check its flashes when ready
  // Draw the 60 fps run's frames for the flash check: some ten times the run's cost. Off, both
  // runs only follow the show's course (the length alone).
  bool checkFlashes = true;
};

// Reads the folder as the show will and reports. Never changes a file in it.
FolderReport CheckShowFolder(const std::string& folder, const CheckOptions& options = {});

// The parts of the check, each adding its group's findings.
void CheckPictures(const std::string& folder, FolderReport& report);
void CheckText(const std::string& folder, FolderReport& report);
void CheckMusic(const std::string& folder, FolderReport& report);
void CheckMessages(const std::string& folder, FolderReport& report);
// The music check of one module file's bytes as `name` ("soundtrack.xm" or "final.xm"), for
// tools that copy a module into a show: its findings go into report.
void CheckModuleBytes(const std::string& name, const std::vector<uint8_t>& bytes, FolderReport& report);
// The flash check's findings: one per failing stretch, or one that all is well.
void AddFlashFindings(FolderReport& report);
// Runs the show in the folder at 100 and 60 frames a second without a screen, to its end; with
// checkFlashes the run at 60 draws its frames for the flash check.
void MeasureShowLength(const std::string& folder, FolderReport& report, bool checkFlashes = true);

// The report for people (grouped, plain words; `all` lists the fine pictures one by one too) and
// as JSON.
std::string FormatReport(const FolderReport& report, bool all);
std::string FormatReportJson(const FolderReport& report);
// "9 min 2 s" style durations.
std::string Duration(double seconds);
