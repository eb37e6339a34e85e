// giftshow-render --video: the written file read back through FFmpeg's libraries: frame count and
// stamps, pictures against the frames as shown, the sound's start, length and timing under the
// picture, and the failures that must leave no file behind.
#if GIFT_VIDEO
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "platform/decode/PictureDecode.h"
#include "render/DecodedVideo.h"
#include "render/RenderRuns.h"
#include "support/TestFiles.h"
#include "tools/content/writers/XmWriter.h"

namespace {

using testsupport::Quoted;
using testsupport::ReadVideo;
using testsupport::Render;
using testsupport::TempFolder;
namespace fs = std::filesystem;

// A silent module that reaches order 9 after nine one-row orders, then plays 64-row patterns:
// the greeting frees the rose, pulses, and starts the scroller and bursts within a second.
XmModule QuickModule() {
  XmModule m;
  m.name = "quick";
  m.channels = 2;
  // A tick lasts 2.5 / bpm seconds, here 10 ms, and with speed 1 a row is one tick. The nine
  // one-row orders are over after 90 ms, and a 64-row pattern takes 640 ms.
  m.speed = 1;
  m.bpm = 250;
  // Pattern 0 gets one row and pattern 1 gets 64; the order list below refers to them by these
  // positions.
  for (int rows : {1, 64}) {
    XmPattern p;
    p.rows = rows;
    p.cells.assign(static_cast<size_t>(rows * m.channels), XmNote{});
    m.patterns.push_back(p);
  }
  m.orders.assign(9, 0);
  m.orders.resize(24, 1);
  return m;
}

// The default show's files, but with a soundtrack that hurries to the scroller: a folder whose
// first few hundred frames are full of sharp, saturated text and stars.
const TempFolder& QuickShow() {
  // Both statics are set up on the first call and shared by the tests that follow, so a test must
  // not write into this folder.
  static const TempFolder folder(TempFolder::kElsewhere, "quick-show");
  static const bool filled = [] {
    // The soundtrack is left out of the links on purpose: saving the quick module through a link
    // would overwrite the real show's music.
    for (const auto& entry : fs::directory_iterator(GIFT_SHOW_DIR))
      if (entry.path().filename() != "soundtrack.xm")
        fs::create_symlink(entry.path(), folder.path() / entry.path().filename());
    return SaveXm(QuickModule(), folder.PathOf("soundtrack.xm"));
  }();
  // Checked on every call, so each test that uses the folder reports a failed setup, not just the
  // first.
  EXPECT_TRUE(filled);
  return folder;
}

// Peak signal-to-noise ratio of two planes of 8-bit samples, dB.
double Psnr(const std::vector<double>& reference, const std::vector<uint8_t>& decoded) {
  EXPECT_EQ(reference.size(), decoded.size());
  double sum = 0;
  // Stops at the shorter plane, so a size mismatch is reported above without reading past an end.
  for (size_t i = 0; i < std::min(reference.size(), decoded.size()); ++i) {
    const double d = reference[i] - decoded[i];
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(reference.size());
  // Equal planes would divide by zero, so 99 stands for a perfect match. For scale, 40 dB is a
  // mean square error of about 6.5, or roughly 2.5 levels out of 255.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The PNG's pixels in video levels: BT.601 limited range, computed in floating point, each
// chroma sample the mean of its 2 x 2 pixels; the picture enlarged by scale first.
struct ReferencePlanes {
  std::vector<double> y, cb, cr;
};

// Builds the planes row by row in the order Take stores them, so that Psnr can pair samples by
// index. The values stay unrounded.
ReferencePlanes FromPng(const std::string& path, int scale) {
  const std::string bytes = testsupport::ReadText(path);
  DecodedPicture png;
  EXPECT_TRUE(DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), png)) << path;
  const int w = png.width * scale, h = png.height * scale;
  // Dividing by scale repeats each pixel: at scale 3, columns 3, 4 and 5 all read PNG column 1.
  // The shift picks red (16), green (8) or blue (0), brought to 0..1.
  auto rgb = [&](int x, int y, int shift) {
    return static_cast<double>((png.pixels[static_cast<size_t>(y / scale) * png.width + x / scale] >> shift) & 0xFF) / 255;
  };
  ReferencePlanes r;
  // Black gives 16 and white 16 + 65.481 + 128.553 + 24.966 = 235, the two ends of limited range.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      r.y.push_back(16 + 65.481 * rgb(x, y, 16) + 128.553 * rgb(x, y, 8) + 24.966 * rgb(x, y, 0));
  // Width and height must be even, or the last 2 x 2 block would reach outside the picture. For a
  // grey block the weights cancel out and both chroma samples are 128.
  for (int y = 0; y < h; y += 2) {
    for (int x = 0; x < w; x += 2) {
      double R = 0, G = 0, B = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          R += rgb(x + dx, y + dy, 16) / 4;
          G += rgb(x + dx, y + dy, 8) / 4;
          B += rgb(x + dx, y + dy, 0) / 4;
        }
      r.cb.push_back(128 - 37.797 * R - 74.203 * G + 112.0 * B);
      r.cr.push_back(128 + 112.0 * R - 93.786 * G - 18.214 * B);
    }
  }
  return r;
}

