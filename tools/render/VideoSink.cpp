// The video sink on FFmpeg's libraries: the plan of an export (its length, and under a size limit
// the frame rate, the sound's rate and the passes), a progress line while it works, the flash
// check, and a summary at the end.
#include "tools/render/VideoSink.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/draw/Canvas.h"
#include "tools/render/ExportProgress.h"
#include "tools/render/PartialFile.h"
#include "tools/render/SizePlan.h"
#include "tools/render/VideoEncoder.h"
#include "tools/safety/FlashAnalyser.h"
#include "tools/safety/FlashWords.h"
#include "tools/safety/ShowMoment.h"

namespace {

// Only the greeting and the farewell get a prefix; in other scenes the moment stands alone. The
// words come from the show's current state, so they fit a frame only while that frame is the
// current one.
std::string SceneWords() {
  switch (CurrentShowScene()) {
    case ShowScene::greeting: return std::string("greeting: ") + ShowMoment();
    case ShowScene::farewell: return std::string("farewell: ") + ShowMoment();
    default: return ShowMoment();
  }
}

// Adding 500 before the integer division rounds to the nearest thousand: 159,500 becomes 160
// kbit/s, 159,499 becomes 159.
std::string Kbits(int64_t bitsPerSecond) { return std::to_string((bitsPerSecond + 500) / 1000) + " kbit/s"; }

std::string Limit(const RenderOptions& options) {
  return FileSize(options.maxSize) + (options.target.empty() ? "" : " (" + options.target + ")");
}

// x264 keeps its statistics in the file named and in files beside it.
std::vector<std::string> PassLogFiles(const std::string& name) {
  // The .temp names exist while x264 is still writing and are renamed when it closes, so a broken
  // pass can leave either kind behind.
  return {name, name + ".temp", name + ".mbtree", name + ".mbtree.temp"};
}

// What the flash check found, in lines for the end of the export.
std::string FlashReport(const FlashAnalyser& flash) {
  const std::vector<FlashStretch> stretches = flash.Stretches();
  std::string text = "giftshow-render: flash check: " + FlashVerdict(stretches) + "\n";
  for (const FlashStretch& s : stretches)
    text += "  " + DescribeFlashStretch(s, flash.Fps(), flash.Width(), flash.Height()) + "\n";
  if (!stretches.empty())
    text += "giftshow-render: the video is written all the same: warn the people you send it to, or calm "
            "what flashes (the README's \"Flashes\" says how)\n";
  return text;
}

class VideoSink : public RenderSink {
 public:
  // PlanVideo must have run first, since plan.progress is dereferenced here. The sink keeps
  // references to options and plan, so both must outlive it. The analyser gets the video's frame
  // rate, not the show's, because it sees only the frames that WantsFrame lets through.
  VideoSink(const RenderOptions& options, VideoPlan& plan, int pass)
      : options_(options), plan_(plan), pass_(pass), progress_(*plan.progress) {
    if (pass == 1)
      flash_ = std::make_unique<FlashAnalyser>(kScreenWidth, kScreenHeight, options.fps / plan.frameStep);
  }

  bool Open(std::string& error) {
    VideoSettings settings;
    settings.file = options_.video;
    settings.fps = options_.fps / plan_.frameStep;
    settings.width = kScreenWidth;
    settings.height = kScreenHeight;
    settings.scale = options_.scale;
    settings.quality = options_.quality;
    settings.audioBitrate = plan_.audioBitrate;
    // A pass log exists only under a size limit. A third run also opens the encoder as pass 2: it
    // reads the first run's statistics again, with the lower bitrate TryAgain has set.
    if (!plan_.passLog.empty()) {
      settings.pass = pass_ == 1 ? 1 : 2;
      settings.passLog = plan_.passLog;
      settings.videoBitrate = plan_.videoBitrate;
    }
    const bool sized = options_.maxSize > 0;
    progress_.Stage(!sized ? "" : pass_ == 1 ? "pass 1 of 2" : pass_ == 2 ? "pass 2 of 2" : "pass 2 again, a little smaller",
                    plan_.showFrames, options_.fps, sized && pass_ == 1 ? 1 : 0);
    return video_.Open(settings, error);
  }

