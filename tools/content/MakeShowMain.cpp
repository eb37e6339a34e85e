// giftshow-make: writes a show folder (see MakeShow.h).
#include "tools/content/MakeShow.h"

int main(int argc, char** argv) { return RunMakeShow(argc, argv); }
