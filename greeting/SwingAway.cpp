// The swing-away: picture 0 on two sine motions, drifting off up and left after the "+" marker.
#include <climits>
#include <cmath>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/Numbers.h"
#include "platform/PortableTrig.h"
#include "platform/Presentation.h"

constexpr double kSwingAmplitudeX = 130.0;  // pixels
constexpr double kSwingCentreX = 59.0;      // pixels
constexpr double kSwingAmplitudeY = 100.0;  // pixels
constexpr double kSwingCentreY = -40.0;     // pixels
constexpr int kLastDrift = 640;             // the swing-away ends once the drift passes this
constexpr int kSwingPicture = 0;

void StepSwingAway() {
  GreetingState& s = Greeting().state;
  if (s.swingAwayOn != 0) {
    // Both angles run backwards from where the rose spiral and the beat pulse left them.
    s.swingAngleA = s.swingAngleA - s.swingAwayStepA;
    s.swingAngleB = s.swingAngleB - s.swingAwayStepB;
    const double x = PortableSin(static_cast<double>(s.swingAngleA)) * kSwingAmplitudeX +
                     kSwingCentreX - s.slideOutCount;
    const double y = PortableCos(static_cast<double>(s.swingAngleB)) * kSwingAmplitudeY +
                     kSwingCentreY - s.slideOutCount;
    DrawPicture(kSwingPicture, Nearest(x), Nearest(y));
  }
  // The drift counts in every frame once started, swing or not; it stops at the top of the int
  // range instead of wrapping, which only a show left running for months would reach.
  if (s.slideOutOn != 0 && s.slideOutCount < INT32_MAX) s.slideOutCount += 1;
  if (s.slideOutCount > kLastDrift && s.swingAwayOn != 0) {
    // The frame that ends the swing-away starts the picture wipe's drop-in.
    s.swingAwayOn = 0;
    s.wipeMode = 0;
    s.wipeOn = 1;
    FreePicture(kSwingPicture);
  }
}
