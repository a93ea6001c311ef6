/*
 * Checks the grid in which a formula's parameters are shown, typed and read back. Filling goes
 * from a parameter map to cells, reading goes from cells to new numeric values in a formula's map,
 * and a separate check finds a cell that keeps its row from being a parameter. All of them share
 * one layout: row 0 holds the headings and column 0 the row numbers, so parameters start at row 1
 * and their texts at the name column. The fixture must set up the grid before any of this works.
 */
#include <ParamGrid.h>

#include <Expression.h>
#include <ExpressionMap.h>
#include <GuiTestSupport.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <Value.h>

#include <gtest/gtest.h>

namespace {

// Gives back a raw heap object; the tests hand it to a formula with AddParam and do not delete it
// themselves.
CNumericValue* Numeric(double min, double max, double value, double step)
{
    auto* numeric = new CNumericValue;
    numeric->SetMin(min), numeric->SetMax(max), numeric->SetValue(value), numeric->SetStep(step);
    return numeric;
}

class ParamGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "grid", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &parent, 7));
        ASSERT_TRUE(SetupParamGrid(grid, 100));
    }
    // Starts at the name column, so the row number is left out and the result has five texts.
    std::vector<std::string> Row(int row) const
    {
        std::vector<std::string> texts;
        for (int col = kParamName; col < kParamColumnCount; ++col)
            texts.push_back(grid.GetItemText(row, col));
        return texts;
    }
    using Texts = std::vector<std::string>;

    CWnd parent;
    CParamGridCtrl grid;
};

TEST_F(ParamGridTest, LayoutHasAHeaderRowAndNumberedRows)
{
    // 100 parameter rows plus the heading row; likewise the 6 columns are the row number plus five
    // texts.
    EXPECT_EQ(grid.GetRowCount(), 101);
    EXPECT_EQ(grid.GetColumnCount(), 6);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(Row(0), (Texts{"参数名", "最小", "最大", "当前值", "步长"}));
    EXPECT_EQ(grid.GetItemText(100, 0), "100");
    EXPECT_TRUE(grid.GetItemFormat(100, 0) & DT_RIGHT);
    EXPECT_TRUE(grid.GetItemFormat(3, kParamValue) & DT_CENTER);
}

TEST_F(ParamGridTest, FillsNumericParametersInOrderAndAppendsBelow)
{
    CExpression formula;
    // Added in lower case but shown as "N" below: names are put into upper case on the way to the
    // grid.
    formula.AddParam("n", Numeric(1, 100, 5, 1));
    formula.AddParam("RATE", Numeric(0.5, 9.75, 2.5, 0.25));
    formula.AddParam("M", Numeric(2, 250, 12, 1));
    auto* notNumeric = new CNumericValue;
    // The object is still a CNumericValue; clearing the flags alone is enough to keep it out of
    // the grid.
    notNumeric->flags = 0;
    formula.AddParam("HIDDEN", notNumeric);
    FillParams(grid, formula.GetOwnParams(), false);
    EXPECT_EQ(Row(1), (Texts{"N", "1", "100", "5", "1"}));
    EXPECT_EQ(Row(2), (Texts{"RATE", "0.5", "9.75", "2.5", "0.25"}));
    EXPECT_EQ(Row(3), (Texts{"M", "2", "250", "12", "1"}));
    EXPECT_EQ(Row(4), (Texts{"", "", "", "", ""})) << "a value without the numeric flag gets no row";

    CExpression inserted;
    inserted.AddParam("P", Numeric(1, 10, 3, 1));
    // With true the existing rows stay and filling goes on below them: rows 1 to 3 are taken, so P
    // lands in row 4. With false, as above, filling starts at row 1.
    FillParams(grid, inserted.GetOwnParams(), true);
    EXPECT_EQ(grid.GetItemText(4, kParamName), "P");

    // A null map is allowed and simply empties the parameter cells.
    FillParams(grid, nullptr, false);
    EXPECT_EQ(Row(1), (Texts{"", "", "", "", ""}));
    EXPECT_EQ(grid.GetItemText(1, 0), "1") << "the row numbers stay";
}

