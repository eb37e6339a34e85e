// Frame benchmark: greeting frames drawn in software (a typical one, a synthetic worst one, and the
// show's real worst cases: the big rose mixed at a mid level, the drop-in's worst frame, the
// pulse at its largest over the cleared frame), timed against the copy of one 640 x 480 x 4 frame
// with memcpy (M). Prints each frame as a multiple of M. The pieces and the real worst cases also
// run with each narrower vector level this processor has (/0 plain, /1 SSE2, /2 AVX2, /3 AVX-512),
// as other processors would draw them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/draw/VectorLevel.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

constexpr size_t kFramePixels = size_t{kScreenWidth} * kScreenHeight;
double memcpyNanoseconds = 0;  // M: one frame copied with memcpy

// ---- Pictures made here, written as 32-bit BMP files and loaded the ordinary way ----

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

std::string WritePicture(const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
  std::vector<uint8_t> b(54 + size_t(w) * h * 4, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(w));
  Put32(b, 22, uint32_t(-h));  // top-down
  b[26] = 1;
  b[28] = 32;
  std::memcpy(b.data() + 54, px.data(), px.size() * 4);
  static const auto dir = [] {
    auto p = std::filesystem::temp_directory_path() /
             ("frame_bench_" + std::to_string(long(getpid())));
    std::filesystem::create_directories(p);
    return p;
  }();
  const std::string path = (dir / name).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
  return path;
}

uint32_t Noise(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return (seed >> 8) & 0xFFFFFF;
}

// A busy full-screen background: smooth colour plus noise, no pure black.
std::vector<uint32_t> Background(uint32_t seed) {
  std::vector<uint32_t> px(kFramePixels);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      px[size_t(y) * kScreenWidth + x] = (uint32_t(x * 255 / 639) << 16 |
                                          uint32_t(y * 255 / 479) << 8 | (Noise(seed) & 255)) |
                                         0x010101;
  return px;
}

// A round shape of colour on the key colour; about half the pixels are keyed.
std::vector<uint32_t> Blob(int size, uint32_t key, uint32_t seed) {
  std::vector<uint32_t> px(size_t(size) * size);
  const double c = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x - c, y - c) / c;
      const double star = 0.55 + 0.35 * std::cos(5 * std::atan2(y - c, x - c));
      px[size_t(y) * size + x] = r < star ? (Noise(seed) | 0x202020) : key;
    }
  return px;
}

// The show's rose: 880 x 580, colour everywhere but some black (left out of the mix).
std::vector<uint32_t> BigRose(uint32_t seed) {
  std::vector<uint32_t> px(size_t(880) * 580);
  for (int y = 0; y < 580; ++y)
    for (int x = 0; x < 880; ++x) {
      const uint32_t n = Noise(seed);
      px[size_t(y) * 880 + x] = (x * 7 + y * 3) % 97 == 0 ? 0u : n;
    }
  return px;
}

void LoadScene() {
  LoadPicture(20, WritePicture("bigrose.scr", 880, 580, BigRose(5)).c_str(), kLoadSystemMemory);
  LoadPicture(260, WritePicture("back0.scr", 640, 480, Background(1)).c_str(), kLoadOrdinary);
  LoadPicture(261, WritePicture("back1.scr", 640, 480, Background(2)).c_str(), kLoadOrdinary);
  LoadPicture(1, WritePicture("rose.scr", 256, 256, Blob(256, 0, 3)).c_str(), kLoadSystemMemory);
  LoadPicture(2, WritePicture("happy0.scr", 256, 256, Blob(256, 0, 4)).c_str(), kLoadTexture);
  BindQuad(0, 2);
  for (int n = 0; n < 8; ++n) {
    LoadPicture(n + 3, WritePicture("star" + std::to_string(n) + ".scr", 64, 64,
                                    Blob(64, 0, 10 + n)).c_str(), kLoadTexture);
    BindQuad(n + 1, n + 3);
  }
  for (int n = 0; n < 3; ++n) {
    LoadPicture(n + 11, WritePicture("petal" + std::to_string(n) + ".scr", 32, 32,
                                     Blob(32, 0, 30 + n)).c_str(), kLoadTexture);
    BindQuad(n + 9, n + 11);
  }
  for (int g = 0; g < 16; ++g) {
    LoadPicture(224 + g, WritePicture("glyph" + std::to_string(g) + ".scr", 48, 48,
                                      Blob(48, 0xFEFEFE, 40 + g)).c_str(), kLoadOrdinary);
    SetPictureKey(224 + g, 254, 254, 254);
  }
  // The greeting records the ramp in force, then its fade caps it.
  SetScreenGamma(0, 0, 0, 1);
  SetScreenGamma(180, 170, 160, 0);
}

