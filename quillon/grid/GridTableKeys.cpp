// The report table's keys, mouse menus, column commands, automatic
// scrolling, exports and the link to a second table window.
#include "GridTableKeys.h"

#include "GridHost.h"
#include "GridResources.h"
#include "KxGridTable.h"

#include <KxView.h>
#include <PublicData.h>
#include <SysPath.h>
#include <kxplat/File.h>
#include <kxplat/Menu.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cstring>

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <kxplat/MessageBox.h>

namespace tablecolumns {
// Gives the column set names in the order that OnColumnCommand counts them: the command
// kColumnSetMenuFirst + 2 picks names[2].
std::vector<std::string> ReadColumnSetNames();
}

// Windows gives the same id to each window that registers this string, so parent and child agree
// on the number at run time. The extern declaration in the header gives this const external
// linkage; without it the variable would be local to this source file.
const UINT g_msgQuorParentMsg = RegisterWindowMessage("QUOR_PARENT_MSG");

namespace tablekeys {

// Equals VK_F5. As the key of OpenStockPage it skips both the drag message and the route through
// the table's own host view.
constexpr UINT kKeyF5Open = 116;
// The text of this option holds the page interval in seconds; see SetAutoScroll.
constexpr int kAutoPageOption = 26165;
constexpr uint32_t kOptionOpenInCurrentPage = 0x1;
constexpr uint32_t kHostLinkedToPage = 0x1000000;
constexpr int kOwnBlockPageType = 26201;
constexpr UINT kCommandTradeOrder = 29122;
constexpr UINT kCommandF10Links = 30129;
constexpr UINT kCompileDragOpen = 4101;
// The bits cleared before a row of kLineStyles is applied, which makes the four commands exclude
// one another. A style bit outside this mask would stay set when another row is chosen later.
constexpr uint32_t kLineStyleBits = 0x400F;

// Parents that take a key before the table does.
constexpr const char* kKeyParentClasses[] = {"CKxSplitterWnd", "CQuorTabCtrl", "CDefRightBase", "CQuorBaseDialog"};

// Price fields whose own text a price link takes.
bool IsPriceLinkField(int field)
{
    static constexpr int kPrices[] = {10048, 10049, 10053, 10054, 10055, 10056, 10059, 10061, 10063, 10069};
    if (std::find(std::begin(kPrices), std::end(kPrices), field) != std::end(kPrices))
        return true;
    // Five even ids in each range count as levels: 10102 to 10110 and 10112 to 10120. So 10104
    // passes, while 10105 is odd and 10111 lies between the ranges, and both fail.
    const bool bidLevels = field >= 10102 && field <= 10110;
    const bool askLevels = field >= 10112 && field <= 10120;
    return (bidLevels || askLevels) && field % 2 == 0;
}

// Grid-line commands: the style bits set and the style text stored.
struct LineStyleRow {
    UINT command;
    uint32_t bits;
    const char* text;
};
constexpr LineStyleRow kLineStyles[] = {
    {27435, kGridHorzLines, "1,横向表格线"},
    {27436, kGridVertLines, "2,纵向表格线"},
    {27437, kGridBothLines, "3,纵横表格线"},
    {27438, kGridParts | kGridNoLines, "4,无表格线"},
};

// Finds the class by its name at run time, so this code needs no declaration of it. A null window
// or an unknown name gives false.
bool IsKindOfName(const CWnd* wnd, const char* className)
{
    CRuntimeClass* runtime = CRuntimeClass::FromName(className);
    return wnd && runtime && wnd->IsKindOf(runtime);
}

// True for types 0x1n00 to 0x1nFE whose second hex digit n is not 0 and whose last digit is 0 or
// E. 0x1100 and 0x110E pass; 0x1000 fails on its second digit and 0x1101 on its last.
// OpenStockPage skips the page file step for such types.
bool IsIndexLike(uint16_t type)
{
    const uint16_t kind = type & 0xF;
    return (type & 0xF000) == 0x1000 && (type & 0x0F00) != 0 && (kind == 0 || kind == 0xE);
}

// Null when the hook is not installed or no frame is active, so callers test the result before
// they send to it.
CWnd* ActivePageFrame()
{
    GridHostHooks& hooks = GetGridHostHooks();
    return hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
}

// The setting is read from the file on each call, so an edit takes effect at the next opening. A
// missing file or entry counts as 0, which leads to OpenStockPage.
bool TechAnalysisFirst()
{
    const std::string file = GetSysPath(SysPathSetting) + "FilterMenu.cfg";
    return GetPrivateProfileInt("选项", "是否优先打开技术分析图", 0, file.c_str()) != 0;
}

// An installed hook replaces the direct call altogether. Callers pass a non-zero result on to
// OnColumnCommand and treat 0 as nothing chosen.
UINT TrackTableMenu(CMenu& menu, int x, int y, CWnd* owner)
{
    TableKeyHooks& hooks = GetTableKeyHooks();
    if (hooks.trackMenu)
        return hooks.trackMenu(menu, TPM_RIGHTBUTTON, x, y, owner);
    return static_cast<UINT>(menu.TrackPopupMenu(TPM_RIGHTBUTTON, x, y, owner));
}

}  // namespace tablekeys

