// The author's show: the default files, then photos, card, message and glyphs, credits and
// modules put in their places, with a word on each part for the author.
#include "tools/content/kit/AuthorShow.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "platform/files/DataFile.h"
#include "platform/files/Utf8Path.h"
#include "show/Catalogue.h"
#include "platform/files/CodePage1251.h"
#include "show/ShowMessages.h"
#include "tools/check/FolderReport.h"
#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/kit/AuthorCredits.h"
#include "tools/content/kit/AuthorMessage.h"
#include "tools/content/kit/AuthorTextFile.h"
#include "tools/content/kit/PhotoFolder.h"
#include "tools/content/writers/GlyphPictures.h"
#include "tools/content/writers/Typeface.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// Null when no entry has that exact name. The pointer leads into the vector, so it holds only
// until the list next grows, which PutPicture can make it do.
ShowFile* Find(std::vector<ShowFile>& files, const std::string& name) {
  for (ShowFile& f : files)
    if (f.name == name) return &f;
  return nullptr;
}

// Replaces the entry of that name, or appends one when there is none: a default picture gives way
// to the author's, and a glyph the default set lacks joins the list.
void PutPicture(std::vector<ShowFile>& files, const std::string& name, Artwork art, PictureFormat format,
                bool glyph = false) {
  ShowFile* file = Find(files, name);
  if (file == nullptr) {
    files.emplace_back();
    file = &files.back();
    file->name = name;
  }
  file->isPicture = true;
  file->isGlyph = glyph;
  file->format = format;
  // Encoding comes before the move, because `art` no longer holds the picture after it.
  file->bytes = EncodePicture(art, format);
  file->picture = std::move(art);
}

// The first background has no number, so the others run one behind: 0 gives "scr.scr", 1 gives
// "scr0.scr" and 20 gives "scr19.scr".
std::string BackgroundName(int n) { return n == 0 ? "scr.scr" : "scr" + std::to_string(n - 1) + ".scr"; }

std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A list of names, the middle left out when it is long.
std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    // Past 12 names, the first six and the last four are kept, which is the 10 taken off the
    // count. With 21 names, i jumps from 6 to 17, the text says "11 more", and names 17 to 20
    // follow. The jump falls through to the line below, so name 17 is added in this same pass.
    if (names.size() > 12 && i == 6) {
      list += ", ... (" + std::to_string(names.size() - 10) + " more)";
      i = names.size() - 4;
    }
    list += (list.empty() ? "" : ", ") + names[i];
  }
  return list;
}

