/*
 * Checks the settings reader, the help tips, the stock block files and the information tree
 * against files written by each test. The settings tests read and write sections through a file
 * and also parse text straight from memory. The block tests install a stock lookup, write raw
 * block files, load them by name and compare the records, the stock pointers and, for the old
 * form, the rewritten file. The lookup and the stocks are shared by the whole program, so the
 * fixture sets them up before each test and removes the lookup afterwards.
 */
#include "BlockFile.h"
#include "GlobalBlock.h"
#include "SysPath.h"
#include "TextTools.h"
#include "WriteReadStandardConfig.h"

#include "TestFolder.h"

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

class IniFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = MakeTestFolder("ini") + "a.ini";
        // The values cover the awkward cases: the smallest int, which serves as the marker for a
        // missing number, a value of 300 characters, and spaces around both key and value.
        WriteFileBytes(m_file,
                       "[一]\r\nkey=1\r\nmin=-2147483648\r\nlong=" + std::string(300, 'x') +
                           "\r\nname = 值 \r\n[二]\r\nk2=v2\r\n");
    }
    const char* File() const { return m_file.c_str(); }
    std::string m_file;
};

TEST_F(IniFiles, ReadsWithMissingMarkers)
{
    std::vector<std::string> names;
    EXPECT_TRUE(ReadProfileSectionNames(nullptr, names, File()));
    EXPECT_EQ(names, (std::vector<std::string>{"一", "二"}));
    EXPECT_TRUE(ReadProfileSectionNames("一", names, File()));
    EXPECT_EQ(names, (std::vector<std::string>{"key", "min", "long", "name"}));
    EXPECT_FALSE(ReadProfileSectionNames(nullptr, names, nullptr));
    EXPECT_FALSE(ReadProfileSectionNames(nullptr, names, (m_file + ".missing").c_str()));

    int value = 7;
    EXPECT_TRUE(ReadProfileInt("一", "key", value, File()));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(ReadProfileInt("一", "min", value, File()));  // the marker reads as missing
    // A failed read still overwrites the caller's variable, here from 1 to 0. Code that wants its
    // own default has to use GetProfileIntFrom.
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(ReadProfileInt("一", "none", value, File()));
    EXPECT_EQ(GetProfileIntFrom("一", "none", 9, File()), 9);

    EXPECT_EQ(ReadProfileStringGrow("一", "long", "", File()), std::string(300, 'x'));
    std::string text;
    EXPECT_TRUE(ReadProfileStringTo("一", "name", text, File()));
    EXPECT_EQ(text, "值");
    EXPECT_FALSE(ReadProfileStringTo("一", "name", text, nullptr));
    EXPECT_EQ(ReadProfilePath("一", "none", "默认", File()), "默认");

    std::vector<std::string> values;
    EXPECT_TRUE(ReadSectionValues("二", values, File()));
    EXPECT_EQ(values, std::vector<std::string>{"v2"});
}

TEST_F(IniFiles, WritesAndListHelpers)
{
    EXPECT_FALSE(WriteProfileStringTo("三", "k", "v", nullptr));
    EXPECT_TRUE(WriteProfileIntTo("三", "n", -5, File()));
    EXPECT_EQ(GetProfileIntFrom("三", "n", 0, File()), -5);
    // A null key removes the whole section, so the number written above falls back to the default.
    EXPECT_TRUE(WriteProfileStringTo("三", nullptr, nullptr, File()));
    EXPECT_EQ(GetProfileIntFrom("三", "n", 0, File()), 0);

    EXPECT_TRUE(HasHexValue({"10", "-1"}, 0x1FFFF));
    EXPECT_TRUE(HasHexValue({"1a"}, 26));
    // The list entries are read as hexadecimal: "10" is 16 and does not match 10, while "1a" does
    // match 26.
    EXPECT_FALSE(HasHexValue({"10"}, 10));
}

