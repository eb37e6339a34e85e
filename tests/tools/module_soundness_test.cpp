// Module files that are whole and sound, cut short at every part, silent, or no extended module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/TimingModule.h"
#include "tools/content/writers/XmWriter.h"
#include "tools/modules/ModuleSoundness.h"
#include "tools/pack/ShowPack.h"

namespace {

using testsupport::Sounding;
using testsupport::TimingModule;

// Three patterns and the square instrument: every part the walk steps through.
std::vector<uint8_t> WholeModule() { return WriteXm(Sounding(TimingModule({0, 1, 2}, {4, 64, 8}, 6, 125))); }

size_t FirstInstrumentAt(const std::vector<uint8_t>& b) {
  size_t at = 60 + (b[60] | b[61] << 8);
  for (int p = 0; p < 3; ++p) at += (b[at] | b[at + 1] << 8) + (b[at + 7] | b[at + 8] << 8);
  return at;
}

TEST(ModuleSoundness, AWholeModuleEndsWhereItsHeadersSayAndSounds) {
  const std::vector<uint8_t> bytes = WholeModule();
  const ModuleSoundness s = CheckModuleSoundness(bytes, 120);
  EXPECT_EQ(s.claimedBytes, bytes.size());
  EXPECT_EQ(s.cutIn, nullptr);
  EXPECT_FALSE(s.silent);
  EXPECT_TRUE(ModuleCutWords(s).empty());
  EXPECT_TRUE(ModuleSilenceWords(s).empty());
}

TEST(ModuleSoundness, ACutIsFoundInThePartWhereTheFileEnds) {
  const std::vector<uint8_t> whole = WholeModule();
  const size_t instrument = FirstInstrumentAt(whole);
  const struct {
    size_t keep;
    const char* part;
  } cases[] = {
      {60 + 276 + 5, "patterns"},          // inside the first pattern's header
      {instrument - 1, "patterns"},        // the last pattern's data one byte short
      {instrument + 10, "instruments"},    // inside the instrument's header
      {whole.size() - 1, "samples"},       // the sample's last byte missing
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(c.keep));
    const ModuleSoundness s = CheckModuleSoundness(cut, 5);
    ASSERT_NE(s.cutIn, nullptr) << c.keep;
    EXPECT_STREQ(s.cutIn, c.part) << c.keep;
    EXPECT_GT(s.claimedBytes, cut.size()) << c.keep;
    EXPECT_NE(ModuleCutWords(s).find("cut short"), std::string::npos);
  }
}

TEST(ModuleSoundness, AModuleWithoutInstrumentsIsSilentForAsLongAsItIsHeard) {
  // 64 rows at speed 6, 125 BPM: 7.68 seconds once through, all heard within two minutes.
  const ModuleSoundness s = CheckModuleSoundness(WriteXm(TimingModule({0}, {64}, 6, 125)), 120);
  EXPECT_TRUE(s.silent);
  EXPECT_NEAR(s.heardSeconds, 7.68, 0.01);
  EXPECT_EQ(s.cutIn, nullptr);
  EXPECT_NE(ModuleSilenceWords(s).find("plays no sound at all in its first 8 seconds"), std::string::npos);
}

TEST(ModuleSoundness, OtherFilesClaimNothing) {
  std::vector<uint8_t> bytes = WholeModule();
  size_t end = 0;
  const char* part = nullptr;
  bytes[58] = 0x03;  // version 1.03 keeps its parts in another order
  EXPECT_FALSE(ExtendedModuleEnd(bytes, end, part));
  const std::string text = "Extended Module: but nothing more of one, only words that run on and on";
  EXPECT_FALSE(ExtendedModuleEnd(std::vector<uint8_t>(text.begin(), text.end()), end, part));
  EXPECT_EQ(CheckModuleSoundness(std::vector<uint8_t>(text.begin(), text.end()), 5).claimedBytes, 0u);
}

TEST(ShowPack, WarnsOfModulesCutShortOrSilentAndPacksThem) {
  ShowFolder show;
  std::vector<uint8_t> cut = WholeModule();
  cut.resize(cut.size() - 10);
  show.files.push_back({"final.xm", WriteXm(TimingModule({0}, {64}, 6, 125))});
  show.files.push_back({"soundtrack.xm", cut});
  show.files.push_back({"whole.xm", WholeModule()});
  const std::vector<std::string> warnings = ModuleWarnings(show);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].rfind("final.xm: plays no sound", 0), 0u) << warnings[0];
  EXPECT_EQ(warnings[1].rfind("soundtrack.xm: the file ends after", 0), 0u) << warnings[1];
}

TEST(ShowPack, WarnsOfPicturesFarLargerThanTheScreenWithTheirMemory) {
  // Headers only: a PNG's signature and IHDR declare the size the warning goes by.
  auto png = [](uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
      for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    return b;
  };
  ShowFolder show;
  show.files = {{"huge.scr", png(8000, 8000)}, {"rose.scr", png(880, 580)}, {"wide.scr", png(1280, 960)},
                {"text", png(8000, 8000)}};
  const std::vector<std::string> warnings = PictureWarnings(show);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("huge.scr: 8000 × 8000 pixels", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("about 244 MB more memory"), std::string::npos) << warnings[0];
}

}  // namespace
