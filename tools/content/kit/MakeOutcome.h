// What making a show found, told to the author by giftshow-make.
#pragma once
#include <string>
#include <vector>

struct MakeOutcome {
  std::vector<std::string> errors;    // each stops the make: nothing is written
  std::vector<std::string> warnings;  // the show is made, but the author should know
  std::vector<std::string> notes;     // what was done with the material
  std::vector<std::string> defaults;  // parts that came from the default show
};
