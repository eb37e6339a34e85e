// The one greeting record.
#include "greeting/GreetingState.h"

GreetingState greetingState{};

void ResetGreetingState() { greetingState = GreetingState{}; }
