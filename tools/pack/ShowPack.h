// Packing a show folder into one web page: the player page (built by packaging/web/build.sh) with
// the folder's files embedded, so the whole gift is a single HTML file that opens from anywhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PackedFile {
  std::string name;            // the name the show opens it by, UTF-8
  std::vector<uint8_t> bytes;  // the file's content
};

struct ShowFolder {
  std::vector<PackedFile> files;        // sorted by name
  std::vector<std::string> skipped;   // entries left out, each with the reason
};

// The files the show reads from a folder: pictures (*.scr), modules (*.xm) and the text file
// "text". A glyph picture still under its raw code page 1251 byte name is taken under its UTF-8
// name, as the page's file system knows names only as text; one present under both keeps the
// UTF-8 one. False (error set) when the folder cannot be read.
bool ReadShowFolder(const std::string& folder, ShowFolder& out, std::string& error);

// Leaves out the modules the player cannot play (moved to skipped): the page then plays that
// scene silent, as the desktop program does with such a file, instead of stopping.
void LeaveOutUnplayableModules(ShowFolder& show);

// Warnings about modules that are packed but will not sound as meant: cut short, or silent in
// their opening. The page plays them as the desktop program would.
std::vector<std::string> ModuleWarnings(const ShowFolder& show);

// Warnings about pictures far larger than the show can use: each costs the page its decoded size
// in memory (four bytes a pixel) and delays the first frame.
std::vector<std::string> PictureWarnings(const ShowFolder& show);

// The player page with the files put in its place for them. False (error set) when the page is
// not a player page.
bool PackShowPage(const std::string& player, const std::vector<PackedFile>& files, std::string& page,
                  std::string& error);

// The files a packed page holds, read back (what the page will place in the show's folder).
bool UnpackShowPage(const std::string& page, std::vector<PackedFile>& files, std::string& error);

std::string Base64Encode(const std::vector<uint8_t>& bytes);
bool Base64Decode(const std::string& text, std::vector<uint8_t>& bytes);
