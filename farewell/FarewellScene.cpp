// The farewell loop: background, the credits roll, the colour fades of picture and music, the petals.
#include "farewell/FarewellScene.h"

#include "farewell/FarewellRecords.h"
#include "farewell/Petals.h"
#include "platform/Numbers.h"
#include "platform/Presentation.h"

const float creditPositions[24] = {880,  1000, 1060, 1200, 1260, 1400, 1460, 1600,
                                   1660, 2100, 2200, 2300, 2400, 2500, 2600, 2700,
                                   2800, 2900, 3000, 3100, 3200, 3300, 3400, 3900};

namespace {

constexpr float kRollStep = 0.2f;
constexpr float kRollEnd = 3500.0f;
// The fade-out steps; red and blue fall one unit in the last place faster than 0.35.
constexpr float kRedFall = 0x1.666668p-2f;    // 0.35000002
constexpr float kGreenFall = 0.34f;
constexpr float kBlueFall = 0x1.666668p-2f;   // 0.35000002
constexpr float kVolumeFall = 0.1f;
// The fade-in steps: blue leads red and red leads green, a purple tint while the picture brightens.
constexpr float kRedRise = 0.1f;
constexpr float kGreenRise = 0x1.70a3d6p-4f;  // 0.089999996
constexpr float kBlueRise = 0.11f;
constexpr float kVolumeRise = 0.08f;

}  // namespace

void DrawCredits() {
  for (int k = 0; k < 24; ++k) {
    const float y = creditPositions[k] - Farewell().state.rollOffset;
    // A credit is drawn only while its top edge lies strictly between -58 and 481.
    if (y > -58.0f && y < 481.0f) {
      const int x = 320 - GetPictureWidth(k + 4) / 2;
      DrawKeyedPicture(k + 4, x, Nearest(y));
    }
  }
}

void StepRollOrFadeOut() {
  FarewellState& s = Farewell().state;
  if (s.rollOffset < kRollEnd) {
    s.rollOffset = s.rollOffset + kRollStep;
    return;
  }
  s.fadingIn = 0;
  if (s.gammaRed > 0.0f) s.gammaRed = s.gammaRed - kRedFall;
  if (s.gammaGreen > 0.0f) s.gammaGreen = s.gammaGreen - kGreenFall;
  if (s.gammaBlue > 0.0f) s.gammaBlue = s.gammaBlue - kBlueFall;
  if (s.musicVolume > 0.0f) {
    s.musicVolume = s.musicVolume - kVolumeFall;
    SetMusicVolume(0, Nearest(s.musicVolume));
  }
  if (s.musicVolume < 10.0f) s.sceneState = 0;
}

void StepFadeIn() {
  FarewellState& s = Farewell().state;
  if (s.fadingIn != 1) return;
  if (s.musicVolume < 100.0f) {
    s.musicVolume = s.musicVolume + kVolumeRise;
    SetMusicVolume(0, Nearest(s.musicVolume));
  }
  if (s.gammaRed < 255.0f) s.gammaRed = s.gammaRed + kRedRise;
  if (s.gammaGreen < 255.0f) s.gammaGreen = s.gammaGreen + kGreenRise;
  if (s.gammaBlue < 255.0f) s.gammaBlue = s.gammaBlue + kBlueRise;
}

bool RunFarewellScene() {
  StartPetals();
  FarewellState& s = Farewell().state;
  s.gammaRed = 0.0f;
  s.gammaGreen = 0.0f;
  s.gammaBlue = 0.0f;
  s.rollOffset = 100.0f;
  s.musicVolume = 0.0f;
  s.sceneState = 1;
  s.fadingIn = 1;

  for (;;) {
    DrawPicture(0, 0, 0);
    DrawCredits();
    StepRollOrFadeOut();
    DrawPetals();
    UpdatePetals();
    StepFadeIn();
    SetScreenGamma(Nearest(s.gammaRed), Nearest(s.gammaGreen), Nearest(s.gammaBlue), 0);
    PresentFrame();
    PollKeys();
    // Escape held in the very frame the fade-out ends still counts as the scene's end.
    if (IsKeyDown(kKeyEscape) || s.sceneState == 0) return s.sceneState == 0;
  }
}
