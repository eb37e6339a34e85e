// What to write instead of a character code page 1251 cannot hold: the nearest that fits.
#pragma once
#include <cstdint>
#include <string>

// The UTF-8 text nearest to the character that code page 1251 holds ("e" for "ë", "ss" for "ß",
// "'" for "′", "-" for "−"); empty when there is none (emoji, Chinese, Greek).
std::string NearestInCodePage(uint32_t character);
