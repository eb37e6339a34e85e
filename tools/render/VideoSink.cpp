// The video sink on FFmpeg's libraries, with a progress line while it works and a summary at the end.
#include "tools/render/VideoSink.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/draw/Canvas.h"
#include "tools/render/ExportProgress.h"
#include "tools/render/VideoEncoder.h"

namespace {

const char* SceneWord(ShowScene scene) {
  switch (scene) {
    case ShowScene::greeting: return "greeting";
    case ShowScene::farewell: return "farewell";
    default: return "between scenes";
  }
}

class VideoSink : public RenderSink {
 public:
  explicit VideoSink(const RenderOptions& options)
      : file_(options.video), scale_(options.scale), progress_(stderr, options.fps) {}
  bool Open(const VideoSettings& settings, std::string& error) { return video_.Open(settings, error); }

  bool WantsFrame(long) const override { return true; }
  void Frame(long frame, const uint32_t* shown) override {
    video_.AddFrame(shown);
    progress_.Frame(frame, SceneWord(scene_));
  }
  void Sound(const int16_t* samples, size_t frames) override { video_.AddAudio(samples, frames); }
  void SceneStarting(ShowScene scene) override { scene_ = scene; }
  // A message box may follow; it starts on a clean line.
  void SceneEnded(ShowScene, bool) override {
    scene_ = ShowScene::none;
    progress_.Clear();
  }
  bool Finish(RenderReport& report) override {
    std::string error;
    const bool written = video_.Finish(error);
    if (written) {
      progress_.Summary(file_, video_.Frames(), kScreenWidth * scale_, kScreenHeight * scale_,
                        video_.Codecs(), video_.FileBytes());
    } else {
      progress_.Clear();
      std::fprintf(stderr, "giftshow-render: %s; %s not written\n", error.c_str(), file_.c_str());
    }
    report.convert += video_.Times().convert;
    report.encode = video_.Times().encode;
    report.videoBytes = video_.FileBytes();
    return written;
  }

 private:
  std::string file_;
  int scale_;
  ShowScene scene_ = ShowScene::none;  // the scene being encoded, for the progress line
  VideoEncoder video_;
  ExportProgress progress_;
};

}  // namespace

std::unique_ptr<RenderSink> MakeVideoSink(const RenderOptions& options) {
  VideoSettings settings;
  settings.file = options.video;
  settings.fps = options.fps;
  settings.width = kScreenWidth;
  settings.height = kScreenHeight;
  settings.scale = options.scale;
  settings.quality = options.quality;
  auto sink = std::make_unique<VideoSink>(options);
  std::string error;
  if (sink->Open(settings, error)) return sink;
  std::fprintf(stderr, "giftshow-render: %s\n", error.c_str());
  return nullptr;
}
