// Placeholder steps until this effect is written: they draw nothing.
#include "greeting/GreetingEffects.h"

void StartBursts() {}
void StepBursts() {}