// The font the author gave, in use while the show's pictures are made, DejaVu again afterwards.
class FontInUseFor {
 public:
  // The font is a setting shared by the drawing functions, not held in this object. Two of these
  // must not overlap: the end of the inner one would also put the outer one's font out of use.
  explicit FontInUseFor(const std::string& path) : ok_(UseFontFile(path)) {}
  ~FontInUseFor() { UseFontFile(""); }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// One of the author's photos: its background and card once read, or why it cannot be.
struct PhotoEntry {
  std::string path;
  // True once reading was tried, even if it failed, so UsePhotos can tell the entries that still
  // need a pass.
  bool read = false;
  // Empty while nothing went wrong; UsePhotos drops an entry as soon as this holds text.
  std::string error;
  Artwork background;
  // Filled only for the entry that stood first when it was read, and only when the author gave no
  // card picture.
  Artwork card;
  PhotoFit fit = PhotoFit::cover;  // the fit its background got
};

// Reads and fits the entries, several at a time: camera photos take a while each.
void ReadEntries(std::vector<PhotoEntry*>& todo, const AuthorMaterial& m, bool cardFromFirst,
                 const PhotoEntry* first) {
  std::atomic<size_t> next{0};
  std::mutex progressMutex;
  size_t done = 0;
  auto work = [&] {
    for (size_t i = next++; i < todo.size(); i = next++) {
      PhotoEntry& e = *todo[i];
      Photo photo;
      e.read = true;
      // The reason stays in e.error for UsePhotos to report. A failed photo does not count as
      // progress: with 10 entries of which 2 fail, the last call says 8 of 10.
      if (!ReadPhoto(e.path, photo, e.error)) continue;
      e.fit = m.fit == PhotoFit::automatic ? AutomaticFit(photo.picture.width, photo.picture.height) : m.fit;
      e.background = FitPhoto(photo, kScreenW, kScreenH, e.fit);
      // The first entry is recognised by its address, so the vector behind these pointers must not
      // grow or lose elements while the workers run.
      if (cardFromFirst && &e == first) e.card = MakePhotoCard(photo);
      if (m.photoProgress) {
        // The lock covers the callback as well as the count, so calls come one at a time with
        // rising numbers. They may come from a worker thread, not only from the caller's.
        const std::lock_guard<std::mutex> lock(progressMutex);
        m.photoProgress(static_cast<int>(++done), static_cast<int>(todo.size()));
      }
    }
  };
  // hardware_concurrency may answer 0 when it does not know, which the clamp turns into 1. The
  // calling thread works too, so at most three threads are started, and just one for two entries.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < workers && t < todo.size(); ++t) threads.emplace_back(work);
  work();
  // The workers use this function's locals by reference, so all must have ended before it returns.
  for (std::thread& t : threads) t.join();
}

// The backgrounds and the card from the photos; answers how many different photos there are.
int UsePhotos(const AuthorMaterial& m, std::vector<ShowFile>& files, MakeOutcome& outcome) {
  const PhotoFolder listing = ListPhotos(m.photos);
  for (const std::string& skipped : listing.skipped)
    outcome.warnings.push_back("left out of the photos: " + skipped);
  std::vector<PhotoEntry> entries(listing.photos.size());
  for (size_t i = 0; i < entries.size(); ++i) entries[i].path = listing.photos[i];
  // A photo that cannot be read gives its place to the next: choose, read, and again until
  // every chosen one has been read.
  std::vector<int> slots;
  // The loop ends because each round marks its chosen entries as tried and drops the failed ones,
  // so no entry is read twice. It stops when a choice holds only entries already read, or when
  // none are left.
  for (;;) {
    if (entries.empty()) break;
    slots = PhotoForSlot(static_cast<int>(entries.size()), kBackgroundCount);
    std::vector<PhotoEntry*> todo;
    for (const int s : slots)
      if (!entries[static_cast<size_t>(s)].read &&
          std::find(todo.begin(), todo.end(), &entries[static_cast<size_t>(s)]) == todo.end())
        todo.push_back(&entries[static_cast<size_t>(s)]);
    if (todo.empty()) break;
    // Slot 0 takes entry 0 whatever the count, so the front entry is among the chosen ones and
    // gets its card if it has not been read before.
    ReadEntries(todo, m, m.card.empty(), &entries.front());
    bool lost = false;
    for (auto e = entries.begin(); e != entries.end();) {
      if (e->error.empty()) {
        ++e;
        continue;
      }
      const std::string what = FileNameOf(e->path) + ": " + e->error;
      if (m.strict) outcome.errors.push_back(m.photos + "/" + what);
      else outcome.warnings.push_back("left out of the photos: " + what);
      e = entries.erase(e);
      lost = true;
    }
    // In strict mode one unreadable photo ends the work, but only after the whole round has been
    // looked through, so its failures are reported together.
    if (m.strict && lost) return 0;
  }
  if (entries.empty()) {
    outcome.errors.push_back(m.photos + ": no photo that can be read (JPEG, PNG, BMP" +
                             std::string(CanReadPhotoFormat(PhotoFormat::heic) ? ", HEIC" : "") +
                             (CanReadPhotoFormat(PhotoFormat::webp) ? ", WebP" : "") + ")");
    return 0;
  }
  // With photos A and B read in one round and A unreadable, B becomes the front without a card,
  // because the card was being made for A. B is already marked as read, so no later round would
  // make it.
  if (m.card.empty() && entries.front().card.width == 0) {
    // The first photo changed when one before it could not be read: its card is made now.
    Photo photo;
    std::string error;
    if (ReadPhoto(entries.front().path, photo, error)) entries.front().card = MakePhotoCard(photo);
  }
  // The background is copied, not moved, because one photo may fill several slots: with 5 photos,
  // the first stands in slots 0, 5, 10, 15 and 20.
  for (int n = 0; n < kBackgroundCount; ++n)
    PutPicture(files, BackgroundName(n), entries[static_cast<size_t>(slots[static_cast<size_t>(n)])].background,
               PictureFormat::Jpeg);
  if (m.card.empty()) PutPicture(files, "cace.scr", entries.front().card, PictureFormat::Png);

  std::vector<std::string> used, unused;
  int contained = 0, covered = 0;
  // Counts photos rather than slots, so one that fills several backgrounds is named and counted
  // once.
  for (size_t i = 0; i < entries.size(); ++i) {
    const bool chosen = std::find(slots.begin(), slots.end(), static_cast<int>(i)) != slots.end();
    (chosen ? used : unused).push_back(FileNameOf(entries[i].path));
    if (chosen) ++(entries[i].fit == PhotoFit::contain ? contained : covered);
  }
  // Up to 21 photos, PhotoForSlot goes round all of them and `unused` stays empty. Above that the
  // 21 chosen are all different, so the list of names matches the count in the note.
  if (entries.size() <= static_cast<size_t>(kBackgroundCount)) {
    outcome.notes.push_back(Counted(entries.size(), "photo", "photos") + " for the backgrounds, in this order: " +
                            NameList(used));
  } else {
    outcome.notes.push_back(std::to_string(entries.size()) + " photos for 21 backgrounds: these 21, spread evenly: " +
                            NameList(used));
    outcome.notes.push_back("not shown: " + NameList(unused));
  }
  std::string fitting = "fitted to the screen: ";
  if (covered > 0) fitting += Counted(static_cast<size_t>(covered), "photo", "photos") + " cropped to fill it";
  if (covered > 0 && contained > 0) fitting += ", ";
  if (contained > 0)
    fitting += Counted(static_cast<size_t>(contained), "photo", "photos") + " whole on a blurred fill" +
               (m.fit == PhotoFit::automatic ? " (portraits and panoramas)" : "");
  outcome.notes.push_back(fitting);
  // The message needs this number to place enough "*" for each photo to be seen. The failing paths
  // above answer 0.
  return static_cast<int>(std::min(entries.size(), static_cast<size_t>(kBackgroundCount)));
}

// The scroller's line from the message; answers its stand-ins.
std::vector<StandIn> UseMessage(const AuthorMaterial& m, int backgrounds, std::vector<ShowFile>& files,
                                MakeOutcome& outcome, std::string& language) {
  const AuthorText read = ReadAuthorText(m.message);
  if (!read.error.empty()) {
    outcome.errors.push_back(m.message + ": " + read.error);
    return {};
  }
  if (!read.note.empty()) outcome.notes.push_back(m.message + ": " + read.note);
  // Set before the message is turned into the scroller's line, so the caller has the language even
  // when that step reports errors.
  language = LanguageOf(read.utf8);
  MessageOptions options;
  options.handMarkers = m.handMarkers;
  options.backgrounds = backgrounds;
  const MessageResult message = MakeMessageText(read.utf8, options);
  for (const std::string& e : message.errors) outcome.errors.push_back(m.message + ": " + e);
  if (!message.errors.empty()) return {};
  std::string shown;
  for (const StandIn& s : message.standIns)
    if (s.character != '_') shown += std::string(shown.empty() ? "" : ", ") + "\"" + static_cast<char>(s.character) + "\"";
  if (!shown.empty())
    outcome.notes.push_back("the message's " + shown +
                            " show as written; the scene's markers are placed by the kit (--hand-markers makes them markers)");
  if (message.repeats > 1)
    outcome.notes.push_back("the message is short: it is written " + std::to_string(message.repeats) +
                            " times, so each of the " + std::to_string(message.stars + 1) +
                            " backgrounds stays about 8 seconds or more");
  if (message.stars + 1 < kBackgroundCount)
    outcome.notes.push_back("the greeting shows " + std::to_string(message.stars + 1) + " of the 21 backgrounds" +
                            (backgrounds < kBackgroundCount ? ", every photo at least once" : "") +
                            "; a longer message shows more");
  if (!message.earlyEnd.empty())
    outcome.warnings.push_back(m.message + ": the \"&\" at " + message.earlyEnd +
                               " ends the greeting there; the words after it are never seen");
  // Reached only when the message has no errors, so a refused one leaves the default text as it
  // was. The list must already hold the text file, since nothing here adds it.
  ShowFile* text = Find(files, kTextFileName);
  text->bytes.assign(message.text.begin(), message.text.end());
  return message.standIns;
}

// Every letter of the text gets a glyph: the glyph set as always, and an extra glyph for each
// other printable character, all sharing one baseline; a stand-in byte draws the character it
// stands for. The markers' picture, "_", draws nothing.
void WriteGlyphs(std::vector<ShowFile>& files, const std::vector<StandIn>& standIns, const std::string& font,
                 MakeOutcome& outcome) {
  // Reads the text as it now stands in the list, so UseMessage has to run first. With only a font
  // given, this is the default text.
  const ShowFile* text = Find(files, kTextFileName);
  bool used[256] = {};
  for (const uint8_t byte : text->bytes) used[byte] = true;
  auto drawn = [&](unsigned char code) {
    for (const StandIn& s : standIns)
      if (s.byte == code) return s.character;
    return Cp1251ToUnicode(code);
  };
  std::string set;  // the bytes that get a glyph picture
  for (const char c : glyphChars) set += c;
  for (const char c : extraGlyphChars)
    if (used[static_cast<unsigned char>(c)]) set += c;
  // Characters the message shows must be in the author's font; the others come from DejaVu.
  std::string missing, rows;
  // This pass draws nothing. It gathers in `rows` the characters that will be drawn, which
  // MakeGlyphPictureOf needs in full for the common baseline, and it finds the missing ones before
  // any glyph is replaced.
  for (const char c : set) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '_') continue;
    const uint32_t cp = drawn(code);
    const bool shown = used[code];
    // A character the font lacks matters only if the message shows it. One that is merely in the
    // standard set is kept out of `rows`, so a fallback letter does not influence the baseline of
    // the author's font.
    if (!font.empty() && !FontHasCharacter(cp)) {
      if (shown) missing += (missing.empty() ? "\"" : " \"") + Utf8Of(cp) + "\"";
      if (!shown || !CanDrawCharacter(kCondensedBoldFace, cp)) continue;
    }
    rows += Utf8Of(cp);
  }
  if (!missing.empty()) {
    outcome.errors.push_back(font + " has no " + missing + ", which the message shows: choose a font that has them");
    return;
  }
  for (const char c : set) {
    const auto code = static_cast<unsigned char>(c);
    Artwork glyph = code == '_' ? MakeBlankGlyphPicture() : Artwork{};
    // A glyph that fails is reported and passed over, so one run names all that cannot be drawn.
    if (code != '_' && !MakeGlyphPictureOf(drawn(code), glyph, rows)) {
      outcome.errors.push_back("the glyph of \"" + Utf8Of(drawn(code)) + "\" cannot be drawn");
      continue;
    }
    PutPicture(files, GlyphFileName(code), std::move(glyph), PictureFormat::Png, true);
  }
}