TEST_F(ParamGridTest, ReadingTakesFullWidthDigitsAndTheLaterOfTwoNames)
{
    // Full-width digits are read like plain ones, and both the full-width point and the Chinese
    // full stop count as a decimal point. The second row has only a name, and the third repeats
    // the first row's name.
    const Texts rows[] = {
        {"n1", "１", "１００", "１２．５", "０。５"},
        {"N2", "", "", "", ""},
        {"n1", "2", "50", "7", "1"},
    };
    for (int i = 0; i < 3; ++i)
        for (int col = kParamName; col < kParamColumnCount; ++col)
            grid.SetItemText(i + 1, col, rows[i][size_t(col - kParamName)]);

    std::string name;
    // The caller owns the returned value. The name comes back as typed, "n1", while the formula's
    // map below is searched for "N1".
    std::unique_ptr<CNumericValue> first(ReadParamRow(grid, 1, name));
    ASSERT_TRUE(first);
    EXPECT_EQ(name, "n1");
    EXPECT_EQ(first->GetValue(), 12.5);
    EXPECT_EQ(first->GetStep(), 0.5);
    // A row without a name yields null, not a parameter full of zeros.
    EXPECT_EQ(ReadParamRow(grid, 5, name), nullptr);

    CExpression formula;
    ReadParams(grid, &formula);
    CExpressionMap* params = formula.GetOwnParams();
    ASSERT_TRUE(params);
    // Three named rows give two entries, because both "n1" rows share one key.
    EXPECT_EQ(params->GetCount(), 2);
    const auto* n1 = dynamic_cast<CNumericValue*>(params->Lookup("N1"));
    ASSERT_TRUE(n1);
    EXPECT_EQ(n1->GetValue(), 7) << "the later row replaces the earlier";
    const auto* n2 = dynamic_cast<CNumericValue*>(params->Lookup("N2"));
    ASSERT_TRUE(n2);
    // Empty number cells are read as 0, so a name alone is enough to make a parameter.
    EXPECT_EQ(std::vector<double>({n2->GetMin(), n2->GetMax(), n2->GetValue(), n2->GetStep()}),
              std::vector<double>(4, 0.0));

    std::string key = "stale";
    EXPECT_EQ(FindMapKeyOfValue(*params, key, n2), "N2");
    // This value was read from the grid on its own and not added to the map, so no key is found.
    // The key argument is emptied too, instead of keeping the "N2" of the call before.
    EXPECT_EQ(FindMapKeyOfValue(*params, key, first.get()), "");
    EXPECT_EQ(key, "");
}

TEST_F(ParamGridTest, CellsAreEditedInPlace)
{
    grid.SetItemText(1, kParamValue, "12");
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(1, kParamValue, &cell));
    // The click selects the cell, 2 pixels inside its corner; without it the typed character would
    // have no target.
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 2, cell.top + 2));
    grid.SendMessage(WM_CHAR, '7', 0);  // a typed character opens the editor
    CWnd* editor = CWnd::GetFocus();
    ASSERT_TRUE(editor && editor != &grid);
    editor->SetWindowText("75");
    // Enter takes effect on the key's release, whereas Esc below is sent as a key press.
    editor->SendMessage(WM_KEYUP, VK_RETURN, 0);
    // Messages are pumped before the cell is read, so that the posted end of the edit can be
    // handled.
    KxPumpMessagesFor(20);
    EXPECT_EQ(grid.GetItemText(1, kParamValue), "75");

    // A double click is the second way to open the editor, this time on the text "75".
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.left + 2, cell.top + 2));
    editor = CWnd::GetFocus();
    ASSERT_TRUE(editor && editor != &grid);
    editor->SetWindowText("99");
    editor->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);  // Esc restores the text and still ends the edit
    KxPumpMessagesFor(20);
    EXPECT_EQ(grid.GetItemText(1, kParamValue), "75");
    EXPECT_EQ(CWnd::GetFocus(), &grid);
}

TEST_F(ParamGridTest, RowsNoParameterCanHaveAreFound)
{
    // An empty ParamCell means that nothing is wrong. A lone value of 5 passes although empty
    // bounds read as 0, so it is not held to a range of 0 to 0. A minimum of 2500 over a maximum
    // of 100 is blamed on the minimum, and a value of 500 over that maximum on the value.
    const struct {
        Texts row;  // name, minimum, maximum, value, step
        ParamCell bad;
    } cases[] = {
        {{"N", "2", "100", "5", "1"}, {}},
        {{"N", "", "", "5", ""}, {}},           // a value alone
        {{"N", "", "", "", ""}, {}},            // every number 0
        {{"N", "２", "１００", "５", "１"}, {}},  // full-width digits
        {{"", "x", "y", "z", ""}, {}},          // an unnamed row is no parameter
        {{"N", "2", "100", "5abc", "1"}, {1, kParamValue}},
        {{"N", "2500", "100", "5", "1"}, {1, kParamMin}},
        {{"N", "2", "100", "500", "1"}, {1, kParamValue}},
        {{"N", "2", "100", "5", "1e"}, {1, kParamStep}},
    };
    for (const auto& c : cases) {
        // Each case overwrites all five texts of row 1, so nothing is left over from the case
        // before.
        for (int col = kParamName; col < kParamColumnCount; ++col)
            grid.SetItemText(1, col, c.row[size_t(col - kParamName)]);
        const ParamCell found = FindInvalidParamCell(grid);
        EXPECT_EQ(std::make_pair(found.row, found.col), std::make_pair(c.bad.row, c.bad.col)) << c.row[3];
    }
}

}  // namespace
