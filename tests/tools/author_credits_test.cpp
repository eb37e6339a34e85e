// The author's credits in the roll: spread evenly over the fixed slots whatever their number, the
// roll never empty for long, long lines wrapped, characters no font draws refused by place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "farewell/FarewellScene.h"
#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/kit/AuthorCredits.h"

namespace {

// Roll positions of the ink of each credit that draws something, in roll order.
std::vector<float> InkPositions(const std::vector<Artwork>& credits) {
  std::vector<float> at;
  for (size_t k = 0; k < credits.size(); ++k) {
    const Artwork& c = credits[k];
    for (int y = 0; y < c.height; ++y) {
      const bool ink = std::any_of(c.pixels.begin() + static_cast<long>(y) * c.width,
                                   c.pixels.begin() + static_cast<long>(y + 1) * c.width,
                                   [](uint32_t p) { return (p & 0xFFFFFF) != 0; });
      if (!ink) continue;
      at.push_back(creditPositions[k] + static_cast<float>(y));
      break;
    }
  }
  return at;
}

std::string Lines(int n) {
  std::string text = "With love, for Grandma\n";
  for (int i = 1; i < n - 1; ++i) text += "Name " + std::to_string(i) + "\n";
  return text + "See you soon\n";
}

struct RollCase {
  int lines;
  int pictures;        // credits that draw something: the lines, and ornaments where they are few
  float evenWithin;    // largest distance of a neighbour gap from the even gap, pixels
};

TEST(AuthorCredits, LinesSpreadEvenlyOverTheRollAndItNeverStandsEmptyForLong) {
  // The roll's slots stand 60 to 500 pixels apart; a picture moves down at most 58 rows less its
  // height inside itself. A credit is on screen over 539 pixels of the roll.
  const RollCase cases[] = {{3, 8, 100.0f}, {8, 8, 100.0f}, {24, 24, 500.0f}};
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.lines);
    MakeOutcome outcome;
    std::vector<Artwork> credits;
    ASSERT_TRUE(MakeAuthorCredits(Lines(c.lines), credits, outcome)) << outcome.errors.front();
    ASSERT_EQ(credits.size(), 24u);
    const std::vector<float> at = InkPositions(credits);
    ASSERT_EQ(static_cast<int>(at.size()), c.pictures);
    EXPECT_GT(credits[0].width, 1) << "the title opens the roll";
    EXPECT_GT(credits[23].width, 1) << "the last line ends it";
    const float even = (at.back() - at.front()) / static_cast<float>(at.size() - 1);
    for (size_t i = 1; i < at.size(); ++i) {
      EXPECT_LE(at[i] - at[i - 1], 540.0f) << "an empty roll between " << i - 1 << " and " << i;
      EXPECT_NEAR(at[i] - at[i - 1], even, c.evenWithin) << i;
    }
    for (size_t k = 0; k < 23; ++k) EXPECT_LE(credits[k].height, kCreditMaxHeight) << k;
    EXPECT_LE(credits[23].height, kClosingCreditMaxHeight);
    ASSERT_FALSE(outcome.notes.empty());
    EXPECT_NE(outcome.notes[0].find(std::to_string(c.lines) + " lines"), std::string::npos) << outcome.notes[0];
  }
  // Eight lines: the roll's gap after the sixth slot no longer leaves ninety seconds of petals.
  MakeOutcome outcome;
  std::vector<Artwork> credits;
  ASSERT_TRUE(MakeAuthorCredits(Lines(8), credits, outcome));
  EXPECT_EQ(std::count_if(credits.begin(), credits.begin() + 9, [](const Artwork& a) { return a.width > 1; }), 3)
      << "only three of the eight lines in the closely spaced first slots";
  // A heading stands nearer the line under it than the line before it.
  MakeOutcome headed;
  ASSERT_TRUE(MakeAuthorCredits("With love\nPhotos:\nAnna\nTom\nLily\nMax\nSee you\nThe End\n", credits, headed));
  const std::vector<float> h = InkPositions(credits);
  ASSERT_EQ(h.size(), 8u);
  EXPECT_LT(h[2] - h[1], 0.6f * (h[1] - h[0]));
  // A lone line closes the roll, ornaments rolling in before it.
  MakeOutcome lone;
  ASSERT_TRUE(MakeAuthorCredits("The End\n", credits, lone));
  EXPECT_EQ(credits[23].pixels, MakeCreditPictureOf(CreditStyle::Closing, "The End").pixels);
  const std::vector<float> at = InkPositions(credits);
  EXPECT_GE(at.size(), 7u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_LE(at[i] - at[i - 1], 540.0f) << i;
}