void UseCredits(const std::string& text, const std::string& source, std::vector<ShowFile>& files,
                MakeOutcome& outcome) {
  std::vector<Artwork> credits;
  // A separate outcome lets each error be prefixed with its source. It is also needed because
  // MakeAuthorCredits gives up if the outcome it is handed already holds errors, so an earlier
  // glyph error would make good credits fail.
  MakeOutcome made;
  if (!MakeAuthorCredits(text, credits, made)) {
    for (const std::string& e : made.errors) outcome.errors.push_back(source + ": " + e);
    return;
  }
  outcome.notes.insert(outcome.notes.end(), made.notes.begin(), made.notes.end());
  // On success there are exactly kCreditCount pictures, blank ones in the unused slots, so every
  // default credit is replaced and none shows between the author's lines.
  for (int k = 0; k < kCreditCount; ++k)
    PutPicture(files, "c" + std::to_string(k) + ".scr", std::move(credits[static_cast<size_t>(k)]), PictureFormat::Png);
}

void UseModule(const std::string& path, const std::string& name, std::vector<ShowFile>& files,
               MakeOutcome& outcome) {
  std::vector<uint8_t> bytes;
  // The size limit applies to the reading itself; a missing file, a folder and an oversized file
  // share one message.
  if (ReadDataFile(path.c_str(), kMaxModuleFileBytes, bytes) != DataFileRead::kRead) {
    outcome.errors.push_back(path + ": cannot be read (missing, not a file, or larger than 64 MiB)");
    return;
  }
  FolderReport report;
  // Checked under the name the show will use, not the author's file name. Only findings of
  // severity `problem` are passed on, and the default module stays unless the report is ready.
  CheckModuleBytes(name, bytes, report);
  for (const Finding& f : report.findings)
    if (f.severity == Severity::problem) outcome.errors.push_back(path + " as " + name + ": " + f.message);
  if (!report.Ready()) return;
  Find(files, name)->bytes = std::move(bytes);
}

}  // namespace