using namespace tablekeys;

TableKeyHooks& GetTableKeyHooks()
{
    // Built at the first call, so hooks can be installed at any time, even during static
    // initialisation. An empty std::function throws when called, which is why each use tests its
    // hook first.
    static TableKeyHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- keys

void CKxGridTable::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* parent = GetParent();
    // Looks at the direct parent alone and stops at the first class name that matches, so a parent
    // of two listed kinds still gets the key once.
    for (const char* name : kKeyParentClasses) {
        if (!IsKindOfName(parent, name))
            continue;
        ParentKeyRecord record;
        record.words[1] = WM_KEYDOWN;
        record.words[2] = static_cast<int32_t>(nChar);
        if (parent->SendMessage(g_msgQuorParentMsg, reinterpret_cast<WPARAM>(this),
                                reinterpret_cast<LPARAM>(&record)))
            return;
        // The parent may leave the key to the table but change it in the record. Both the base
        // class and the switch below then see the new key.
        nChar = static_cast<UINT>(record.words[2]);
        break;
    }
    CKxGridCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    TableKeyHooks& hooks = GetTableKeyHooks();
    switch (nChar) {
    case VK_RETURN:
    case VK_F5:
        // Enter and F5 reuse the double-click handler, with a flags value that tells it to ignore
        // the mouse position.
        SendMessage(WM_LBUTTONDBLCLK, kKeyOpenFromKeyboard, 0);
        break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        // The minus keys toggle: if scrolling is off (-1) it starts paging down, and in any other
        // mode it stops.
        SetAutoScroll(m_nAutoScroll == -1 ? SB_PAGEDOWN : -1);
        break;
    case VK_F3:
    case VK_F4:
        // The key goes to the view of the page just opened, so nothing is sent if no frame came
        // back.
        if (CWnd* frame = hooks.openPageByType ? hooks.openPageByType(-1, 1) : nullptr; frame && hooks.sendKeyToActiveView)
            hooks.sendKeyToActiveView(frame, nChar);
        break;
    case VK_F6:
        if (CWnd* frame = hooks.openPageByType ? hooks.openPageByType(kOwnBlockPageType, 1) : nullptr;
            frame && hooks.ownBlockHotKey)
            hooks.ownBlockHotKey(frame);
        break;
    case VK_F12:
        if (CWnd* frame = ActivePageFrame())
            frame->SendMessage(WM_COMMAND, kCommandTradeOrder);
        break;
    default:
        break;
    }
}

void CKxGridTable::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Windows reports F10 as a system key, hence this handler. With a focus security the base
    // class is not called, so F10 opens the links instead of its default action; other keys, and
    // F10 without a security, go to the base.
    StockCodeInfo* stock = nChar == VK_F10 ? GetFocusStock() : nullptr;
    TableKeyHooks& hooks = GetTableKeyHooks();
    if (!stock) {
        CKxGridCtrl::OnSysKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (CWnd* frame = ActivePageFrame(); frame && hooks.openStockMenuLinks)
        hooks.openStockMenuLinks(frame, kCommandF10Links, StockCode::FromStock(stock).GetCodeString());
}

void CKxGridTable::OnSysChar(UINT nChar, UINT, UINT)
{
    if (CWnd* frame = ActivePageFrame())
        frame->SendMessage(WM_CHAR, nChar, kGridForwardedCharParam);
}

// ---------------------------------------------------------------- opening a security

