// The greeting scene's entry point, called once by the show's main routine.
#pragma once

// Runs the greeting loop: true when its fade-out ended it, false when Escape did.
bool RunGreetingScene();