TEST(ParseIniText, SectionsKeysAndValues)
{
    const std::string text =
        "; comment\r\n[甲]\r\nkey =  padded value  \r\nother=1\r\n# skipped\r\n[乙]\r\nkey=second\r\n[ 丙 ]\n[]\n";
    std::vector<std::string> names;
    EXPECT_TRUE(ParseIniText(nullptr, nullptr, nullptr, &names, text.data(), text.size()));
    // A null section asks for section names. The spaces inside the brackets are trimmed and the
    // empty "[]" yields no name.
    EXPECT_EQ(names, (std::vector<std::string>{"甲", "乙", "丙"}));

    std::string value;
    EXPECT_TRUE(ParseIniText("甲", "key", &value, nullptr, text.data(), text.size()));
    EXPECT_EQ(value, "padded value");
    names.clear();
    // One call can return both a value and the key names. Only the second section's "key" is used,
    // although the first section has a key of the same name.
    EXPECT_TRUE(ParseIniText("乙", "key", &value, &names, text.data(), text.size()));
    EXPECT_EQ(value, "second");
    EXPECT_EQ(names, std::vector<std::string>{"key"});
    value.clear();
    EXPECT_FALSE(ParseIniText("甲", "KEY", &value, nullptr, text.data(), text.size()));  // case-sensitive

    // A carriage return alone also ends a line.
    const std::string carriageReturns = "[s]\rk=v\r";
    EXPECT_TRUE(ParseIniText("s", "k", &value, nullptr, carriageReturns.data(), carriageReturns.size()));
    EXPECT_EQ(value, "v");
}

TEST(HelpTip, FoundTextOrAppendedId)
{
    const std::string file = MakeTestFolder("help") + "HelpID.cfg";
    EXPECT_EQ(GetHelpTipText(file, "[1]"), "这是什么?");  // missing file: not created
    EXPECT_FALSE(kx::PathExists(file));
    WriteFileBytes(file, "[1]第一条说明\r\n[2]\r\n[3]第三条\r\n");
    EXPECT_EQ(GetHelpTipText(file, "[1]"), "第一条说明");
    EXPECT_EQ(GetHelpTipText(file, "[3]"), "第三条");
    EXPECT_EQ(GetHelpTipText(file, "[2]"), "这是什么?");
    // An id that the file does not contain gets the standard text and is appended, so that a
    // description can be filled in later. The id [2] above is present without text and is not
    // added again.
    EXPECT_EQ(GetHelpTipText(file, "[9]"), "这是什么?");
    EXPECT_EQ(ReadFileBytes(file), "[1]第一条说明\r\n[2]\r\n[3]第三条\r\n\r\n[9]\r\n");
    EXPECT_EQ(GetHelpTipText(file, ""), "这是什么?");
}

std::map<std::string, StockCodeInfo>& KnownStocks()
{
    static std::map<std::string, StockCodeInfo> stocks;
    return stocks;
}

StockCodeInfo& DefaultStock()
{
    static StockCodeInfo stock;
    return stock;
}

// Finds a stock by its code text. A market type of 0 matches any market, which serves codes from
// the old form that carry no type; otherwise the types must agree. An unknown code gives the
// default stock or null, as the caller asks.
StockCodeInfo* LookUpStock(const StockCode& code, bool useDefault)
{
    const auto it = KnownStocks().find(code.GetCodeString());
    if (it != KnownStocks().end() && (code.marketType == 0 || code.marketType == it->second.code.marketType))
        return &it->second;
    return useDefault ? &DefaultStock() : nullptr;
}

// Returns the raw bytes of one record as a block file stores it. The text must fit the code field,
// because the copy has no bound of its own, and the rest of the field stays zero.
std::string CodeBytes(uint16_t type, const char* text)
{
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text, std::strlen(text));
    return std::string(reinterpret_cast<const char*>(&code), sizeof code);
}

class BlockFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The map keeps its elements in place, so the addresses handed out by the lookup stay
        // valid for the pointer comparisons.
        KnownStocks()["600000"].code.marketType = 0x1101;
        std::memcpy(KnownStocks()["600000"].code.code, "600000", 6);
        DefaultStock().code.marketType = 0x5C00;
        SetBlockStockLookup(LookUpStock);
    }
    void TearDown() override { SetBlockStockLookup(nullptr); }
    static std::string Path(const char* name) { return GetSysPath(SysPathBlock, 0) + name + ".blk"; }
};

