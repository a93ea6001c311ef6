// Playing a sound file, as the alarm does. Only the file form with SND_ASYNC
// is supported: the call returns at once and the file plays in the
// background when the machine has a sound device (silence otherwise).
// SND_LOOP repeats the file until the next call; a null name stops a
// looping sound.
#pragma once

#include "Types.h"

#include <string>
#include <vector>

inline constexpr DWORD SND_SYNC = 0x0;
inline constexpr DWORD SND_ASYNC = 0x1;
inline constexpr DWORD SND_NODEFAULT = 0x2;
inline constexpr DWORD SND_LOOP = 0x8;
inline constexpr DWORD SND_FILENAME = 0x20000;

// FALSE for a missing file or a form other than the file form; a null name
// stops the looping sound and answers TRUE.
BOOL PlaySound(LPCSTR sound, void* module, DWORD flags);

namespace kx {
// The files PlaySound was asked to play so far in the process, in order.
std::vector<std::string> PlayedSounds();
// True while a sound started with SND_LOOP has not been stopped.
bool SoundLooping();
}  // namespace kx
