// giftshow-make: writes the default show folder and its contact sheet.
#include <cstdio>
#include <string>

#include "tools/content/ShowContent.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: giftshow-make FOLDER [CONTACT-SHEET.png]\n");
    return 2;
  }
  const std::string sheet = argc == 3 ? argv[2] : "";
  if (!WriteDefaultShow(argv[1], sheet)) {
    std::fprintf(stderr, "giftshow-make: could not write every file into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
