// The farewell scene's entry point, called once by the show's main routine at the hand-over.
#pragma once

// Runs the farewell loop until its fade-out has ended or Escape is held: true when the fade-out
// ended it, false when Escape did.
bool RunFarewellScene();

// Roll position of each credit's top edge, pixels; credit k is picture k + 4.
extern const float creditPositions[24];

// The steps of one farewell frame, in the loop's order (exposed for tests).
void DrawCredits();        // every credit whose top edge lies strictly between -58 and 481
void StepRollOrFadeOut();  // the roll by 0.2 a frame, then the fade-out of picture and music
void StepFadeIn();         // while fading in: volume and the three colour levels rise
