#include "kxplat/Sound.h"

#include "kxplat/FileSystem.h"

#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::mutex g_soundMutex;
std::vector<std::string> g_playedSounds;

constexpr const char* kPlayer = "/usr/bin/aplay";
constexpr const char* kSoundDevices = "/dev/snd";

bool HasSoundDevice()
{
    struct stat info {};
    return stat(kSoundDevices, &info) == 0 && S_ISDIR(info.st_mode) && access(kPlayer, X_OK) == 0;
}

// The file name goes to the player as one argument, never through a shell.
void PlayInBackground(std::string path)
{
    std::thread([path = std::move(path)] {
        std::string program = kPlayer, quiet = "-q";
        char* argv[] = {program.data(), quiet.data(), const_cast<char*>(path.c_str()), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, kPlayer, nullptr, nullptr, argv, environ) == 0)
            waitpid(child, nullptr, 0);
    }).detach();
}

}  // namespace

BOOL PlaySound(LPCSTR sound, void*, DWORD flags)
{
    if (!sound || !(flags & SND_FILENAME))
        return FALSE;
    const std::string path = kx::ResolveNativePath(sound);
    if (kx::GetFileLength(path) < 0)
        return FALSE;
    {
        std::lock_guard lock(g_soundMutex);
        g_playedSounds.push_back(sound);
    }
    if (HasSoundDevice())
        PlayInBackground(path);
    return TRUE;
}

std::vector<std::string> kx::PlayedSounds()
{
    std::lock_guard lock(g_soundMutex);
    return g_playedSounds;
}
