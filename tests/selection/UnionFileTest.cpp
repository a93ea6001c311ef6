// Union.exp: the byte layout, empty slots, damaged files and writers that
// share the file.
#include <UnionFile.h>

#include <FormulaFileHeader.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Builds the expected bytes independently of the archive code.
class Bytes {
public:
    // Copies the value's bytes as they lie in memory, so the expected text has the byte order of
    // the machine that runs the test.
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& U16(uint16_t v) { return Raw(&v, 2); }
    Bytes& U8(uint8_t v) { return Raw(&v, 1); }
    // A text is one length byte followed by its characters, without a terminating zero; an empty
    // text is the single byte 0.
    Bytes& Str(const std::string& s)
    {
        U8(uint8_t(s.size()));  // every text here is shorter than 255 bytes
        return Raw(s.data(), s.size());
    }
    Bytes& Append(const std::string& s) { text += s; return *this; }
    std::string text;

private:
    // Returns the object itself so that a whole record can be written as one chain in file order.
    Bytes& Raw(const void* p, size_t n)
    {
        text.append(static_cast<const char*>(p), n);
        return *this;
    }
};

// The file starts with the count, the version and the signature text. The count is taken as given
// and not derived from any entries, which lets the tests below claim -1 or 1000000 entries.
std::string HeaderBytes(int32_t count)
{
    return Bytes().I32(count).I32(FormulaFileHeader::kVersion).Str("组合条件").text;
}

// "MACD金叉": one all-group with MACD's DIF crossing above DEA on day bars.
std::string MacdConditionBytes()
{
    // The order is the layout being tested: condition name and group count; then the group's text,
    // four integers, the join byte and the item count; then the item's formula, kind, 16-bit
    // period, line, comparison byte and two operand texts. The lengths differ by field, so a
    // swapped or resized field shifts everything after it.
    return Bytes()
        .Str("MACD金叉").I32(1)
        .Str("下列条件同时成立").I32(0).I32(0).I32(0).I32(0).U8(1).I32(1)
        .Str("MACD").I32(1).U16(6).Str("DIF").U8(4).Str("DEA").Str("")
        .text;
}

// "B": one empty any-group.
std::string EmptyConditionBytes()
{
    // The last four bytes are the item count, 0. Cutting three bytes off a file that ends with
    // this entry therefore breaks off inside that count.
    return Bytes().Str("B").I32(1).Str("下列条件之一成立").I32(0).I32(0).I32(0).I32(0).U8(0).I32(0).text;
}

// The same two conditions as MacdConditionBytes and EmptyConditionBytes, as objects. A change to
// one side needs the matching change on the other, or the golden comparison fails.
UnionConditionList TwoConditions()
{
    UnionConditionList list;
    auto macd = std::make_unique<UnionCondition>();
    macd->name = "MACD金叉";
    auto all = std::make_unique<UnionGroup>();
    all->description = "下列条件同时成立";
    // Goes with the text for "all conditions" and with the join byte 1 in MacdConditionBytes. The
    // second group leaves the field at its default, which the golden bytes require to be 0.
    all->anyOf = 1;
    auto item = std::make_unique<UnionItem>();
    item->formulaName = "MACD";
    item->kind = 1;
    item->period = 6;
    item->lineName = "DIF";
    item->compare.op = UnionCompare::kCrossAbove;
    item->compare.operand1 = "DEA";
    all->items.push_back(std::move(item));
    macd->groups.push_back(std::move(all));
    list.push_back(std::move(macd));

    auto empty = std::make_unique<UnionCondition>();
    empty->name = "B";
    auto any = std::make_unique<UnionGroup>();
    any->description = "下列条件之一成立";
    empty->groups.push_back(std::move(any));
    list.push_back(std::move(empty));
    return list;
}

// Joins the names in list order with a semicolon after each, so one comparison checks the number
// of conditions, their names and their order.
std::string Names(const UnionConditionList& list)
{
    std::string names;
    for (const auto& condition : list)
        names += condition->name + ";";
    return names;
}

std::string UnionFileBytes(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

// Removes both the file and its ".bad" copy around each test, since updating a damaged file leaves
// a second file behind that would mislead the next test.
class UnionFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        kx::DeleteFilePath(path);
        kx::DeleteFilePath(badPath);
    }
    void TearDown() override { SetUp(); }

    const std::string path = "UnionFileTest.exp";
    const std::string badPath = path + ".bad";
};

}  // namespace

TEST(UnionFile, WritesTheGoldenLayoutWithTheRealCountAndReadsItBack)
{
    // Each entry is preceded by a byte 1 that marks its slot as filled; the count in the header is
    // the real number of entries, 2.
    const std::string golden =
        HeaderBytes(2) + "\x01" + MacdConditionBytes() + "\x01" + EmptyConditionBytes();
    EXPECT_EQ(FormatUnionFile(TwoConditions()), golden);

    const UnionFileContents read = ParseUnionFile(golden);
    // These assertions come first because the lines after them dereference the first condition and
    // its first group.
    ASSERT_EQ(read.state, UnionFileState::kRead);
    ASSERT_EQ(Names(read.conditions), "MACD金叉;B;");
    const UnionGroup& group = *read.conditions[0]->groups[0];
    EXPECT_EQ(group.anyOf, 1);
    ASSERT_EQ(group.items.size(), 1u);
    EXPECT_EQ(group.items[0]->lineName, "DIF");
    EXPECT_EQ(group.items[0]->compare.operand1, "DEA");
    EXPECT_EQ(group.items[0]->period, 6);
}

