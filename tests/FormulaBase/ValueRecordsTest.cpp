#include <CalcParam.h>
#include <FormulaLine.h>
#include <TypedHooks.h>

#include <gtest/gtest.h>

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