// Sorted because a directory is listed in no fixed order, and the tests compare whole lists.
// Subfolders are listed too.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(VideoExport, FramesStampsPicturesAndSoundOfAShowRun) {
  TempFolder out;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  const std::string video = out.PathOf("show.mp4"), png = out.PathOf("frame300.png");
  const auto run = Render(QuickShow().path().string(),
                          "--seed 5 --frames 320 --png 300:" + Quoted(png) + " --video " + Quoted(video), scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 320 frames at 60 a second are 5.33 s.
  EXPECT_NE(run.err.find("wrote " + video + " (0:05.33, 320 frames at 60 fps, 640x480, H.264 and AAC"),
            std::string::npos) << run.err;
  // The exact list also shows that the export left no temporary file beside its result.
  EXPECT_EQ(FilesIn(out.path()), (std::vector<std::string>{"frame300.png", "show.mp4"}));

  const auto decoded = ReadVideo(video, {300});
  EXPECT_EQ(decoded.videoCodec, "h264");
  EXPECT_EQ(decoded.audioCodec, "aac");
  EXPECT_EQ(decoded.width, 640);
  EXPECT_EQ(decoded.height, 480);
  EXPECT_EQ(decoded.pixelFormat, AV_PIX_FMT_YUV420P);
  EXPECT_EQ(decoded.range, AVCOL_RANGE_MPEG);
  EXPECT_EQ(decoded.matrix, AVCOL_SPC_SMPTE170M);
  EXPECT_EQ(decoded.primaries, AVCOL_PRI_SMPTE170M);
  EXPECT_EQ(decoded.transfer, AVCOL_TRC_SMPTE170M);

  // Every frame once, frame k at exactly k / 60 s.
  ASSERT_EQ(decoded.framePts.size(), 320u);
  // The file chooses its own time base, so stamps are compared by cross-multiplying whole numbers,
  // with no rounding. In a base of 1/15360, frame 1 would have to be stamped 256, since 256 * 60 =
  // 15360.
  const AVRational base = decoded.videoTimeBase;
  for (size_t k = 0; k < decoded.framePts.size(); ++k)
    ASSERT_EQ(decoded.framePts[k] * base.num * 60, static_cast<int64_t>(k) * base.den) << "frame " << k;

  // The sound starts with the picture (the encoder's priming hidden) and lasts as long.
  EXPECT_DOUBLE_EQ(decoded.videoStart, 0);
  EXPECT_DOUBLE_EQ(decoded.audioStart, 0);
  EXPECT_DOUBLE_EQ(decoded.firstAudioPts, 0);
  EXPECT_EQ(decoded.sampleRate, 44100);
  // At 44100 Hz a frame of 1/60 s holds 735 samples, 235200 in all. The tolerance of 1024 is one
  // AAC frame, as the encoder works in whole frames.
  EXPECT_NEAR(static_cast<double>(decoded.left.size()), 320 * 735, 1024);

  // Frame 300 (scroller text and stars on black) against the PNG of the same frame.
  ASSERT_EQ(decoded.kept.size(), 1u);
  const ReferencePlanes reference = FromPng(png, 1);
  // Chroma is held to the same limit as luma, since a wrong matrix or range would shift the
  // colours even where the text looks sharp.
  EXPECT_GE(Psnr(reference.y, decoded.kept[0].y), 40);
  EXPECT_GE(Psnr(reference.cb, decoded.kept[0].cb), 40);
  EXPECT_GE(Psnr(reference.cr, decoded.kept[0].cr), 40);
}

