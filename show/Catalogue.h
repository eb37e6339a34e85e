// The resource catalogue: which file goes into which picture, quad, slot and file number.
#pragma once
#include <string>

// The glyph set: the characters with a glyph picture, code page 1251 bytes, in loading order.
extern const std::string glyphChars;

// Loads every greeting picture, binds the greeting quads and reads greetingState.scrollText.
void LoadGreetingResources();
// Loads every farewell picture and binds the petal quads.
void LoadFarewellResources();
