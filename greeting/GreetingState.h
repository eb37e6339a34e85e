// GreetingState: the flags, levels and counters that the greeting loop and its effects share.
#pragma once
#include <cstdint>
#include <string>

// Zero-filled at program start; RunGreetingScene assigns the fields marked "set" before its loop.
struct GreetingState {
  int32_t sceneState;        // counts up: 0 running, 1 fading out, 2 faded out (the loop ends)
  float fadeLevel;           // gamma level of the fade-out, 255 bright .. 1 dark (set 255.0)
  float musicVolume;         // module volume, 0..100 scale of SetMusicVolume (set 0.0)
  int32_t roseFreed;         // flag: picture 1 (the rose) was released
  int32_t onBeat;            // flag: the current row of order position 9 is a beat row
  int32_t burstsOn;          // flag: star bursts run; the loop stops reading the music (set 0)
  int32_t scrollerOn;        // flag: the wave scroller runs (set 0)
  int32_t swingOn;           // flag: the rose spiral runs (it moves the swing angles too) (set 1)
  int32_t pulseOn;           // flag: the beat pulse runs
  int32_t pulseSize;         // edge of the pulse quad, pixels (set 0)
  int32_t swingAwayOn;       // flag: picture 0 swings away (set 0)
  int32_t slideOutOn;        // flag: the slide-out counter runs
  int32_t slideOutCount;     // frames (= pixels of drift) counted by the slide-out
  float swingAngleA;         // first swing angle, radians (set 0.0)
  float swingAngleB;         // second swing angle, radians (set 0.0)
  float roseRadiusOffset;    // added to 100 for the rose circle's radius, pixels
  float roseLevel;           // mixing level of the rose before rounding
  float swingAwayStepA;      // radians per swing-away frame (set 0.02)
  float swingAwayStepB;      // radians per swing-away frame (set 0.049999997)
  int32_t wipeOn;            // flag: the picture wipe runs
  int32_t wipeMode;          // 0 drop-in, 1 slide-away, 2 at rest
  float wipeOffset;          // y of the current background's top edge, pixels (set -480.0)
  float wipeVelocity;        // pixels per frame (set 6.8)
  int32_t backgroundPicture; // current background, picture 260..280 (set 260)
  float burstSpin;           // radians added to every burst's base angle per frame (set 0.0)
  float burstTwist;          // vertical angle step between a burst's stars (set 1.0)
  int32_t burstClock;        // frames since the last change of burst shape
  float scrollSpeed;         // scroller speed, pixels per frame, 1.0..4.0 (set 2.0)
  int32_t scrollX;           // x of scroller slot 0, pixels (set -64)
  int32_t scrollIndex;       // 1-based text position of slot 0, 0 read as 1 (set 0)
  float scrollPhase;         // wave phase of slot 0, radians (set 0.0)
  float scrollPhaseStep;     // phase between neighbouring slots (set 0.2)
  float scrollPhaseDrift;    // phase advance per frame (set 0.02)
  std::string scrollText;    // the scroller's message, code page 1251 bytes; markers fire into "_"
};

// The run's one greeting record is GreetingRecords::state (GreetingRecords.h).
