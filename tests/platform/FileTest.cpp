#include "FileTestSupport.h"

#include <kxplat/File.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(File, WritesReadsAndSeeks) {
    ScratchFolder dir;
    std::string path = dir.Windows() + "data.bin";
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        EXPECT_TRUE(file.Write("hello world", 11));
        EXPECT_EQ(file.GetPosition(), 11u);
        EXPECT_EQ(file.Seek(6, CFile::begin), 6u);
        EXPECT_TRUE(file.Write("WORLD", 5));
        EXPECT_EQ(file.GetLength(), 11u);
        EXPECT_EQ(file.GetFilePath(), path);
        EXPECT_EQ(file.GetFileName(), "data.bin");
        EXPECT_EQ(file.GetFileTitle(), "data");
    }  // the destructor closes
    EXPECT_EQ(dir.ReadNative("data.bin"), "hello WORLD");

    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    ASSERT_TRUE(file.IsOpen());
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);  // short read at the end is no error
    EXPECT_EQ(std::string(buffer, 5), "WORLD");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(file.GetFileError().IsError());
    EXPECT_EQ(file.Seek(-2, CFile::current), 9u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 11u);
    EXPECT_EQ(file.Seek(-1, CFile::begin), static_cast<ULONGLONG>(-1));
    EXPECT_EQ(file.GetFileError().m_cause, CFileException::badSeek);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST(File, CreateTruncatesUnlessNoTruncate) {
    ScratchFolder dir;
    dir.WriteNative("a.txt", "0123456789");
    std::string path = dir.Windows() + "a.txt";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.GetLength(), 10u);
        file.SeekToEnd();
        file.Write("ab", 2);
        EXPECT_TRUE(file.SetLength(4));
        EXPECT_EQ(file.GetLength(), 4u);
    }
    EXPECT_EQ(dir.ReadNative("a.txt"), "0123");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        ASSERT_TRUE(file.IsOpen());
    }
    EXPECT_EQ(dir.ReadNative("a.txt"), "");
}

TEST(File, OpenFailuresReportTheCause) {
    ScratchFolder dir;
    struct Case {
        std::string name;
        UINT flags;
        int cause;
    } cases[] = {
        {dir.Windows() + "missing.dat", CFile::modeRead, CFileException::fileNotFound},
        {dir.Windows() + "nofolder\\x.dat", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
        {dir.Windows() + "nofolder\\x.dat", CFile::modeRead, CFileException::badPath},
        {dir.Windows(), CFile::modeRead, CFileException::accessDenied},  // a folder
        {"", CFile::modeRead, CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.name.c_str(), c.flags, &error)) << c.name;
        EXPECT_EQ(error.m_cause, c.cause) << c.name;
        EXPECT_EQ(file.GetFileError().m_cause, c.cause) << c.name;
        EXPECT_EQ(error.m_strFileName, c.name);
        EXPECT_FALSE(file.IsOpen());
    }
    CFileException error;
    CFile file;
    ASSERT_FALSE(file.Open((dir.Windows() + "missing.dat").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_lOsError, ENOENT);
}

TEST(File, ReadOnlyFileRefusesWrites) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores file permissions";
    ScratchFolder dir;
    dir.WriteNative("ro.txt", "x");
    ::chmod(dir.Native("ro.txt").c_str(), 0444);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open((dir.Windows() + "ro.txt").c_str(), CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
}

TEST(File, ClosedFileFailsWithoutThrowing) {
    CFile file;
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0u);
    EXPECT_EQ(file.GetFileError().m_cause, CFileException::invalidFile);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Seek(0, CFile::begin), static_cast<ULONGLONG>(-1));
    file.Close();
    file.Abort();
}

TEST(File, OpensAnExistingNameCaseInsensitively) {
    ScratchFolder dir;
    std::filesystem::create_directory(dir.Native("Setting"));
    dir.WriteNative("Setting/JovixStar.ini", "abc");
    CFile file;
    ASSERT_TRUE(file.Open((dir.Windows() + "SETTING\\jovixstar.INI").c_str(), CFile::modeRead));
    char buffer[3];
    EXPECT_EQ(file.Read(buffer, 3), 3u);
}

