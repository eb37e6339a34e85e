// The two modules of the default show, composed by the content generator.
#pragma once
#include "tools/content/writers/XmWriter.h"

// soundtrack.xm: a calm opening (orders 0 to 8, about a minute), a drum break in order 9 whose
// drum channel holds hits exactly on the greeting's beat rows, and from order 10 a song composed
// through for over eight minutes (the theme, its variations, bridges, breakdowns, key changes), so
// the greeting ends before it starts over at order 10 even at 60 frames a second.
XmModule ComposeSoundtrack();
// final.xm: a gentle piece for the farewell; after a short opening it loops seamlessly.
XmModule ComposeFinale();

constexpr int kSoundtrackBreakOrder = 9;    // the drum break
constexpr int kSoundtrackThemeOrder = 10;   // the main theme starts here; also the restart position
constexpr int kSoundtrackDrumChannel = 0;   // kick and snare
constexpr int kSoundtrackHatChannel = 1;    // hats and crash; silent in the break
// Rows of the break that carry a drum hit, and only these.
constexpr int kSoundtrackBeatRows[] = {0, 4, 30, 32, 36, 46, 48, 52, 56, 58, 59, 60, 62};