std::vector<std::string> PhotoFiles(const std::string& folder) { return ListPhotos(folder).photos; }

// Up to `slots` photos are repeated in turn; more are spread evenly, with the first and last
// always in. For 30 photos and 21 slots, slot i takes (29 * i + 10) / 20: 0, 1, 3, and so on to
// 29. The 10 rounds to the nearest, and as each step is over one photo, none comes twice. A single
// slot takes photo 0, which also avoids dividing by zero. `count` must be at least 1.
std::vector<int> PhotoForSlot(int count, int slots) {
  std::vector<int> chosen;
  for (int i = 0; i < slots; ++i) {
    if (count <= slots || slots == 1)
      chosen.push_back(i % count);
    else
      chosen.push_back(static_cast<int>((static_cast<int64_t>(i) * (count - 1) + (slots - 1) / 2) / (slots - 1)));
  }
  return chosen;
}

Artwork MakePhotoCard(const Artwork& photo) {
  Photo solid;
  solid.picture = photo;
  return MakePhotoCard(solid);
}

// Paints a whole sheet of paper with its rings, then lays the photo in the middle. A square photo
// gets the wide form: 224 by 168 inside, 250 by 194 with the border.
Artwork MakePhotoCard(const Photo& photo) {
  const bool tall = photo.picture.height > photo.picture.width;
  const int innerW = tall ? 168 : 224, innerH = tall ? 224 : 168;
  constexpr int kBorder = 13;
  const int w = innerW + 2 * kBorder, h = innerH + 2 * kBorder;
  Artwork card = MakeArtwork(w, h, {});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fy = (y + 0.5f) / h;
      Colour paper = MixColour({255, 246, 236}, {248, 224, 226}, fy);
      // Distance to the nearest side, 0 on the outermost pixels, which draws the rings without
      // separate code for corners. From outside in: 0 and 1 red, 2 to 4 paper, 5 to 7 gold, 8 to
      // 12 paper, then the photo. kBorder must stay above 7, or the photo would cover the gold.
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      // The sine runs from -1 to 1; halving it and adding 0.5 gives a mix from 0 to 1, so the gold
      // shimmers in slanting bands.
      if (edge >= 5 && edge <= 7) paper = MixColour({200, 150, 40}, {255, 215, 110}, 0.5f + 0.5f * std::sin(x * 0.09f + y * 0.07f));
      if (edge <= 1) paper = {150, 20, 50};
      SetPixel(card, x, y, paper);
    }
  }
  // The photo over the paper it lies on.
  Artwork under = MakeArtwork(innerW, innerH, {});
  for (int y = 0; y < innerH; ++y)
    std::copy_n(&card.pixels[static_cast<size_t>(y + kBorder) * w + kBorder], innerW, &under.pixels[static_cast<size_t>(y) * innerW]);
  const Artwork inner = CoverOver(photo, under);
  for (int y = 0; y < innerH; ++y)
    std::copy_n(&inner.pixels[static_cast<size_t>(y) * innerW], innerW,
                &card.pixels[static_cast<size_t>(y + kBorder) * w + kBorder]);
  return card;
}

