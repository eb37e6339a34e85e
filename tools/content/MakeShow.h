// giftshow-make's whole run: its options, the show folder written and checked, and what it says.
#pragma once
#include <functional>

// Runs as the command giftshow-make with these arguments and answers its exit code.
// photoProgress, when given, hears (photos read, photos to read) as the photos are fitted.
int RunMakeShow(int argc, char** argv, const std::function<void(int, int)>& photoProgress = {});
