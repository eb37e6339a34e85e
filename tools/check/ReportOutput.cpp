// The report in plain words, grouped, with the verdict last; and the same report as JSON.
#include <cstdio>
#include <string>

#include "platform/draw/Canvas.h"
#include "tools/check/FolderReport.h"
#include "tools/safety/FlashWords.h"

namespace {

// Turns a filled FolderReport into text for a person or JSON for a program, changing nothing in
// it, so every check must have run before. FormatReport gathers the findings by group, folds the
// pictures that are fine into a count and closes with a verdict. FormatReportJson keeps the
// findings in the order they were added and appends the measured soundtrack, lengths and flashes.
const char* const kGroups[] = {"pictures", "text", "music", "messages", "show", "flashes"};
// Titles pair with kGroups by index, so both must grow together. A finding whose group is not
// listed there is left out of the text, though it still counts in the verdict and appears in the
// JSON.
const char* const kTitles[] = {"Pictures", "Text", "Music", "Messages", "Show",
                               "Flashes (at 60 frames a second, as a video shows them)"};

// The JSON uses these words too as its severity values, so a change here reaches whatever reads
// that output.
const char* Word(Severity s) {
  switch (s) {
    case Severity::fine: return "fine";
    case Severity::note: return "note";
    case Severity::hint: return "hint";
    case Severity::warning: return "warning";
    case Severity::problem: return "problem";
  }
  return "";
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
    // characters without this cast.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;  // the report is UTF-8 throughout; raw bytes of file names pass as they are
    }
  }
  return out + "\"";
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

}  // namespace

std::string Duration(double seconds) {
  // Rounding comes before the split into minutes, so 119.7 gives "2 min 0 s" and not "1 min 60 s".
  const long whole = static_cast<long>(seconds + 0.5);
  char text[48];
  if (whole >= 60)
    std::snprintf(text, sizeof text, "%ld min %ld s", whole / 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%ld s", whole);
  return text;
}

std::string FormatReport(const FolderReport& report, bool all) {
  std::string out = "Show folder " + report.folder + "\n";
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    std::string lines;
    int fine = 0;
    for (const Finding& f : report.findings) {
      if (f.group != kGroups[g]) continue;
      // Only pictures are folded, since each one that loads adds a finding of its own and would
      // bury the others. With all set, they are listed too.
      const bool quietFine = f.severity == Severity::fine && f.group == std::string("pictures") && !all;
      if (quietFine) {
        ++fine;
        continue;
      }
      char head[16];
      // The word is padded to eight characters after two blanks, so the subjects line up in a
      // column.
      std::snprintf(head, sizeof head, "  %-8s", Word(f.severity));
      lines += head + f.subject + ": " + f.message + "\n";
    }
    // A group without findings gets no heading.
    if (lines.empty() && fine == 0) continue;
    out += std::string("\n") + kTitles[g] + "\n";
    if (fine > 0)
      out += "  fine    " + std::to_string(fine) + " pictures read as the show reads them" +
             (lines.empty() ? "" : "; the others:") + "\n";
    out += lines;
  }
  out += "\n";
  // The lengths and flashes are left out of the text until the show is ready.
  if (!report.Ready()) {
    int problems = 0;
    for (const Finding& f : report.findings) problems += f.severity == Severity::problem;
    out += "Verdict: " + std::to_string(problems) + (problems == 1 ? " problem" : " problems") +
           " to mend (listed above as \"problem\").\n";
    return out;
  }
  out += "Verdict: ready.";
  for (const ShowLength& l : report.lengths) {
    const long frames = l.greetingFrames + l.farewellFrames;
    // The run at 100 opens the sentence and the others continue it after a comma, so it must stand
    // first in report.lengths, as MeasureShowLength puts it. There 12000 frames read as "2 min 0 s
    // at 100 frames a second".
    out += std::string(l.fps == 100 ? " The show lasts about " : ", ") + Duration(double(frames) / l.fps) +
           " at " + std::to_string(l.fps) + " frames a second";
  }
  out += report.lengths.empty() ? "\n" : ".\n";
  if (!report.flashes.empty())
    out += "But it flashes: " + FlashVerdict(report.flashes) +
           ". The show still plays as it is; warn the people who will watch it, or calm what flashes.\n";
  return out;
}