// Counts only material that changes the show's files or messages. Options such as the fit, strict
// mode, hand markers or the messages' language do not count by themselves.
bool HasAuthorMaterial(const AuthorMaterial& m) {
  return !m.photos.empty() || !m.card.empty() || !m.message.empty() || !m.credits.empty() || !m.font.empty() ||
         !m.soundtrack.empty() || !m.finale.empty() || !m.messages.file.empty() || !m.messages.title.empty() ||
         !m.messages.opening.empty() || !m.messages.closing.empty();
}

std::vector<ShowFile> MakeAuthorShowFiles(AuthorMaterial& m, MakeOutcome& outcome) {
  // Has to stand before anything is drawn and live until the return, since glyphs, credits and
  // default pictures are all made with the font then in use.
  const FontInUseFor font(m.font);
  if (!font.ok()) {
    outcome.errors.push_back(m.font + ": not a font FreeType can read");
    return {};
  }
  std::vector<ShowFile> files = MakeShowFiles();
  int backgrounds = kBackgroundCount;
  if (!m.photos.empty()) backgrounds = UsePhotos(m, files, outcome);
  else outcome.defaults.push_back("the backgrounds (its 21 pictures)");
  if (!m.card.empty()) {
    Photo photo;
    std::string error;
    if (ReadPhoto(m.card, photo, error))
      PutPicture(files, "cace.scr", MakePhotoCard(photo), PictureFormat::Png);
    else
      outcome.errors.push_back(m.card + ": " + error);
  } else if (m.photos.empty()) {
    outcome.defaults.push_back("the swinging card");
  }
  std::vector<StandIn> standIns;
  std::string language = "English";
  // UsePhotos answers 0 when it fails. The message is still worked through, with at least one
  // background, so the author sees its errors along with those of the photos.
  if (!m.message.empty()) standIns = UseMessage(m, std::max(backgrounds, 1), files, outcome, language);
  else outcome.defaults.push_back("the message (Russian)");
  // Writes into the caller's material, but only when no language was chosen there. Without a
  // message it becomes English.
  if (m.messages.language.empty()) m.messages.language = language;
  // Errors in photos, card and message are gathered up to here. Past this point a failing part no
  // longer stops the next, so glyphs, credits and modules are also reported together.
  if (!outcome.errors.empty()) return files;
  // A new font alone is reason enough to redraw the glyphs, even though the text is still the
  // default one.
  if (!m.message.empty() || !m.font.empty()) WriteGlyphs(files, standIns, m.font, outcome);
  if (!m.credits.empty()) {
    const AuthorText read = ReadAuthorText(m.credits);
    if (!read.error.empty()) outcome.errors.push_back(m.credits + ": " + read.error);
    else {
      if (!read.note.empty()) outcome.notes.push_back(m.credits + ": " + read.note);
      UseCredits(read.utf8, m.credits, files, outcome);
    }
  } else if (!m.message.empty()) {
    // Credits in the message's language that say nothing the author did not.
    outcome.notes.push_back("no credits given: a short " + language + " roll, a title and a last line (--credits gives your own)");
    UseCredits(NeutralCredits(language), "the credits", files, outcome);
  } else {
    outcome.defaults.push_back("the credits (Russian)");
    if (!m.font.empty())
      for (int k = 0; k < kCreditCount; ++k)
        PutPicture(files, "c" + std::to_string(k) + ".scr", MakeCreditPicture(k), PictureFormat::Png);
  }
  if (!m.soundtrack.empty()) UseModule(m.soundtrack, SceneModule(false).file, files, outcome);
  else outcome.defaults.push_back("the greeting's music");
  if (!m.finale.empty()) UseModule(m.finale, SceneModule(true).file, files, outcome);
  else outcome.defaults.push_back("the farewell's music");
  return files;
}

