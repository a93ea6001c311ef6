#include "ApplicationProfile.h"
#include "KindNames.h"
#include "RunLog.h"
#include "SysPath.h"
#include "TextTools.h"

#include "TestFolder.h"

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <map>
#include <cctype>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(SysPath, FoldersUnderTheProgramFolderAreCreated)
{
    const std::string& app = GetAppPath();
    struct Case {
        int kind;
        uint16_t market;
        std::string folder;
    } cases[] = {
        {0, 0x1101, "HQBlock\\"}, {27, 0x2100, "GGBlock\\"}, {0, 0x4100, "QHBlock\\"}, {0, 0x8FFF, "WHBlock\\"},
        {0, 0, "Block\\"},        {0, 0x5100, "Block\\"},    {4, 0, "Setting\\"},     {21, 0, "修改数据\\"},
        {9, 0, "Default\\"},      {29, 0, "Default\\"},      {-1, 0, "Default\\"},
    };
    for (const Case& c : cases) {
        const std::string path = GetSysPath(c.kind, c.market);
        EXPECT_EQ(path, app + c.folder) << c.kind;
        EXPECT_TRUE(kx::DirectoryExists(path)) << path;
    }
    EXPECT_EQ(GetSysPath(SysPathUserDefineIndex), app + "UserDefineIndex\\UserDefineIndex.dat");
    EXPECT_TRUE(kx::DirectoryExists(app + "UserDefineIndex\\"));
    EXPECT_EQ(GetAdvanceFilePath(), app + "Setting\\AdvanceFile.cfg");
}

class FakeProfile : public ApplicationProfile {
public:
    int GetProfileInt(const char*, const char* key, int defaultValue) override
    {
        const auto it = ints.find(key);
        return it == ints.end() ? defaultValue : it->second;
    }
    std::string GetProfileString(const char*, const char*, const char* defaultValue) override { return defaultValue; }
    std::map<std::string, int> ints;
};

TEST(SysPath, InfoDataRootComesFromTheApplicationOnce)
{
    FakeProfile profile;
    SetApplicationProfile(&profile);
    EXPECT_EQ(GetSysPath(SysPathInfoDataRoot), "wsat\\");
    SetApplicationProfile(nullptr);
    EXPECT_EQ(GetSysPath(SysPathInfoDataRoot), "wsat\\");  // cached
}

TEST(SysPath, EnsureAndRemoveFolders)
{
    const std::string base = MakeTestFolder("tree");
    EXPECT_TRUE(EnsureDirectory(base + "a\\b\\c", true));
    EXPECT_TRUE(kx::DirectoryExists(base + "a\\b\\c"));
    WriteFileBytes(base + "a\\one.txt", "1");
    WriteFileBytes(base + "a\\b\\two.txt", "2");
    EXPECT_TRUE(RemoveFolderTree(base + "a/"));
    EXPECT_FALSE(kx::PathExists(base + "a"));
    EXPECT_TRUE(RemoveFolderTree(base + "missing"));
    EXPECT_FALSE(RemoveFolderTree(""));

    // A file that cannot be deleted stops the walk and leaves the folder.
    EnsureDirectory(base + "locked\\inner", true);
    WriteFileBytes(base + "locked\\inner\\keep.txt", "k");
    const std::string inner = kx::ToNativePath(base + "locked\\inner");
    chmod(inner.c_str(), 0555);
    const bool removed = RemoveFolderTree(base + "locked");
    chmod(inner.c_str(), 0755);
    if (geteuid() != 0) {
        EXPECT_FALSE(removed);
        EXPECT_TRUE(kx::FileExists(base + "locked\\inner\\keep.txt"));
    }
}

// "yyyy-mm-dd hh:mm:ss\t<text>\r\n"
bool IsLogLine(const std::string& line, const std::string& text)
{
    const std::string shape = "dddd-dd-dd dd:dd:dd\t";
    if (line.size() != shape.size() + text.size() + 2)
        return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i])
            return false;
    return line.compare(shape.size(), std::string::npos, text + "\r\n") == 0;
}

void FillLog(int64_t size)
{
    WriteFileBytes(GetRunLogPath(), std::string(size_t(size), 'x'));
}

