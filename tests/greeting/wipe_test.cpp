// Picture wipe: drop-in and slide-away frame by frame, at rest, the release rule, missing pictures.
#include <cmath>
#include <optional>
#include <vector>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingFixture.h"

namespace {

constexpr uint32_t kStale = 0x00FFFFFF;  // what the previous frame left in the back buffer

// Background n is 2 x 480 pixels; row r has colour tag(n) + r, so any visible pixel tells its y.
uint32_t Tag(int picture) { return static_cast<uint32_t>(picture - 259) << 20; }

class WipeTest : public GreetingFixture {
 protected:
  void SetUp() override {
    GreetingFixture::SetUp();
    for (int picture = 260; picture <= 263; ++picture) {
      const uint32_t tag = Tag(picture);
      LoadTestPicture(picture, 2, 480, [tag](int, int y) { return tag + static_cast<uint32_t>(y); });
    }
    GreetingState& s = greetingState;  // scene start, then the end of the swing-away
    s.wipeOffset = -480.0f;
    s.wipeVelocity = 6.8f;
    s.backgroundPicture = 260;
    s.wipeMode = 0;
    s.wipeOn = 1;
  }

  // The y at which a background picture shows in column 0, or nothing when it does not show.
  static std::optional<int> DrawnAt(int picture) {
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint32_t c = PixelAt(0, y);
      if ((c & 0x00F00000u) == Tag(picture)) return y - static_cast<int>(c & 0xFFFFu);
    }
    return std::nullopt;
  }

  // Steps one frame over a stale back buffer.
  static void Frame() {
    FillBackBuffer(kStale);
    StepPictureWipe();
  }

  // Every pixel of column 0 above the picture drawn at y (or all of it) is the colour.
  static void ExpectAbove(int y, uint32_t colour) {
    for (int row = 0; row < y && row < kScreenHeight; ++row) ASSERT_EQ(PixelAt(0, row), colour) << row;
  }
};

TEST_F(WipeTest, DropInFallsSlowerEachFrameAndRestsFromThe102ndFrame) {
  const std::vector<int> firstFrames = {-480, -473, -466, -460, -453};
  std::vector<std::optional<int>> drawn;
  for (int frame = 1; frame <= 104; ++frame) {
    Frame();
    drawn.push_back(DrawnAt(260));
    if (frame == 1) ExpectAbove(kScreenHeight, 0u);  // only the black frame shows
    if (frame <= 100) {
      EXPECT_EQ(greetingState.wipeMode, 0) << frame;
    }
    if (frame == 101) {
      EXPECT_EQ(greetingState.wipeMode, 2);
      EXPECT_EQ(greetingState.wipeOffset, 0.0f);
      EXPECT_EQ(greetingState.wipeVelocity, 0.0f);
      ExpectAbove(2, 0u);  // the frame is black where the picture does not yet reach
    }
  }
  EXPECT_FALSE(drawn[0].has_value()) << "at -480 a 480-row picture lies wholly above the screen";
  for (size_t i = 1; i < firstFrames.size(); ++i) EXPECT_EQ(drawn[i], firstFrames[i]) << "frame " << i + 1;
  for (int frame = 6; frame <= 100; ++frame) {
    ASSERT_TRUE(drawn[static_cast<size_t>(frame - 1)].has_value());
    EXPECT_LT(*drawn[static_cast<size_t>(frame - 1)], 2) << frame;
    EXPECT_GT(*drawn[static_cast<size_t>(frame - 1)], *drawn[static_cast<size_t>(frame - 2)]) << frame;
  }
  EXPECT_EQ(drawn[100], 2) << "the 101st frame draws 2 pixels below rest";
  EXPECT_EQ(drawn[101], 0);
  EXPECT_EQ(drawn[103], 0);
  EXPECT_EQ(greetingState.backgroundPicture, 260);
}

TEST_F(WipeTest, SlideAwayUncoversTheNextPictureIn128Frames) {
  GreetingState& s = greetingState;
  s.wipeMode = 2;
  s.wipeOffset = 0.0f;
  s.wipeVelocity = 0.0f;
  Frame();
  EXPECT_EQ(DrawnAt(260), 0);
  EXPECT_FALSE(DrawnAt(261).has_value()) << "at rest the next picture is not drawn";

  s.wipeMode = 1;  // the scroller met "*"
  for (int frame = 1; frame <= 129; ++frame) {
    Frame();
    if (frame <= 5) {
      EXPECT_EQ(DrawnAt(260), 0) << frame;
    }
    if (frame == 6) {
      EXPECT_EQ(DrawnAt(260), 1);
    }
    if (frame == 64) {
      const std::optional<int> y = DrawnAt(260);
      ASSERT_TRUE(y.has_value());
      ASSERT_GT(*y, 0);
      EXPECT_EQ(DrawnAt(261), 0) << "the next picture lies beneath, at the origin";
    }
    if (frame < 128) {
      EXPECT_EQ(s.wipeMode, 1) << frame;
    }
    if (frame == 127) {
      EXPECT_TRUE(DrawnAt(260).has_value());
    }
    if (frame == 128) {
      EXPECT_FALSE(DrawnAt(260).has_value()) << "at y = 480 the outgoing picture is not drawn";
      EXPECT_EQ(DrawnAt(261), 0);
      EXPECT_EQ(s.wipeMode, 2);
      EXPECT_EQ(s.backgroundPicture, 261);
      EXPECT_EQ(s.wipeOffset, 0.0f);
      EXPECT_EQ(s.wipeVelocity, 0.0f);
    }
    if (frame == 129) {
      EXPECT_EQ(DrawnAt(261), 0);
      EXPECT_FALSE(DrawnAt(262).has_value()) << "at rest the frame beneath is black";
    }
  }
}