std::string FormatReportJson(const FolderReport& report) {
  std::string out = "{\n  \"folder\": " + JsonString(report.folder) + ",\n";
  out += std::string("  \"verdict\": ") + (report.Ready() ? "\"ready\"" : "\"problems\"") + ",\n";
  out += "  \"findings\": [";
  for (size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    // The comma goes before each entry but the first, since JSON allows none after the last.
    out += std::string(i ? "," : "") + "\n    {\"group\": " + JsonString(f.group) +
           ", \"severity\": \"" + Word(f.severity) + "\", \"subject\": " + JsonString(f.subject) +
           ", \"message\": " + JsonString(f.message) + "}";
  }
  out += "\n  ],\n  \"soundtrack\": [";
  for (size_t i = 0; i < report.soundtrack.size(); ++i) {
    const SoundtrackMilestones& m = report.soundtrack[i];
    // A milestone never reached is negative and becomes null. Frame 150 of the run at 60 becomes
    // {"frame": 150, "seconds": 2.50}.
    auto field = [&](const char* name, long frame) {
      return std::string(", \"") + name + "\": " +
             (frame < 0 ? std::string("null")
                        : "{\"frame\": " + std::to_string(frame) + ", \"seconds\": " + Number(double(frame) / m.fps) + "}");
    };
    out += std::string(i ? "," : "") + "\n    {\"fps\": " + std::to_string(m.fps) + field("position9", m.position9) +
           field("position9Row0", m.position9Row0) + field("position9Row63", m.position9Row63) +
           field("position10Row0", m.position10Row0) + "}";
  }
  out += "\n  ],\n  \"length\": [";
  for (size_t i = 0; i < report.lengths.size(); ++i) {
    const ShowLength& l = report.lengths[i];
    const long frames = l.greetingFrames + l.farewellFrames;
    out += std::string(i ? "," : "") + "\n    {\"fps\": " + std::to_string(l.fps) +
           ", \"frames\": " + std::to_string(frames) + ", \"seconds\": " + Number(double(frames) / l.fps) +
           ", \"greetingFrames\": " + std::to_string(l.greetingFrames) +
           ", \"farewellFrames\": " + std::to_string(l.farewellFrames) +
           ", \"endsOnItsOwn\": " + (l.endsOnItsOwn ? "true" : "false") + "}";
  }
  out += "\n  ],\n  \"flashes\": ";
  // null says that flashes were not looked for, while an empty list says that they were and none
  // was found.
  if (!report.flashChecked) return out + "null\n}\n";
  out += "[";
  for (size_t i = 0; i < report.flashes.size(); ++i) {
    const FlashStretch& s = report.flashes[i];
    // As a double, it keeps the frame numbers below from being divided as integers.
    const double fps = report.flashFps;
    // A flash is a pair of opposing changes, so the rate of changes is halved: 6 a second are
    // written as 3.00.
    out += std::string(i ? "," : "") + "\n    {\"kind\": \"" + (s.red ? "red" : "general") +
           "\", \"start\": " + Number(s.firstFrame / fps) + ", \"end\": " + Number(s.lastFrame / fps) +
           ", \"flashesPerSecond\": " + Number(s.changesPerSecond / 2.0) + ", \"screenShare\": " +
           Number(s.screenShare) + ", \"fieldShare\": " + Number(s.fieldShare) + ", \"place\": " +
           JsonString(FlashPlace(s, kScreenWidth, kScreenHeight)) + ", \"moment\": " + JsonString(s.moment) + "}";
  }
  out += report.flashes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}
