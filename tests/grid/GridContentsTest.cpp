/*
 * Tests what the grid does with its contents: sorting columns and security lists, clipboard and
 * paste, export to text, CSV and picture files, the saved style record and printing. The fixture
 * gives each test a host window and a reset field dictionary. Exports are written to the grid test
 * folder and read back as bytes. Dialogs are answered by a KxCommonDialogHookScope, which must be
 * alive while the grid call runs. The finance table and the colour template entry are
 * process-wide, so the tests that set them clear them at the end.
 */
#include "ApplicationProfile.h"
#include "FinanceData.h"
#include "GridTestFolder.h"
#include "GridTestSupport.h"
#include "PrintPageSettings.h"
#include "PublicData.h"
#include "SysPath.h"

#include <kxplat/Clipboard.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/DragDrop.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Print.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <filesystem>

namespace {

class GridContentsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetReportFieldDictionary(); }
    GridHostWnd host{800, 600};
};

// Builds a security for the lists and focus. strncpy fills the rest of each field with zeros, but
// writes no terminator when the text takes up the whole field.
StockCodeInfo MakeStock(uint16_t market, const char* code, const char* name)
{
    StockCodeInfo stock;
    stock.code.marketType = market;
    std::strncpy(stock.code.code, code, sizeof stock.code.code);
    std::strncpy(stock.name, name, sizeof stock.name);
    return stock;
}

// Returns an empty string both when the clipboard cannot be opened and when it holds no text. The
// handle still belongs to the clipboard, so it is unlocked after the copy but never freed.
std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(HWND()))
        return text;
    if (HGLOBAL memory = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(memory));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

