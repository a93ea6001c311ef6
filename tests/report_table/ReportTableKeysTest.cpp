// The report table's keys, menus, column commands, automatic scrolling and
// block export.
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include <GridHost.h>
#include <GridTableKeys.h>
#include <PublicData.h>
#include <QuorBaseDialog.h>
#include <kxplat/Resources.h>
#include <SysPath.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

namespace {

constexpr int kLinesOption = 26188;

// A table whose lines style is the analysis tables' option.
class StyledTable : public TestTable {
public:
    // Dereferences the result of the lookup, so the option must exist in the public data.
    int GetStyleId() override { return GetPublicData()->FindOptionItem(kLinesOption)->m_id; }
};

struct MenuLine {
    UINT id;
    std::string text;
    bool checked;
};

// Copies the items out, because the tests look at them only after the hook that was given the menu
// has returned.
std::vector<MenuLine> MenuLines(CMenu& menu)
{
    std::vector<MenuLine> lines;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        // The id, the text and the state are all read by position, so each line describes one and
        // the same item.
        lines.push_back({menu.GetMenuItemID(static_cast<int>(i)), text,
                         (menu.GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) != 0});
    }
    return lines;
}

// Replaces the key and host hooks with recorders, so a test can see which page, security or menu
// the table asked for without a real frame around it. The hooks are global and refer to the
// fixture, so TearDown has to put the old ones back.
class ReportTableKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0);
        // Both sets are copied before the first change, otherwise TearDown would restore the
        // recorders.
        savedKeys = GetTableKeyHooks();
        savedHost = GetGridHostHooks();
        TableKeyHooks& keys = GetTableKeyHooks();
        keys.openPageByType = [this](int type, int) {
            openedTypes.push_back(type);
            return &frame;
        };
        keys.showStockInFrame = [this](CWnd*, const StockCodeInfo* stock, const std::vector<StockCodeInfo*>* list,
                                       int) {
            // A null stock is recorded as an empty string, so the call still counts.
            shown.push_back(stock ? stock->code.GetCodeString() : std::string());
            shownListSize = list ? list->size() : 0;
        };
        // Records the menu in place of showing it and returns 0, as if nothing had been chosen.
        keys.trackMenu = [this](CMenu& menu, UINT, int, int, CWnd*) {
            menuLines = MenuLines(menu);
            return 0u;
        };
        GetGridHostHooks().activeChildFrame = [this] { return &frame; };
        // Each test starts with the option off; the one that needs it on rewrites the file before
        // it creates its table.
        WriteGridTestFile(FilterMenu(), "[选项]\r\n是否优先打开技术分析图=0\r\n");
    }
    void TearDown() override
    {
        GetTableKeyHooks() = savedKeys;
        GetGridHostHooks() = savedHost;
        frame.DestroyWindow();
    }
    static std::string FilterMenu() { return GetSysPath(SysPathSetting) + "FilterMenu.cfg"; }
    // Sets the focus on the first column after the fixed ones and selects the row over its full
    // width.
    static void Focus(CKxGridTable& table, int row)
    {
        table.SetFocusCell(row, table.GetFixedColumnCount());
        table.SetSelectedRange(row, 0, row, table.GetColumnCount() - 1, FALSE);
    }
    // Two pixels inside the cell's corner keeps the point off the edge.
    static CPoint CellPoint(CKxGridTable& table, int row, int col)
    {
        RECT rect{};
        table.GetCellRect(row, col, &rect);
        return CPoint(rect.left + 2, rect.top + 2);
    }

    CWnd frame;
    TableKeyHooks savedKeys;
    GridHostHooks savedHost;
    std::vector<int> openedTypes;
    std::vector<std::string> shown;
    size_t shownListSize = 0;
    std::vector<MenuLine> menuLines;
};

