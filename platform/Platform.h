// The table of device services behind the presentation operations. The program's run uses the SDL
// realisation (show/main.cpp); tests and tools run on the headless one or a recording one.
// The software parts (pictures, drawing, quads, gamma ramp, keyboard flags, text file, random
// generator) are shared by every realisation and live beside this table, not in it.
#pragma once
#include <cstdint>
#include "platform/draw/Canvas.h"

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- Graphics. Called by the presentation operations of the same names. ----
  virtual bool StartGraphics() = 0;
  virtual bool StartQuads() = 0;
  // Opens the full screen (or its stand-in); reports the display's refresh rate, 0 when unknown.
  virtual bool OpenScreen(int width, int height, int depth, const char* title, int refreshHz,
                          int* reportedHz) = 0;
  virtual void CloseScreen() = 0;
  virtual void ReleaseGraphics() = 0;
  // Called first by PresentFrame: handles pending window events.
  virtual void PumpEvents() = 0;
  // False while another program has the focus: nothing is shown and pictures draw nothing.
  virtual bool IsActive() = 0;
  // True once the viewer asked to close the window; the keyboard then reports Escape held.
  virtual bool QuitRequested() = 0;
  // Shows the 640 x 480 XRGB frame through the ramp, waiting for the vertical retrace. The rows stay
  // valid until FrameDone.
  virtual void ShowFrame(const FrameRows& frame, const GammaRamp& ramp) = 0;
  // Called last by every PresentFrame, shown or not: one frame of show time has passed.
  virtual void FrameDone() {}

  // ---- Clocks ----
  virtual uint32_t TickCount() = 0;          // the system's milliseconds since boot, for SeedRandom
  virtual uint64_t CounterFrequency() = 0;   // 0: no high-resolution counter
  virtual uint64_t Counter() = 0;
  // Called by the frame cap while a frame waits: gives the processor away for about this many
  // ticks of Counter. May return early or late; the cap reads the counter again either way.
  virtual void Sleep(uint64_t counterTicks);

  // ---- Messages ----
  virtual void ShowMessage(const char* title, const char* text) = 0;

  // ---- Keyboard ----
  virtual bool StartKeyboard() = 0;
  // Fills 256 key states by PC scan code (non-zero = down); false when no snapshot could be taken.
  virtual bool ReadKeys(uint8_t states[256]) = 0;
  virtual void ReleaseKeyboard() = 0;

  // ---- Sound and music ----
  virtual bool StartSound() = 0;
  virtual void ReleaseSound() = 0;
  virtual bool StartMusic() = 0;
  virtual bool LoadMusic(int slot, const char* file) = 0;
  virtual void PlayMusic(int slot) = 0;
  // playerVolume on the player's 0..64 scale; does nothing unless PlayMusic started the slot's module.
  virtual void SetMusicVolume(int slot, int playerVolume) = 0;
  virtual int GetMusicPosition() = 0;
  virtual int GetMusicRow() = 0;
  virtual void StopMusic() = 0;
  virtual void FreeMusic(int slot) = 0;
  virtual void ReleaseMusic() = 0;
};

// The realisation of the current run (RunContext::device). Only show/ (and tests, tools) choose it,
// when they make the run.
Platform& CurrentPlatform();