void CKxGridTable::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A linked table window comes first: once it has been given the focus security, no page is
    // opened. FALSE asks for this even when the window shows that name already.
    if (NotifyLinkedWindow(FALSE))
        return;
    const bool keyboard = nFlags == kKeyOpenFromKeyboard;
    if (!keyboard) {
        if (!WantsOpenOnDblClk(nFlags, point.x, point.y)) {
            CKxGridCtrl::OnLButtonDblClk(nFlags, point);
            return;
        }
        const GridCellId cell = GetCellFromPt(point.x, point.y);
        // A double-click on a fixed row ends here, since there is no security to open in it.
        if (IsValidCell(cell) && cell.row < m_nFixedRows)
            return;
    }
    CWnd* cutPage = GetParentCutPage();
    auto* view = dynamic_cast<CKxView*>(cutPage);
    // Inside a cut page that is a CKxView, the view's current security decides, even if it is
    // null; the table's focus row counts just when there is no such view.
    StockCodeInfo* stock = view ? view->GetCurrentStock() : GetFocusStock();
    if (!stock) {
        if (!keyboard)
            CKxGridCtrl::OnLButtonDblClk(nFlags, point);
        return;
    }
    TableKeyHooks& hooks = GetTableKeyHooks();
    CWnd* host = GetHostView();
    // Runs before any page is opened, and for both the technical analysis route and the
    // OpenStockPage route.
    if (host && hooks.restoreZoomedUnit)
        hooks.restoreZoomedUnit(host);
    if (TechAnalysisFirst()) {
        // Posted, not sent, so the frame handles the command after this handler has returned.
        if (CWnd* frame = ActivePageFrame())
            frame->PostMessage(WM_COMMAND, kCommandTechAnalysis);
        return;
    }
    OpenStockPage(stock, this, cutPage, static_cast<int>(keyboard ? kKeyOpenFromKeyboard : 0));
}

// Tries the routes in order: special market types, a linked host, the table's own host, the
// current page, the page file of the market, then a page by type. The first that applies ends the
// search. A returned frame is the page opened; null means that the request was dealt with here or
// that no page could be opened.
CWnd* CKxGridTable::OpenStockPage(StockCodeInfo* stock, CKxGridTable* table, CWnd* hostView, int key)
{
    if (!stock)
        return nullptr;
    TableKeyHooks& hooks = GetTableKeyHooks();
    const StockCode code = StockCode::FromStock(stock);
    // For these sixteen types no page is opened. The active frame gets the name as a drag record,
    // cut to leave the last byte of the text field unwritten, and the result is null even with the
    // F5 key, when nothing is sent.
    if (code.marketType >= 0x1400 && code.marketType <= 0x140F) {
        if (key != static_cast<int>(kKeyF5Open))
            if (CWnd* frame = ActivePageFrame()) {
                DragDataRecord record;
                record.command = kCompileDragOpen;
                const std::string text = stock->GetName();
                memcpy(record.text, text.data(), std::min(text.size(), sizeof record.text - 1));
                frame->SendMessage(g_msgCompileDragData, kCompileDragOpen, reinterpret_cast<LPARAM>(&record));
            }
        return nullptr;
    }
    if (auto* host = dynamic_cast<CKxView*>(hostView)) {
        if (host->TestLinkOption(kHostLinkedToPage)) {
            if (hooks.showInLinkedHost)
                hooks.showInLinkedHost(hostView, stock);
            return nullptr;
        }
        // FindHostView checks that the table really sits in a split page view; the hostView
        // argument alone does not show that.
        if (table && table->FindHostView() && key != static_cast<int>(kKeyF5Open)) {
            // Without the hook the page counts as having one view, which leads to the minute chart
            // branch.
            const int views = hooks.hostViewCount ? hooks.hostViewCount(hostView) : 1;
            if (views > 1) {
                // Focus returns to the table when the data window took the security, so the
                // keyboard keeps working on the rows.
                if (hooks.sendToDataWindow && hooks.sendToDataWindow(hostView, stock))
                    table->SetFocus();
            } else if (GetPublicData()->m_dwOptions & kOptionOpenInCurrentPage) {
                hostView->SendMessage(WM_COMMAND, kCommandMinuteTrend);
            }
            return nullptr;
        }
    }
    std::vector<StockCodeInfo*> rows;
    if (table)
        table->GetAllRowStocks(rows);
    // Points to a local vector, so the list is valid just during the hook call; a receiver that
    // needs it later must copy it. Without a table there is no list to page through.
    const std::vector<StockCodeInfo*>* list = table ? &rows : nullptr;
    const auto showIn = [&](CWnd* frame, int openFlag) {
        if (frame && hooks.showStockInFrame)
            hooks.showStockInFrame(frame, stock, list, openFlag);
    };
    // With this option set the frame is shown with open flag 1 and returned whether or not a table
    // was given. The routes below use flag 0.
    if (GetPublicData()->m_dwOptions & kOptionOpenInCurrentPage) {
        CWnd* frame = hooks.openPageByType ? hooks.openPageByType(-1, 1) : nullptr;
        showIn(frame, 1);
        return frame;
    }
    if (!IsIndexLike(code.marketType) && hooks.openPageFileOf) {
        GridHostHooks& host = GetGridHostHooks();
        CWnd* own = table && host.parentChildFrame ? host.parentChildFrame(table) : nullptr;
        // The frame that holds the table is preferred to the active one, as the two can differ.
        CWnd* atHand = own ? own : ActivePageFrame();
        if (CWnd* frame = atHand ? hooks.openPageFileOf(atHand, code.marketType, kCommandMinuteTrend) : nullptr) {
            // Without a table the frame is returned unfilled, and showing the security in it is
            // left to the caller. With a table it is filled here and the result is null.
            if (!table)
                return frame;
            showIn(frame, 0);
            return nullptr;
        }
    }
    // Reached by index-like types, and by others when the hook, the frame or the page file was not
    // available.
    CWnd* frame = hooks.openPageByType ? hooks.openPageByType(-1, 1) : nullptr;
    if (!table)
        return frame;
    showIn(frame, 0);
    return nullptr;
}

