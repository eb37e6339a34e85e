// Physical key names as browsers give them, to the PC scan codes the keyboard snapshot uses.
#include <gtest/gtest.h>

#include <set>

#include "platform/input/KeyCodes.h"

TEST(KeyCodes, ShowKeysAndExtendedKeysByPosition) {
  const struct {
    const char* name;
    int code;
  } cases[] = {{"Escape", 1},        {"KeyO", 24},          {"KeyP", 25},        {"Digit1", 2},
               {"Enter", 0x1C},      {"NumpadEnter", 0x9C}, {"ControlRight", 0x9D},
               {"ArrowUp", 0xC8},    {"F12", 0x58},         {"IntlBackslash", 0x56}};
  for (const auto& c : cases) EXPECT_EQ(ScanCodeForKeyName(c.name), c.code) << c.name;
  for (const char* unknown : {"", "keyo", "O", "KeyO ", "Lang1", "Fn"})
    EXPECT_EQ(ScanCodeForKeyName(unknown), -1) << unknown;
  EXPECT_EQ(ScanCodeForKeyName(nullptr), -1);
}

TEST(KeyCodes, EveryLetterHasItsOwnCode) {
  std::set<int> seen;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string name = std::string("Key") + c;
    const int code = ScanCodeForKeyName(name.c_str());
    EXPECT_GT(code, 0) << name;
    EXPECT_LT(code, 0x80) << name;
    EXPECT_TRUE(seen.insert(code).second) << name << " shares code " << code;
  }
}
