// Physical key names as web browsers give them (KeyboardEvent.code, e.g. "KeyO", "Escape") and the
// PC set-1 scan codes the keyboard snapshot is indexed by. Used by the web realisation.
#pragma once

// The scan code of the key at that position, extended keys with their top bit set (the keypad
// Enter is 0x9C); -1 for a name no PC key has.
int ScanCodeForKeyName(const char* name);