TEST(UnionFile, SkipsEmptySlotsAndIgnoresTheSignature)
{
    // The count covers slots, not conditions: 3 stands for a filled slot, an empty one and another
    // filled one. An empty slot is a single 0 byte with nothing after it, so two conditions are
    // read.
    std::string file = Bytes().I32(3).I32(FormulaFileHeader::kVersion).Str("other").text;
    // The zero byte is built with a length, because a "\0" literal would be appended as an empty
    // text and the slot would vanish.
    file += "\x01" + MacdConditionBytes() + std::string(1, '\0') + "\x01" + EmptyConditionBytes();
    const UnionFileContents read = ParseUnionFile(file);
    EXPECT_EQ(read.state, UnionFileState::kRead);
    EXPECT_EQ(Names(read.conditions), "MACD金叉;B;");
}

TEST(UnionFile, DamagedFilesLoadNothing)
{
    const std::string whole = HeaderBytes(2) + "\x01" + MacdConditionBytes() + "\x01" + EmptyConditionBytes();
    // In the truncated case the first entry is still complete, yet it must not be returned either.
    // The case with another version has a count of 0, so the version alone makes it damaged. Six
    // bytes of header hold the count and half of the version.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated in the second entry", whole.substr(0, whole.size() - 3)},
        {"another version", Bytes().I32(0).I32(100001000).Str("组合条件").text},
        {"negative count", HeaderBytes(-1)},
        {"count beyond the data", HeaderBytes(1000000)},
        {"header cut short", whole.substr(0, 6)},
    };
    for (const auto& c : cases) {
        const UnionFileContents read = ParseUnionFile(c.bytes);
        EXPECT_EQ(read.state, UnionFileState::kDamaged) << c.what;
        EXPECT_TRUE(read.conditions.empty()) << c.what;
    }
}

TEST_F(UnionFileOnDisk, MissingFileIsNotDamaged)
{
    EXPECT_EQ(ReadUnionFile(path).state, UnionFileState::kMissing);
    // An update that changes nothing still creates the file, with a header and a count of 0. A
    // missing file counts as an empty list, so no ".bad" copy is made.
    ASSERT_TRUE(UpdateUnionFile(path, [](UnionConditionList&) {}));
    EXPECT_EQ(UnionFileBytes(path), HeaderBytes(0));
    EXPECT_FALSE(kx::FileExists(badPath));
}

TEST_F(UnionFileOnDisk, TwoWritersKeepEachOthersSaves)
{
    const UnionConditionList mine = TwoConditions();
    // Each panel read the file while it was empty; each saves one condition.
    ASSERT_TRUE(UpdateUnionFile(path, [&](UnionConditionList& list) {
        StoreUnionCondition(list, *mine[0], "first");
    }));
    // The callback receives the list as the file holds it at this moment, including "first".
    // Saving a list read earlier would drop the other writer's condition.
    ASSERT_TRUE(UpdateUnionFile(path, [&](UnionConditionList& list) {
        StoreUnionCondition(list, *mine[1], "second");
    }));
    EXPECT_EQ(Names(ReadUnionFile(path).conditions), "first;second;");

    // Saving over a name (case ignored) moves it to the end.
    ASSERT_TRUE(UpdateUnionFile(path, [&](UnionConditionList& list) {
        // The name comes from the argument, not from the condition, and the source stays usable:
        // mine[1] has already been stored as "second". The old "first" had a MACD item, so the
        // empty group checked below shows that the content was replaced along with the name.
        StoreUnionCondition(list, *mine[1], "FIRST");
    }));
    const UnionFileContents read = ReadUnionFile(path);
    EXPECT_EQ(Names(read.conditions), "second;FIRST;");
    EXPECT_TRUE(read.conditions[1]->groups[0]->items.empty());

    ASSERT_TRUE(UpdateUnionFile(path, [](UnionConditionList& list) { RemoveUnionCondition(list, "Second"); }));
    EXPECT_EQ(Names(ReadUnionFile(path).conditions), "FIRST;");
}

TEST_F(UnionFileOnDisk, DamagedFileIsKeptAsBadBeforeTheNextWrite)
{
    const std::string whole = HeaderBytes(2) + "\x01" + MacdConditionBytes() + "\x01" + EmptyConditionBytes();
    const std::string truncated = whole.substr(0, whole.size() - 3);
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, truncated, false));
    EXPECT_EQ(ReadUnionFile(path).state, UnionFileState::kDamaged);

    const UnionConditionList mine = TwoConditions();
    // For a damaged file the callback gets an empty list, so the new file holds just what is
    // stored here. The former bytes survive only in the ".bad" copy, which must match the
    // truncated text exactly.
    ASSERT_TRUE(UpdateUnionFile(path, [&](UnionConditionList& list) {
        EXPECT_TRUE(list.empty());
        StoreUnionCondition(list, *mine[1], "B");
    }));
    EXPECT_EQ(UnionFileBytes(badPath), truncated);
    EXPECT_EQ(UnionFileBytes(path), HeaderBytes(1) + "\x01" + EmptyConditionBytes());
}