// ---------------------------------------------------------------- menus

void CKxGridTable::OnContextMenu(CWnd*, CPoint pos)
{
    CPoint point(pos);
    // The menu position comes in screen coordinates, but OnRButtonUp expects client ones and turns
    // them back for the menu.
    ScreenToClient(&point);
    OnRButtonUp(0, point);
}

void CKxGridTable::OnRButtonUp(UINT, CPoint point)
{
    CWnd* host = GetHostView();
    ActivateInFrame(host);
    CPoint screen(point);
    ClientToScreen(&screen);
    const GridCellId cell = GetCellFromPt(point.x, point.y);
    if (IsValidCell(cell) && cell.row < m_nFixedRows) {
        // Must be set before the menu opens: OnColumnCommand reads it to learn which column a
        // sort, alignment or format command means.
        m_nHeaderColumn = cell.col;
        ShowHeaderMenu(GetItemText(cell.row, cell.col), screen.x, screen.y);
        return;
    }
    TableKeyHooks& hooks = GetTableKeyHooks();
    if (host && host->GetSafeHwnd()) {
        // Inside a host view the page's menu replaces the table's own. The general menu id is
        // passed when the table has no rows below the fixed ones, otherwise 0.
        if (hooks.showPageMenu)
            hooks.showPageMenu(host, screen.x, screen.y, m_nRows <= m_nFixedRows ? kMenuPageGeneral : 0);
        return;
    }
    ShowContextMenu(screen.x, screen.y, cell);
}

void CKxGridTable::ShowHeaderMenu(const std::string&, int x, int y)
{
    CRuntimeClass* report = CRuntimeClass::FromName("CGridTableReport");
    // The class test applies just when CGridTableReport is registered; if the lookup gives null,
    // the other two conditions decide.
    if ((report && !IsKindOf(report)) || !CanSwitchColumnSet() || UsesCustomHeader())
        return;
    RegisterGridResources();
    CMenu menu;
    if (!menu.LoadMenu(kMenuTableHeading))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The column sets are added before the popup is shown, so that their ids can be chosen and
    // come back through OnColumnCommand.
    BuildColumnSetMenu(*popup);
    if (const UINT chosen = TrackTableMenu(*popup, x, y, this))
        OnColumnCommand(chosen);
}

void CKxGridTable::ShowContextMenu(int x, int y, const GridCellId&)
{
    if (IsKindOfName(this, "CGridTableDetailBase")) {
        RegisterGridResources();
        CMenu menu;
        if (menu.LoadMenu(kMenuDetailContext))
            if (CMenu* popup = menu.GetSubMenu(0))
                if (const UINT chosen = TrackTableMenu(*popup, x, y, this))
                    OnColumnCommand(chosen);
        return;
    }
    CWnd* parent = GetParent();
    CWnd* page = parent ? parent->GetParent() : nullptr;
    TableKeyHooks& hooks = GetTableKeyHooks();
    if (IsKindOfName(parent, "CDefRightBase") && dynamic_cast<CKxView*>(page) && hooks.showChartMenu)
        hooks.showChartMenu(page, x, y);
}