TEST(VideoExport, ScaleEnlargesByWholePixelsAndQualitySetsTheRateFactor) {
  TempFolder out;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  const std::string png = out.PathOf("frame60.png");
  struct Case {
    std::string args;
    int width;
    double minPsnr, maxPsnr;  // luma, dB
  };
  // The upper bound matters for --quality 45 alone: the picture must be clearly worse than the
  // default, which proves that the option reached the encoder. For the other two, 99 is the most
  // Psnr returns for a match.
  const Case cases[] = {
      {"--scale 3", 1920, 40, 99},
      {"--quality 45", 640, 0, 35},  // visibly worse, and smaller than the default below
      {"", 640, 38, 99},
  };
  std::vector<uintmax_t> sizes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The same name in each round, so the later runs also have to replace an existing file.
    const std::string video = out.PathOf("v.mp4");
    const auto run = Render(QuickShow().path().string(),
                            "--seed 5 --frames 60 --png 60:" + Quoted(png) + " --video " + Quoted(video) + " " + c.args,
                            scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto decoded = ReadVideo(video, {60});
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.width * 3 / 4);
    ASSERT_EQ(decoded.kept.size(), 1u);
    // The width gives the scale back: 1920 / 640 = 3. The PNG is enlarged by that factor, so
    // blurred enlargement in the video would lower the result.
    const double psnr = Psnr(FromPng(png, c.width / 640).y, decoded.kept[0].y);
    EXPECT_GE(psnr, c.minPsnr);
    EXPECT_LE(psnr, c.maxPsnr);
    sizes.push_back(fs::file_size(video));
  }
  // Compares the --quality 45 file with the default one; both show the same 60 frames at the same
  // size.
  EXPECT_LT(sizes[1], sizes[2]);
}

// A module that clicks once, sharply, at order 9 row 0 (row boundaries fall between frames).
XmModule ClickModule() {
  XmModule m;
  m.name = "click";
  m.channels = 2;
  // A tick is 2.5 / 125 s = 20 ms, so a row of three ticks lasts 60 ms, or 3.6 frames at 60 a
  // second, and a pattern of four rows 240 ms.
  m.speed = 3;
  m.bpm = 125;
  for (int pattern = 0; pattern < 2; ++pattern) {
    XmPattern p;
    p.rows = 4;
    p.cells.assign(static_cast<size_t>(p.rows * m.channels), XmNote{});
    // Only the first cell of pattern 1 has a note: row 0, first channel. Pattern 0 stays silent.
    if (pattern == 1) {
      p.cells[0].note = 49;  // C-4
      p.cells[0].instrument = 1;
    }
    m.patterns.push_back(p);
  }
  // The single 1 stands at index 9, the position the test looks for in the trace.
  m.orders = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  XmSample click;
  click.name = "click";
  // The sample is at full level from its first value, so the click has a steep start that can be
  // located precisely.
  click.data.assign(200, 127);
  XmInstrument instrument;
  instrument.name = "click";
  instrument.samples.push_back(click);
  m.instruments.push_back(instrument);
  return m;
}

