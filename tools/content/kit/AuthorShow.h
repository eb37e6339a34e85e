// A show from the author's own material: photos, message, credits, font and modules, each in
// place of the matching part of the default show.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/content/defaultshow/ShowContent.h"
#include "tools/content/kit/MakeOutcome.h"
#include "tools/content/kit/OpeningClosing.h"
#include "tools/content/kit/PhotoFitting.h"

struct AuthorMaterial {
  std::string photos;       // folder of photos for the 21 backgrounds (and the card)
  PhotoFit fit = PhotoFit::automatic;
  bool strict = false;      // a photo that cannot be read fails the make instead of being left out
  std::string card;         // photo for the swinging card; empty: the first photo
  std::string message;      // text file: the scroller's message
  bool handMarkers = false; // the message's "+", "*", "&" are the scene's markers
  std::string credits;      // text file: up to 24 credit lines
  std::string font;         // font file for the glyphs and credits; empty: DejaVu
  std::string soundtrack;   // module for the greeting
  std::string finale;       // module for the farewell
  MessagesMaterial messages;  // the opening and closing messages (language filled in by the make)
  // Hears (photos read, photos to read) as each photo is fitted; called from the reading threads.
  std::function<void(int, int)> photoProgress;
};

// The photo files of a folder: every file of a format the kit reads, in natural name order.
std::vector<std::string> PhotoFiles(const std::string& folder);
// Which of `count` photos each of `slots` backgrounds shows: in order, repeating when there are
// fewer, sampled evenly (first and last kept) when there are more.
std::vector<int> PhotoForSlot(int count, int slots);
// The card that swings and drifts away: the photo on cream paper with a gold line, about 250
// pixels on its longer side; see-through parts of the photo show the paper.
Artwork MakePhotoCard(const Photo& photo);
Artwork MakePhotoCard(const Artwork& photo);

// The default show's files with the author's material in place. Errors leave files unusable.
// The messages file is not among them: its length is known once the show has run (see
// MakeMessagesText); `outcome.notes` and `defaults` say what was used.
std::vector<ShowFile> MakeAuthorShowFiles(AuthorMaterial& material, MakeOutcome& outcome);
// True when any of the author's material is given: the gift then gets its own messages.
bool HasAuthorMaterial(const AuthorMaterial& material);
// True when the folder is missing, empty, or holds nothing but files a show folder holds, so
// writing a show into it loses nothing.
bool HoldsOnlyShowFiles(const std::string& folder, std::vector<std::string>& others);
// Removes extra glyph files of the folder that are not among the files just written, so letters
// of an earlier message do not linger.
void RemoveStaleGlyphs(const std::string& folder, const std::vector<ShowFile>& written);