// Returns void because the ASSERT macros need that. The block is movable, as the clipboard
// demands, and includes the terminating zero that CF_TEXT relies on. After SetClipboardData
// succeeds the system owns it, so it is not freed here.
void PutClipboardText(const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

TEST_F(GridContentsTest, SortingByNumbersAndText)
{
    struct Case {
        uint32_t style;
        BOOL ascending;
        std::vector<std::string> texts;
        std::vector<std::string> sorted;
    };
    // The flag works in opposite directions for the two kinds: TRUE gives rising numbers but
    // falling text. CompareCellText is the reason, as it returns -1 for the larger number and 1
    // for the larger text.
    const Case cases[] = {
        {kColumnNumeric, TRUE, {"10", "2.5", "7"}, {"2.5", "7", "10"}},
        {kColumnNumeric, FALSE, {"10", "2.5", "7"}, {"10", "7", "2.5"}},
        {0, TRUE, {"A", "C", "B"}, {"C", "B", "A"}},
        {0, FALSE, {"A", "C", "B"}, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        // A new grid for each case keeps the sort state of one from reaching the next.
        TestGrid grid(4, 2, 1, 0);
        CreateGridIn(grid, host, 300, 200);
        grid.SetColumnField(1, 10049, c.style);
        grid.FillColumn(1, c.texts);
        EXPECT_TRUE(grid.SortColumn(1, c.ascending, TRUE));
        EXPECT_EQ(grid.ColumnTexts(1), c.sorted) << c.style << " " << c.ascending;
    }
}

// Rows move whole: every cell and the row height follow the key, keys that
// compare equal (same magnitude, no number at all) stay together.
TEST_F(GridContentsTest, SortMovesWholeRowsByTheirLeadingNumbers)
{
    constexpr int kRows = 60;
    TestGrid grid(kRows + 1, 3, 1, 0);
    CreateGridIn(grid, host, 300, 200);
    grid.SetColumnField(1, 10057, kColumnNumeric | kColumnAbsolute);
    std::vector<std::string> keys, tags;
    for (int i = 0; i < kRows; ++i) {
        // Gives values from -11 to 11 in scattered order: i = 1 gives 37 % 23 - 11 = 3, so "3.5%",
        // and i = 2 gives 74 % 23 - 11 = -6, so "-6.5%". Sixty rows over so few values guarantee
        // repeated magnitudes, and every tenth row holds a dash without a number.
        const int value = (i * 37) % 23 - 11;
        keys.push_back(i % 10 == 0 ? " －" : std::to_string(value) + ".5%");
        tags.push_back(std::to_string(i));
        // The height encodes the row's original index, just as the tag in column 2 does, so a
        // height left behind by its row shows up.
        grid.SetRowHeight(i + 1, 20 + i);
    }
    grid.FillColumn(1, keys);
    grid.FillColumn(2, tags);
    ASSERT_TRUE(grid.SortColumn(1, FALSE, FALSE));

    const std::vector<std::string> sortedKeys = grid.ColumnTexts(1);
    const std::vector<std::string> sortedTags = grid.ColumnTexts(2);
    std::multiset<int> seen;
    // Larger than any key, so the first row always passes the falling-order check.
    double previous = 1e9;
    for (int row = 0; row < kRows; ++row) {
        // The tag is the row's index before sorting. It leads back to the key and the height that
        // must have travelled with it.
        const int tag = std::stoi(sortedTags[static_cast<size_t>(row)]);
        seen.insert(tag);
        EXPECT_EQ(sortedKeys[static_cast<size_t>(row)], keys[static_cast<size_t>(tag)]) << row;
        EXPECT_EQ(grid.GetRowHeight(row + 1), 20 + tag) << row;
        // atof stops at the percent sign and gives 0 for the dash, so dash rows belong at the end,
        // below the smallest magnitude of 0.5.
        const double magnitude = std::abs(std::atof(sortedKeys[static_cast<size_t>(row)].c_str()));
        EXPECT_LE(magnitude, previous) << row;
        previous = magnitude;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), kRows - 1);
}

TEST_F(GridContentsTest, AbsoluteValuesCompareEqual)
{
    TestGrid grid;
    grid.m_nSortStyle = kColumnNumeric | kColumnAbsolute;
    // For numbers the result is -1 when the first is larger and 1 when it is smaller. With the
    // absolute flag -4 counts as 4 and beats 3; without it -3 is the smaller one.
    EXPECT_EQ(grid.CompareCellText("-3", "3"), 0);
    EXPECT_EQ(grid.CompareCellText("-4", "3"), -1);
    grid.m_nSortStyle = kColumnNumeric;
    EXPECT_EQ(grid.CompareCellText("-3", "3"), 1);
    grid.m_nSortStyle = 0;
    EXPECT_EQ(grid.CompareCellText("B", "A"), 1);
    // As a signed char, 0xC6 would be negative and come before "A" (0x41).
    EXPECT_EQ(grid.CompareCellText("\xC6\xD6", "A"), 1) << "bytes compare unsigned";
}

TEST_F(GridContentsTest, HeadingClicksToggleAndSwitchColumns)
{
    TestGrid grid(4, 3, 1, 0);
    CreateGridIn(grid, host, 300, 200);
    grid.SetColumnField(1, 10049, kColumnNumeric);
    grid.SetColumnField(2, 10050, kColumnNumeric);
    grid.FillColumn(1, {"3", "1", "2"});
    grid.FillColumn(2, {"5", "6", "4"});
    // The first click on a heading sorts ascending and the next one on the same heading reverses
    // it. Another heading starts ascending again, even though the last order was descending.
    grid.OnFixedRowClick(GridCellId{0, 1}, -1);
    EXPECT_EQ(grid.ColumnTexts(1), (std::vector<std::string>{"1", "2", "3"}));
    grid.OnFixedRowClick(GridCellId{0, 1}, -1);
    EXPECT_EQ(grid.ColumnTexts(1), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(grid.m_bSortAscending);
    grid.OnFixedRowClick(GridCellId{0, 2}, -1);
    EXPECT_TRUE(grid.m_bSortAscending);
    EXPECT_EQ(grid.m_nSortColumn, 2);
    EXPECT_EQ(grid.ColumnTexts(2), (std::vector<std::string>{"4", "5", "6"}));
    // Tells whether there was a sort to cancel, so the second call returns false.
    EXPECT_TRUE(grid.CancelSort(1));
    EXPECT_FALSE(grid.CancelSort(1));
}

TEST_F(GridContentsTest, SortRowListOfAFinanceField)
{
    // Find the slot of 11195 by filling every slot with its index.
    FinanceBlock probe;
    // Values start at 1, so that a result of 0 becomes slot -1 and stops at the assertion. A
    // result of 12, for instance, means slot 11.
    for (int i = 0; i < 39; ++i)
        probe.values[i] = float(i + 1);
    ReplaceFinanceTable({{"600001", probe}});
    StockCode probeCode{0x1101, {'6', '0', '0', '0', '0', '1'}};
    const int slot = int(GetFinanceField(GetFinanceDataOf(&probeCode), 11195)) - 1;
    ASSERT_GE(slot, 0);
    auto block = [&](float value) {
        FinanceBlock b;
        b.values[slot] = value;
        return b;
    };
    // Only the slot just found matters to the sort. The second record holds the invalid marker,
    // -2147483648, which a float represents exactly.
    ReplaceFinanceTable({{"600001", block(0.5f)}, {"600002", block(-2147483648.0f)}, {"600003", block(-0.25f)}});

    StockCodeInfo first = MakeStock(0x1101, "600001", "甲");
    StockCodeInfo invalid = MakeStock(0x1101, "600002", "乙");
    StockCodeInfo negative = MakeStock(0x1101, "600003", "丙");
    StockCodeInfo missing = MakeStock(0x1101, "600009", "丁");
    // The null at the front stands for the heading place and survives the sort; the null in the
    // middle is dropped, so six items become five.
    std::vector<StockCodeInfo*> list = {nullptr, &first, nullptr, &invalid, &negative, &missing};
    TestGrid grid(2, 1, 1, 0);
    grid.m_localSort.pGrid = &grid;
    ASSERT_NE(grid.m_localSort.SortRowList(&list, 11195, TRUE), nullptr);
    ASSERT_EQ(list.size(), 5u) << "null items are left out";
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1], &negative);
    // Both have key 0 and so fall between -0.25 and 0.5. Their order between themselves is left
    // open, which is why they are compared as a set.
    EXPECT_EQ(std::set<StockCodeInfo*>(list.begin() + 2, list.begin() + 4), (std::set<StockCodeInfo*>{&invalid, &missing}))
        << "the invalid marker and a missing record count 0";
    EXPECT_EQ(list[4], &first);
    // Keys stay available after the sort, by position in the sorted list. The item passed along
    // must be the one at that position, otherwise the answer is 0.
    EXPECT_EQ(grid.m_localSort.GetSortKeyValue(1, &negative), GetFinanceField(GetFinanceDataOf(&negative.code), 11195));
    EXPECT_EQ(grid.m_localSort.GetSortKeyValue(1, &first), 0) << "another item";
    EXPECT_EQ(grid.m_localSort.GetSortKeyValue(0, nullptr), -2147483648.0) << "the null item";

    // The null item has the lowest key, yet it stays in front in descending order too, so its
    // place does not depend on the key.
    grid.m_localSort.SortRowList(&list, 11195, FALSE);
    EXPECT_EQ(list.front(), nullptr);
    EXPECT_EQ(list[1], &first);
    // Empties the shared table, so later tests find no finance records.
    ReplaceFinanceTable({});
}

