// A show from the author's own material: photos, message, credits, font and modules, each in
// place of the matching part of the default show.
#pragma once
#include <string>
#include <vector>

#include "tools/content/kit/PhotoFitting.h"
#include "tools/content/defaultshow/ShowContent.h"

struct AuthorMaterial {
  std::string photos;      // folder of JPEG/PNG photos for the 21 backgrounds (and the card)
  PhotoFit fit = PhotoFit::cover;
  std::string card;        // photo for the swinging card; empty: the first photo
  std::string message;     // UTF-8 text file: the scroller's message
  std::string credits;     // UTF-8 text file: up to 24 credit lines
  std::string font;        // font file for the glyphs and credits; empty: DejaVu
  std::string soundtrack;  // module for the greeting
  std::string finale;      // module for the farewell
};

// What making the show found: errors stop it, notes are told to the author.
struct MakeOutcome {
  std::vector<std::string> errors;
  std::vector<std::string> notes;
};

// The photo files of a folder (names ending .jpg, .jpeg or .png in any case), sorted by name.
std::vector<std::string> PhotoFiles(const std::string& folder);
// Which of `count` photos each of `slots` backgrounds shows: in order, repeating when there are
// fewer, sampled evenly (first and last kept) when there are more.
std::vector<int> PhotoForSlot(int count, int slots);
// The card that swings and drifts away: the photo on cream paper with a gold line, about 250
// pixels on its longer side.
Artwork MakePhotoCard(const Artwork& photo);
// Credit pictures from the author's lines: the first line is the title, a line ending in ":" a
// heading, the last line the closing credit at the end of the roll, the rest lines; blank lines
// keep their place as space in the roll. At most 24 lines.
bool MakeAuthorCredits(const std::string& utf8, std::vector<Artwork>& credits, MakeOutcome& outcome);

// The default show's files with the author's material in place. Errors leave files unusable.
std::vector<ShowFile> MakeAuthorShowFiles(const AuthorMaterial& material, MakeOutcome& outcome);
// True when the folder is missing, empty, or holds nothing but files a show folder holds, so
// writing a show into it loses nothing.
bool HoldsOnlyShowFiles(const std::string& folder, std::vector<std::string>& others);
// Removes extra glyph files of the folder that are not among the files just written, so letters
// of an earlier message do not linger.
void RemoveStaleGlyphs(const std::string& folder, const std::vector<ShowFile>& written);