TEST(RunLog, LineFormatAndSizeCap)
{
    kx::DeleteFilePath(GetRunLogPath());
    WriteRunLog("第一行");
    const std::string log = ReadFileBytes(GetRunLogPath());
    EXPECT_TRUE(IsLogLine(log, "\xB5\xDA\xD2\xBB\xD0\xD0")) << log;  // GBK bytes of the text

    FillLog(kRunLogLimit);
    WriteRunLog("kept");
    EXPECT_EQ(kx::GetFileLength(GetRunLogPath()), kRunLogLimit + 26);

    FillLog(kRunLogLimit + 1);
    WriteRunLog("emptied");
    EXPECT_EQ(kx::GetFileLength(GetRunLogPath()), 29);
    kx::DeleteFilePath(GetRunLogPath());
}

TEST(RunLog, ModuleClockStampsTheLine)
{
    kx::DeleteFilePath(GetRunLogPath());
    SetRunLogClock([] { return SYSTEMTIME{2024, 1, 2, 2, 3, 4, 5, 0}; });
    WriteRunLog("zoned");
    SetRunLogClock(nullptr);
    EXPECT_EQ(ReadFileBytes(GetRunLogPath()), "2024-01-02 03:04:05\tzoned\r\n");
    kx::DeleteFilePath(GetRunLogPath());
}

TEST(RunLog, ConcurrentLinesStayWhole)
{
    kx::DeleteFilePath(GetRunLogPath());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                WriteRunLog(std::string(100, char('a' + t)));
        });
    for (auto& thread : threads)
        thread.join();
    const std::string log = ReadFileBytes(GetRunLogPath());
    EXPECT_EQ(log.size(), 200u * (20 + 100 + 2));
    for (size_t at = 0; at + 122 <= log.size(); at += 122) {
        const std::string line = log.substr(at, 122);
        EXPECT_TRUE(IsLogLine(line, std::string(100, line[20]))) << at;
    }
    kx::DeleteFilePath(GetRunLogPath());
}

TEST(RunLog, ReportTexts)
{
    EXPECT_EQ(FormatErrorReport("KxTools", ".\\KxTools", 4045, "open regedit HKEY_CURRENT_USER error"),
              "模块：KxTools  文件：.\\KxTools 行：4045 \r\n\t\t\t描述：open regedit HKEY_CURRENT_USER error");
    EXPECT_EQ(FormatFileError("a.dat", 2, 5), "File:a.dat, cause:2, Oserror:5");
}

TEST(KindNames, PeriodsKindsAndFuturesTrades)
{
    int16_t units = 0, base = 0;
    std::string name;
    EXPECT_TRUE(GetPeriodInfo(4, &units, &base, &name, nullptr));
    EXPECT_EQ(units, 6);
    EXPECT_EQ(base, BaseFiveMinutes);
    EXPECT_EQ(name, "30分钟");
    EXPECT_FALSE(GetPeriodInfo(11, &units, &base, &name, nullptr));
    EXPECT_TRUE(GetPeriodInfo(10, nullptr, nullptr, nullptr, nullptr));

    FakeProfile profile;
    SetApplicationProfile(&profile);
    int kind = -1;
    EXPECT_TRUE(GetPeriodInfo(9, &units, &base, &name, &kind));
    EXPECT_EQ(name, "10日线");
    EXPECT_EQ(base, BaseDay);
    profile.ints = {{"多周期类型", 2}, {"多秒钟", 15}};
    EXPECT_TRUE(GetPeriodInfo(9, &units, &base, &name, &kind));
    EXPECT_EQ(name, "15秒钟");
    EXPECT_EQ(units, 15);
    EXPECT_EQ(base, BaseSecond);
    EXPECT_EQ(kind, 2);
    SetApplicationProfile(nullptr);

    EXPECT_EQ(GetSecurityKindName(0x5100), "合约");
    EXPECT_EQ(GetSecurityKindName(0x8100), "货币");
    EXPECT_EQ(GetSecurityKindName(0x1100), "股票");

    struct Case {
        int volume, change;
        bool buying;
        const char* name;
    } cases[] = {
        {5, 5, true, "双开"},  {5, -5, true, "双平"}, {5, 0, true, "换手"}, {5, -2, true, "空平"},
        {5, -2, false, "多平"}, {5, 2, true, "多开"},  {5, 2, false, "空开"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFuturesActionName(c.volume, c.change, c.buying), c.name) << c.volume << " " << c.change;
}

}  // namespace