TEST_F(GridContentsTest, SortRowListByName)
{
    StockCodeInfo b = MakeStock(0x1101, "600002", "B");
    StockCodeInfo a = MakeStock(0x1101, "600003", "A");
    std::vector<StockCodeInfo*> list = {nullptr, &b, &a};
    TestGrid grid(1, 1, 1, 0);
    grid.m_localSort.pGrid = &grid;
    // Here TRUE puts A before B, unlike a text column sorted through SortColumn.
    grid.m_localSort.SortRowList(&list, 10047, TRUE);
    EXPECT_EQ(list, (std::vector<StockCodeInfo*>{nullptr, &a, &b}));
    EXPECT_EQ(grid.m_localSort.nKeys, 0) << "text keys are not kept";
}

TEST_F(GridContentsTest, PasteFillsCellsByTabsCommasAndLines)
{
    TestGrid grid(4, 4, 1, 1);
    // Pasting needs the editable bit; the end of the test clears it and the same paste is refused.
    grid.m_nGridStyle |= kGridEditable;
    COleDataObject data;
    data.m_bHasText = TRUE;
    // Tabs and commas both move to the next cell and a line feed to the next row, starting from
    // the given cell. Blanks around a value are trimmed, so " 3 " becomes "3".
    data.m_text = "1\t2\n 3 ,4";
    EXPECT_TRUE(grid.PasteTextToGrid(1, 1, data));
    EXPECT_EQ(grid.GetItemText(1, 1), "1");
    EXPECT_EQ(grid.GetItemText(1, 2), "2");
    EXPECT_EQ(grid.GetItemText(2, 1), "3");
    EXPECT_EQ(grid.GetItemText(2, 2), "4");
    EXPECT_TRUE(grid.m_nGridStyle & kGridModified);

    grid.m_nGridStyle &= ~kGridEditable;
    EXPECT_FALSE(grid.PasteTextToGrid(1, 1, data));
}

