// The whole check of a folder, and the report's verdict.
#include "platform/draw/Canvas.h"
#include "tools/check/FolderReport.h"
#include "tools/safety/FlashWords.h"

bool FolderReport::Ready() const {
  for (const Finding& f : findings)
    if (f.severity == Severity::problem) return false;
  return true;
}

void FolderReport::Add(const std::string& group, Severity severity, const std::string& subject,
                       const std::string& message) {
  findings.push_back({group, severity, subject, message});
}

void AddFlashFindings(FolderReport& report) {
  if (report.flashes.empty()) {
    report.Add("flashes", Severity::fine, "show", FlashVerdict(report.flashes));
    return;
  }
  for (const FlashStretch& s : report.flashes)
    report.Add("flashes", Severity::warning, s.red ? "red flashes" : "flashes",
               DescribeFlashStretch(s, report.flashFps, kScreenWidth, kScreenHeight));
}

FolderReport CheckShowFolder(const std::string& folder, const CheckOptions& options) {
  FolderReport report;
  report.folder = folder;
  CheckPictures(folder, report);
  CheckText(folder, report);
  CheckMusic(folder, report);
  CheckMessages(folder, report);
  if (options.runShow && report.Ready()) {
    MeasureShowLength(folder, report, options.checkFlashes);
    for (const ShowLength& length : report.lengths) {
      if (length.endsOnItsOwn) continue;
      report.Add("show", Severity::problem, "run",
                 "a run of the show at " + std::to_string(length.fps) +
                     " frames a second was still going after an hour of show time");
    }
    if (report.flashChecked) AddFlashFindings(report);
  }
  return report;
}