// Three fresh bursts: 54 unturned stars of 60 pixels at nearly full opacity, as the show draws them
// right after the bursts start again.
void DrawFreshStars(int frame) {
  BeginQuads();
  for (int burst = 0; burst < 3; ++burst) {
    const int cx = 100 + burst * 220 + frame % 5, cy = 120 + burst * 110;
    for (int k = 0; k < 18; ++k) {
      const int quad = 1 + (burst * 3 + k) % 8;
      SizeQuad(quad, 60, 60);
      const double a = k + frame * 0.01;
      DrawQuad(quad, cx + int(std::lround(20 * std::cos(a))), cy + int(std::lround(20 * std::sin(a))),
               253);
    }
  }
  EndQuads();
}

void DrawGlyphs(int frame) {
  for (int g = 0; g < 16; ++g) {
    const int x = g * 40 - (frame % 40);
    const int y = 300 + int(std::lround(40 * std::sin((x + frame) * 0.02)));
    DrawKeyedPicture(224 + g, x, y);
  }
}

// Three bursts of 18 stars, 4 to 60 pixels, fading; turned (a harder case than the show's stars,
// which are never turned) unless told otherwise.
void DrawStars(int frame, bool turned = true) {
  BeginQuads();
  for (int burst = 0; burst < 3; ++burst) {
    const int cx = 120 + burst * 200, cy = 140 + burst * 100;
    for (int k = 0; k < 18; ++k) {
      const int quad = 1 + (burst * 3 + k) % 8;
      const int size = 4 + (burst * 18 + k + frame) % 57;
      const double a = k * 0.349 + frame * 0.01;
      SizeQuad(quad, size, size);
      if (turned) TurnQuad(quad, (k * 20 + frame) % 360, 0);
      DrawQuad(quad, cx + int(std::lround(100 * std::cos(a))) - size / 2,
               cy + int(std::lround(100 * std::sin(a))) - size / 2, 255 - (k * 13 + burst * 7) % 200);
    }
  }
  EndQuads();
}

// The frame shown as the show presents it: rows nobody drew over are read where they lie.
void ShowThroughGamma(std::vector<uint32_t>& screen) {
  CopyRowsThroughRamp(ShownRows(), screen.data(), kScreenWidth, RampInForce());
}

// The farewell's petals: 23 turned 32 x 32 textures of 28 to 32 pixels, a third to a half opaque,
// spread over the screen.
void DrawPetals(int frame) {
  BeginQuads();
  for (int k = 0; k < 23; ++k) {
    const int quad = 9 + k % 3;
    const int size = 28 + k % 5;
    SizeQuad(quad, size, size);
    TurnQuad(quad, 235 + (k * 7 + frame) % 30, 0);
    DrawQuad(quad, (k * 97 + frame) % 640 - 24, (k * 41 + frame * 2) % 500 - 20, 32 + (k * 37) % 96);
  }
  EndQuads();
}

void TypicalFrame(int frame, std::vector<uint32_t>& screen) {
  DrawPicture(260, 0, 0);
  DrawGlyphs(frame);
  DrawStars(frame);
  ShowThroughGamma(screen);
  ResetDrawingTarget();
}

void WorstFrame(int frame, std::vector<uint32_t>& screen) {
  BeginBlending();
  DrawBlendedPicture(1, 192 + frame % 7, 112, 128);
  EndBlending();
  BeginQuads();
  SizeQuad(0, 700, 700);
  TurnQuad(0, 275, 0);
  DrawQuad(0, -30, -110, 255);
  EndQuads();
  DrawPicture(260, 0, 100 + frame % 3);  // the wipe: one background sliding over the next
  DrawPicture(261, 0, -380 + frame % 3);
  DrawGlyphs(frame);
  DrawStars(frame);
  ShowThroughGamma(screen);
  ResetDrawingTarget();
}

// The rose phase: the 880 x 580 rose mixed at a mid level over the whole screen, the blend buffer
// copied to the frame, the frame shown through the ramp.
void RoseFrame(int frame, std::vector<uint32_t>& screen) {
  BeginBlending();
  DrawBlendedPicture(20, -120 - frame % 5, -50, 128);
  EndBlending();
  ShowThroughGamma(screen);
  ResetDrawingTarget();
}