TEST_F(GridContentsTest, TextExportEndsEveryCellAndLine)
{
    TestGrid grid(2, 2, 0, 0);
    grid.SetCellText(0, 0, "a");
    grid.SetCellText(0, 1, "b");
    grid.SetCellText(1, 0, "c");
    grid.SetCellText(1, 1, "d");
    EXPECT_EQ(grid.BuildTextExport(), "a\tb\t\r\nc\td\t\r\n");
    const std::string file = GridTestFolder() + "export.txt";
    EXPECT_EQ(grid.ExportToFile(file, 1), 1);
    EXPECT_EQ(ReadGridTestFile(file), "a\tb\t\r\nc\td\t\r\n");
}

TEST_F(GridContentsTest, CopyPutsTheFocusSecurityOnTheClipboard)
{
    TestGrid grid(2, 2, 1, 0);
    CreateGridIn(grid, host, 200, 100);
    // Known text goes in first, so that a copy that did nothing can be told from one that emptied
    // the clipboard.
    PutClipboardText("keep");
    grid.OnEditCopy();
    EXPECT_EQ(ClipboardText(), "keep") << "no focus security, nothing copied";

    StockCodeInfo stock = MakeStock(0x1101, "600000", "蒲帆银行");
    grid.focusStock = &stock;
    grid.OnEditCopy();
    EXPECT_EQ(ClipboardText(), "600000");
    ASSERT_TRUE(OpenClipboard(HWND()));
    // The copy also offers the raw StockCode in a private format. The size is asserted before the
    // bytes are compared, so the comparison stays inside the block.
    HGLOBAL raw = GetClipboardData(GridStockData::PrivateFormat());
    ASSERT_TRUE(raw);
    ASSERT_EQ(GlobalSize(raw), sizeof(StockCode));
    EXPECT_EQ(std::memcmp(GlobalLock(raw), &stock.code, sizeof(StockCode)), 0);
    GlobalUnlock(raw);
    CloseClipboard();
}

// Lets a test choose the style id, and with it the option item the grid reads and saves.
class StyledGrid : public TestGrid {
public:
    int GetStyleId() override { return styleId; }
    int styleId = 0;
};

TEST_F(GridContentsTest, StyleRecordGoesIntoTheCurrentColourTemplate)
{
    OptionItem* item = nullptr;
    for (const auto& option : GetPublicData()->m_optionItems)
        if (option->m_name == "报价分析表格线")
            item = option.get();
    ASSERT_NE(item, nullptr);
    StyledGrid grid;
    grid.styleId = item->m_id;
    const std::string file = GetSysPath(SysPathSetting) + "ColorTempl.cfg";
    // A file left from an earlier run would make the check that nothing is written meaningless.
    kx::DeleteFilePath(file);
    EXPECT_FALSE(grid.SaveStyleSettings(0));
    EXPECT_FALSE(kx::FileExists(file)) << "no colour template: nothing written";

    GetApplicationProfile()->WriteProfileString("system", "ColorTempl.cfg", "经典");
    EXPECT_TRUE(grid.SaveStyleSettings(0));
    // The section is the template's name, and the key joins the item's name and id with a dash.
    // The value then holds four parts split by semicolons, the last being the item's text.
    const std::string expected = "[经典]\r\n报价分析表格线-" + std::to_string(item->m_id) + "=8;" +
                                 std::to_string(item->m_id) + ";" + std::to_string(item->m_kind) + ";" +
                                 item->m_text + "\r\n";
    EXPECT_EQ(ReadGridTestFile(file), expected);
    // A null value removes the entry, so no template stays selected for later tests.
    GetApplicationProfile()->WriteProfileString("system", "ColorTempl.cfg", nullptr);

    // The style follows the number leading the item's text, here 3 for both lines. With more than
    // one part the grid reports no lines, whatever the text says.
    item->m_text = "3,双向表格线";
    EXPECT_EQ(grid.GetStyleFlags(), kGridBothLines);
    grid.m_nParts = 2;
    EXPECT_EQ(grid.GetStyleFlags(), kGridNoLines);
}

