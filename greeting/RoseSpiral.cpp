// The rose spiral: the rose mixed into the blend buffer on a shrinking circle, shown whole.
#include <cmath>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/Numbers.h"
#include "platform/PortableTrig.h"
#include "platform/Presentation.h"

// Steps added each frame, all 32-bit floats. 0x1.999998p-5f is 0.049999997, one unit in the last
// place below the float nearest to 0.05: the rose's radius and second angle move by exactly that.
constexpr float kRoseAngleStep = 0.02f;          // radians per frame on swingAngleA
constexpr float kSecondAngleStep = 0x1.999998p-5f;  // radians per frame on swingAngleB
constexpr float kRadiusStep = -0x1.999998p-5f;   // pixels per frame on roseRadiusOffset
constexpr float kLevelStep = 0.019f;             // mixing level per frame on roseLevel

constexpr double kBaseRadius = 100.0;  // pixels
constexpr double kCentreX = -120.0;    // pixels; the rose's top-left corner circles this point
constexpr double kCentreY = -50.0;
constexpr int kRosePicture = 1;

void StepRoseSpiral() {
  GreetingState& s = Greeting().state;
  if (s.swingOn == 0) return;

  s.swingAngleA = s.swingAngleA + kRoseAngleStep;
  s.swingAngleB = s.swingAngleB + kSecondAngleStep;
  s.roseRadiusOffset = s.roseRadiusOffset + kRadiusStep;
  s.roseLevel = s.roseLevel + kLevelStep;

  // Without a blend buffer there is nothing to mix into: no rose this frame, and the back buffer
  // is left as it is rather than blended over directly.
  if (!BeginBlending()) return;
  // The circle is worked out in double from the stored floats; the radius is not clamped, so past
  // frame 2000 it grows again on the far side of the centre.
  const double radius = static_cast<double>(s.roseRadiusOffset) + kBaseRadius;
  const double angle = static_cast<double>(s.swingAngleA);
  const int x = Nearest(radius * PortableSin(angle) + kCentreX);
  const int y = Nearest(radius * PortableCos(angle) + kCentreY);
  // Levels below 1 and above 255 are clamped by DrawBlendedPicture itself.
  DrawBlendedPicture(kRosePicture, x, y, Nearest(s.roseLevel));
  EndBlending();
}