TEST_F(ReportTableKeysTest, EnterAndF5OpenTheFocusSecurityAsADoubleClickDoesButAHeadingDoesNothing)
{
    TableWindow window(5, 5, {kFieldCode, kFieldName, 10049});
    CKxGridTable& table = window.table;
    Focus(table, 2);
    const std::string focus = table.GetFocusStock()->code.GetCodeString();

    table.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    table.SendMessage(WM_KEYDOWN, VK_F5, 0);
    table.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(CellPoint(table, 2, 1).x, CellPoint(table, 2, 1).y));
    // Enter, F5 and the double click each open the same security, which makes three equal entries.
    // The list handed over with it holds all five rows.
    EXPECT_EQ(shown, std::vector<std::string>(3, focus));
    EXPECT_EQ(shownListSize, 5u);

    shown.clear();
    // Row 0 is the heading row.
    const CPoint heading = CellPoint(table, 0, 1);
    table.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(heading.x, heading.y));
    EXPECT_TRUE(shown.empty());
}

TEST_F(ReportTableKeysTest, WithTechnicalAnalysisFirstADoubleClickPostsTheCommandInstead)
{
    WriteGridTestFile(FilterMenu(), "[选项]\r\n是否优先打开技术分析图=1\r\n");
    TableWindow window(3, 3, {kFieldCode, 10049});
    Focus(window.table, 1);
    window.table.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(shown.empty());
    MSG msg{};
    // The command is posted and not sent, so it has to be fetched from the frame's queue.
    ASSERT_TRUE(PeekMessage(&msg, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, kCommandTechAnalysis);
}

TEST_F(ReportTableKeysTest, MinusTurnsPagesAutomaticallyWrapsAtTheLastPageAndStopsOnTheNextMinus)
{
    OptionItem* interval = GetPublicData()->FindOptionItem(26165);
    ASSERT_NE(interval, nullptr);
    // A negative interval stands for a stored text that cannot be used; starting the scrolling
    // must replace it.
    interval->m_text = "-3";
    TableWindow window(30, 5, {kFieldCode, 10049});
    CKxGridTable& table = window.table;
    table.ShowWindow(SW_SHOW);

    table.SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_EQ(table.m_nAutoScroll, SB_PAGEDOWN);
    EXPECT_EQ(interval->m_text, "1");  // an unusable interval becomes one second

    // The page state is set by hand: of three pages, index 2 is the last, so the next tick goes to
    // index 0.
    table.m_bPaged = TRUE;
    table.m_nPageCount = 3;
    table.m_nCurPage = 2;
    table.OnAutoScrollTick();
    EXPECT_EQ(table.m_nCurPage, 0);

    // The minus of the main keyboard stops what the keypad's minus started, so both keys work the
    // same switch. -1 means no scrolling.
    table.SendMessage(WM_KEYDOWN, VK_OEM_MINUS, 0);
    EXPECT_EQ(table.m_nAutoScroll, -1);
}

TEST_F(ReportTableKeysTest, ARightClickOnAHeadingOffersTheFieldsDialogAndEveryColumnSetWithTheCurrentChecked)
{
    // Replaces the file with two sets, so the menu has the fields command and two set lines.
    WriteGridTestFile(GetSysPath(SysPathSetting) + "TableColGroup.cfg",
                      "[两列]\r\n1=10049\r\n2=10050\r\n[三列]\r\n1=10049\r\n2=10050\r\n3=10057\r\n");
    TableWindow window(3, 3, {kFieldCode, 10049});
    CKxGridTable& table = window.table;
    // Only the name is set and the columns stay, so the check mark follows the name.
    table.SetColumnSetName("三列");
    const CPoint heading = CellPoint(table, 0, 1);
    table.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(heading.x, heading.y));

    ASSERT_EQ(menuLines.size(), 3u);
    EXPECT_EQ(menuLines[0].id, 27442u);
    EXPECT_EQ(menuLines[0].text, "设置显示字段");
    // A set's line is its name, a colon and its summary.
    EXPECT_EQ(menuLines[1].text, "两列:" + table.GetColumnSetSummary("两列"));
    EXPECT_FALSE(menuLines[1].checked);
    EXPECT_EQ(menuLines[2].text, "三列:" + table.GetColumnSetSummary("三列"));
    EXPECT_TRUE(menuLines[2].checked);
}

