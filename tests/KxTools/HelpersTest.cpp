#include "DateTools.h"
#include "MarketHelpers.h"
#include "TextTools.h"
#include "TypedObject.h"

#include "TestFolder.h"

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

time_t Local(int year, int month, int day, int hour = 0, int minute = 0, int dst = -1)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = dst;
    return std::mktime(&t);
}

TEST(DateTools, DateNumberToTimeForms)
{
    EXPECT_EQ(DateNumberToTime(20100101), Local(2010, 1, 1, 0, 0, 0));
    EXPECT_EQ(DateNumberToTime(1010000), DateNumberToTime(20100101));
    EXPECT_EQ(DateNumberToTime(12312359), Local(2010, 12, 31, 23, 59, 0));
    EXPECT_EQ(DateNumberToTime(212250930), Local(2012, 12, 25, 9, 30, 0));
    struct {
        uint32_t number;
    } invalid[] = {{12312360}, {12312400}, {1009999}, {18991231}, {20101301}, {20100100}, {99991231}, {20380201}, {0}};
    for (const auto& c : invalid)
        EXPECT_EQ(DateNumberToTime(c.number), -1) << c.number;
}

TEST(DateTools, CalendarChecks)
{
    EXPECT_EQ(DaysInMonth(2000, 1), 29);
    EXPECT_EQ(DaysInMonth(1900, 1), 28);
    EXPECT_EQ(DaysInMonth(2001, 12), 30);
    EXPECT_TRUE(IsLeapYear(20000101));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsValidDate(20380229));
    EXPECT_FALSE(IsValidDate(19701231));
    EXPECT_FALSE(IsValidDate(20230230));
    EXPECT_TRUE(IsValidDate(20200229));
    EXPECT_FALSE(IsValidDate(GetTodayDate() + 10000));  // next year is in the future
    EXPECT_EQ(DateToTime(20200229), Local(2020, 2, 29));
    EXPECT_EQ(DateToTime(20380229), 0);
    EXPECT_EQ(FormatDateTime(19710101, -1), "");
    EXPECT_EQ(FormatDateTime(20240305, 93005), "2024年03月05日09:30:05");
}

