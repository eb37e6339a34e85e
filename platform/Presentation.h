// The presentation operations: the only way the scenes reach display, quads, music, keyboard and files.
#pragma once
#include <cstdint>
#include <string>

// Picture, quad, slot and file numbers are small non-negative integers chosen by the caller. A number
// that holds nothing is empty: drawing, changing or querying it does nothing (a query answers 0).
// Colour components and levels run 0..255; positions are integer pixels from the top-left corner.

// ---- Start-up (called once, in this order, by the show's main routine) ----
void SeedRandom();      // seeds the one generator from the millisecond tick count
void AddJpegDecoder();  // LoadPicture accepts JPEG from now on
void AddPngDecoder();   // LoadPicture accepts PNG from now on (tried after JPEG)
bool StartGraphics();   // picture registry, blend table, display facility
bool StartKeyboard();
bool StartQuads();
bool StartSound();
bool StartMusic();      // may be called again while open; succeeds when music can play

// ---- Messages and screen ----
// Modal box with one OK button; returns when the viewer confirms. Texts are code page 1251, CR LF breaks.
void ShowMessage(const char* title, const char* text);
bool OpenShowScreen(int width, int height, int depth, const char* title);
void SetRefreshRate(int hz);
bool SetFramePace(int fps);
// Called once at the end of every frame: handles window events, shows the back buffer through the
// gamma ramp on the vertical retrace, holds the frame cap, makes the back buffer the target again.
void PresentFrame();
void CloseShowScreen();
void ClearFrame(int r, int g, int b);
// mode != 0 records the ramp in force as the reference; mode 0 caps the ramp at level * 256 where
// that is below the reference. Applied when the next frame is shown.
bool SetScreenGamma(int r, int g, int b, int mode);

// ---- Pictures ----
// The load modes of LoadPicture.
constexpr int kLoadOrdinary = 0;      // drawn by DrawPicture and DrawKeyedPicture
constexpr int kLoadSystemMemory = 1;  // also readable by DrawBlendedPicture
constexpr int kLoadTexture = 4;       // a texture for BindQuad
bool LoadPicture(int picture, const char* file, int mode);
void SetPictureKey(int picture, int r, int g, int b);
void DrawPicture(int picture, int x, int y);
void DrawKeyedPicture(int picture, int x, int y);
int GetPictureWidth(int picture);
void FreePicture(int picture);
bool BeginBlending();
void DrawBlendedPicture(int picture, int x, int y, int level);
void EndBlending();

// ---- Quads ----
void BindQuad(int quad, int picture);
void FreeQuad(int quad);
void SetQuadFiltering(int mode);
bool BeginQuads();
void SizeQuad(int quad, int w, int h);
void TurnQuad(int quad, int angle, int mode);  // angle in units of 0.0175 radian, 270 upright
void DrawQuad(int quad, int x, int y, int alpha);
void EndQuads();

// ---- Music ----
bool LoadMusic(int slot, const char* file);
void PlayMusic(int slot);
void SetMusicVolume(int slot, int volume);  // 0..100, handed to the player as volume * 64 / 100
int GetMusicPosition();                     // order position of the module being heard; 0 if none
int GetMusicRow();                          // row of the module being heard; 0 if none
void StopMusic();
void FreeMusic(int slot);

// ---- Keyboard, by PC set-1 scan code ----
constexpr int kKeyEscape = 1;  // held: ends the scene; closing the window holds it too
constexpr int kKeyO = 24;      // released: the scroller slows down
constexpr int kKeyP = 25;      // released: the scroller speeds up
void PollKeys();
bool IsKeyDown(int code);
bool WasKeyReleased(int code);

// ---- Files ----
constexpr int kTextBufferSize = 64000;  // the line read by ReadTextLine, its terminating zero included
void OpenTextFile(int file, const char* name);
std::string ReadTextLine();  // bytes up to CR, LF, zero or end of file; empty with no current file

// ---- Random numbers ----
int RandomUpTo(int n);  // uniform integer 0..n inclusive

// ---- Shutdown ----
// The whole shutdown, in its one order: everything below, first to last. Called once at the end
// of a show, and by whatever else starts the facilities (tests, tools).
void ReleaseFacilities();
void ReleaseSound();
void ReleaseMusic();
void ReleaseKeyboard();
void CloseAllFiles();
void ReleaseQuads();
void ReleaseGraphics();
