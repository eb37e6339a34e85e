// The default show's files in catalogue order, each picture in the format chosen for it.
#include "tools/content/defaultshow/ShowContent.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files/Utf8Path.h"

#include "show/Catalogue.h"
#include "tools/content/defaultshow/GreetingText.h"
#include "tools/content/defaultshow/MusicModules.h"
#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/writers/GlyphPictures.h"
#include "tools/content/writers/XmWriter.h"

namespace {

// The formats vary on purpose, so a run of the default show passes through every loader: PNG
// where exact colours matter (keys, black), JPEG for soft pictures, BMP for a few.
constexpr PictureFormat kBackgroundFormats[kBackgroundCount] = {
    PictureFormat::Jpeg,  PictureFormat::Jpeg, PictureFormat::Png,  PictureFormat::Png,
    PictureFormat::Jpeg,  PictureFormat::Png,  PictureFormat::Bmp8, PictureFormat::Png,
    PictureFormat::Bmp24, PictureFormat::Png,  PictureFormat::Jpeg, PictureFormat::Png,
    PictureFormat::Jpeg,  PictureFormat::Png,  PictureFormat::Jpeg, PictureFormat::Png,
    PictureFormat::Jpeg,  PictureFormat::Jpeg, PictureFormat::Png,  PictureFormat::Jpeg,
    PictureFormat::Png};

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n) + ".scr"; }

void AddPicture(std::vector<ShowFile>& files, std::string name, Artwork picture,
                PictureFormat format, bool glyph = false) {
  ShowFile file;
  file.name = std::move(name);
  file.isPicture = true;
  file.isGlyph = glyph;
  file.format = format;
  file.bytes = EncodePicture(picture, format);
  file.picture = std::move(picture);
  files.push_back(std::move(file));
}

void AddBytes(std::vector<ShowFile>& files, std::string name, std::vector<uint8_t> bytes) {
  ShowFile file;
  file.name = std::move(name);
  file.bytes = std::move(bytes);
  files.push_back(std::move(file));
}

}  // namespace

std::vector<ShowFile> MakeShowFiles() {
  std::vector<ShowFile> files;
  AddPicture(files, "cace.scr", MakeCardPicture(), PictureFormat::Png);
  AddPicture(files, "rose.scr", MakeRosePicture(), PictureFormat::Png);
  AddPicture(files, "happy0.scr", MakeHappyPicture(), PictureFormat::Png);
  for (int n = 0; n < kStarCount8; ++n) {
    AddPicture(files, Numbered("star", n), MakeStarPicture(n),
               n == 5 ? PictureFormat::Bmp24 : PictureFormat::Png);
  }
  const std::string text = MakeGreetingText();
  AddBytes(files, kTextFileName, std::vector<uint8_t>(text.begin(), text.end()));
  for (char c : glyphChars) {
    const auto code = static_cast<unsigned char>(c);
    // The scroller never draws a "_" of the text, only the markers with its picture: blank, they
    // stay unseen.
    Artwork glyph = code == '_' ? MakeBlankGlyphPicture() : Artwork{};
    if (code != '_') MakeGlyphPicture(code, glyph);
    AddPicture(files, GlyphFileName(code), std::move(glyph), PictureFormat::Png, true);
  }
  for (int n = 0; n < kBackgroundCount; ++n) {
    AddPicture(files, n == 0 ? std::string("scr.scr") : Numbered("scr", n - 1),
               MakeBackgroundPicture(n), kBackgroundFormats[n]);
  }
  AddPicture(files, "final.scr", MakeFarewellBackground(), PictureFormat::Jpeg);
  for (int n = 0; n < kPetalCount; ++n) {
    AddPicture(files, Numbered("lipestok", n), MakePetalPicture(n),
               n == 1 ? PictureFormat::Bmp8 : PictureFormat::Png);
  }
  for (int k = 0; k < kCreditCount; ++k) {
    AddPicture(files, Numbered("c", k), MakeCreditPicture(k),
               k == 23 ? PictureFormat::Bmp24 : PictureFormat::Png);
  }
  AddBytes(files, SceneModule(false).file, WriteXm(ComposeSoundtrack()));
  AddBytes(files, SceneModule(true).file, WriteXm(ComposeFinale()));
  return files;
}

bool WriteShowFiles(const std::vector<ShowFile>& files, const std::string& folder, std::string* why) {
  std::error_code error;
  const std::filesystem::path path = Utf8Path(folder);
  if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
    if (why) *why = "it is a file, not a folder";
    return false;
  }
  std::filesystem::create_directories(path, error);
  if (error) {
    if (why) *why = "the folder cannot be made (" + error.message() + ")";
    return false;
  }
  bool ok = true;
  for (const ShowFile& file : files) {
    if (file.bytes.empty()) {
      if (why && ok) *why = file.name + " could not be made";
      ok = false;
      continue;
    }
    errno = 0;
    if (!SaveBytes(folder + "/" + file.name, file.bytes)) {
      if (why && ok)
        *why = file.name + ": " + (errno == EACCES || errno == EPERM || errno == EROFS
                                       ? std::string("the folder is read-only (no permission to write)")
                                   : errno == ENOSPC ? std::string("the disk is full")
                                   : errno != 0      ? std::string(std::strerror(errno))
                                                     : std::string("cannot be written"));
      ok = false;
    }
  }
  return ok;
}

bool WriteDefaultShow(const std::string& folder, const std::string& sheetPath) {
  const std::vector<ShowFile> files = MakeShowFiles();
  bool ok = WriteShowFiles(files, folder);
  if (!sheetPath.empty()) {
    const std::vector<uint8_t> sheet = EncodeContactSheet(MakeContactSheet(files));
    ok = !sheet.empty() && SaveBytes(sheetPath, sheet) && ok;
  }
  return ok;
}