TEST_F(BlockFiles, CurrentForm)
{
    const std::string mark("\x78\x03\0\0", 4);
    WriteFileBytes(Path("空"), mark);
    GlobalBlock holder;
    EXPECT_EQ(LoadBlockFile(holder, "空"), 0);
    EXPECT_EQ(LoadBlockStocks(nullptr, "空"), 0);

    // After the four-byte mark come two whole records of 8 bytes. The trailing "xyz" is too short
    // for a third and is ignored, which leaves 2 records and 16 bytes.
    WriteFileBytes(Path("自选"), mark + CodeBytes(0x1101, "600000") + CodeBytes(0x1101, "999999") + "xyz");
    EXPECT_EQ(LoadBlockFile(holder, " 自选 "), 2);
    ASSERT_EQ(holder.Size(), 16u);
    EXPECT_EQ(std::memcmp(holder.Data(), CodeBytes(0x1101, "600000").data(), 8), 0);
    std::vector<StockCodeInfo*> stocks;
    EXPECT_EQ(LoadBlockStocks(&stocks, "自选"), 2);
    // The unknown 999999 is not skipped: it takes the default stock, so the list has as many
    // entries as the file has records.
    EXPECT_EQ(stocks, (std::vector<StockCodeInfo*>{&KnownStocks()["600000"], &DefaultStock()}));

    // One different byte in the mark refuses the whole file, even though a valid record follows.
    WriteFileBytes(Path("坏"), std::string("\x79\x03\0\0", 4) + CodeBytes(0x1101, "600000"));
    EXPECT_EQ(LoadBlockFile(holder, "坏"), 0);
    EXPECT_EQ(LoadBlockStocks(nullptr, "坏"), 0);
    EXPECT_EQ(LoadBlockFile(holder, ""), 0);
}

TEST_F(BlockFiles, OldFormIsRewrittenKeepingUnknownCodes)
{
    // Old records are 12 bytes long, six that are not carried over and six of code. The rewritten
    // file takes type 0x1101 for 600000 from the lookup, while the unknown 123456 is kept with
    // type 0 and not with the default stock's type.
    std::string old("\xA5\0\0\0", 4);
    for (const char* code : {"600000", "123456"})
        old += std::string(6, 'z') + code;
    WriteFileBytes(Path("旧"), old);
    EXPECT_EQ(LoadBlockStocks(nullptr, "旧"), 2);
    EXPECT_EQ(ReadFileBytes(Path("旧")),
              std::string("\x78\x03\0\0", 4) + CodeBytes(0x1101, "600000") + CodeBytes(0, "123456"));
}

TEST_F(BlockFiles, NamesThatAreNoFileNameAreRefused)
{
    // A valid block file outside the block folder. If a name could lead there, the load would
    // return 1 instead of 0.
    WriteFileBytes(GetAppPath() + "outside.blk", std::string("\x78\x03\0\0", 4) + CodeBytes(0x1101, "600000"));
    GlobalBlock holder;
    for (const char* name : {"..\\..\\outside", "../outside", "a:b", "a\x01"}) {
        EXPECT_EQ(GetBlockFilePath(name), "") << name;
        EXPECT_EQ(LoadBlockFile(holder, name), 0) << name;
        EXPECT_EQ(LoadBlockStocks(nullptr, name), 0) << name;
    }
}

TEST(InfoTree, OnlineStockSections)
{
    const std::string file = GetSysPath(SysPathSetting) + "InfoTree.ini";
    // The file lies in the common settings folder, so a leftover is deleted first and the test
    // removes its own at the end.
    kx::DeleteFilePath(file);
    EXPECT_FALSE(HasOnlineStockInfo());
    WriteFileBytes(file, "[新闻]\r\na=1\r\n[网上个股资料一]\r\nx=1\r\ny=2\r\n[网上个股资料二]\r\n");
    std::vector<std::string> sections, keys;
    // The news section is not counted. Of the two that are, the second has no keys, so both keys
    // come from the first.
    EXPECT_EQ(GetInfoTreeSections(sections), 2);
    EXPECT_EQ(GetInfoTreeKeys(sections, keys), 2);
    EXPECT_EQ(keys, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(HasOnlineStockInfo());
    kx::DeleteFilePath(file);
}

}  // namespace