TEST(AuthorCredits, ALongLineWrapsInsteadOfShrinking) {
  const std::string line = "Grandma and Grandpa, thank you for every summer in the village and every story";
  const Artwork one = MakeCreditPictureOf(CreditStyle::Line, line);
  ASSERT_GT(one.width, 0);
  EXPECT_LE(one.width, kCreditMaxWidth);
  EXPECT_LE(one.height, kCreditMaxHeight);
  // Two bands of ink with a gap between them, each nearly as tall as a line set at full size.
  std::vector<bool> inkRows;
  for (int y = 0; y < one.height; ++y)
    inkRows.push_back(std::any_of(one.pixels.begin() + static_cast<long>(y) * one.width,
                                  one.pixels.begin() + static_cast<long>(y + 1) * one.width,
                                  [](uint32_t p) { return p != 0; }));
  int bands = 0;
  for (size_t y = 0; y < inkRows.size(); ++y) bands += inkRows[y] && (y == 0 || !inkRows[y - 1]);
  EXPECT_EQ(bands, 2);
  const Artwork shortLine = MakeCreditPictureOf(CreditStyle::Line, "Grandma and Grandpa");
  EXPECT_GT(one.height, shortLine.height * 3 / 2) << "two rows, not one small one";
}

TEST(AuthorCredits, CharactersNoFontDrawsAreRefusedWithLineAndColumn) {
  MakeOutcome outcome;
  std::vector<Artwork> credits;
  EXPECT_FALSE(MakeAuthorCredits("With love\nAnna 🎂 and Tom\n爱你\nThe End", credits, outcome));
  ASSERT_EQ(outcome.errors.size(), 3u);
  EXPECT_NE(outcome.errors[0].find("credits line 2, column 6: \"🎂\" (U+1F382)"), std::string::npos) << outcome.errors[0];
  EXPECT_NE(outcome.errors[1].find("credits line 3, column 1"), std::string::npos) << outcome.errors[1];
  EXPECT_NE(outcome.errors[2].find("credits line 3, column 2"), std::string::npos) << outcome.errors[2];
  // DejaVu's own symbols, a few faces among them, are fine.
  MakeOutcome fine;
  EXPECT_TRUE(MakeAuthorCredits("With love ♥\nAnna ★ Tom 😀\nThe End", credits, fine)) << fine.errors.front();
}

TEST(AuthorCredits, TooManyOrNoLinesAreRefused) {
  std::string many;
  for (int i = 0; i < 25; ++i) many += "line\n";
  MakeOutcome outcome;
  std::vector<Artwork> credits;
  EXPECT_FALSE(MakeAuthorCredits(many, credits, outcome));
  ASSERT_FALSE(outcome.errors.empty());
  EXPECT_NE(outcome.errors[0].find("25 lines"), std::string::npos);
  MakeOutcome empty;
  EXPECT_FALSE(MakeAuthorCredits("\n  \n", credits, empty));
}

TEST(AuthorCredits, BlankLinesKeepTheirShareOfTheRoll) {
  MakeOutcome a, b;
  std::vector<Artwork> plain, spaced;
  const std::string lines = "Title\nOne\nTwo\nThree\nFour\nFive\nSix\nThe End\n";
  ASSERT_TRUE(MakeAuthorCredits(lines, plain, a));
  ASSERT_TRUE(MakeAuthorCredits("Title\nOne\n\n\n\nTwo\nThree\nFour\nFive\nSix\nThe End\n", spaced, b));
  const std::vector<float> p = InkPositions(plain), s = InkPositions(spaced);
  ASSERT_EQ(p.size(), 8u);
  ASSERT_EQ(s.size(), 8u);
  EXPECT_GT(s[2] - s[1], 2.5f * (s[3] - s[2])) << "three blank lines between One and Two";
}

}  // namespace
