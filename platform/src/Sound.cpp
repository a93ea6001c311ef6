/*
 * Plays sound files by running an external player process, started and awaited on a detached
 * thread so that the caller does not block. PlaySound checks the request, notes it in the shared
 * state and starts the thread; StopLooping ends a loop by moving to a new generation and
 * signalling the player. g_soundMutex guards that state, since callers and player threads both use
 * it. An accepted request is recorded and reported as a success even on a machine that cannot play
 * it.
 */
#include "kxplat/Sound.h"

#include "kxplat/FileSystem.h"

#include <csignal>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::mutex g_soundMutex;
// Names as the caller passed them, one entry for each accepted request, before path resolution.
std::vector<std::string> g_playedSounds;
// Each call starts a new generation; a loop ends when its generation is over.
uint64_t g_generation = 0;
bool g_looping = false;
// Process id recorded by a looping sound, 0 when there is none to stop. Single sounds do not store
// theirs.
pid_t g_player = 0;

constexpr const char* kPlayer = "/usr/bin/aplay";
constexpr const char* kSoundDevices = "/dev/snd";

bool HasSoundDevice()
{
    struct stat info {};
    return stat(kSoundDevices, &info) == 0 && S_ISDIR(info.st_mode) && access(kPlayer, X_OK) == 0;
}

bool IsCurrent(uint64_t generation)
{
    std::lock_guard lock(g_soundMutex);
    return generation == g_generation;
}

// The file name goes to the player as one argument, never through a shell.
void PlayInBackground(std::string path, uint64_t generation, bool loop)
{
    std::thread([path = std::move(path), generation, loop] {
        do {
            std::string program = kPlayer, quiet = "-q";
            char* argv[] = {program.data(), quiet.data(), const_cast<char*>(path.c_str()), nullptr};
            pid_t child = 0;
            {
                // The generation test and the spawn share one lock. Otherwise StopLooping could
                // run between them, and a player it knows nothing of would start afterwards.
                std::lock_guard lock(g_soundMutex);
                if (generation != g_generation ||
                    posix_spawn(&child, kPlayer, nullptr, nullptr, argv, environ) != 0)
                    return;
                g_player = loop ? child : g_player;
            }
            // Waits without the lock, so StopLooping can get in and end the player. It also reaps
            // the child, which would otherwise remain a zombie.
            waitpid(child, nullptr, 0);
        } while (loop && IsCurrent(generation));
    }).detach();
}

// Ends the looping sound, the file playing now included.
void StopLooping()
{
    std::lock_guard lock(g_soundMutex);
    // A loop started in generation 4 finds 5 here once its player exits, so IsCurrent fails and
    // its thread ends.
    ++g_generation;
    g_looping = false;
    if (g_player > 0)
        kill(g_player, SIGTERM);
    g_player = 0;
}

}  // namespace

BOOL PlaySound(LPCSTR sound, void*, DWORD flags)
{
    if (!sound) {
        StopLooping();
        return TRUE;
    }
    if (!(flags & SND_FILENAME))
        return FALSE;
    const std::string path = kx::ResolveNativePath(sound);
    if (kx::GetFileLength(path) < 0)
        return FALSE;
    const bool loop = (flags & SND_LOOP) != 0;
    // A new loop replaces the old one. This must precede the reading of g_generation below, or the
    // new loop would belong to an ended generation and quit.
    if (loop)
        StopLooping();
    uint64_t generation = 0;
    {
        std::lock_guard lock(g_soundMutex);
        g_playedSounds.push_back(sound);
        // A single sound played during a loop leaves the flag set.
        g_looping = g_looping || loop;
        generation = g_generation;
    }
    if (HasSoundDevice())
        PlayInBackground(path, generation, loop);
    return TRUE;
}

bool kx::SoundLooping()
{
    std::lock_guard lock(g_soundMutex);
    return g_looping;
}

std::vector<std::string> kx::PlayedSounds()
{
    std::lock_guard lock(g_soundMutex);
    return g_playedSounds;
}
