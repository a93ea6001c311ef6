#include "InfoTestSupport.h"

#include <HkStatic.h>
#include <MemoIndex.h>
#include <RunLog.h>
#include <SharedRecords.h>
#include <SysPath.h>
#include <WindowStyle.h>

#include <kxplat/Archive.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const UINT size = static_cast<UINT>(file.GetLength());
    std::string bytes(size, '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), size);
    return bytes;
}

TEST(SharedRecords, LongTextsTakeTheThreeBytePrefix)
{
    const std::string bytes = Store([](CArchive& ar) { ar << std::string(300, 'a'); });
    ASSERT_EQ(bytes.size(), 303u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 255);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]) | static_cast<uint8_t>(bytes[2]) << 8, 300);
}

TEST(SharedRecords, PageItemOfAnOldPageFileKeepsItsValues)
{
    PageItem stored{};
    stored.value0 = 7;
    stored.code = Code(0x1101, "600000");
    stored.SetName(std::string(40, 'n'));
    for (int i = 0; i < 12; ++i)
        stored.values[i] = static_cast<int16_t>(i + 1);
    SetPageFileVersion(kStoringPageFileVersion);
    const std::string version6 = Store([&](CArchive& ar) { stored.Serialize(ar); });
    const std::string version0 = version6.substr(0, version6.size() - 24);

    auto load = [](std::string bytes, int16_t version) {
        PageItem item{};
        for (int16_t& value : item.values)
            value = -5;
        SetPageFileVersion(version);
        CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        item.Serialize(ar);
        return item;
    };
    const PageItem old = load(version0, 0);
    EXPECT_EQ(old.values[0], -5);
    EXPECT_EQ(old.values[11], -5);
    EXPECT_EQ(old.GetCodeString(), "600000");
    EXPECT_EQ(old.GetName(), std::string(32, 'n'));
    const PageItem current = load(version6, 1);
    EXPECT_EQ(current.values[11], 12);
    SetPageFileVersion(kStoringPageFileVersion);
}

TEST(SharedRecords, ColourItems)
{
    EXPECT_EQ(ColorItem(RGB(0x30, 0x20, 0x10), 0, 0).GetInverseColor(), RGB(0xCF, 0xDF, 0xEF));
    ColorItem item(3, RGB(1, 2, 3), "名", 4, 5);
    item.CopyFrom(nullptr);
    EXPECT_EQ(item.m_id, -1);
    EXPECT_EQ(item.GetColor(), 0xFFFF00u);
    EXPECT_EQ(item.m_name, "名");
}

TEST(WindowStyles, DefaultsAndTheSharedColourTemplate)
{
    const std::string path = GetSysPath(SysPathSetting) + "windowstyle.ini";
    CWindowStyleProfile missing(InfoProgramFolder() + "none.ini");
    WindowStyle style;
    EXPECT_EQ(missing.GetCurrentStyleName(), "");
    EXPECT_FALSE(missing.LoadCurrentStyle(style));

    WritePrivateProfileString("页面风格", "当前风格", "经典", path.c_str());
    WritePrivateProfileString("页面风格", "配色模板", "黑色", path.c_str());
    WritePrivateProfileString("经典", "配色模板", "白色", path.c_str());
    WritePrivateProfileString("经典", "默认股票", "ABCDEFGHIJKL", path.c_str());  // six bytes
    CWindowStyleProfile profile;
    style.defaultStock = Code(0x1101, "600000");
    ASSERT_TRUE(profile.LoadCurrentStyle(style));
    EXPECT_EQ(style.name, "经典");
    EXPECT_EQ(style.colourTemplate, "黑色");
    EXPECT_EQ(style.defaultPage, "动态显示牌");
    EXPECT_EQ(style.indexBar, 4096);
    EXPECT_EQ(style.defaultStock.GetCodeString(), "600000");
}

TEST(HkStatic, AnotherMagicIsRefusedAndLookupsGiveOne)
{
    const std::string path = InfoProgramFolder() + "hk_bad.dat";
    std::string bytes;
    Put<int32_t>(bytes, 0, 1234);
    Put<int32_t>(bytes, 12, 0);
    WriteBytes(path, bytes);
    CHKStaticFile file;
    EXPECT_EQ(file.Open(path), -1);
    const std::string log = ReadBytes(GetRunLogPath());
    size_t hits = 0;
    for (size_t at = log.find("非法的港股静态文件"); at != std::string::npos; at = log.find("非法的港股静态文件", at + 1))
        ++hits;
    EXPECT_EQ(hits, 1u);
    const StockCode code = Code(0x2101, "00005");
    EXPECT_EQ(file.GetRecord(&code), nullptr);
    EXPECT_EQ(file.GetValue(&code), 1);
}

TEST(HkStatic, BoardLotsAreReadAndCached)
{
    const std::string path = InfoProgramFolder() + "hk_good.dat";
    std::string bytes;
    Put<int32_t>(bytes, 0, kHkStaticMagic);
    Put<int32_t>(bytes, 12, 2);
    Put(bytes, 16, HkStaticEntry{Code(0x2101, "00005"), 48, 128});
    Put(bytes, 32, HkStaticEntry{Code(0x2101, "00700"), 176, 200});
    Put<int32_t>(bytes, 48 + 124, 400);
    Put<int32_t>(bytes, 176 + 124, 100);
    bytes.resize(376);
    WriteBytes(path, bytes);
    CHKStaticFile file;
    ASSERT_EQ(file.Open(path), 1);
    EXPECT_EQ(file.Open(path), 2);
    const StockCode first = Code(0x2101, "00005");
    const StockCode second = Code(0x2101, "00700");
    EXPECT_EQ(file.GetValue(&second), 100);
    EXPECT_EQ(file.GetValue(&first), 400);
    WriteBytes(path, "");
    EXPECT_EQ(file.GetValue(&first), 400);
}

TEST(MemoIndex, OnlyCompleteRecords)
{
    const StockCode code = Code(0x1101, "600000");
    WriteBytes(GetSysPath(SysPathMemo) + "600000\\600000.idx", std::string(335 * 2 + 100, 'm'));
    std::vector<MemoRecord> list(5);
    EXPECT_EQ(LoadMemoIndex(&code, list), 2);
    EXPECT_EQ(list.size(), 2u);
    const StockCode empty{};
    EXPECT_EQ(LoadMemoIndex(&empty, list), 0);
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