// ---------------------------------------------------------------- column commands

int CKxGridTable::OnColumnCommand(UINT id)
{
    // Returns 1 for a command it knows and 0 for an unknown id or a missing column. The line style
    // table is searched first, then the fixed ids, then the range of column sets.
    TableKeyHooks& hooks = GetTableKeyHooks();
    const bool haveColumn = m_nHeaderColumn >= 0 && m_nHeaderColumn < m_nCols;
    for (const LineStyleRow& row : kLineStyles) {
        if (row.command != id)
            continue;
        // Clears the old line style and sets the new one while the other style bits keep their
        // values. The text goes to the option before SaveStyleSettings runs.
        m_nGridStyle = (m_nGridStyle & ~kLineStyleBits) | row.bits;
        if (OptionItem* item = GetPublicData()->GetOptionItem(static_cast<int16_t>(GetStyleId())))
            item->m_text = row.text;
        SaveStyleSettings(0);
        RedrawGrid();
        return 1;
    }
    switch (id) {
    case 27433:
    case 27434:
        if (!haveColumn)
            return 0;
        m_nSortColumn = static_cast<int16_t>(m_nHeaderColumn);
        // Sorting goes the same way as a click on the heading, with 1 for command 27433 and 0 for
        // 27434.
        OnFixedRowClick(GridCellId{0, m_nHeaderColumn}, id == 27433 ? 1 : 0);
        return 1;
    case 27439:
    case 27440:
    case 27441: {
        ReportColumn* column = haveColumn ? GetColumnInfo(m_nHeaderColumn) : nullptr;
        if (!column)
            return 0;
        // The low two bits of the format hold the alignment: 27439 gives 0, 27440 gives 2 and
        // 27441 gives 1. A format of 0x12 with 27441 becomes 0x10 | 1 = 0x11, so the higher bits
        // survive.
        const int32_t align = id == 27439 ? 0 : id == 27440 ? 2 : 1;
        if (!column->pFormat)
            return 0;
        *column->pFormat = (*column->pFormat & ~3) | align;
        RedrawGrid();
        return 1;
    }
    case 27442:
        if (hooks.displayFieldsDialog && hooks.displayFieldsDialog(this) == IDOK) {
            // After OK the current set is applied again under its own name, so the change goes
            // through SetColumnSetName and not through a mere redraw.
            std::string name;
            GetColumnSetName(name);
            SetColumnSetName(name);
        }
        return 1;
    case 27443:
        if (haveColumn && hooks.columnFormatDialog && hooks.columnFormatDialog(this, m_nHeaderColumn) == IDOK)
            RedrawGrid();
        return 1;
    case 27470:
        PrintGrid();
        return 1;
    default:
        break;
    }
    if (id >= kColumnSetMenuFirst && id < kColumnSetMenuFirst + kColumnSetMenuMax) {
        // The names are read anew, so the index counts in the list as it is now. If the list has
        // become shorter, the command changes nothing but still counts as handled.
        const std::vector<std::string> names = tablecolumns::ReadColumnSetNames();
        const size_t index = id - kColumnSetMenuFirst;
        if (index < names.size())
            SetColumnSetName(names[index]);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- automatic scrolling

void CKxGridTable::SetAutoScroll(int mode)
{
    // The mode is a scroll bar code that OnAutoScrollTick later sends as it stands, or -1 for off.
    m_nAutoScroll = mode;
    if (mode == -1) {
        KillTimer(kAutoScrollTimer);
        return;
    }
    UINT interval = 1000;
    if (mode == SB_PAGEUP || mode == SB_PAGEDOWN) {
        if (OptionItem* option = GetPublicData()->FindOptionItem(kAutoPageOption)) {
            // Seconds become milliseconds: "2.5" gives 2500. Text that is empty or no number reads
            // as 0, so the option is reset to "1" and the interval stays at 1000.
            const auto milliseconds = static_cast<long long>(std::strtod(option->m_text.c_str(), nullptr) * 1000.0);
            if (milliseconds < 1)
                option->m_text = "1";
            else
                interval = static_cast<UINT>(milliseconds);
        }
    }
    // Setting a timer with an id already in use replaces it, so a change of mode needs no
    // KillTimer first.
    SetTimer(kAutoScrollTimer, interval, nullptr);
}

void CKxGridTable::OnAutoScrollTick()
{
    // A hidden table stops scrolling for good; showing it again does not restart the timer.
    if (!IsWindowVisible()) {
        m_nAutoScroll = -1;
        KillTimer(kAutoScrollTimer);
        return;
    }
    if (m_bPaged) {
        // Paging wraps round: with 5 pages, last is 4, and a page down on page 4 goes to the top,
        // while a page up on page 0 goes to the bottom. The >= also covers a page count of 0,
        // where last is -1.
        const int last = m_nPageCount - 1;
        if (m_nAutoScroll == SB_PAGEUP && m_nCurPage == 0) {
            ScrollPaged(SB_BOTTOM);
            return;
        }
        if (m_nAutoScroll == SB_PAGEDOWN && m_nCurPage >= last) {
            ScrollPaged(SB_TOP);
            return;
        }
    }
    SendMessage(WM_VSCROLL, static_cast<WPARAM>(m_nAutoScroll), 0);
}

// ---------------------------------------------------------------- the linked table window

int CKxGridTable::NotifyLinkedWindow(BOOL onlyIfChanged)
{
    // Returns 1 just when the linked window was given the security. 0 means no linked window, no
    // focus security, no hook or, with onlyIfChanged, a name already shown.
    StockCodeInfo* stock = m_pLinkedWnd ? GetFocusStock() : nullptr;
    TableKeyHooks& hooks = GetTableKeyHooks();
    if (!stock || !hooks.showInLinkedTable)
        return 0;
    PageItem item{};
    item.value0 = 0x110;
    item.value1 = 0x200;
    constexpr size_t kLinkNameBytes = 8;
    const std::string name = kx::Truncate(stock->GetName(), kLinkNameBytes);
    memcpy(item.name, name.data(), name.size());
    // Both names are cut to the same length before they are compared; otherwise a long name would
    // differ from its shortened form each time.
    if (onlyIfChanged && hooks.linkedItemName &&
        kx::Truncate(hooks.linkedItemName(m_pLinkedWnd), kLinkNameBytes) == name)
        return 0;
    hooks.showInLinkedTable(m_pLinkedWnd, item);
    return 1;
}

// ---------------------------------------------------------------- exports

std::string CKxGridTable::GetExportFolder() { return GetSysPath(SysPathSaveGridInfo); }

void CKxGridTable::ExportAsText() { ExportToFile(GetExportFolder() + GetTableName() + ".TXT", 0); }

// Returns the number of lines written, -1 when no path was chosen or the save hook is missing, and
// 0 when the file could not be opened or there was nothing to list.
int CKxGridTable::ExportBlock()
{
    TableKeyHooks& hooks = GetTableKeyHooks();
    const std::string proposed = hooks.activePageTitle ? hooks.activePageTitle() : std::string();
    const std::string path = hooks.saveBlockFile ? hooks.saveBlockFile(proposed) : std::string();
    if (path.empty())
        return -1;
    std::string text;
    for (StockCodeInfo* stock : m_arRowStocks) {
        if (!stock)
            continue;
        const StockCode code = StockCode::FromStock(stock);
        // The market type is written in decimal, so 0x1100 appears as 4352, followed by the code
        // and the name.
        text += std::to_string(code.marketType) + " " + code.GetCodeString() + " " + stock->GetName() + "\n";
    }
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) {
        AfxMessageBox("导出板块失败, 请重试!", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    file.Write(text.data(), static_cast<UINT>(text.size()));
    file.Close();
    int lines = 0;
    // Skips null rows just as the loop above does, so the count matches the lines in the file.
    for (StockCodeInfo* stock : m_arRowStocks)
        lines += stock ? 1 : 0;
    return lines;
}

bool CKxGridTable::IsRowSelected(int row) const
{
    // The first column after the fixed ones stands for the whole row; a selection that leaves out
    // that cell is not seen. The column test comes first, so a table with fixed columns alone
    // reports no selected row.
    return m_nFixedCols < m_nCols && (GetCellState(row, m_nFixedCols) & kCellSelected);
}

// Row numbers come in ascending order, and RemoveSelectedStocks depends on that when it reverses
// them.
std::vector<int> CKxGridTable::SelectedRows()
{
    std::vector<int> rows;
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        if (IsRowSelected(row))
            rows.push_back(row);
    return rows;
}

std::vector<StockCodeInfo*> CKxGridTable::SelectedStocks()
{
    // Rows without a security are left out, so this list can be shorter than SelectedRows.
    std::vector<StockCodeInfo*> stocks;
    for (const int row : SelectedRows())
        if (StockCodeInfo* stock = GetStockCell(row))
            stocks.push_back(stock);
    return stocks;
}

void CKxGridTable::RemoveSelectedStocks(const std::string& blockName)
{
    // Mark every selected row first: deleting a row clears the selection of
    // the others. The last row goes first, so the marks stay right.
    std::vector<int> marked = SelectedRows();
    std::reverse(marked.begin(), marked.end());
    for (const int row : marked) {
        // The security must be read before DeleteRow, since afterwards this row number belongs to
        // the next row. With rows 3 and 5 marked, 5 goes first; the other way round, row 5 would
        // have moved to 4.
        if (StockCodeInfo* stock = GetStockCell(row))
            std::erase(m_arRowStocks, stock);
        DeleteRow(row);
    }
    // The block to save is gathered from the rows still in the table, in the order they are
    // displayed.
    std::vector<StockCodeInfo*> remaining;
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        if (StockCodeInfo* stock = GetStockCell(row))
            remaining.push_back(stock);
    PageItem block{};
    block.value1 = 0x300;
    block.SetName(blockName);
    if (TableRequestHooks& requests = GetTableRequestHooks(); requests.saveUserBlock)
        requests.saveUserBlock(block, remaining);
    ClearSelection();
    RedrawGrid();
}

int CKxGridTable::GetCellPriceLink(int x, int y, int, PriceLinkRecord* record)
{
    const GridCellId cell = GetCellFromPt(x, y);
    if (!IsValidCell(cell) || cell.row < m_nFixedRows || !record)
        return 0;
    StockCodeInfo* stock = GetRowStock(cell.row);
    const int field = GetColumnFieldId(cell.col);
    std::string text;
    if (IsPriceLinkField(field)) {
        text = GetItemText(cell.row, cell.col);
    } else if (const int col = FindColumnById(10049); col >= 0) {
        text = GetItemText(cell.row, col);
    }
    // Leading signs and spaces are skipped, so "-12.50" gives 12.5, and a cell with dashes alone
    // gives no link. The record is written after this check, so a result of 0 leaves it as it was.
    const size_t start = text.find_first_not_of("+- ");
    if (start == std::string::npos || !stock)
        return 0;
    *record = PriceLinkRecord{};
    record->code = StockCode::FromStock(stock);
    const std::string name = stock->GetName();
    // Copies at most 31 bytes; the record was just cleared, so the name keeps its closing zero.
    memcpy(record->name, name.data(), std::min(name.size(), sizeof record->name - 1));
    record->price = std::strtof(text.c_str() + start, nullptr);
    return 1;
}

uint32_t CKxGridTable::ApplyStyleFlags(BOOL apply)
{
    const uint32_t style = CKxGridCtrl::ApplyStyleFlags(apply);
    // Columns are sized after the base class has applied the style, and just for the value 1. The
    // redraw below happens for other values too, but needs a window.
    if (apply == 1)
        SizeColumnsByChars();
    if (GetSafeHwnd())
        RedrawGrid();
    return style;
}

// ---------------------------------------------------------------- the host view

CWnd* CKxGridTable::GetHostView()
{
    if (CWnd* page = GetParentCutPage())
        return page;
    TableKeyHooks& hooks = GetTableKeyHooks();
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (hooks.isPageView && hooks.isPageView(parent) && hooks.isInSplitter && hooks.isInSplitter(parent))
            return parent;
    return nullptr;
}

CWnd* CKxGridTable::FindHostView()
{
    TableKeyHooks& hooks = GetTableKeyHooks();
    // While the remembered window exists the parents are not searched again; the window is just
    // checked for still being in a splitter, and null is returned if it is not. Unlike
    // GetHostView, this does not consider the cut page.
    if (m_pHostView && m_pHostView->GetSafeHwnd())
        return hooks.isInSplitter && hooks.isInSplitter(m_pHostView) ? m_pHostView : nullptr;
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (hooks.isPageView && hooks.isPageView(parent) && hooks.isInSplitter && hooks.isInSplitter(parent)) {
            m_pHostView = parent;
            return parent;
        }
    return nullptr;
}
