// The default show as files: every picture of the catalogue, the text and the two modules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/writers/Artwork.h"
#include "tools/content/writers/PictureWriter.h"

// One file of the show folder.
struct ShowFile {
  std::string name;            // file name within the folder (glyphs: UTF-8 form and ".scr")
  std::vector<uint8_t> bytes;  // the file's content
  bool isPicture = false;
  bool isGlyph = false;  // drawn keyed on (254, 254, 254)
  PictureFormat format = PictureFormat::Png;
  Artwork picture;  // the picture before encoding (for the contact sheet)
};

// Makes every file in memory, in catalogue order. A file that could not be made has no bytes.
std::vector<ShowFile> MakeShowFiles();
// Writes the files into folder (created if missing); false when one of them has no bytes or
// cannot be written, with the first reason in plain words in *why when given.
bool WriteShowFiles(const std::vector<ShowFile>& files, const std::string& folder, std::string* why = nullptr);
// One picture with every picture of the show shrunk into a labelled grid, in catalogue order.
Artwork MakeContactSheet(const std::vector<ShowFile>& files);
// The contact sheet as a PNG of at most 256 colours (small enough for the documentation).
std::vector<uint8_t> EncodeContactSheet(const Artwork& sheet);
// Everything: the show folder and the contact sheet (skipped when sheetPath is empty).
bool WriteDefaultShow(const std::string& folder, const std::string& sheetPath);