TEST_F(GridContentsTest, PrintsPagesWithHeaderAndFooter)
{
    TestGrid grid(81, 5, 1, 1);
    CreateGridIn(grid, host, 700, 500);
    const int fields[] = {10058, 10047, 10049, 10050, 10057};
    for (int col = 0; col < 5; ++col)
        grid.SetColumnField(col, fields[col]);
    grid.SizeColumnsByChars();
    // Row 0 is the heading, so 80 rows of data are filled, enough to need more than one page.
    for (int row = 1; row < 81; ++row) {
        grid.SetCellText(row, 0, std::to_string(600000 + row));
        grid.SetCellText(row, 1, "证券" + std::to_string(row));
        grid.SetCellText(row, 2, row % 2 ? "+10.25" : "-9.80");
        grid.SetCellText(row, 3, row % 2 ? "+0.12" : "-0.31");
        grid.SetCellText(row, 4, row % 2 ? "+1.18%" : "-3.07%");
    }
    const std::string pdf = kx::ToNativePath(GridTestFolder() + "grid.pdf");
    {
        // Confirms only the print dialog and supplies the output file; any other dialog is
        // cancelled. The hook ends with this block, after PrintGrid has returned.
        KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
            request.outputFile = pdf;
            return request.kind == KxCommonDialogKind::Print ? IDOK : IDCANCEL;
        });
        grid.PrintGrid();
    }
    const std::string bytes = ReadGridTestFile(pdf);
    ASSERT_EQ(bytes.compare(0, 4, "%PDF"), 0);
    size_t pagesInFile = 0;
    // The search text also matches "/Type /Pages", the node that groups the pages, so a match
    // counts only if its 12 characters differ from that.
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        pagesInFile += bytes.compare(at, 12, "/Type /Pages") != 0;

    // The first page drawn onto a printing canvas of the same layout.
    GridCanvas page(560, 790, true);
    CPrintInfo info;
    // The drawing area is set before OnBeginPrinting, which works out the number of pages. That
    // number must equal the count found in the PDF.
    info.m_rectDraw = CRect(0, 0, 560, 790);
    grid.OnBeginPrinting(&page.dc, &info);
    const UINT pages = info.GetMaxPage();
    EXPECT_GT(pages, 1u);
    EXPECT_EQ(pagesInFile, pages);
    info.m_nCurPage = 1;
    EXPECT_TRUE(grid.OnPrint(&page.dc, &info));
    page.SavePng("grid-print.png");
    EXPECT_EQ(FormatPrintPageFooter(1, int(pages)), "第 1 页,共 " + std::to_string(pages) + " 页");
    EXPECT_EQ(grid.GetTableName(), "报价表");
}

TEST_F(GridContentsTest, PictureExportReportsAFileThatCannotBeWritten)
{
    TestGrid grid(3, 2, 1, 0);
    CreateGridIn(grid, host, 200, 100);
    std::vector<std::string> messages;
    KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    // The folder does not exist, so the export returns -1 and shows one message, which the hook
    // answers. Success values differ by kind: 0 for a picture, 1 for text.
    EXPECT_EQ(grid.ExportToFile("/nonexistent-folder/grid.bmp", 2), -1);
    EXPECT_EQ(messages, (std::vector<std::string>{"保存失败"}));

    const std::string file = GridTestFolder() + "grid.bmp";
    EXPECT_EQ(grid.ExportToFile(file, 2), 0);
    // Every BMP file starts with these two letters.
    EXPECT_EQ(ReadGridTestFile(file).substr(0, 2), "BM");
}

}  // namespace

namespace {

TEST_F(GridContentsTest, CommaExportAsksBeforeOverwriting)
{
    TestGrid grid(2, 2, 0, 0);
    grid.SetCellText(0, 0, "a");
    grid.SetCellText(0, 1, "b");
    grid.SetCellText(1, 0, "c");
    grid.SetCellText(1, 1, "d");
    const std::string file = GridTestFolder() + "grid.csv";
    // The existing file is what triggers the question, and its text shows later that a refusal
    // left it untouched.
    WriteGridTestFile(file, "old");
    int answer = IDNO;
    std::vector<std::string> questions;
    // The hook captures answer by reference, so changing the variable below changes its reply
    // without a new hook.
    KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        questions.push_back(request.title + "|" + request.text);
        return answer;
    });
    EXPECT_EQ(grid.SaveAsCsv(file), 0);
    EXPECT_EQ(ReadGridTestFile(file), "old");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "提示：|文件\"" + file + "\"已经存在，确定覆盖吗(Y/N)？");
    answer = IDYES;
    EXPECT_EQ(grid.SaveAsCsv(file), 1);
    // Commas stand only between cells here, whereas the text export puts a tab after the last cell
    // as well.
    EXPECT_EQ(ReadGridTestFile(file), "a,b\r\nc,d\r\n");
}

}  // namespace
