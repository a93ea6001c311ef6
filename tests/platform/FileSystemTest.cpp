#include "FileTestSupport.h"

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

const std::string kTrail5C = "\x95\x5C";  // 昞: GBK 95 5C

TEST(FileSystem, WindowsPathsBecomeNativePaths) {
    struct Case {
        std::string windows;
        std::string native;
    } cases[] = {
        {"Setting\\JovixStar.ini", "Setting/JovixStar.ini"},
        {"\\opt\\quillon\\", "/opt/quillon/"},
        {"a/b\\c", "a/b/c"},
        {"数据\\用户.ini", Utf8(u8"数据/用户.ini")},
        {kTrail5C + "\\x", Utf8(u8"昞/x")},  // the trail byte 5C is no separator
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kx::ToNativePath(c.windows), c.native) << c.windows;
        if (!c.windows.empty() && c.windows.find('/') == std::string::npos) {
            EXPECT_EQ(kx::FromNativePath(c.native), c.windows) << c.native;
        }
    }
}

TEST(FileSystem, NameWithTrailByte5CSurvivesARoundTrip) {
    ScratchFolder dir;
    std::string folder = dir.Windows() + kTrail5C + "\\";
    ASSERT_TRUE(kx::CreateFolderChain(folder));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Native(Utf8(u8"昞"))));
    std::string file = folder + kTrail5C + ".ini";
    ASSERT_TRUE(kx::ReplaceFileAtomically(file, "x"));
    EXPECT_TRUE(kx::FileExists(file));

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((folder + "*.ini").c_str()));
    finder.FindNextFile();
    EXPECT_EQ(finder.GetFileName(), kTrail5C + ".ini");
    EXPECT_EQ(finder.GetFilePath(), file);
    EXPECT_EQ(kx::FileNameOf(finder.GetFilePath()), kTrail5C + ".ini");
    EXPECT_EQ(kx::FolderOf(finder.GetFilePath()), folder);
}

TEST(FileSystem, MissingNamesMatchCaseInsensitively) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir.Native("Setting/Blocks"));
    dir.WriteNative("Setting/Blocks/SelfStock.blk", "1");
    std::string base = dir.Windows();

    EXPECT_TRUE(kx::FileExists(base + "setting\\blocks\\selfstock.BLK"));
    EXPECT_TRUE(kx::DirectoryExists(base + "SETTING\\BLOCKS\\"));
    EXPECT_EQ(kx::GetFileLength(base + "setting/BLOCKS/SELFSTOCK.blk"), 1);
    EXPECT_EQ(kx::ResolveNativePath(base + "SETTING\\blocks\\new.blk"), dir.Native("Setting/Blocks/new.blk"));
    EXPECT_EQ(kx::ResolveNativePath(base + "SETTING\\nothing\\new.blk"), dir.Native("Setting/nothing/new.blk"));
    // A write goes to the existing folder, never to a second one differing in case.
    ASSERT_TRUE(kx::ReplaceFileAtomically(base + "SETTING\\BLOCKS\\new.blk", "2"));
    EXPECT_EQ(dir.ReadNative("Setting/Blocks/new.blk"), "2");
    EXPECT_FALSE(kx::FileExists(base + "Setting\\Blocks\\none.blk"));
}