TEST(File, StatusRemoveAndRename) {
    ScratchFolder dir;
    dir.WriteNative("a.txt", "12345");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus((dir.Windows() + "a.txt").c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_NE(status.m_mtime, 0);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    EXPECT_EQ(kx::FileNameOf(status.m_szFullName), "a.txt");
    ASSERT_TRUE(CFile::GetStatus(dir.Windows().c_str(), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
    EXPECT_FALSE(CFile::GetStatus((dir.Windows() + "none").c_str(), status));

    dir.WriteNative("b.txt", "b");
    CFileException error;
    EXPECT_FALSE(CFile::Rename((dir.Windows() + "a.txt").c_str(), (dir.Windows() + "b.txt").c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);  // the target exists
    EXPECT_TRUE(CFile::Rename((dir.Windows() + "a.txt").c_str(), (dir.Windows() + "c.txt").c_str()));
    EXPECT_EQ(dir.ReadNative("c.txt"), "12345");
    EXPECT_TRUE(CFile::Remove((dir.Windows() + "c.txt").c_str()));
    EXPECT_FALSE(CFile::Remove((dir.Windows() + "c.txt").c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST(File, MemFileGrows) {
    CMemFile mem(4);
    EXPECT_TRUE(mem.Write("abcdef", 6));
    EXPECT_EQ(mem.GetLength(), 6u);
    EXPECT_EQ(std::memcmp(mem.GetData(), "abcdef", 6), 0);
    mem.SeekToBegin();
    char buffer[8] = {};
    EXPECT_EQ(mem.Read(buffer, 8), 6u);
    EXPECT_EQ(mem.Read(buffer, 8), 0u);
    // Writing past the end fills the gap with zeros.
    EXPECT_EQ(mem.Seek(2, CFile::end), 8u);
    EXPECT_TRUE(mem.Write("Z", 1));
    EXPECT_EQ(mem.GetLength(), 9u);
    EXPECT_EQ(std::memcmp(mem.GetData() + 6, "\0\0Z", 3), 0);
    EXPECT_TRUE(mem.SetLength(3));
    EXPECT_EQ(mem.GetPosition(), 3u);
    EXPECT_EQ(mem.Seek(-4, CFile::current), static_cast<ULONGLONG>(-1));
    EXPECT_EQ(mem.GetFileError().m_cause, CFileException::badSeek);

    BYTE* taken = mem.Detach();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(std::memcmp(taken, "abc", 3), 0);
    std::free(taken);
    EXPECT_EQ(mem.GetLength(), 0u);
    EXPECT_TRUE(mem.Write("again", 5));  // usable after Detach
}

TEST(File, MemFileOverAFixedBufferDoesNotGrow) {
    BYTE buffer[4] = {'w', 'x', 'y', 'z'};
    CMemFile mem(buffer, sizeof buffer);
    EXPECT_EQ(mem.GetLength(), 4u);  // an attached fixed buffer holds its bytes
    char out[4];
    EXPECT_EQ(mem.Read(out, 4), 4u);
    mem.SeekToBegin();
    EXPECT_TRUE(mem.Write("ab", 2));
    EXPECT_FALSE(mem.Write("cde", 3));
    EXPECT_EQ(mem.GetFileError().m_cause, CFileException::diskFull);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(mem.Detach(), buffer);
}

TEST(File, MemFileOverAGrowableCallerBuffer) {
    BYTE* start = static_cast<BYTE*>(std::malloc(2));
    CMemFile mem;
    mem.Attach(start, 2, 16);
    EXPECT_EQ(mem.GetLength(), 0u);  // a growable buffer starts empty
    EXPECT_TRUE(mem.Write("0123456789", 10));
    BYTE* end = mem.Detach();  // possibly moved by realloc; ours to free
    EXPECT_EQ(std::memcmp(end, "0123456789", 10), 0);
    std::free(end);
}

}  // namespace
