// The keyboard snapshot: held keys, release flags, failed snapshots and a closed window.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {


// Hands out whatever key states the test sets, or a failed snapshot.
class KeysPlatform : public HeadlessPlatform {
 public:
  uint8_t keys[256] = {};
  bool snapshotFails = false;
  bool quit = false;
  bool keyboardMissing = false;
  bool StartKeyboard() override { return !keyboardMissing; }
  bool ReadKeys(uint8_t states[256]) override {
    if (snapshotFails) return false;
    std::memcpy(states, keys, 256);
    return true;
  }
  bool QuitRequested() override { return quit; }
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartKeyboard());
  }
  void Poll(int code, bool down) {
    platform.keys[code] = down ? 0x80 : 0;
    PollKeys();
  }
  KeysPlatform platform;
  RunContext run{&platform};
};

TEST_F(KeyboardTest, HeldKeysFollowTheLastSnapshotOnly) {
  EXPECT_FALSE(IsKeyDown(kKeyO));
  platform.keys[kKeyO] = 0x80;
  EXPECT_FALSE(IsKeyDown(kKeyO)) << "a key counts only once a snapshot saw it";
  PollKeys();
  EXPECT_TRUE(IsKeyDown(kKeyO));
  EXPECT_FALSE(IsKeyDown(kKeyP));
  Poll(kKeyO, false);
  EXPECT_FALSE(IsKeyDown(kKeyO));
}

// Each case: the key's state in successive snapshots, and whether WasKeyReleased is asked in that
// snapshot, with the answers expected ('-' not asked, 'y' true, 'n' false).
struct ReleaseCase {
  const char* name;
  const char* downs;    // '1' down, '0' up, per snapshot
  const char* answers;  // per snapshot
};

// Test names and failure lines show the case by its name and key states, not as raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* out) {
  *out << c.name << " (downs " << c.downs << ", answers " << c.answers << ")";
}

class ReleaseTest : public KeyboardTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, TrueExactlyOnceAfterAnEarlierCallSawTheKeyDown) {
  const ReleaseCase& c = GetParam();
  ASSERT_EQ(std::strlen(c.downs), std::strlen(c.answers));
  for (size_t i = 0; c.downs[i] != 0; ++i) {
    Poll(kKeyP, c.downs[i] == '1');
    if (c.answers[i] == '-') continue;
    EXPECT_EQ(WasKeyReleased(kKeyP), c.answers[i] == 'y') << c.name << ", snapshot " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, ReleaseTest,
    ::testing::Values(ReleaseCase{"press and release", "0110", "nnny"},
                      ReleaseCase{"only once", "1000", "nynn"},
                      ReleaseCase{"down unseen by any call", "10", "-n"},
                      ReleaseCase{"seen down, asked late", "1000", "n--y"},
                      ReleaseCase{"twice", "101010", "nynyny"},
                      ReleaseCase{"never pressed", "000", "nnn"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == ',') ch = '_';
      return name;
    });

TEST_F(KeyboardTest, ReleaseIsAskedInTheSameSnapshotOnlyOnce) {
  Poll(kKeyO, true);
  EXPECT_FALSE(WasKeyReleased(kKeyO));
  Poll(kKeyO, false);
  EXPECT_TRUE(WasKeyReleased(kKeyO));
  EXPECT_FALSE(WasKeyReleased(kKeyO));
}

TEST_F(KeyboardTest, FailedSnapshotKeepsThePreviousOne) {
  Poll(kKeyO, true);
  platform.snapshotFails = true;
  platform.keys[kKeyO] = 0;
  PollKeys();
  EXPECT_TRUE(IsKeyDown(kKeyO));
  EXPECT_FALSE(WasKeyReleased(kKeyO));
  platform.snapshotFails = false;
  PollKeys();
  EXPECT_FALSE(IsKeyDown(kKeyO));
  EXPECT_TRUE(WasKeyReleased(kKeyO));
}

TEST_F(KeyboardTest, ClosedWindowReadsAsEscapeHeld) {
  PollKeys();
  EXPECT_FALSE(IsKeyDown(kKeyEscape));
  platform.quit = true;
  PollKeys();
  EXPECT_TRUE(IsKeyDown(kKeyEscape));
  platform.snapshotFails = true;
  PollKeys();
  EXPECT_TRUE(IsKeyDown(kKeyEscape));
}

TEST_F(KeyboardTest, StartingAgainForgetsEverything) {
  Poll(kKeyO, true);
  EXPECT_FALSE(WasKeyReleased(kKeyO));
  ASSERT_TRUE(StartKeyboard());
  EXPECT_FALSE(IsKeyDown(kKeyO));
  Poll(kKeyO, false);
  EXPECT_FALSE(WasKeyReleased(kKeyO)) << "the press was seen before the keyboard started again";
}

TEST_F(KeyboardTest, MissingKeyboardIsReportedAndCodesOutsideTheTableAreUp) {
  platform.keyboardMissing = true;
  EXPECT_FALSE(StartKeyboard());
  for (int code : {-1, 256, 1000}) {
    EXPECT_FALSE(IsKeyDown(code));
    EXPECT_FALSE(WasKeyReleased(code));
  }
}

}  // namespace
