// A run of the show: the context made current, the scenes' records hung on it.
#include "show/ShowRun.h"

ShowRun::ShowRun(Platform* device) : context_(device) {
  context_.greeting = &greeting_;
  context_.farewell = &farewell_;
  context_.show = &show_;
}