TEST(DateTools, PreviousWeekday)
{
    struct Case {
        int date;
        int expected;
    } cases[] = {
        {20240311, 20240308},  // Monday
        {20240310, 20240308},  // Sunday
        {20240309, 20240308},  // Saturday
        {20240312, 20240311},  // Tuesday
        {20240301, 20240229},  // Friday across a leap day
        {18991231, -1},        {20241301, -1}, {20240001, -1}, {20240132, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviousWeekday(c.date), c.expected) << c.date;
}

TEST(DateTools, NumberToTimeForms)
{
    EXPECT_EQ(NumberToTime(20390101), Local(2037, 1, 1));
    EXPECT_EQ(NumberToTime(20241399), Local(2024, 1, 1));  // month and day out of range become 1
    EXPECT_EQ(NumberToTime(101010930), Local(2011, 1, 1, 9, 30));
    EXPECT_EQ(NumberToTime(201010000), Local(2012, 1, 1));
    EXPECT_EQ(NumberToTime(2201010000u), Local(2012, 1, 1));
    EXPECT_EQ(NumberToTime(1010000 - 1), 0);
    EXPECT_EQ(NumberToTime(11302460), Local(2010, 11, 30, 0, 0));  // hour 24 and minute 60 become 0
}

TEST(MarketHelpers, HongKongPriceSteps)
{
    struct Case {
        float price;
        uint16_t type;
        float step;
    } cases[] = {
        {0.25f, 0x2101, 0.001f}, {0.26f, 0x2101, 0.005f}, {9995.0f, 0x2101, 2.5f},
        {10000.0f, 0x2101, 0.001f}, {1.0f, 0x2103, 0.05f}, {20000.0f, 0x2103, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GetHKPriceSpread(c.price, c.type), c.step) << c.price;
}

TEST(MarketHelpers, ExcludedMarketsAndLocalPeriods)
{
    EXPECT_EQ(ExcludedMarketKey(0x1100), 1100);
    EXPECT_EQ(ExcludedMarketKey(0x110A), 110);
    EXPECT_EQ(ExcludedMarketKey(0xA100), 0);
    SetExcludedMarkets({1100});
    EXPECT_TRUE(IsExcludedMarket(0x1100));
    EXPECT_FALSE(IsExcludedMarket(0x1200));
    SetExcludedMarkets({});

    SetLoginOptionWord(0);
    EXPECT_FALSE(IsLocalPeriod(6));
    SetLoginOptionWord(0x2000);
    EXPECT_TRUE(IsLocalPeriod(6));
    EXPECT_TRUE(IsLocalPeriod(360));
    EXPECT_FALSE(IsLocalPeriod(5));
    SetLoginOptionWord(0);
}

TEST(MarketHelpers, QuoteFieldSlots)
{
    struct Case {
        int id;
        int slot;
    } cases[] = {
        {10048, 0},  {10053, 1},  {10054, 2},  {10049, 3},  {10051, 4},  {10067, 5},  {10055, 6},
        {10102, 6},  {10103, 7},  {10104, 8},  {10111, 15}, {10056, 16}, {10113, 17}, {10114, 18},
        {10121, 25}, {10126, 27}, {10127, 27}, {10050, -1}, {10122, -1}, {0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteFieldSlot(c.id), c.slot) << c.id;
}

TEST(MarketHelpers, MaskedValues)
{
    EXPECT_EQ(MaskedRecordSize(0x0F), 16);
    EXPECT_EQ(MaskedRecordSize(0x40), 4);
    EXPECT_EQ(MaskedRecordSize(0x41), 8);

    const int32_t data[] = {100, 200, 11, 12, 13, 21};
    int32_t values1[28] = {}, values2[6] = {}, head[2] = {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    const uint8_t* end = ExpandMaskedValues(bytes, 0x08000005, 0x20, values1, values2, head);
    EXPECT_EQ(end, bytes + sizeof data);
    EXPECT_EQ(head[0], 100);
    EXPECT_EQ(values1[0], 11);
    EXPECT_EQ(values1[2], 12);
    EXPECT_EQ(values1[27], 13);
    EXPECT_EQ(values2[5], 21);
    EXPECT_EQ(ExpandMaskedValues(bytes, 1, 1, nullptr, values2, head), nullptr);

    uint8_t fileHead[140] = {};
    const int32_t positive = 5;
    const uint16_t first = 2, last = 3;
    const int16_t count = 1;
    std::memcpy(fileHead + 8, &positive, 4);
    std::memcpy(fileHead + 12, &first, 2);
    std::memcpy(fileHead + 14, &last, 2);
    EXPECT_TRUE(IsValidBlockHead(fileHead, 16));
    EXPECT_FALSE(IsValidFileHead(fileHead, sizeof fileHead));  // count at 136 is 0
    std::memcpy(fileHead + 136, &count, 2);
    EXPECT_TRUE(IsValidFileHead(fileHead, sizeof fileHead));
    EXPECT_FALSE(IsValidFileHead(fileHead, 139));
}

TEST(TextTools, SplitString)
{
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> parts;
    } cases[] = {
        {"", ";", {""}},
        {"a;b;", ";", {"a", "b", ""}},
        {"a;;b", ";", {"a", "", "b"}},
        {"a||b", "||", {"a", "b"}},
        {"\x81|x|y", "|", {"\x81|x", "y"}},  // the trail byte 0x7C is no separator
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts{"stale"};
        EXPECT_EQ(SplitString(c.text, c.separator, parts), static_cast<int>(c.parts.size()));
        EXPECT_EQ(parts, c.parts) << c.text;
    }
}

TEST(TextTools, SanitizeAndSafeNames)
{
    struct Case {
        const char* path;
        const char* sanitized;
    } cases[] = {
        {"C:\\dir\\a:b.txt", "C:\\dir\\a.txt"},
        {"dir\\a*b?c.txt", "dir\\a.txt"},
        {"plain.blk", "plain.blk"},
        {"\\x\\\x95\\.blk", "\\x\\\x95\\.blk"},  // 0x95 0x5C is one character
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(SanitizeFileName(path), 1);
        EXPECT_EQ(path, c.sanitized);
    }
    for (const char* good : {"自选股", "a.b", "\x95\\", "..."})
        EXPECT_TRUE(IsSafeFileName(good)) << good;
    for (const char* bad : {"", "..", "a/b", "a\\b", "a:b", "a\tb", "a|b", "a\"b"})
        EXPECT_FALSE(IsSafeFileName(bad)) << bad;
    EXPECT_EQ(TrimBlanks(" \t x y \r\n"), "x y");
}

TEST(TextTools, MakeUniqueFileName)
{
    const std::string folder = MakeTestFolder("unique");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(kx::ToNativePath(folder).c_str()), 0);
    WriteFileBytes("a.txt", "x");
    WriteFileBytes("a1.txt", "x");
    EXPECT_EQ(MakeUniqueFileName("a.txt"), "a2.txt");
    EXPECT_EQ(MakeUniqueFileName("b.txt"), "b.txt");
    EXPECT_EQ(MakeUniqueFileName("dir\\c.txt"), "临时.tmp");
    WriteFileBytes("临时.tmp", "x");
    EXPECT_EQ(MakeUniqueFileName(""), "临时1.tmp");
    WriteFileBytes("noext", "x");
    EXPECT_EQ(MakeUniqueFileName("noext"), "noext1.");
    ASSERT_EQ(chdir(previous), 0);
}

TEST(TypedObject, OwnKindsMakeAndFree)
{
    auto* bytes = static_cast<uint8_t*>(AllocTypedObject(10, TypedBytes));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(FreeTypedObject(bytes, TypedBytes), 1);
    EXPECT_EQ(AllocTypedObject(0, TypedBytes), nullptr);

    std::vector<void*> blocks;
    void* block = AllocTypedObject(reinterpret_cast<intptr_t>(&blocks), TypedBlock256);
    EXPECT_EQ(blocks, std::vector<void*>{block});
    FreeTypedObject(block, TypedBlock256);
    EXPECT_EQ(AllocTypedObject(0, TypedBlock256), nullptr);

    std::vector<DateGroup*> groups;
    auto* group = static_cast<DateGroup*>(AllocTypedObject(reinterpret_cast<intptr_t>(&groups), TypedDateGroup));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(group->date, 0);
    FreeTypedObject(group, TypedDateGroup);

    auto* copy = static_cast<std::string*>(AllocTypedObject(reinterpret_cast<intptr_t>("文本"), TypedTextCopy));
    EXPECT_EQ(*copy, "文本");
    FreeTypedObject(copy, TypedTextCopy);
    auto* empty = static_cast<std::string*>(AllocTypedObject(0, TypedTextCopy));
    EXPECT_EQ(*empty, "");
    FreeTypedObject(empty, TypedEmptyText);

    EXPECT_EQ(AllocTypedObject(1, 7), nullptr);
    EXPECT_EQ(FreeTypedObject(nullptr, TypedBytes), 0);
}

int g_extMade = 0;
int g_extFreed = 0;

TEST(TypedObject, FormulaKindsGoThroughInstalledAllocators)
{
    EXPECT_EQ(AllocTypedObject(4, TypedSeriesArray), nullptr);  // nothing installed yet
    g_extMade = g_extFreed = 0;
    FormulaValueAllocators allocators{};
    allocators.newSeriesExt = [](const void* source) -> void* {
        ++g_extMade;
        return new int(source ? *static_cast<const int*>(source) : 0);
    };
    allocators.deleteSeriesExt = [](void* record) {
        ++g_extFreed;
        delete static_cast<int*>(record);
    };
    allocators.newSeriesArray = [](int count) -> void* { return new double[count]; };
    allocators.deleteSeriesArray = [](void* array) { delete[] static_cast<double*>(array); };
    InstallFormulaValueAllocators(allocators);

    const int source = 42;
    auto* ext = static_cast<int*>(AllocTypedObject(reinterpret_cast<intptr_t>(&source), TypedSeriesExt));
    EXPECT_EQ(*ext, 42);
    EXPECT_EQ(FreeTypedObject(ext, TypedSeriesExt), 1);
    EXPECT_EQ(g_extMade, 1);
    EXPECT_EQ(g_extFreed, 1);
    EXPECT_EQ(AllocTypedObject(0, TypedSeriesArray), nullptr);
    EXPECT_EQ(FreeTypedObject(AllocTypedObject(3, TypedSeriesArray), TypedSeriesArray), 1);
    InstallFormulaValueAllocators({});
}

TEST(TypedObject, DataSourceBufferReleasesThroughTheHook)
{
    static std::vector<std::pair<void*, int>> released;
    released.clear();
    DataSourceBuffer buffer;
    EXPECT_EQ(buffer.size, 0);
    EXPECT_EQ(buffer.attached, nullptr);
    buffer.data = std::make_unique<uint8_t[]>(8);
    buffer.size = 8;
    buffer.attached = AllocTypedObject(4, TypedBytes);
    void* const attached = buffer.attached;

    InstallTypedObjectHooks(nullptr, [](void* object, int kind) {
        released.emplace_back(object, kind);
        return FreeTypedObject(object, kind);
    });
    buffer.Release();
    InstallTypedObjectHooks(nullptr, nullptr);
    EXPECT_EQ(released, (std::vector<std::pair<void*, int>>{{attached, TypedBytes}}));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0);
    EXPECT_EQ(buffer.attached, nullptr);

    // Without a hook the destructor frees the attached block as a kind-0 block.
    buffer.attached = AllocTypedObject(4, TypedBytes);
}

TEST(TypedObject, LinkedChains)
{
    LinkedItemArray chains;
    LinkedItem* head = chains.AddChain();
    chains.AddChain();
    EXPECT_EQ(chains.GetCount(), 2);
    EXPECT_EQ(head->GetNext(0), head->next);
    ASSERT_NE(head->GetNext(2), nullptr);
    EXPECT_EQ(head->GetNext(3), nullptr);  // four nodes in a chain
    EXPECT_EQ(chains.GetAt(2), nullptr);
}

}  // namespace
