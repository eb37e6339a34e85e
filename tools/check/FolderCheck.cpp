// The whole check of a folder, and the report's verdict.
#include "tools/check/FolderReport.h"

bool FolderReport::Ready() const {
  for (const Finding& f : findings)
    if (f.severity == Severity::problem) return false;
  return true;
}

void FolderReport::Add(const std::string& group, Severity severity, const std::string& subject,
                       const std::string& message) {
  findings.push_back({group, severity, subject, message});
}

FolderReport CheckShowFolder(const std::string& folder, const CheckOptions& options) {
  FolderReport report;
  report.folder = folder;
  CheckPictures(folder, report);
  CheckText(folder, report);
  CheckMusic(folder, report);
  CheckMessages(folder, report);
  if (options.runShow && report.Ready()) {
    MeasureShowLength(folder, report);
    for (const ShowLength& length : report.lengths) {
      if (length.endsOnItsOwn) continue;
      report.Add("show", Severity::problem, "run",
                 "a run of the show at " + std::to_string(length.fps) +
                     " frames a second was still going after an hour of show time");
    }
  }
  return report;
}
