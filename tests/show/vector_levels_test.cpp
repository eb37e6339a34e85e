// The default show's greeting drawn with the loops of every vector level this processor runs: the
// rose's mix, the beat pulse, the swing-away, the drop-in, the scroller and the star bursts, frame
// for frame the same pixels as the plain loops draw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/draw/VectorLevel.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Presentation.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"

namespace {

// Frames 1 to 9,000 at seed 1 reach the bursts over the first background at rest.
constexpr long kFrames = 9000;
constexpr long kEvery = 10;  // frames hashed: every tenth, as shown through the ramp

std::vector<uint64_t> RunGreeting(VectorLevel vectors) {
  HoldVectorLevel(vectors);
  std::vector<uint64_t> hashes;
  HeadlessPlatform platform;
  platform.SetTickCount(1);
  platform.SetFrameLimit(kFrames);
  std::vector<uint32_t> shown(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  platform.OnFrame([&](long frame) {
    if (frame % kEvery != 0) return;
    CopyThroughRamp(BackBuffer(), shown.data(), shown.size(), RampInForce());
    uint64_t hash = 1469598103934665603ull;
    for (const uint32_t p : shown) hash = (hash ^ p) * 1099511628211ull;
    hashes.push_back(hash);
  });
  {
    ShowRun run(&platform);  // a fresh run: nothing left over from the level before
    RunShow();
  }
  HoldVectorLevel(VectorLevel::k512);
  return hashes;
}

TEST(VectorLevelsTest, TheGreetingIsTheSameFramesAtEveryVectorLevel) {
  const std::filesystem::path before = std::filesystem::current_path();
  ASSERT_EQ(chdir(GIFT_SHOW_DIR), 0) << "the default show folder is missing";
  const std::vector<uint64_t> plain = RunGreeting(VectorLevel::kPlain);
  ASSERT_EQ(plain.size(), size_t(kFrames / kEvery));
  for (int v = 1; v <= int(ProcessorVectorLevel()); ++v) {
    const std::vector<uint64_t> vector = RunGreeting(VectorLevel(v));
    ASSERT_EQ(vector.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(vector[i], plain[i]) << "vector level " << v << ", frame " << (i + 1) * kEvery;
    }
  }
  std::filesystem::current_path(before);
}

}  // namespace
