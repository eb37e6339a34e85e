// The sound and music operations: the volume scale, then the realisation in use does the work.
#include <algorithm>

#include "platform/Platform.h"
#include "platform/Presentation.h"

bool StartSound() { return CurrentPlatform().StartSound(); }
void ReleaseSound() { CurrentPlatform().ReleaseSound(); }
bool StartMusic() { return CurrentPlatform().StartMusic(); }
bool LoadMusic(int slot, const char* file) { return CurrentPlatform().LoadMusic(slot, file); }
void PlayMusic(int slot) { CurrentPlatform().PlayMusic(slot); }

void SetMusicVolume(int slot, int volume) {
  // The scenes speak 0..100; the player hears 0..64, the remainder dropped (2 -> 1, 1 -> 0).
  CurrentPlatform().SetMusicVolume(slot, std::clamp(volume, 0, 100) * 64 / 100);
}

int GetMusicPosition() { return CurrentPlatform().GetMusicPosition(); }
int GetMusicRow() { return CurrentPlatform().GetMusicRow(); }
void StopMusic() { CurrentPlatform().StopMusic(); }
void FreeMusic(int slot) { CurrentPlatform().FreeMusic(slot); }
void ReleaseMusic() { CurrentPlatform().ReleaseMusic(); }
