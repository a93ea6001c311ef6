// Sound playback: a looping sound runs until a null name stops it.
#include <kxplat/FileSystem.h>
#include <kxplat/Sound.h>

#include <gtest/gtest.h>

TEST(Sound, LoopRunsUntilANullNameStopsIt)
{
    const std::string path = kx::GetProgramFolder() + "SoundTestLoop.wav";
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, std::string("RIFF\0\0\0\0WAVE", 12)));
    EXPECT_FALSE(PlaySound((path + ".missing").c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
    EXPECT_FALSE(kx::SoundLooping());

    ASSERT_TRUE(PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
    EXPECT_TRUE(kx::SoundLooping());
    EXPECT_EQ(kx::PlayedSounds().back(), path);
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));
    EXPECT_FALSE(kx::SoundLooping());
    kx::DeleteFilePath(path);
}
