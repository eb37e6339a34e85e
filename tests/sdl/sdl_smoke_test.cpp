// The SDL realisation on SDL's dummy video and audio drivers: the whole life of a screen and a module,
// so the desktop code runs in every test run even where no display or sound card exists.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/draw/Canvas.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "platform/sdl/SdlPlatform.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"
#include "support/TestFiles.h"
#include "support/TimingModule.h"
#include "tools/content/writers/XmWriter.h"

namespace {

class SdlSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { ReleaseFacilities(); }
  SdlPlatform platform_;
  RunContext run_{&platform_};
};

TEST_F(SdlSmoke, ScreenFramesAndMusicRunFromStartToShutdown) {
  ASSERT_TRUE(StartGraphics());
  ASSERT_TRUE(StartKeyboard());
  ASSERT_TRUE(StartQuads());
  ASSERT_TRUE(StartSound());
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  SetRefreshRate(100);
  SetFramePace(100);

  testsupport::TempFolder folder;
  const std::string module = folder.PathOf("soundtrack.xm");
  // Two orders of eight rows at speed 1 and 250 BPM: one row every 10 ms.
  ASSERT_TRUE(SaveXm(testsupport::TimingModule({0, 1}, {8, 8}, 1, 250), module));
  ASSERT_TRUE(StartMusic());
  ASSERT_TRUE(StartMusic());  // a second start while open succeeds too
  ASSERT_TRUE(LoadMusic(0, module.c_str()));
  PlayMusic(0);
  SetMusicVolume(0, 0);

  int furthest = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (int frame = 0; frame < 400 && std::chrono::steady_clock::now() < until; ++frame) {
    ClearFrame(frame & 255, 0, 0);
    SetScreenGamma(200, 200, 200, 0);
    PresentFrame();
    PollKeys();
    EXPECT_FALSE(IsKeyDown(kKeyEscape));
    const int position = GetMusicPosition();
    const int row = GetMusicRow();
    EXPECT_GE(position, 0);
    EXPECT_LE(position, 1);
    EXPECT_GE(row, 0);
    EXPECT_LT(row, 8);
    furthest = std::max(furthest, position * 8 + row);
    if (furthest >= 4) break;
  }
  // The dummy device consumes sound in real time, so the module is heard moving on.
  EXPECT_GE(furthest, 4);
  StopMusic();
  EXPECT_EQ(GetMusicPosition(), 0);
  EXPECT_EQ(GetMusicRow(), 0);
  FreeMusic(0);
  CloseShowScreen();
}

}  // namespace

namespace {

// The desktop program as main runs it: the folder's messages file gives the opening message. SDL's
// dummy driver has no message boxes, so the box goes to standard error; the viewer then closes the
// window, which ends the greeting at once (and with it the show, without a closing message).
class ClosingViewer : public SdlPlatform {
 public:
  void ShowMessage(const char* title, const char* text) override {
    SdlPlatform::ShowMessage(title, text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
};

TEST(DesktopProgram, ShowsTheFoldersOwnOpeningMessage) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows shows a real message box whatever the video driver, and it waits for a click";
#endif
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  testsupport::TempFolder folder(testsupport::TempFolder::kMakeCurrent);
  folder.WriteText("messages.txt", "[opening]\nПодарок для Анны\nKeys O and P change the speed.\n");
  ClosingViewer platform;
  ShowRun run(&platform);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunShow(), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Подарок для Анны: Keys O and P change the speed."), std::string::npos) << said;
  EXPECT_EQ(said.find("Tamarisk"), std::string::npos) << said;
  EXPECT_EQ(said.find("The End"), std::string::npos) << "the window was closed in the greeting";
}

}  // namespace
