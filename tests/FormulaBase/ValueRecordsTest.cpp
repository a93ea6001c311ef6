#include <CalcParam.h>
#include <FormulaLine.h>
#include <TypedHooks.h>

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {
class ValueRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject); }
};

TEST_F(ValueRecordsTest, CopiedExtensionIsIndependent)
{
    SeriesValue original(5.0);
    original.CreateExt(nullptr, true)->SetText("label");
    original.ext->attributes[0] = 3;
    {
        SeriesValue copy;
        copy = original;
        ASSERT_NE(copy.ext, original.ext);
        EXPECT_EQ(*copy.ext->text, "label");
        EXPECT_EQ(copy.ext->attributes[0], 3);
    }
    // Releasing the copy left the original whole.
    EXPECT_EQ(*original.ext->text, "label");
}

// Values keep their extensions apart from their numbers: what an element
// carries stays with that element, through copies, hand-overs and the
// release of a whole array, and never reaches a value made later where a
// released one stood.
TEST_F(ValueRecordsTest, ExtensionsStayWithTheirElement)
{
    std::vector<SeriesValue> values(1001, SeriesValue(1.0));
    values[500].CreateExt(nullptr, true)->SetText("mark");
    EXPECT_FALSE(HasSeriesExtensions(values.data(), 500));
    EXPECT_TRUE(HasSeriesExtensions(values.data(), 501));
    EXPECT_EQ(values[499].ext, nullptr);
    EXPECT_EQ(values[501].ext, nullptr);
    {
        // A slot copied on its own sees the record without owning it.
        const SeriesExtSlot seen = values[500].ext;
        EXPECT_EQ(seen, values[500].ext);
    }
    ASSERT_NE(values[500].ext, nullptr);
    EXPECT_EQ(*values[500].ext->text, "mark");

    const std::vector<SeriesValue> copies = values;
    ASSERT_NE(copies[500].ext, nullptr);
    EXPECT_NE(copies[500].ext, values[500].ext);
    EXPECT_EQ(*copies[500].ext->text, "mark");
    EXPECT_EQ(copies[499].ext, nullptr);

    SeriesValue moved;
    const SeriesValueExt* record = values[500].ext;
    moved.ext.TakeFrom(values[500].ext);
    EXPECT_EQ(moved.ext, record);
    EXPECT_EQ(values[500].ext, nullptr);

    values[7].CreateExt(nullptr, true);
    values[900].CreateExt(nullptr, true);
    ReleaseSeriesExtensions(values.data() + 8, 993);
    EXPECT_NE(values[7].ext, nullptr);
    EXPECT_EQ(values[900].ext, nullptr);
    ReleaseSeriesExtensions(values.data(), 8);
    EXPECT_FALSE(HasSeriesExtensions(values.data(), 1001));

    alignas(SeriesValue) unsigned char place[sizeof(SeriesValue)];
    auto* first = new (place) SeriesValue(2.0);
    first->CreateExt(nullptr, true);
    first->~SeriesValue();
    auto* second = new (place) SeriesValue(3.0);
    EXPECT_EQ(second->ext, nullptr);
    second->~SeriesValue();
}

TEST_F(ValueRecordsTest, CalcParamReusesEqualArrayAndNeverFreesBorrowed)
{
    SeriesValue owned[3];
    CalcParam param;
    param.BorrowResult(owned, 3);
    param.SetResult(3, 7.0);  // same size: the borrowed array is refilled in place
    EXPECT_EQ(param.pResult, owned);
    EXPECT_EQ(owned[2].value, 7.0);
    param.SetResult(4, kInvalidValue);  // another size: a new array of its own
    EXPECT_NE(param.pResult, owned);
    EXPECT_FALSE(param.TestFlag(CalcParam::kBorrowedResult));
    EXPECT_EQ(param.nCount, 4);
    param.SetResult(0, kInvalidValue);
    EXPECT_EQ(param.pResult, nullptr);
}

TEST_F(ValueRecordsTest, FormulaLineSizeAndValues)
{
    FormulaLine line;
    line.SetSize(4);
    SeriesValue* first = line.values;
    line.values[1].value = 9;
    line.SetSize(4, 4);
    EXPECT_EQ(line.values, first);  // kept, values reset
    EXPECT_EQ(line.values[1].value, kInvalidValue);
    EXPECT_EQ(line.GetValue(1), 0);  // the invalid value reads as 0
    EXPECT_EQ(line.GetValue(7), 0);
    line.SetSize(0);
    EXPECT_TRUE(line.IsEmpty());
    line.ResetRange();
    EXPECT_EQ(line.lowest.value, kInvalidValue);
    EXPECT_EQ(line.highest.value, kMissingData);
}

TEST_F(ValueRecordsTest, FormatValue)
{
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, 12.9, "12.900"},
        {"%d手", 12.9, "12手"},
        {"%.1f", 12.9, "12.9"},
        {"Index %.1f", 12.9, "Index 12"},  // a capital I selects the integer form
        {"%s%s", 12.9, "12.900"},          // not a single number conversion: not handed to printf
        {"%.1f", kInvalidValue, ""},
    };
    for (const Case& c : cases) {
        FormulaLine line;
        if (c.format)
            line.SetFormat(c.format);
        EXPECT_EQ(line.FormatValue(SeriesValue(c.value)), c.expected) << (c.format ? c.format : "(none)");
    }
    FormulaLine line;
    SeriesValue labelled(1.0);
    labelled.CreateExt(nullptr, true)->SetText("text wins");
    EXPECT_EQ(line.FormatValue(labelled), "text wins");
}

TEST_F(ValueRecordsTest, FunArgListBounds)
{
    FunArgList list;
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.Add(nullptr);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(ValueRecordsTest, WithoutHooksNothingIsAllocated)
{
    InstallTypedObjectHooks(nullptr, nullptr);
    CalcParam param;
    param.SetResult(5, kInvalidValue);
    EXPECT_EQ(param.pResult, nullptr);
    EXPECT_EQ(param.nCount, 0);
}
}  // namespace
