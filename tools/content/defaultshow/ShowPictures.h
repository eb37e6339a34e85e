// Every picture of the default show, each made by its own function from fixed numbers.
#pragma once
#include <string>

#include "tools/content/writers/Artwork.h"

constexpr int kBackgroundCount = 21;  // scr.scr, then scr0.scr to scr19.scr
constexpr int kStarCount8 = 8;        // star0.scr to star7.scr
constexpr int kPetalCount = 3;        // lipestok0.scr to lipestok2.scr
constexpr int kCreditCount = 24;      // c0.scr to c23.scr
constexpr int kCreditMaxHeight = 58;  // taller credits would vanish while still on the screen
// The closing credit stops with its top edge 80 pixels above the screen's bottom and stays there
// through the fade-out; it never rolls off the top, so it may use all 80 rows.
constexpr int kClosingCreditMaxHeight = 80;
constexpr int kCreditMaxWidth = 640;

// The greeting scene's pictures.
Artwork MakeCardPicture();       // cace.scr: a greeting card with a heart, drawn opaque
Artwork MakeRosePicture();       // rose.scr: 880 x 580, a big rose among leaves and smaller roses, on black
Artwork MakeHappyPicture();      // happy0.scr: a smiling sun on black, for the pulse
Artwork MakeStarPicture(int n);  // star0..7.scr: slender light shapes on black, 64 x 64
// Background n (0 is scr.scr, n is scr(n-1).scr after it), 640 x 480.
Artwork MakeBackgroundPicture(int n);

// The farewell scene's pictures.
Artwork MakeFarewellBackground();  // final.scr, 640 x 480
Artwork MakePetalPicture(int n);   // lipestok0..2.scr: petals on black, at most 256 colours
// Credit k on black, centred text; empty (0 x 0) when the face cannot be loaded.
Artwork MakeCreditPicture(int k);
// How a credit line is set: the roll's title, a heading, a line under it, the closing line.
enum class CreditStyle { Title, Heading, Line, Closing };
// A credit picture of any UTF-8 line in the style; empty when the face cannot be loaded or the
// line has no ink.
Artwork MakeCreditPictureOf(CreditStyle style, const std::string& utf8);