TEST_F(ReportTableKeysTest, GridLineCommandsSetTheirStyleBitsAndStoreTheStyleText)
{
    StyledTable table;
    GridHostWnd host;
    CreateGridIn(table, host, 300, 200);
    // Each command replaces the style left by the one before. The mask 0x400F covers all the bits
    // in this table, so a leftover bit would show: after the third command 0x8 must go before the
    // fourth gives 0x4001.
    const struct {
        UINT command;
        uint32_t bits;
        const char* text;
    } cases[] = {
        {27435, 0x2, "1,横向表格线"},
        {27436, 0x4, "2,纵向表格线"},
        {27437, 0x8, "3,纵横表格线"},
        {27438, 0x4001, "4,无表格线"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.OnColumnCommand(c.command), 1);
        EXPECT_EQ(table.m_nGridStyle & 0x400F, c.bits) << c.text;
        EXPECT_EQ(GetPublicData()->FindOptionItem(kLinesOption)->m_text, c.text);
    }
    // This command is not handled here and returns 0.
    EXPECT_EQ(table.OnColumnCommand(27432), 0);
    table.DestroyWindow();
}

TEST_F(ReportTableKeysTest, ABlockExportWritesOneLinePerSecurity)
{
    TableWindow window(2, 2, {kFieldCode, 10049});
    const std::string path = GridTestFolder() + "block-export.txt";
    std::string proposed;
    // The title of the active page is proposed as the file's name.
    GetTableKeyHooks().activePageTitle = [] { return std::string("上证A股"); };
    GetTableKeyHooks().saveBlockFile = [&](const std::string& name) {
        proposed = name;
        return path;
    };
    EXPECT_EQ(window.table.ExportBlock(), 2);
    EXPECT_EQ(proposed, "上证A股");
    // 4353 is 0x1101 in decimal. Each line holds this number, the code and the name, with single
    // blanks between them.
    EXPECT_EQ(ReadGridTestFile(path), "4353 600000 名600000\n4353 600001 名600001\n");

    // An empty path means that no file was chosen, and the export then returns -1 in place of the
    // number of securities.
    GetTableKeyHooks().saveBlockFile = [](const std::string&) { return std::string(); };
    EXPECT_EQ(window.table.ExportBlock(), -1);
}

TEST_F(ReportTableKeysTest, RemovingSelectedRowsDeletesThemAllAndSavesTheRest)
{
    TableWindow window(5, 5, {kFieldCode, 10049});
    CKxGridTable& table = window.table;
    // The fixture does not save these hooks, so the test does it itself; the recorder refers to
    // its locals.
    const TableRequestHooks savedRequests = GetTableRequestHooks();
    std::string savedName;
    std::vector<std::string> saved;
    GetTableRequestHooks().saveUserBlock = [&](const PageItem& block, const std::vector<StockCodeInfo*>& stocks) {
        savedName = block.name;
        for (const StockCodeInfo* stock : stocks)
            saved.push_back(stock->code.GetCodeString());
    };
    // One selected cell is enough to take its whole row. Rows 2 and 4 hold 600001 and 600003.
    // Deleting row 2 moves the later rows up, so the second deletion must still hit 600003 and not
    // its neighbour.
    for (const int row : {2, 4})
        table.SetCellState(row, table.GetFixedColumnCount(), kCellSelected);

    table.RemoveSelectedStocks("自选股");
    GetTableRequestHooks() = savedRequests;

    // Both the rows and the list behind them must have shrunk to three securities.
    EXPECT_EQ(table.GetRowCount(), table.GetFixedRowCount() + 3);
    EXPECT_EQ(savedName, "自选股");
    EXPECT_EQ(saved, (std::vector<std::string>{"600000", "600002", "600004"}));
    std::vector<StockCodeInfo*> listed;
    table.GetAllRowStocks(listed);
    EXPECT_EQ(listed.size(), 3u);
}