// The drop-in's worst frame: the frame cleared, the background almost in place, the scroller, the
// fresh bursts' big stars, the fade's ramp.
void DropInFrame(int frame, std::vector<uint32_t>& screen) {
  ClearFrame(0, 0, 0);
  DrawPicture(260, 0, -1 - frame % 3);
  DrawGlyphs(frame);
  DrawFreshStars(frame);
  ShowThroughGamma(screen);
  ResetDrawingTarget();
}

// The pulse phase: the frame cleared, the 700-pixel picture turned a little over all of it.
void PulseFrame(int frame, std::vector<uint32_t>& screen) {
  ClearFrame(0, 0, 0);
  BeginQuads();
  SizeQuad(0, 700, 700);
  TurnQuad(0, 265 + frame % 11, 0);
  DrawQuad(0, -30, -110, 255);
  EndQuads();
  ShowThroughGamma(screen);
  ResetDrawingTarget();
}

// CPU time of this thread: the machine may be shared, and waiting for a core is not drawing.
double ThreadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

void BM_FrameCopyM(benchmark::State& state) {
  std::vector<uint32_t> a(kFramePixels, 0x123456), b(kFramePixels);
  const double start = ThreadNanoseconds();
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kFramePixels * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  memcpyNanoseconds = (ThreadNanoseconds() - start) / double(state.iterations());
}

// The pulse's picture at size pixels, centred, turned as the pulse shakes it, over the cleared frame.
void CentredPulseFrame(int frame, int size, int opacity, std::vector<uint32_t>& screen) {
  ClearFrame(0, 0, 0);
  BeginQuads();
  SizeQuad(0, size, size);
  TurnQuad(0, 265 + frame % 11, 0);
  DrawQuad(0, 320 - size / 2, 240 - size / 2, opacity);
  EndQuads();
  ShowThroughGamma(screen);
  ResetDrawingTarget();
}

// The pulse's middle frames: the picture shrunk to 370 pixels, fading (opacity 370 / 1.5), over
// half the cleared frame.
void PulseFadingFrame(int frame, std::vector<uint32_t>& screen) {
  CentredPulseFrame(frame, 370, 247, screen);
}

// The pulse's median frame: the picture at 390 pixels, opaque (from 382 up).
void PulseMiddleFrame(int frame, std::vector<uint32_t>& screen) {
  CentredPulseFrame(frame, 390, 255, screen);
}

