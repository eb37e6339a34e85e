// The default scroller text and the clock that places its markers.
#pragma once
#include <string>

// The scroller at its starting speed of 2 pixels a frame moves one 50-pixel slot in 25 frames;
// its first step comes after 27 frames (from x = -64 to below -116).
constexpr int kFramesPerCharacter = 25;
constexpr int kFirstStepFrame = 27;
constexpr int kScrollerSlots = 16;
// The scene's own durations around the markers, in frames.
constexpr int kDriftFrames = 641;       // "+" to the end of the swing-away
constexpr int kDropInFrames = 101;      // the first background falling in
constexpr int kSlideFrames = 128;       // one background sliding away
constexpr int kFadeOutFrames = 509;     // "&" to the end of the greeting
constexpr int kFirstRestFrames = 1200;  // the first background at rest before the first "*"
constexpr int kPlusPosition = 28;       // "+" goes into the first space from here
constexpr int kStarCount = 20;
constexpr int kTrailingBlanks = 24;  // more than the fade-out's 509 frames of slots

// Frame of the scroller (its first frame is 1) in which the character at 1-based position acts
// at the starting speed: it reaches the right-most slot then.
long MarkerFrame(int position);

// Which markers PlaceMarkers puts in; a marker left out is taken from the words as they are.
struct MarkerPlan {
  bool plus = true;       // "+" into the space nearest kPlusPosition
  bool stars = true;      // starCount "*" spread from the first background's rest up to the "&"
  bool ampersand = true;  // " &" after the words, then kTrailingBlanks blanks
  int starCount = kStarCount;  // 0..20: backgrounds shown after the first
};
// The words (code page 1251) with the markers of the plan placed as the default show places them,
// into spaces of the words. Empty when there are not enough spaces for them.
std::string PlaceMarkers(std::string words, const MarkerPlan& plan = {});
// Characters the words need before the "&" so that starCount "*" can be placed at least
// minimumSpacing characters apart after the first background's rest, and the last background
// stays as long before the "&".
int WordsNeededForStars(int minimumSpacing, int starCount = kStarCount);

// The text file's line in code page 1251: the greeting with one "+", twenty "*" and the "&" at
// the end of the words, then blanks. Empty if the words cannot be encoded (a fault).
std::string MakeGreetingText();