TEST_F(WipeTest, SlideAwayReleasesThePictureThatLeftFromThe262ndOn) {
  GreetingState& s = greetingState;
  s.wipeMode = 2;
  s.wipeOffset = 0.0f;
  s.wipeVelocity = 0.0f;
  const int expectedLoaded[][4] = {
      // pictures 260..263 loaded after each slide-away
      {1, 1, 1, 1},  // after the first: 260 stays
      {1, 0, 1, 1},  // after the second: 261 released
      {1, 0, 0, 1},
  };
  for (int wipe = 0; wipe < 3; ++wipe) {
    s.wipeMode = 1;
    int frames = 0;
    while (s.wipeMode == 1 && frames < 1000) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, 128);
    EXPECT_EQ(s.backgroundPicture, 261 + wipe);
    for (int picture = 260; picture <= 263; ++picture) {
      EXPECT_EQ(GetPictureWidth(picture) != 0, expectedLoaded[wipe][picture - 260] != 0)
          << "picture " << picture << " after slide-away " << wipe + 1;
    }
  }
}

TEST_F(WipeTest, StarDuringTheDropInTurnsItIntoASlideAwayFromTheSameOffsetAndSpeed) {
  GreetingState& s = greetingState;
  for (int frame = 1; frame <= 50; ++frame) Frame();
  const float offset = s.wipeOffset;
  const float velocity = s.wipeVelocity;
  s.wipeMode = 1;
  Frame();
  EXPECT_EQ(DrawnAt(261), 0) << "the next picture lies beneath from this frame on";
  EXPECT_EQ(DrawnAt(260), static_cast<int>(std::nearbyint(offset)));
  EXPECT_EQ(s.wipeOffset, offset + velocity);
  EXPECT_EQ(s.wipeVelocity, velocity + 0.06f);
  EXPECT_EQ(s.wipeMode, 1);
}

TEST_F(WipeTest, OffsetsOfExactlyZeroAndExactly480EndTheirMovement) {
  struct Case {
    int mode;
    float offset;
    float velocity;
    int picture;  // backgroundPicture afterwards
  };
  const std::vector<Case> cases = {{0, 0.0f, 5.0f, 260}, {1, 480.0f, 9.0f, 261}};
  for (const Case& c : cases) {
    GreetingState& s = greetingState;
    s.backgroundPicture = 260;
    s.wipeMode = c.mode;
    s.wipeOffset = c.offset;
    s.wipeVelocity = c.velocity;
    Frame();
    EXPECT_EQ(s.wipeMode, 2) << "mode " << c.mode;
    EXPECT_EQ(s.wipeOffset, 0.0f) << "mode " << c.mode;
    EXPECT_EQ(s.wipeVelocity, 0.0f) << "mode " << c.mode;
    EXPECT_EQ(s.backgroundPicture, c.picture) << "mode " << c.mode;
  }
}

TEST_F(WipeTest, OffWipeDrawsAndChangesNothing) {
  GreetingState& s = greetingState;
  s.wipeOn = 0;
  for (int mode = 0; mode <= 2; ++mode) {
    s.wipeMode = mode;
    Frame();
    ExpectAbove(kScreenHeight, kStale);
    EXPECT_EQ(s.wipeMode, mode);
    EXPECT_EQ(s.wipeOffset, -480.0f);
    EXPECT_EQ(s.wipeVelocity, 6.8f);
  }
}

TEST_F(WipeTest, SlideAwayTowardsAMissingPictureLeavesTheOldFrameBeneath) {
  GreetingState& s = greetingState;
  s.backgroundPicture = 263;  // 264 is not loaded
  s.wipeMode = 1;
  s.wipeOffset = 100.0f;
  s.wipeVelocity = 0.0f;
  Frame();
  ExpectAbove(100, kStale);
  EXPECT_EQ(DrawnAt(263), 100);
  while (s.wipeMode == 1) Frame();
  EXPECT_EQ(s.backgroundPicture, 264);
  EXPECT_EQ(GetPictureWidth(263), 0);
  Frame();  // at rest on a missing picture: a black frame
  ExpectAbove(kScreenHeight, 0u);
}

}  // namespace