// A row dragged to the top of a user block: the rows show the new order at
// once, without the values of the securities that were there, and the block
// is saved in it; a table of no block saves nothing.
TEST_F(ReportTableKeysTest, AMovedRowShowsAndSavesTheNewOrder)
{
    TableWindow window(4, 5, {kFieldCode, 10049});
    CKxGridTable& table = window.table;
    const int first = table.GetFixedRowCount();
    const TableRequestHooks savedRequests = GetTableRequestHooks();
    std::vector<std::vector<std::string>> saves;
    GetTableRequestHooks().saveUserBlock = [&](const PageItem&, const std::vector<StockCodeInfo*>& stocks) {
        saves.emplace_back();
        // Rows without a security are passed over, so the recorded codes hold only real ones.
        for (const StockCodeInfo* stock : stocks)
            if (stock)
                saves.back().push_back(stock->code.GetCodeString());
    };
    const auto shown = [&] {
        std::vector<std::string> codes;
        for (int row = first; row < table.GetRowCount(); ++row)
            codes.push_back(table.GetItemText(row, table.FindColumnById(kFieldCode)));
        return codes;
    };

    const int price = table.FindColumnById(10049);
    // This price belongs to 600000 and must not stay in the first row when another security moves
    // in.
    table.SetItemText(first, price, "10.00");
    // The last row goes to the top: 0, 1, 2, 3 becomes 3, 0, 1, 2.
    EXPECT_TRUE(table.MoveRow(first + 3, first));
    EXPECT_TRUE(saves.empty()) << "the list is no block";
    EXPECT_EQ(table.GetItemText(first, price), "") << "the price of the security that was there";
    PageItem block{};
    block.value1 = kSourceUserBlock;
    block.SetName("自选板块");
    table.SetLinkRecord(block);
    // A move onto the same row returns false and must not save, or the count of saves below would
    // be two.
    EXPECT_FALSE(table.MoveRow(first, first));
    // The second row goes to the end: 3, 0, 1, 2 becomes 3, 1, 2, 0. The table is a user block by
    // now, so this is the one move that saves.
    EXPECT_TRUE(table.MoveRow(first + 1, first + 3));
    GetTableRequestHooks() = savedRequests;

    const std::vector<std::string> order{"600003", "600001", "600002", "600000"};
    EXPECT_EQ(shown(), order);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], order);
}

TEST_F(ReportTableKeysTest, TheLinkedWindowGetsTheNameCutOnACharacterBoundaryAndOnlyWhenItChanged)
{
    TableWindow window(1, 1, {kFieldCode, kFieldName});
    // The single-byte A shifts the wider characters by one byte, so the limit of the item's name
    // can fall inside one. That character must then be dropped whole.
    kx::CopyTruncated(window.stocks[0]->name, sizeof window.stocks[0]->name, "A屏岸银行");
    CKxGridTable& table = window.table;
    CWnd linked;
    table.m_pLinkedWnd = &linked;
    Focus(table, 1);
    std::string linkedName;
    // Reads back what the other hook stored, which lets the table compare the new name with the
    // one already shown.
    GetTableKeyHooks().linkedItemName = [&](CWnd*) { return linkedName; };
    GetTableKeyHooks().showInLinkedTable = [&](CWnd*, const PageItem& item) {
        // strnlen is used because a name that fills its array may have no terminator.
        linkedName = std::string(item.name, strnlen(item.name, sizeof item.name));
    };

    EXPECT_EQ(table.NotifyLinkedWindow(TRUE), 1);
    EXPECT_EQ(linkedName, "A屏岸银");
    // The name is the same as before, so nothing is sent and the result is 0. With FALSE below the
    // call goes through although the name has not changed.
    EXPECT_EQ(table.NotifyLinkedWindow(TRUE), 0);
    EXPECT_EQ(table.NotifyLinkedWindow(FALSE), 1);
}