// Times kFrame with the drawing loops held at a vector level.
template <void (*kFrame)(int, std::vector<uint32_t>&)>
void TimeFrames(benchmark::State& state, VectorLevel vectors) {
  if (vectors > ProcessorVectorLevel()) {
    state.SkipWithError("this processor lacks that vector level");
    return;
  }
  HoldVectorLevel(vectors);
  RunContext run;  // drawing only: no realisation
  LoadScene();
  std::vector<uint32_t> screen(kFramePixels);
  // M is timed in the same benchmark, just before its frames, as the best of a few copies (as the
  // phase benchmark does): on a shared machine the load changes from one benchmark to the next.
  std::vector<uint32_t> from(kFramePixels, 0x123456), to(kFramePixels);
  double copyNs = 1e30;
  for (int copy = 0; copy < 50; ++copy) {
    const double copyStart = ThreadNanoseconds();
    std::memcpy(to.data(), from.data(), kFramePixels * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    copyNs = std::min(copyNs, ThreadNanoseconds() - copyStart);
  }
  int frame = 0;
  const double start = ThreadNanoseconds();
  for (auto _ : state) {
    kFrame(frame++, screen);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  const double frameNs = (ThreadNanoseconds() - start) / frame;
  state.counters["xM"] = frameNs / copyNs;
  HoldVectorLevel(VectorLevel::k512);
}

template <void (*kFrame)(int, std::vector<uint32_t>&)>
void BM_Frame(benchmark::State& state) {
  TimeFrames<kFrame>(state, ProcessorVectorLevel());
}

// The argument is the vector level: 0 plain, 1 SSE2, 2 AVX2, 3 AVX-512.
template <void (*kFrame)(int, std::vector<uint32_t>&)>
void BM_FrameAt(benchmark::State& state) {
  TimeFrames<kFrame>(state, VectorLevel(state.range(0)));
}

// The general ramp path alone (a ramp of no capped shape), for comparison with the fade's path.
void BM_GammaGeneralRamp(benchmark::State& state) {
  std::vector<uint32_t> a(kFramePixels), b(kFramePixels);
  uint32_t seed = 7;
  for (auto& p : a) p = Noise(seed);
  GammaRamp ramp = IdentityRamp();
  for (int i = 0; i < 256; ++i) ramp.green[i] = uint16_t((255 - i) * 257);
  const double start = ThreadNanoseconds();
  for (auto _ : state) {
    CopyThroughRamp(a.data(), b.data(), kFramePixels, ramp);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  const double ns = (ThreadNanoseconds() - start) / double(state.iterations());
  if (memcpyNanoseconds > 0) state.counters["xM"] = ns / memcpyNanoseconds;
}

// The pieces of the frames, to see where the time goes.
void PartBackground(int, std::vector<uint32_t>&) { DrawPicture(260, 0, 0); }
void PartGlyphs(int frame, std::vector<uint32_t>&) { DrawGlyphs(frame); }
void PartStars(int frame, std::vector<uint32_t>&) { DrawStars(frame); }
void PartStarsUnturned(int frame, std::vector<uint32_t>&) { DrawStars(frame, false); }
void PartPulse(int, std::vector<uint32_t>&) {
  SizeQuad(0, 700, 700);
  TurnQuad(0, 275, 0);
  DrawQuad(0, -30, -110, 255);
}
void PartRose(int frame, std::vector<uint32_t>&) {
  BeginBlending();
  DrawBlendedPicture(1, 192 + frame % 7, 112, 128);
  ResetDrawingTarget();
}
void PartGamma(int, std::vector<uint32_t>& screen) { ShowThroughGamma(screen); }
void PartBigRose(int frame, std::vector<uint32_t>&) {
  BeginBlending();
  DrawBlendedPicture(20, -120 - frame % 5, -50, 128);
  ResetDrawingTarget();
}
void PartFreshStars(int frame, std::vector<uint32_t>&) { DrawFreshStars(frame); }
void PartClear(int, std::vector<uint32_t>&) { ClearFrame(0, 0, 0); }
void PartPetals(int frame, std::vector<uint32_t>&) { DrawPetals(frame); }

// The farewell: the background, the petals over it, the fade's ramp.
void FarewellFrame(int frame, std::vector<uint32_t>& screen) {
  DrawPicture(260, 0, 0);
  DrawPetals(frame);
  ShowThroughGamma(screen);
  ResetDrawingTarget();
}

BENCHMARK(BM_FrameCopyM)->MinTime(0.5);
BENCHMARK(BM_Frame<PartBackground>)->Name("Part/Background");
BENCHMARK(BM_Frame<PartClear>)->Name("Part/Clear");
BENCHMARK(BM_FrameAt<PartGlyphs>)->Name("Part/Glyphs")->DenseRange(0, 3);
BENCHMARK(BM_FrameAt<PartStars>)->Name("Part/Stars")->DenseRange(0, 3);
BENCHMARK(BM_FrameAt<PartStarsUnturned>)->Name("Part/StarsUnturned")->DenseRange(0, 3);
BENCHMARK(BM_FrameAt<PartFreshStars>)->Name("Part/FreshStars")->DenseRange(0, 3);
BENCHMARK(BM_FrameAt<PartPulse>)->Name("Part/Pulse")->DenseRange(0, 3);
BENCHMARK(BM_FrameAt<PartPetals>)->Name("Part/Petals")->DenseRange(0, 3);
BENCHMARK(BM_FrameAt<PartRose>)->Name("Part/Rose")->DenseRange(0, 3);
BENCHMARK(BM_FrameAt<PartBigRose>)->Name("Part/BigRose")->DenseRange(0, 3);
BENCHMARK(BM_FrameAt<PartGamma>)->Name("Part/GammaFade")->DenseRange(0, 3);
BENCHMARK(BM_Frame<TypicalFrame>)->Name("TypicalFrame")->MinTime(1.0);
BENCHMARK(BM_Frame<WorstFrame>)->Name("WorstFrame")->MinTime(1.0);
BENCHMARK(BM_FrameAt<RoseFrame>)->Name("RoseFrame")->DenseRange(0, 3)->MinTime(1.0);
BENCHMARK(BM_FrameAt<DropInFrame>)->Name("DropInFrame")->DenseRange(0, 3)->MinTime(1.0);
BENCHMARK(BM_FrameAt<PulseFrame>)->Name("PulseFrame")->DenseRange(0, 3)->MinTime(1.0);
BENCHMARK(BM_FrameAt<PulseFadingFrame>)->Name("PulseFadingFrame")->DenseRange(0, 3)->MinTime(1.0);
BENCHMARK(BM_FrameAt<PulseMiddleFrame>)->Name("PulseMiddleFrame")->DenseRange(0, 3)->MinTime(1.0);
BENCHMARK(BM_FrameAt<FarewellFrame>)->Name("FarewellFrame")->DenseRange(0, 3)->MinTime(1.0);
BENCHMARK(BM_GammaGeneralRamp)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