// The parameter is the file name's ending, which selects the container.
class AudioVideoAlignment : public ::testing::TestWithParam<const char*> {};

TEST_P(AudioVideoAlignment, TheClickSoundsUnderTheFrameThatReportsItsRow) {
  TempFolder show(TempFolder::kElsewhere, std::string("click-show-") + GetParam());
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  ASSERT_TRUE(SaveXm(ClickModule(), show.PathOf("soundtrack.xm")));
  const std::string video = show.PathOf(std::string("click.") + GetParam());
  const auto run = Render(show.path().string(), "--seed 1 --frames 200 --trace --video " + Quoted(video), scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::smatch line;
  // The search returns the first match, and [^\n]* keeps it within one trace line, so this is the
  // frame where the row is first reported.
  ASSERT_TRUE(std::regex_search(run.out, line, std::regex("frame=([0-9]+) [^\n]*pos=9 row=0"))) << run.out;
  const long frame = std::stol(line[1]);
  const auto decoded = ReadVideo(video);
  ASSERT_EQ(decoded.framePts.size(), 200u);
  EXPECT_NEAR(decoded.firstAudioPts, 0, 1e-9);
  // Measured in seconds at the file's own sample rate, so the check does not depend on the rate a
  // container's sound uses.
  EXPECT_NEAR(static_cast<double>(decoded.left.size()) / decoded.sampleRate, 200.0 / 60, 1024.0 / decoded.sampleRate);

  // The onset: the first sample above half the peak; silence before it.
  float peak = 0;
  for (size_t i = 0; i < decoded.left.size(); ++i) peak = std::max({peak, std::fabs(decoded.left[i]), std::fabs(decoded.right[i])});
  // In a silent track the peak would be 0 and the search below would stop at sample 0 as if it had
  // found a click.
  ASSERT_GT(peak, 0.005f);
  size_t onset = 0;
  // Lossy coding can smear a little sound ahead of a sharp attack; half the peak passes over that.
  while (onset < decoded.left.size() && std::max(std::fabs(decoded.left[onset]), std::fabs(decoded.right[onset])) < peak / 2)
    ++onset;
  const double onsetSeconds = static_cast<double>(onset) / decoded.sampleRate;
  // Frame F (from 1) is shown from (F - 1) / 60 s on.
  const double frameSeconds = static_cast<double>(frame - 1) / 60;
  // Nine patterns of 240 ms put the click 2.16 s into the song. Frames 130 and 131 begin at 2.15 s
  // and 2.167 s, so reporting the row at either one is within the allowed frame.
  EXPECT_NEAR(onsetSeconds, frameSeconds, 1.0 / 60) << "click at " << onsetSeconds << " s, frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(Containers, AudioVideoAlignment, ::testing::Values("mp4", "webm"));

TEST(VideoExport, AFileThatCannotBeWrittenIsRefusedBeforeTheShowStarts) {
  TempFolder folder;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  folder.WriteText("plain", "a file, not a folder");
  // A folder with a valid video name, so the ending passes and the refusal has to come from what
  // is already there.
  fs::create_directory(folder.path() / "sub.mp4");
  const std::string cases[][2] = {
      {"show.avi", "cannot tell the video type"},
      {"show", "cannot tell the video type"},
      {"missing/show.mp4", "cannot write"},
      {"plain/show.mp4", "cannot write"},
      {"sub.mp4", "is a folder"},
  };
  // Compared after every case, so a refused export may neither leave a partial file nor remove
  // what was there.
  const auto before = FilesIn(folder.path());
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    const auto run = Render(folder.path().string(), "--trace --frames 50 --video " + Quoted(file), scratch);
    // Code 1, not the 2 of a malformed command line: the options are well formed, but the target
    // cannot be used.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    // With --trace a running show prints to standard output, so the missing word shows that the
    // refusal came first.
    EXPECT_EQ(run.out.find("start"), std::string::npos) << "the show ran: " << run.out;
    EXPECT_EQ(FilesIn(folder.path()), before);
  }
}

TEST(VideoExport, AnInterruptedExportLeavesNoFileAndSaysSo) {
  TempFolder folder;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  const std::string video = folder.PathOf("show.mp4"), err = scratch.PathOf("err.txt");
  // Started with fork and exec instead of Render, which waits for the program to end and runs it
  // through a shell. Here the test needs the program's own process id to signal it midway.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child leaves through _exit on failure, so that it does not run the test program's exit
    // handlers or flush its copied output buffers.
    if (chdir(GIFT_SHOW_DIR) != 0) _exit(127);
    if (freopen(err.c_str(), "w", stderr) == nullptr) _exit(127);
    // The passes' statistics go to the temporary folder: here, the scratch folder.
    setenv("TMPDIR", scratch.path().c_str(), 1);
    execl(GIFT_RENDER, GIFT_RENDER, "--seed", "1", "--for", "email", "--video", video.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once the first pass is under way, stop the export as a person would.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool started = false;
  while (!started && std::chrono::steady_clock::now() < give_up) {
    // Both signs are needed: the message on standard error, and one file in the target folder, the
    // unfinished video that must be gone later.
    started = testsupport::ReadText(err).find("Viewing will borrow") != std::string::npos &&
              FilesIn(folder.path()).size() == 1;
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGINT);
  int status = 0;
  // The child is collected before `started` is checked, so no process is left behind even when the
  // wait above timed out.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(started);
  // The program has to end by the signal itself, not by an ordinary exit code, so that its caller
  // can tell it was interrupted.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(FilesIn(folder.path()).empty());
  // Only the redirected standard error is left, so the passes' statistics were removed as well.
  EXPECT_EQ(FilesIn(scratch.path()), std::vector<std::string>{"err.txt"});
  const std::string said = testsupport::ReadText(err);
  EXPECT_NE(said.find("giftshow-render: cancelled: nothing written\n"), std::string::npos) << said;
}

TEST(VideoExport, AMaxSizeLandsJustUnderItAndPlaysTheSameShow) {
  TempFolder out;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  const std::string video = out.PathOf("sized.mp4"), png = out.PathOf("sized.png"), plainPng = out.PathOf("plain.png");
  const auto run = Render(QuickShow().path().string(),
                          "--seed 5 --frames 600 --trace --png 300:" + Quoted(png) + " --max-size 300k --video " + Quoted(video),
                          scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const uintmax_t bytes = fs::file_size(video);
  // The lower bound is 85 % of the limit: a file far below it would have given away picture
  // quality for nothing.
  EXPECT_LE(bytes, 300000u);
  EXPECT_GE(bytes, 255000u);
  EXPECT_NE(run.err.find("made to fit 300 kB: 30 frames a second"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("flash check: "), std::string::npos) << run.err;
  EXPECT_EQ(FilesIn(out.path()), (std::vector<std::string>{"sized.mp4", "sized.png"}));

  // Every run of the export plays the same show: its trace and frames are a plain run's.
  const auto plain = Render(QuickShow().path().string(), "--seed 5 --fps 60 --frames 600 --trace --png 300:" + Quoted(plainPng), scratch);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  // Equal text also means that the trace appears just once, however many times the export plays
  // the show. The PNG of frame 300 likewise counts the show's own 60 frames a second, not the
  // video's 30.
  EXPECT_EQ(run.out, plain.out);
  EXPECT_EQ(testsupport::ReadText(png), testsupport::ReadText(plainPng));

  // Every other frame at 30 a second, the sound as long as the picture.
  const auto decoded = ReadVideo(video);
  ASSERT_EQ(decoded.framePts.size(), 300u);
  const AVRational base = decoded.videoTimeBase;
  for (size_t k = 0; k < decoded.framePts.size(); ++k)
    ASSERT_EQ(decoded.framePts[k] * base.num * 30, static_cast<int64_t>(k) * base.den) << "frame " << k;
  // The sound is not thinned out with the pictures: 600 show frames of 735 samples are 441000, or
  // 10 s.
  EXPECT_NEAR(static_cast<double>(decoded.left.size()), 600 * 735, 2048);
}

TEST(VideoExport, ASizeTheDefaultQualityFitsTakesOnePass) {
  TempFolder out;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  const std::string video = out.PathOf("roomy.mp4");
  // Two seconds of show against a limit of 100 MB, so the size cannot force a lower quality.
  const auto run = Render(QuickShow().path().string(), "--seed 5 --frames 120 --for signal --video " + Quoted(video), scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("the default quality already fits 100.0 MB (signal): one pass was enough"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadVideo(video).framePts.size(), 120u);
}

TEST(VideoExport, ASizeTooSmallToWatchIsRefusedWithTheGiftPageSuggested) {
  TempFolder out;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  const auto run = Render(QuickShow().path().string(),
                          "--seed 5 --frames 600 --max-size 40k --video " + Quoted(out.PathOf("tiny.mp4")), scratch);
  // 40 kB over 10 s leaves 32 kbit/s for picture and sound together.
  EXPECT_EQ(run.exitCode, 1);
  for (const char* words : {"too little to watch", "Nothing written", "gift page", "giftshow-pack"})
    EXPECT_NE(run.err.find(words), std::string::npos) << words << "\n" << run.err;
  EXPECT_TRUE(FilesIn(out.path()).empty());
}

// Top-level boxes of an MP4 file in their order.
std::vector<std::string> Mp4Boxes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> boxes;
  uint8_t header[8];
  uint64_t at = 0;
  // A box begins with a four-byte size, high byte first, and a four-byte type. The size counts the
  // header too, so adding it to `at` leads to the next box; the loop ends when no full header can
  // be read.
  while (in.seekg(static_cast<std::streamoff>(at)) && in.read(reinterpret_cast<char*>(header), 8)) {
    uint64_t size = (uint64_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    boxes.emplace_back(reinterpret_cast<char*>(header + 4), 4);
    // A size of 1 means that the real one follows the type as eight bytes, as needed for boxes of
    // 4 GB and more.
    if (size == 1) {
      uint8_t wide[8];
      in.read(reinterpret_cast<char*>(wide), 8);
      size = 0;
      for (uint8_t b : wide) size = size << 8 | b;
    }
    // A size of 0 means that the box runs to the end of the file. Its name is already stored, and
    // going on would read the same header forever.
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

TEST(VideoExport, AnOrdinaryPlayerSeesBothStreamsFromTimeZeroAndTheIndexFirst) {
  if (std::system("ffprobe -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffprobe";
  TempFolder folder;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  const std::string video = folder.PathOf("probe.mp4");
  ASSERT_EQ(Render(QuickShow().path().string(), "--seed 2 --frames 90 --video " + Quoted(video), scratch).exitCode, 0);
  const std::string report = scratch.PathOf("probe.txt");
  ASSERT_EQ(std::system(("ffprobe -v error -show_entries stream=codec_name,start_time,nb_frames,pix_fmt,color_space "
                         "-of compact " + Quoted(video) + " >" + Quoted(report)).c_str()), 0);
  const std::string probe = testsupport::ReadText(report);
  // The fields stand in the order ffprobe prints them, which is not the order they were asked for
  // in.
  EXPECT_NE(probe.find("codec_name=h264|pix_fmt=yuv420p|color_space=smpte170m|start_time=0.000000|nb_frames=90"),
            std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_name=aac|start_time=0.000000|"), std::string::npos) << probe;
  const auto boxes = Mp4Boxes(video);
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  ASSERT_NE(moov, boxes.end());
  ASSERT_NE(mdat, boxes.end());
  // moov is the index and mdat the media data. With the index first, a player can start before it
  // has the whole file.
  EXPECT_LT(moov, mdat);
}

}  // namespace
#endif  // GIFT_VIDEO