// Names are added to `others` without clearing it, and the answer depends on it being empty, so
// pass an empty list. A folder that does not exist yields no entries and no exception, and so
// counts as holding nothing else.
bool HoldsOnlyShowFiles(const std::string& folder, std::vector<std::string>& others) {
  std::set<std::string> known = CataloguePictureNames();
  known.insert({kTextFileName, kMessagesFile});
  for (const CatalogueModule& module : kCatalogueModules) known.insert(module.file);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(folder), error)) {
    const std::string name = Utf8String(entry.path().filename());
    // A folder that bears the name of a show file is listed as well, since only regular files
    // count as the show's own.
    if (!known.count(name) || !entry.is_regular_file(error)) others.push_back(name);
  }
  std::sort(others.begin(), others.end());
  return others.empty();
}

// Extra glyphs are written only for characters the text uses, so an earlier show in the same
// folder can leave some this one does not need. Only names made from extraGlyphChars are
// considered, so other files are never touched. A file that cannot be removed stays, without a
// report.
void RemoveStaleGlyphs(const std::string& folder, const std::vector<ShowFile>& written) {
  std::set<std::string> names;
  for (const ShowFile& f : written) names.insert(f.name);
  for (const char ch : extraGlyphChars) {
    const std::string name = GlyphFileName(static_cast<unsigned char>(ch));
    if (names.count(name)) continue;
    std::error_code error;
    const std::filesystem::path path = Utf8Path(folder) / Utf8Path(name);
    if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  }
}
