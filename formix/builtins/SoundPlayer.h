// How PLAYSOUND reaches the speakers: the program installs a player and the
// settings folder the sound files live in; without one nothing plays.
#pragma once

#include <functional>
#include <string>

namespace builtins {
using SoundPlayer = std::function<void(const std::string& path)>;

// Installs the player (an empty one plays nothing) and the folder, ending in
// a separator, that the file names of the formulas are resolved in.
void InstallSoundPlayer(SoundPlayer player, std::string settingsFolder);

// Plays a file of the settings folder asynchronously; a name that could
// leave the folder (a parent step, an absolute path, a drive) is refused.
bool PlaySettingsSound(const std::string& fileName);
}  // namespace builtins
