// The formula record and the export-file header in the archive's byte form.
#include "FormulaTestSupport.h"

#include <FormulaFileHeader.h>
#include <PasswordHash.h>
#include <UnionCondition.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <cstring>

namespace {
using Bytes = std::vector<uint8_t>;

// Runs the given writer against a storing archive over a memory file and returns a copy of the
// bytes it produced, so tests can compare, cut or patch them.
template <class Write>
Bytes Store(Write write)
{
    CMemFile file;
    {
        // The inner scope ends the archive before the file is read. CArchive buffers its output,
        // so without Close() the tail of the record could still be missing from the file's data.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

// Counterpart of Store. The bytes are taken by value because CMemFile attaches to a writable
// buffer instead of copying it; the parameter keeps that buffer alive until the read ends. An
// exception thrown by the reader passes through to the caller, which the damaged-record tests rely
// on.
template <class Read>
void Load(Bytes bytes, Read read)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

class ArchiveTest : public FormulaEngineTest {
protected:
    // Makes a heap-allocated numeric parameter with its range; the tests hand it straight to
    // AddParam and do not delete it themselves.
    static CNumericValue* Param(double value, double low, double high)
    {
        auto* param = new CNumericValue;
        param->SetValue(value);
        param->SetMin(low);
        param->SetMax(high);
        return param;
    }
};

// Pins the header to exact bytes: the count comes first as a little-endian int32, so 3 is written
// as 3, 0, 0, 0.
TEST_F(ArchiveTest, HeaderBytes)
{
    FormulaFileHeader header;
    header.count = 3;
    const Bytes bytes = Store([&](CArchive& ar) { header.Serialize(ar); });
    const Bytes expected = {3, 0, 0, 0, 0xE9, 0xE4, 0xF5, 0x05, 0x0A, 'H', 'o', 'w', 'A', 'r', 'e', 'Y', 'o', 'u', '!'};
    EXPECT_EQ(bytes, expected);

    Bytes other = bytes;
    // Index 4 is the first byte after the count. The load itself still succeeds with it changed;
    // the mismatch shows only through IsValid().
    other[4] = 0;
    FormulaFileHeader read;
    Load(other, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_FALSE(read.IsValid());
}

TEST_F(ArchiveTest, RecordRoundTrip)
{
    CExpression formula;
    formula.SetName("TEST");
    formula.SetKind(CExpression::kTech);
    formula.SetFullName("全名");
    formula.SetDescription("desc");
    formula.SetNotes("notes");
    formula.SetExtraText("extra");
    formula.SetPeriod(0x80);
    formula.SetReservedWord(7);
    formula.SetFlag(0x40);
    // 300 bytes are too many for a one-byte string length, so this source forces the longer
    // prefix: FF, then 300 = 0x012C as the two bytes 2C 01.
    formula.SetSource(std::string(298, 'A'));  // held with its two NULs: 300 bytes
    formula.AddParam("n", Param(12, 1, 100));
    formula.AddParam("m", Param(26, 2, 200));

    const Bytes bytes = Store([&](CArchive& ar) { formula.Serialize(ar); });
    // int32 1, kind, name, empty password, then the source behind FF 2C 01.
    const size_t sourceAt = 4 + 1 + 5 + 1;
    // sourceAt is 11. This check stops the test before the prefix bytes are indexed if the record
    // came out too short.
    ASSERT_GT(bytes.size(), sourceAt + 3);
    EXPECT_EQ(bytes[sourceAt], 0xFF);
    EXPECT_EQ(bytes[sourceAt + 1], 0x2C);
    EXPECT_EQ(bytes[sourceAt + 2], 0x01);
    // The 300th byte of the source, at 11 + 3 + 299 = 313: its closing NULs are written along with
    // the text.
    EXPECT_EQ(bytes[sourceAt + 3 + 299], 0);

    CExpression read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetName(), "TEST");
    EXPECT_EQ(read.GetKind(), CExpression::kTech);
    EXPECT_EQ(read.GetSource(), formula.GetSource());  // not grown by the load
    EXPECT_EQ(read.GetFullName(), "全名");
    EXPECT_EQ(read.GetDescription(), "desc");
    EXPECT_EQ(read.GetNotes(), "notes");
    EXPECT_EQ(read.GetExtraText(), "extra");
    EXPECT_EQ(read.GetPeriod(), 0x80);
    EXPECT_EQ(read.GetReservedWord(), 7);
    // Compared with the saved object and not with 0x40, so flag bits other than the one set above
    // have to survive as well.
    EXPECT_EQ(read.GetFlags(), formula.GetFlags());
    ASSERT_EQ(read.GetParamCount(), 2);
    // The order list keeps the sequence in which parameters were added. The first went in as "n"
    // and is found under the key "N" after the trip.
    const auto& order = *read.GetOwnParams()->GetOrder();
    EXPECT_EQ(read.GetOwnParams()->GetKeyOf(order[0]), "N");
    EXPECT_EQ(order[0]->GetValue(nullptr), 12);
    // The list holds base-class values, so the cast is needed to reach the range; order[1] is "m",
    // added with a maximum of 200.
    EXPECT_EQ(dynamic_cast<CNumericValue*>(order[1])->GetMax(), 200);

    // Save, load, save: the same bytes.
    EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), bytes);
}

// A load must be all or nothing: a record that ends early throws and leaves the target's name and
// parameters as they were. A loader that assigned fields while still reading would fail here.
TEST_F(ArchiveTest, DamagedRecordChangesNothing)
{
    CExpression formula;
    formula.SetName("GOOD");
    formula.SetSource("X:CLOSE;");
    formula.AddParam("N", Param(5, 1, 9));
    const Bytes bytes = Store([&](CArchive& ar) { formula.Serialize(ar); });

    // The first cut falls inside the four-byte mark at the start, the second in the middle of the
    // record, and the third removes just the last byte.
    for (size_t cut : {size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        CExpression target;
        target.SetName("KEEP");
        Bytes damaged(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
        EXPECT_THROW(Load(damaged, [&](CArchive& ar) { target.Serialize(ar); }), CArchiveException) << cut;
        EXPECT_EQ(target.GetName(), "KEEP") << cut;
        EXPECT_EQ(target.GetParamCount(), 0) << cut;
    }
    // A parameter count far beyond the bytes left is refused before reading.
    Bytes huge = bytes;
    // The single parameter fills the record's last 1 + 1 + 24 + 1 + 8 = 35 bytes, its two-byte key
    // "N" first, so the int32 count lies in the four bytes before them. A change to the parameter
    // layout has to be followed here.
    const size_t countAt = bytes.size() - (1 + 1 + 8 * 3 + 1 + 8) - 4;
    const int32_t count = 0x7FFFFFFF;
    // memcpy writes the count at an offset that need not be aligned for an int32.
    std::memcpy(&huge[countAt], &count, 4);
    CExpression target;
    EXPECT_THROW(Load(huge, [&](CArchive& ar) { target.Serialize(ar); }), CArchiveException);
}

// A record as an older archive holds it, with the given password field.
Bytes OlderRecord(const std::string& password)
{
    Bytes bytes = {1, 0, 0, 0, 1, 3, 'O', 'L', 'D'};  // record mark, kind, name
    // One length byte is enough as long as the password field stays below 255 characters; the
    // longest form used here, the iterated one, has 104 if counted with its leading byte.
    bytes.push_back(uint8_t(password.size()));
    bytes.insert(bytes.end(), password.begin(), password.end());
    const Bytes rest = {
        0, 0, 0, 0, 0,              // source, full name, description, notes, sixth text
        0, 0, 0x40, 0,              // reserved word, period
        0x10, 0, 0, 0,              // flags
        0, 0, 0, 0,                 // no parameters
    };
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Looks for the marker of the current hash form anywhere in a saved record. The string is built
// from the iterator pair, so zero bytes in the record do not end the search early.
bool HoldsCurrentHash(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end()).find("\x01kxpw2$argon2id$") != std::string::npos;
}

// A password checks correctly before saving and after loading, while the record holds only its
// hash. The comparison is case-sensitive, and an empty entry does not unlock a protected formula.
TEST_F(ArchiveTest, PasswordIsStoredHashed)
{
    CExpression formula;
    formula.SetName("SECRET");
    formula.SetPassword("opensesame");
    EXPECT_TRUE(CheckPassword(&formula, "opensesame"));
    EXPECT_FALSE(CheckPassword(&formula, "opensesamE"));
    const Bytes bytes = Store([&](CArchive& ar) { formula.Serialize(ar); });
    EXPECT_TRUE(HoldsCurrentHash(bytes));
    // No other field of this formula contains the word, so a hit could come only from the password
    // itself.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("opensesame"), std::string::npos);
    CExpression read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_TRUE(CheckPassword(&read, "opensesame"));
    EXPECT_FALSE(CheckPassword(&read, ""));
}

// Takes a plain and an iterated password field through load, unlock, save and load again. Both
// must come out in the current form and still accept "pass" but not "pas".
TEST_F(ArchiveTest, OlderPasswordFormsUnlockAndAreRewrittenOnSave)
{
    const std::string iterated =
        "\x01kxpw1$00112233445566778899aabbccddeeff$930eba4c367351d0e12bfa1f82fd235c60a59dbe3f3da07a16f08d0387be1d9c";
    for (const std::string& stored : {std::string("pass"), iterated}) {
        CExpression old;
        Load(OlderRecord(stored), [&](CArchive& ar) { old.Serialize(ar); });
        EXPECT_FALSE(CheckPassword(&old, "pas")) << stored;
        // This successful check has to come before the save: the iterated form can be replaced
        // only once the typed password is known, as the locked case at the end of the test shows.
        EXPECT_TRUE(CheckPassword(&old, "pass")) << stored;

        const Bytes resaved = Store([&](CArchive& ar) { old.Serialize(ar); });
        const std::string text(resaved.begin(), resaved.end());
        EXPECT_TRUE(HoldsCurrentHash(resaved)) << stored;
        EXPECT_EQ(text.find("pass"), std::string::npos) << stored;
        EXPECT_EQ(text.find("kxpw1"), std::string::npos) << stored;
        CExpression again;
        Load(resaved, [&](CArchive& ar) { again.Serialize(ar); });
        EXPECT_TRUE(CheckPassword(&again, "pass")) << stored;
        EXPECT_FALSE(CheckPassword(&again, "pas")) << stored;
    }

    // Saved without being unlocked: a plain password is hashed all the same;
    // the iterated form cannot be, and is kept as it was.
    CExpression plain;
    Load(OlderRecord("pass"), [&](CArchive& ar) { plain.Serialize(ar); });
    EXPECT_TRUE(HoldsCurrentHash(Store([&](CArchive& ar) { plain.Serialize(ar); })));
    CExpression locked;
    Load(OlderRecord(iterated), [&](CArchive& ar) { locked.Serialize(ar); });
    const Bytes kept = Store([&](CArchive& ar) { locked.Serialize(ar); });
    // The old field must be found whole. If saving dropped or altered it, the formula could no
    // longer be unlocked with its password.
    EXPECT_NE(std::string(kept.begin(), kept.end()).find(iterated), std::string::npos);
}

// A password field that can no longer be matched keeps the formula locked instead of leaving it
// open.
TEST_F(ArchiveTest, DamagedPasswordRefusesEveryPassword)
{
    const std::string current = HashFormulaPassword("pass");
    // Two ways to spoil a current hash: cut it to half its length, or replace its leading byte 01
    // by 02.
    for (const std::string& stored : {current.substr(0, current.size() / 2), "\x02" + current.substr(1)}) {
        CExpression formula;
        Load(OlderRecord(stored), [&](CArchive& ar) { formula.Serialize(ar); });
        EXPECT_TRUE(formula.HasPassword());
        // The stored text itself is tried too: since older records hold plain passwords, a spoiled
        // hash must not be taken for one and accept its own text.
        for (const std::string& typed : {std::string("pass"), std::string(), stored})
            EXPECT_FALSE(CheckPassword(&formula, typed)) << stored;
    }
}

// The first byte tells what a value holds: 1 for a formula, 2 for a condition (next test), and a
// lone 0 for neither.
TEST_F(ArchiveTest, FormulaValueReadsItsOwnLeadingByte)
{
    CExpValue value(new CExpression);
    value.GetFormula()->SetName("V");
    value.GetFormula()->SetSource("CLOSE");
    const Bytes bytes = Store([&](CArchive& ar) { value.Serialize(ar); });
    EXPECT_EQ(bytes[0], 1);
    CExpValue read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_NE(read.GetFormula(), nullptr);
    EXPECT_EQ(read.GetFormula()->GetName(), "V");

    CExpValue empty;
    EXPECT_EQ(Store([&](CArchive& ar) { empty.Serialize(ar); }), Bytes{0});
}

// Sends a condition of two groups with three items each through the archive, then copies it, and
// checks what the copy keeps and what it leaves behind.
TEST_F(ArchiveTest, ConditionRoundTripAndCopy)
{
    auto condition = std::make_unique<UnionCondition>();
    condition->name = "COMBO";
    for (int g = 0; g < 2; ++g) {
        auto group = std::make_unique<UnionGroup>();
        group->description = "下列条件同时成立";
        group->extra1 = 5;
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_unique<UnionItem>();
            item->formulaName = "MACD";
            item->kind = 1;
            item->compare.op = UnionCompare::kBetween;
            item->compare.operand1 = "10.500";
            item->compare.operand2 = "20";
            group->items.push_back(std::move(item));
        }
        condition->groups.push_back(std::move(group));
    }
    CExpValue value;
    // release() ends the unique_ptr's ownership; the value holds the condition from here on.
    value.SetCondition(condition.release());
    const Bytes bytes = Store([&](CArchive& ar) { value.Serialize(ar); });
    EXPECT_EQ(bytes[0], 2);

    CExpValue read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    UnionCondition copy;
    copy.CopyFrom(read.GetCondition());
    ASSERT_EQ(copy.groups.size(), 2u);
    EXPECT_EQ(copy.groups[1]->items.size(), 3u);
    // CopyFrom does not carry extra1 over: the copy has 0, while the loaded condition still has
    // the 5 that was saved.
    EXPECT_EQ(copy.groups[0]->extra1, 0);
    EXPECT_EQ(read.GetCondition()->groups[0]->extra1, 5);
    // The text drops trailing zeros from an operand, so "10.500" reads as 10.5.
    EXPECT_EQ(GetUnionCompareText(copy.groups[0]->items[0]->compare), "介于10.5与20之间");
    EXPECT_EQ(read.GetValue(nullptr), -1.0);
    EXPECT_EQ(read.GetKeyName(), "5COMBO");
}
}  // namespace