  // Frames count from 1, so the first is always taken: with a step of 2, frames 1, 3, 5 go to the
  // video and 2, 4, 6 are skipped.
  bool WantsFrame(long frame) const override { return (frame - 1) % plan_.frameStep == 0; }
  void Frame(long, const uint32_t* shown) override {
    video_.AddFrame(shown);
    if (!flash_) return;
    const auto start = std::chrono::steady_clock::now();
    flash_->AddFrame(shown, ShowMoment());
    flashSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Progress counts show frames, skipped ones included, to match the plan_.showFrames total given
  // in Open.
  void FrameDone(long frame) override { progress_.Frame(frame, SceneWords().c_str()); }
  void Sound(const int16_t* samples, size_t frames) override { video_.AddAudio(samples, frames); }
  // A message box may follow; it starts on a clean line.
  void SceneEnded(ShowScene, bool) override { progress_.Clear(); }

  // True means either that the video has its final name or that another pass is needed;
  // plan_.written and plan_.passes tell the two apart. False means the export has failed and the
  // reason has been shown.
  bool Finish(RenderReport& report) override {
    progress_.Clear();
    std::string error;
    const bool finished = video_.Finish(error);
    // Times are added up before the failure test, so the report covers every pass, including
    // failed and discarded ones.
    report.convert += video_.Times().convert;
    report.encode += video_.Times().encode;
    report.flash += flashSeconds_;
    if (!finished) return Failed(error);
    // Stored before the size test: the file may be discarded below, but later passes have no
    // analyser and could not produce these findings again.
    if (flash_) plan_.flashReport = FlashReport(*flash_);
    const uint64_t bytes = video_.FileBytes();
    // A file of exactly the limit is accepted.
    if (options_.maxSize > 0 && bytes > options_.maxSize) return TryAgain(bytes);
    if (!video_.Commit(error)) return Failed(error);
    plan_.written = true;
    report.videoBytes = bytes;
    progress_.Summary(options_.video, video_.Frames(), options_.fps / plan_.frameStep, kScreenWidth * options_.scale,
                      kScreenHeight * options_.scale, video_.Codecs(), bytes);
    if (options_.maxSize > 0 && pass_ == 1)
      progress_.Say("the default quality already fits " + Limit(options_) + ": one pass was enough");
    else if (options_.maxSize > 0)
      progress_.Say("made to fit " + Limit(options_) + ": " + std::to_string(options_.fps / plan_.frameStep) +
                    " frames a second, the picture at " + Kbits(plan_.videoBitrate) + ", the sound at " +
                    Kbits(plan_.audioBitrate));
    return true;
  }

 private:
  bool Failed(const std::string& error) {
    progress_.Say(error + "; " + options_.video + " not written");
    return false;
  }

  // Over the limit: the next pass spends exactly the bits there are, or a little less than the
  // last one when it still came out over.
  bool TryAgain(uint64_t bytes) {
    // The file goes before the next pass, which opens the same name again.
    video_.Discard();
    const double seconds = static_cast<double>(plan_.showFrames) / options_.fps;
    if (pass_ == 1) {
      // What is neither picture nor sound is the container's own cost: 10,000,000 bytes with
      // 8,500,000 of picture and 1,400,000 of sound leave 100,000.
      const uint64_t overhead = bytes - video_.VideoBytes() - video_.AudioBytes();
      plan_.videoBitrate = PictureBitrateFor(options_.maxSize, seconds, video_.AudioBytes(), overhead);
    } else if (pass_ == 2) {
      const double over = static_cast<double>(bytes) / static_cast<double>(options_.maxSize);
      // Scaled down by the overshoot, then 3% more as a margin: 2,000,000 bits per second that
      // gave 10.5 MB against a limit of 10 MB becomes 2,000,000 / 1.05 * 0.97, about 1,847,619.
      plan_.videoBitrate = static_cast<int64_t>(static_cast<double>(plan_.videoBitrate) / over * 0.97);
    } else {
      return Failed("the video came out over " + Limit(options_) + " twice");
    }
    // Raising the count asks for one more run of the show; with the branch above, it never passes
    // 3.
    plan_.passes = pass_ + 1;
    return true;
  }

  const RenderOptions& options_;
  VideoPlan& plan_;
  int pass_;
  ExportProgress& progress_;
  std::unique_ptr<FlashAnalyser> flash_;  // the first pass's frames, checked for flashes
  double flashSeconds_ = 0;               // spent in the flash check
  VideoEncoder video_;
};

}  // namespace

bool PlanVideo(const RenderOptions& options, uint32_t seed, VideoPlan& plan) {
  std::string error;
  if (!CheckVideoFile(options.video, error)) {
    std::fprintf(stderr, "giftshow-render: %s\n", error.c_str());
    return false;
  }
  plan.progress = std::make_shared<ExportProgress>(stderr);
  ExportProgress& progress = *plan.progress;
  SetInterruptNote(progress.InterruptLine(), 2);
  // The show's course without drawing: seconds, against the minutes of the export.
  progress.Stage("measuring the show", 0, options.fps, 0);
  progress.Frame(0, "");
  plan.showFrames = CountShowFrames(options, seed);
  progress.Clear();
  plan.audioBitrate = options.audioBitrate;
  // Without a limit passLog stays empty, which is what keeps the export to one pass.
  if (options.maxSize == 0) return true;

  // Length comes from show frames at the show's own rate, before any frame step: 10,800 frames at
  // 60 fps are 180 seconds.
  const double seconds = static_cast<double>(plan.showFrames) / options.fps;
  const SizePlan sized = PlanSize(options.maxSize, seconds, options.fps, options.audioBitrate);
  if (!sized.watchable) {
    progress.Say("a " + ShowTime(seconds) + " video in " + Limit(options) + " would give the picture only " +
                 Kbits(sized.videoBitrate) + ", too little to watch (it needs " + Kbits(sized.leastVideoBitrate) +
                 "; about " + FileSize(sized.leastBytes) + " in all). Nothing written. Send the gift page "
                 "instead: giftshow-pack makes one web page that plays the show exactly, at a fraction of "
                 "the size (the README's \"Send it as a web page\")");
    SetInterruptNote("", 2);
    return false;
  }
  plan.frameStep = sized.frameStep;
  plan.audioBitrate = sized.audioBitrate;
  std::error_code ignored;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
  // The error_code overload does not throw; without a temporary folder the statistics go to the
  // current one.
  if (ignored) folder = ".";
  // The process id keeps exports running at the same time from sharing statistics.
  plan.passLog = (folder / ("giftshow-" + std::to_string(::getpid()) + ".x264")).string();
  // Registered before any pass creates them, so an interrupt at any point can clear them; EndVideo
  // takes them off again.
  for (const std::string& file : PassLogFiles(plan.passLog)) RemoveOnInterrupt(file);
  return true;
}

std::unique_ptr<RenderSink> MakeVideoSink(const RenderOptions& options, VideoPlan& plan, int pass) {
  auto sink = std::make_unique<VideoSink>(options, plan, pass);
  std::string error;
  // On failure the sink is destroyed on return, and its encoder removes any unfinished file.
  if (sink->Open(error)) return sink;
  std::fprintf(stderr, "giftshow-render: %s\n", error.c_str());
  return nullptr;
}

void EndVideo(VideoPlan& plan) {
  if (!plan.passLog.empty()) {
    for (const std::string& file : PassLogFiles(plan.passLog)) {
      // Names that were never created just fail to be removed, which is ignored. Removal comes
      // before KeepOnInterrupt so that an interrupt between the two still finds the file
      // registered.
      std::remove(file.c_str());
      KeepOnInterrupt(file);
    }
  }
  SetInterruptNote("", 2);
  // The findings warn about a video that exists, so a failed export prints none.
  if (plan.written) std::fputs(plan.flashReport.c_str(), stderr);
}
