// The greeting scene's per-frame effects, called by the greeting loop in this order each frame:
// StepRoseSpiral, StepSwingAway, DrawBeatPulse, StepPictureWipe, StepWaveScroller, StepBursts.
// Each tests its own flags in the run's GreetingState first and returns at once when it is off.
#pragma once

void StepRoseSpiral();    // the rose mixed into the blend buffer on its shrinking circle
void StepSwingAway();     // picture 0 swinging, drifting off after the "+" marker
void DrawBeatPulse();     // the centre picture pulsing on the beat rows of order position 9
void StepPictureWipe();   // the background pictures: drop-in, slide-away, at rest
void StepWaveScroller();  // the sine-wave text and its markers
void StartBursts();       // set-up: the three burst records and their first random values
void StepBursts();        // the three star bursts
