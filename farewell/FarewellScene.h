// The farewell scene's entry point, called once by the show's main routine at the hand-over.
#pragma once

// Runs the farewell loop until its fade-out has ended or Escape is held.
void RunFarewellScene();