TEST_F(ReportTableKeysTest, ARightClickInAPageViewShowsThePageMenuWithTheGeneralMenuOnlyWithoutRows)
{
    std::vector<UINT> pageMenus;
    GetTableKeyHooks().showPageMenu = [&](CWnd*, int, int, UINT menu) { pageMenus.push_back(menu); };
    TableWindow empty(0, 3, {kFieldCode, 10049});
    // The host view is what makes the table part of a page, so the click goes to the page menu
    // hook.
    empty.table.hostView = &frame;
    // With no rows in the list the click has no security under it, and the general menu is asked
    // for.
    empty.table.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 100));
    TableWindow full(3, 3, {kFieldCode, 10049});
    full.table.hostView = &frame;
    const CPoint row = CellPoint(full.table, 1, 1);
    full.table.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(row.x, row.y));
    // The order follows the two clicks: the empty table first, then the full one with 0 for no
    // general menu.
    EXPECT_EQ(pageMenus, (std::vector<UINT>{kMenuPageGeneral, 0}));
}

// A dialog parent that takes the keys it is offered, or turns F5 into Enter.
class KeyParent : public CQuorBaseDialog {
public:
    KeyParent() : CQuorBaseDialog(0) {}
    bool take = false;
    std::vector<ParentKeyRecord> offered;

protected:
    // Keeps a copy of the record before changing it, so offered holds what the table sent. The key
    // in the third word is then always turned into Enter, and the result alone says whether the
    // key was taken.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != g_msgQuorParentMsg)
            return CQuorBaseDialog::WindowProc(message, wParam, lParam);
        auto* record = reinterpret_cast<ParentKeyRecord*>(lParam);
        offered.push_back(*record);
        record->words[2] = VK_RETURN;
        return take ? 1 : 0;
    }
};

TEST_F(ReportTableKeysTest, ADialogParentIsOfferedTheKeyFirstAndMayTakeOrChangeIt)
{
    KxDialogResource form;
    form.style = WS_POPUP;
    form.cx = 300;
    form.cy = 200;
    KeyParent parent;
    ASSERT_TRUE(parent.CreateIndirect(form, nullptr));
    TableWindow window(3, 3, {kFieldCode, 10049});
    CKxGridTable& table = window.table;
    // The dialog must be the real parent window, because that is where the table offers its keys.
    table.SetParent(&parent);
    Focus(table, 1);

    // When the parent takes the key, the table does nothing more, even though the record now says
    // Enter.
    parent.take = true;
    table.SendMessage(WM_KEYDOWN, VK_F5, 0);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(parent.offered.size(), 1u);
    // The message is in the second word and the key in the third; the rest are zero. The
    // comparison covers the whole record.
    const ParentKeyRecord expected{{0, WM_KEYDOWN, VK_F5, 0, 0, 0, 0}};
    EXPECT_EQ(memcmp(&parent.offered[0], &expected, sizeof expected), 0);

    std::vector<UINT> pageKeys;
    GetTableKeyHooks().sendKeyToActiveView = [&](CWnd*, UINT key) { pageKeys.push_back(key); };
    // The parent now lets the key pass but has changed it, and the table must act on the record it
    // gets back and not on the F3 it was sent.
    parent.take = false;
    table.SendMessage(WM_KEYDOWN, VK_F3, 0);  // turned into Enter by the parent
    EXPECT_EQ(shown.size(), 1u);
    // F3 itself must not reach the page's view as well.
    EXPECT_TRUE(pageKeys.empty());
    // Destroying a window destroys its children too, so the table goes back to its host before the
    // dialog is destroyed.
    table.SetParent(&window.host);
    parent.DestroyWindow();
}

}  // namespace
