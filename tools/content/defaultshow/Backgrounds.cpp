// The order of the slideshow's backgrounds and the farewell background.
#include "tools/content/defaultshow/BackgroundPaint.h"
#include "tools/content/defaultshow/ShowPictures.h"

Artwork MakeBackgroundPicture(int n) {
  using Maker = Artwork (*)();
  static const Maker kMakers[kBackgroundCount] = {
      MakeSunsetBackground, MakePlasmaBackground,    MakeBokehBackground,    MakeMeadowBackground,
      MakeAuroraBackground, MakeWavesBackground,     MakeMosaicBackground,   MakeRipplesBackground,
      MakeSnowBackground,   MakeHeartsBackground,    MakeSunburstBackground, MakeArgyleBackground,
      MakeStarryBackground, MakeMountainsBackground, MakeBubblesBackground,  MakeStripesBackground,
      MakeMarbleBackground, MakeGalaxyBackground,    MakeTulipsBackground,   MakeCloudsBackground,
      MakeRainbowBackground};
  if (n < 0 || n >= kBackgroundCount) return {};
  return kMakers[n]();
}

Artwork MakeFarewellBackground() { return MakeEveningBackground(); }
