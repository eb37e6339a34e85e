// The show's one straight sequence: start-up checks, opening message, greeting, hand-over,
// farewell, closing message, shutdown.
#include "show/ShowSequence.h"

#include "farewell/FarewellScene.h"
#include "greeting/GreetingRecords.h"
#include "greeting/GreetingScene.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "show/Catalogue.h"
#include "show/ShowMessages.h"
#include "show/ShowRun.h"

namespace {

ShowRecords& Records() { return *CurrentRun().show; }

constexpr const char* kErrorTitle = "Error";
constexpr const char* kNoGraphics = "Can't open DirectX 7 Or later";
constexpr const char* kNoQuads = "Direct3D system can't be initialized correctly";
constexpr const char* kNoSound = "Can't open DirectX or Sound Card is not present";
constexpr const char* kNoScreen = "Can't open a 640*480";

constexpr const char* kOpeningTitle = "              --=# Gift for Tamarisk #=--";
constexpr const char* kOpeningText =
    "Use keys 'O' and 'P' for change speed text scrolling.\r\n"
    "\r\n"
    "   Attention! Viewing will borrow about 15 minutes. \r\n"
    "\r\n"
    "                               o5.o2.2oo5";
constexpr const char* kClosingTitle = "                The End";
constexpr const char* kClosingText =
    "Thanks you for viewing of this gift!\r\n"
    "\r\n"
    "                       BYE!";

// Starts the scene's module silent; its scene raises the volume. A player that cannot start is
// not reported: the scene then runs without music.
void StartSceneMusic(const CatalogueModule& module, int volume) {
  if (!StartMusic()) return;
  const bool loaded = LoadMusic(module.slot, module.file);
  const ShowObserver* observer = Records().observer;
  if (observer != nullptr && observer->musicLoaded)
    observer->musicLoaded(module.slot, module.file, loaded);
  PlayMusic(module.slot);
  SetMusicVolume(module.slot, volume);
}

void Begin(ShowScene next) {
  ShowRecords& records = Records();
  records.scene = next;
  if (records.observer != nullptr && records.observer->sceneStarting)
    records.observer->sceneStarting(next);
}

void End(bool finished) {
  ShowRecords& records = Records();
  const ShowScene ended = records.scene;
  records.scene = ShowScene::none;
  if (records.observer != nullptr && records.observer->sceneEnded)
    records.observer->sceneEnded(ended, finished);
}

// The steps up to the closing message; returns to have the facilities released.
void RunScenes() {
  SeedRandom();
  AddJpegDecoder();
  AddPngDecoder();
  if (!StartGraphics() || !StartKeyboard()) return ShowMessage(kErrorTitle, kNoGraphics);
  if (!StartQuads()) return ShowMessage(kErrorTitle, kNoQuads);
  if (!StartSound()) return ShowMessage(kErrorTitle, kNoSound);

  // The folder may bring its own messages; without them these are the show's.
  ShowMessages messages{kOpeningTitle, kOpeningText, kClosingTitle, kClosingText};
  ReadShowMessages(messages);
  ShowMessage(messages.openingTitle.c_str(), messages.openingText.c_str());
  if (!OpenShowScreen(640, 480, 32, "Sprite")) return ShowMessage(kErrorTitle, kNoScreen);
  // After the screen is open: the display keeps its own rate, and 100 only enters the frame cap.
  SetRefreshRate(100);
  SetFramePace(100);

  const CatalogueModule& greetingModule = SceneModule(false);
  StartSceneMusic(greetingModule, 0);
  // The scroller's message is the greeting's to carry through its markers.
  Greeting().state.scrollText = LoadGreetingResources();
  Begin(ShowScene::greeting);
  const bool greetingFinished = RunGreetingScene();
  End(greetingFinished);
  if (!greetingFinished) {
    // Escape: straight to the shutdown, without the closing message.
    StopMusic();
    CloseShowScreen();
    return;
  }

  // Hand-over. The ramp stays as the greeting's fade-out left it.
  StopMusic();
  FreeMusic(greetingModule.slot);
  ClearFrame(0, 0, 0);
  LoadFarewellResources();
  StartSceneMusic(SceneModule(true), 1);  // 1 is 0 on the player's scale
  Begin(ShowScene::farewell);
  End(RunFarewellScene());

  StopMusic();
  CloseShowScreen();
  ShowMessage(messages.closingTitle.c_str(), messages.closingText.c_str());
}

}  // namespace

int RunShow(const ShowObserver* observer) {
  ShowRecords& records = Records();
  records.scene = ShowScene::none;
  records.observer = observer;
  RunScenes();
  ReleaseFacilities();
  records.observer = nullptr;
  return 0;
}

ShowScene CurrentShowScene() { return Records().scene; }
