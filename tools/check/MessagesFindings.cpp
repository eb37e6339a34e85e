// The folder's messages file: which opening and closing messages the show will show.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/DataFile.h"
#include "platform/files/Utf8Path.h"
#include "platform/files/CodePage1251.h"
#include "show/ShowMessages.h"
#include "tools/check/FolderReport.h"

namespace {

// Reports what the folder's messages file will put in place of the show's built-in messages.
// CheckMessages runs the file through the show's own parser and stops at the first cause that
// leaves the built-in ones in use: no file, a file that cannot be read, or one without a section
// line. Otherwise it names the messages the file supplies, with titles turned from code page 1251
// into UTF-8, and scans the raw text for characters that code page lacks.
std::string Readable(const std::string& cp1251) {
  std::string utf8;
  for (const char c : cp1251) utf8 += Utf8Of(Cp1251ToUnicode(static_cast<unsigned char>(c)));
  return utf8;
}

// True when the UTF-8 text holds a character code page 1251 lacks.
bool LacksCodePage(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0 for ASCII, 1 to 3 for longer sequences, and -1
    // for a byte that cannot begin one.
    const int more = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
    // A multi-byte sequence must end inside the string, so a two-byte lead in the last position
    // stops the scan. Text that is not UTF-8 gives false, because the question does not apply to
    // it.
    if (more < 0 || i + static_cast<size_t>(more) >= s.size() + (more == 0 ? 1u : 0u)) return false;  // no UTF-8
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. For D0 96 it leaves 0x10, and the loop below makes 0x10 << 6 | 0x16 =
    // 0x416.
    uint32_t cp = more == 0 ? b : b & (0x3F >> more);
    for (int k = 1; k <= more; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(more) + 1;
    unsigned char byte = 0;
    // The byte order mark is let through, since it is no character of the text.
    if (cp != 0xFEFF && !UnicodeToCp1251(cp, byte)) return true;
  }
  return false;
}

}  // namespace

void CheckMessages(const std::string& folder, FolderReport& report) {
  const std::string path = folder + "/" + kMessagesFile;
  std::error_code error;
  const auto status = std::filesystem::status(Utf8Path(path), error);
  // A status error counts as absence. A directory of this name passes here and is caught by the
  // read below.
  if (status.type() == std::filesystem::file_type::not_found || error) {
    report.Add("messages", Severity::fine, kMessagesFile, "none: the show's own opening and closing messages");
    return;
  }
  std::vector<uint8_t> bytes;
  if (ReadDataFile(path.c_str(), 64 * 1024, bytes) != DataFileRead::kRead) {
    report.Add("messages", Severity::hint, kMessagesFile,
               "cannot be read (not a file, or larger than 64 KiB): the show's own messages are shown");
    return;
  }
  const std::string text(bytes.begin(), bytes.end());
  ShowMessages messages;
  if (!ParseShowMessages(text, messages)) {
    report.Add("messages", Severity::hint, kMessagesFile,
               "holds no \"[opening]\" or \"[closing]\" line: the show's own messages are shown");
    return;
  }
  ShowMessages empty;
  ParseShowMessages(text, empty);
  // Either part is enough: a text without a title still counts as a message and is reported with
  // an empty pair of quotes.
  const bool opening = !empty.openingTitle.empty() || !empty.openingText.empty();
  const bool closing = !empty.closingTitle.empty() || !empty.closingText.empty();
  std::string said;
  if (opening) said += "the opening message \"" + Readable(messages.openingTitle) + "\"";
  if (closing) said += std::string(opening ? " and " : "") + "the closing message \"" + Readable(messages.closingTitle) + "\"";
  report.Add("messages", Severity::fine, kMessagesFile, said + " in place of the show's own");
  // This looks at the file's raw text because the parsed messages are held in code page 1251,
  // where a character it lacks can no longer be told.
  if (LacksCodePage(text))
    report.Add("messages", Severity::hint, kMessagesFile,
               "holds characters that message boxes cannot show (outside code page 1251): they show as \"?\"");
}