TEST(FileSystem, FoldersAreCreatedAndRemoved) {
    ScratchFolder dir;
    std::string chain = dir.Windows() + "a\\b\\c\\";
    EXPECT_FALSE(kx::CreateFolder(chain));  // its parent is missing
    EXPECT_TRUE(kx::CreateFolderChain(chain));
    EXPECT_TRUE(kx::CreateFolderChain(chain));  // already there
    EXPECT_TRUE(kx::DirectoryExists(chain));
    EXPECT_TRUE(kx::CreateFolder(dir.Windows() + "a\\d"));
    EXPECT_FALSE(CreateDirectory((dir.Windows() + "a\\d").c_str()));  // exists: a failure for the original call
    EXPECT_NE(GetFileAttributes((dir.Windows() + "a").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributes((dir.Windows() + "zz").c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_FALSE(kx::RemoveFolder(dir.Windows() + "a"));  // not empty
    EXPECT_TRUE(kx::RemoveFolder(dir.Windows() + "A\\D"));
    EXPECT_TRUE(kx::RemoveFolderTree(dir.Windows() + "a"));
    EXPECT_FALSE(kx::PathExists(dir.Windows() + "a"));
}

TEST(FileSystem, WildcardsMatchAsTheOriginalDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "a.blk", true},      {"*.*", "noext", true},      {"*", "a.b.c", true},
        {"*.blk", "SELF.BLK", true}, {"*.blk", "self.blkx", false}, {"*.blk", "blk", false},
        {"?.dat", "1.dat", true},    {"?.dat", "12.dat", false},  {"??.dat", "用.dat", false},
        {"?.dat", "用.dat", true},   {"a*z", "abcz", true},       {"a*z", "abc", false},
        {"x.*", "x", true},          {"x.*", "x.ini", true},      {"*.", "noext", true},
        {"*.", "a.b", false},        {"abc", "ABC", true},        {"", "a", false},
        {"数据*", "数据1.ini", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(FileSystem, FindFileEnumeratesAFolder) {
    ScratchFolder dir;
    dir.WriteNative("b.blk", "12");
    dir.WriteNative("A.BLK", "1");
    dir.WriteNative("c.txt", "");
    std::filesystem::create_directory(dir.Native("sub"));
    std::string base = dir.Windows();

    std::vector<std::string> names;
    CFileFind finder;
    BOOL more = finder.FindFile((base + "*.blk").c_str());
    while (more) {
        more = finder.FindNextFile();
        names.push_back(finder.GetFileName());
        EXPECT_FALSE(finder.IsDirectory());
        EXPECT_EQ(finder.GetFilePath(), base + finder.GetFileName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A.BLK", "b.blk"}));

    // "*.*" also reports the dots and folders, as the original does.
    names.clear();
    int folders = 0, dots = 0;
    more = finder.FindFile((base + "*.*").c_str());
    while (more) {
        more = finder.FindNextFile();
        names.push_back(finder.GetFileName());
        folders += finder.IsDirectory() ? 1 : 0;
        dots += finder.IsDots() ? 1 : 0;
        if (finder.GetFileName() == "b.blk") {
            EXPECT_EQ(finder.GetLength(), 2u);
            EXPECT_EQ(finder.GetFileTitle(), "b");
            time_t when = 0;
            EXPECT_TRUE(finder.GetLastWriteTime(when));
            EXPECT_EQ(when, kx::GetFileModifiedTime(base + "b.blk"));
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A.BLK", "b.blk", "c.txt", "sub"}));
    EXPECT_EQ(folders, 3);
    EXPECT_EQ(dots, 2);

    EXPECT_FALSE(finder.FindFile((base + "*.none").c_str()));
    EXPECT_FALSE(finder.FindFile((base + "missing\\*.*").c_str()));
    // A name without wildcards finds that one entry, in any case.
    ASSERT_TRUE(finder.FindFile((base + "SUB").c_str()));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_TRUE(finder.IsDirectory());
    EXPECT_EQ(finder.GetFileName(), "sub");
}

TEST(FileSystem, CopyMoveAndDelete) {
    ScratchFolder dir;
    std::string base = dir.Windows();
    dir.WriteNative("src.cfg", "colours");
    ::chmod(dir.Native("src.cfg").c_str(), 0640);
    ASSERT_TRUE(kx::SetFileModifiedTime(base + "src.cfg", 1000000000));

    EXPECT_TRUE(CopyFile((base + "src.cfg").c_str(), (base + "copy.cfg").c_str(), FALSE));
    EXPECT_EQ(dir.ReadNative("copy.cfg"), "colours");
    EXPECT_EQ(kx::GetFileModifiedTime(base + "copy.cfg"), 1000000000);  // kept, as the original keeps it
    struct stat st;
    ASSERT_EQ(::stat(dir.Native("copy.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    dir.WriteNative("other.cfg", "other");
    EXPECT_FALSE(CopyFile((base + "other.cfg").c_str(), (base + "copy.cfg").c_str(), TRUE));
    EXPECT_EQ(dir.ReadNative("copy.cfg"), "colours");
    EXPECT_TRUE(CopyFile((base + "other.cfg").c_str(), (base + "COPY.CFG").c_str(), FALSE));
    EXPECT_EQ(dir.ReadNative("copy.cfg"), "other");  // overwrote the existing file, any case
    EXPECT_FALSE(CopyFile((base + "none.cfg").c_str(), (base + "x.cfg").c_str(), FALSE));

    EXPECT_FALSE(MoveFile((base + "src.cfg").c_str(), (base + "copy.cfg").c_str()));  // target exists
    EXPECT_TRUE(kx::MovePath(base + "src.cfg", base + "copy.cfg", true));
    EXPECT_EQ(dir.ReadNative("copy.cfg"), "colours");
    EXPECT_FALSE(dir.ExistsNative("src.cfg"));
    EXPECT_TRUE(MoveFile((base + "copy.cfg").c_str(), (base + "moved.cfg").c_str()));

    EXPECT_TRUE(DeleteFile((base + "MOVED.cfg").c_str()));
    EXPECT_FALSE(DeleteFile((base + "moved.cfg").c_str()));
    EXPECT_EQ(kx::GetFileLength(base + "moved.cfg"), -1);
    EXPECT_EQ(kx::GetFileModifiedTime(base + "moved.cfg"), 0);
}

TEST(FileSystem, AtomicReplaceLeavesOnlyTheNewFile) {
    ScratchFolder dir;
    std::string path = dir.Windows() + "user.dat";
    dir.WriteNative("user.dat", "old content");
    ::chmod(dir.Native("user.dat").c_str(), 0600);
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, "new"));
    EXPECT_EQ(dir.ReadNative("user.dat"), "new");
    struct stat st;
    ASSERT_EQ(::stat(dir.Native("user.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the old file's permissions

    kx::AtomicFileWriter writer(path);
    writer.Append("part 1, ");
    writer.Append("part 2", 6);
    {
        kx::AtomicFileWriter abandoned(path);
        abandoned.Append("never written");
    }
    EXPECT_EQ(dir.ReadNative("user.dat"), "new");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(dir.ReadNative("user.dat"), "part 1, part 2");

    // No temporary file is left behind.
    size_t entries = std::distance(std::filesystem::directory_iterator(dir.Native()), {});
    EXPECT_EQ(entries, 1u);
    EXPECT_FALSE(kx::ReplaceFileAtomically(dir.Windows() + "missing\\f.dat", "x"));
}

TEST(FileSystem, ProgramFolderIsTheFolderOfTheProgramFile) {
    const std::string& folder = kx::GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_EQ(folder.front(), '\\');
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(kx::ToNativePath(folder), exe.substr(0, exe.find_last_of('/') + 1));
    EXPECT_EQ(kx::GetProgramFilePath(), kx::FromNativePath(exe));
    EXPECT_EQ(kx::GetModuleFolder(nullptr), folder);
}

TEST(FileSystem, PathTextHelpers) {
    EXPECT_EQ(kx::FileNameOf("a\\b/c.ini"), "c.ini");
    EXPECT_EQ(kx::FileNameOf("c.ini"), "c.ini");
    EXPECT_EQ(kx::FolderOf("a\\b/c.ini"), "a\\b\\");
    EXPECT_EQ(kx::FolderOf("c.ini"), "");
    EXPECT_EQ(kx::WithTrailingSeparator("a\\b"), "a\\b\\");
    EXPECT_EQ(kx::WithTrailingSeparator("a\\b\\"), "a\\b\\");
    EXPECT_EQ(kx::WithTrailingSeparator("x" + kTrail5C), "x" + kTrail5C + "\\");
}

TEST(FileSystem, TemporaryFileNames) {
    ScratchFolder dir;
    char buffer[MAX_PATH];
    UINT unique = GetTempFileName(dir.Windows().c_str(), "kxExp", 0, buffer);
    ASSERT_NE(unique, 0u);
    std::string name = buffer;
    EXPECT_EQ(kx::FolderOf(name), dir.Windows());
    EXPECT_EQ(kx::FileNameOf(name).substr(0, 3), "kxE");
    EXPECT_TRUE(kx::FileExists(name));  // created, so the name stays taken
    EXPECT_EQ(GetTempFileName(dir.Windows().c_str(), "ab", 0x1F, buffer), 0x1Fu);
    EXPECT_EQ(kx::FileNameOf(buffer), "ab1F.tmp");

    DWORD length = GetTempPath(sizeof buffer, buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(buffer[length - 1], '\\');
    EXPECT_EQ(GetTempPath(1, buffer), length + 1);  // the size needed
}

}  // namespace
