#include <CodeMap.h>
#include <CodeSlotTable.h>
#include <RegisteredMessages.h>

#include <kxplat/Messages.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

StockCode Code(const char* text, uint16_t market = 0x1100)
{
    StockCode code{};
    code.marketType = market;
    std::memcpy(code.code, text, std::min<size_t>(std::strlen(text), sizeof code.code));
    return code;
}

TEST(CodeSlotTableTest, HashesFollowTheThirtyThreePolynomial)
{
    EXPECT_EQ(CodeTextHash(""), 0u);
    EXPECT_EQ(CodeTextHash("A"), 65u);
    EXPECT_EQ(CodeTextHash("AB"), 65u * 33 + 66);
    // Bytes count as signed: a GBK lead byte lowers the hash.
    EXPECT_EQ(CodeTextHash("\xB0"), static_cast<uint32_t>(-80));
    // The code hash runs over all six bytes, padding included.
    EXPECT_EQ(StockCodeHash(Code("1")), 49u * 33 * 33 * 33 * 33 * 33);
}

TEST(CodeSlotTableTest, CodesWithTheSameHashShareOneSlot)
{
    // Both codes land in slot 840.
    const StockCode first = Code("128200");
    const StockCode second = Code("276890", 0x1200);
    ASSERT_EQ(StockCodeHash(first) % kCodeHashModulus, 840u);
    ASSERT_EQ(StockCodeHash(second) % kCodeHashModulus, 840u);

    CodeSlotTable table;
    ASSERT_EQ(table.Init(100000), 1);
    const int32_t a = 11, b = 22;
    EXPECT_EQ(table.SetAt(&first, &a), 1);
    EXPECT_EQ(table.SetAt(&second, &b), 0);
    ASSERT_NE(table.Lookup(&second), nullptr);
    EXPECT_EQ(*table.Lookup(&second), 11);
    EXPECT_EQ(table.Lookup(&second), table.GetAt(840));
}

TEST(CodeSlotTableTest, SlotsOutsideTheTableAreRefused)
{
    CodeSlotTable table;
    ASSERT_EQ(table.Init(100000), 1);
    const StockCode beyond = Code("000001");  // code hash slot 203890
    const int32_t value = 5;
    EXPECT_EQ(table.SetAt(&beyond, &value), 0);
    EXPECT_EQ(table.Lookup(&beyond), nullptr);
    EXPECT_EQ(table.SetAt(100000, &value), 0);
    EXPECT_EQ(table.SetAt(-1, &value), 0);
    EXPECT_EQ(table.SetAt(7, nullptr), 0);

    // The empty text hashes to slot 0; texts are reduced by the table size.
    EXPECT_EQ(table.SetAt("", &value), 1);
    EXPECT_EQ(table.GetAt(0), table.Lookup(std::string()));
    EXPECT_EQ(table.SetAt(std::string("AB"), &value), 1);
    EXPECT_EQ(table.Lookup("AB"), table.GetAt(static_cast<int32_t>((65u * 33 + 66) % 100000)));

    // Without slots nothing is found and no hash is reduced modulo 0.
    EXPECT_EQ(table.Init(0), 0);
    EXPECT_EQ(table.Size(), 0);
    EXPECT_EQ(table.Lookup("AB"), nullptr);
    EXPECT_EQ(table.SetAt("AB", &value), 0);
}

struct Counted {
    explicit Counted(int* counter) : deletions(counter) {}
    ~Counted() { ++*deletions; }
    int* deletions;
};

TEST(CodeMapTest, AddKeepsThePresentValueAndOwnershipDecidesDeletion)
{
    int deletions = 0;
    {
        CodeMap<Counted> owning;
        Counted unplaced(&deletions);
        EXPECT_EQ(owning.Add("600000", &unplaced), 0);  // no map yet
        ASSERT_EQ(owning.Init(17), 1);
        auto* kept = new Counted(&deletions);
        const StockCode code = Code("600000");
        EXPECT_EQ(owning.Add(&code, kept), 1);
        EXPECT_EQ(owning.Add("600000", &unplaced), 0);
        EXPECT_EQ(owning.Lookup(std::string("600000")), kept);
        EXPECT_EQ(owning.Lookup(&code), kept);
        EXPECT_EQ(owning.Remove("600000"), 1);
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(owning.Remove("600000"), 0);
        owning.Add("600001", new Counted(&deletions));
    }
    EXPECT_EQ(deletions, 3);  // removed, cleared with the map, and the unplaced one

    Counted shared(&deletions);
    {
        CodeMap<Counted> index(true);
        index.Init(10);
        index.Add("a", &shared);
        index.Add("b", &shared);
        index.Remove("a");
        index.Clear();
    }
    EXPECT_EQ(deletions, 3);
}

TEST(RegisteredMessagesTest, EveryModuleThatRegistersANameGetsTheSameNumber)
{
    std::set<UINT> numbers;
    for (const char* name : kRegisteredMessageNames) {
        const UINT again = RegisterWindowMessage(name);
        EXPECT_GE(again, KX_REGISTERED_MESSAGE_FIRST) << name;
        numbers.insert(again);
    }
    EXPECT_EQ(numbers.size(), std::size(kRegisteredMessageNames));
    EXPECT_EQ(RegisterWindowMessage("Compile Data"), g_msgCompileData);
    EXPECT_EQ(RegisterWindowMessage("QUOR Comm Data"), g_msgQuorCommData);
    EXPECT_EQ(RegisterWindowMessage("QUOR_ALL_MENU_MSG"), g_msgQuorAllMenu);
}

} // namespace
