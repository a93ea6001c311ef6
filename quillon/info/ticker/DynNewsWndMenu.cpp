// The ticker's context menu and its commands: sources, line mode,
// placement, the main window, settings, quote columns and announcements.
#include "DynNewsWnd.h"

#include "ScollSetSheet.h"
#include "TickerResources.h"

#include <RegisteredMessages.h>

#include <kxplat/Input.h>
#include <kxplat/Menu.h>

#include <algorithm>

namespace {

// Zero stays unused because TrackPopupMenu returns it when nothing is chosen. The values also stay
// below the announcement ids from 1080 and the column ids from 10000, so RunMenuCommand can tell
// the three groups apart by range alone.
enum TickerCommand : UINT {
    kCmdNews = 1,
    kCmdBlock = 2,
    kCmdFlag3 = 3,
    kCmdLineMode = 4,
    kCmdPlacement = 5,
    kCmdShowMain = 6,
    kCmdHideMain = 7,
    kCmdExitMain = 8,
    kCmdSettings = 20,
    kCmdAnnouncements = 30,
};
constexpr UINT kTickerMenuId = 115;
constexpr UINT kFirstAnnouncementCommand = 1080;
constexpr int32_t kFirstColumnField = 10000;
constexpr int32_t kLastColumnField = 10100;
constexpr WPARAM kChooseBlockCode = 1;
constexpr int kFloatingWidth = 400;
constexpr int kMultiLineRows = 4;

// The quote columns the menu offers, with the names of their fields.
struct TickerColumnName {
    int32_t field;
    const char* name;
};
// Each field number doubles as its menu command id, so an entry outside 10000 to 10100 would be
// ticked in the menu but never reach ToggleColumn.
constexpr TickerColumnName kTickerColumnNames[] = {
    {10048, "开盘"},   {10049, "现价"},   {10050, "涨跌"},   {10051, "总手"},   {10052, "现手"},
    {10053, "最高"},   {10054, "最低"},   {10055, "买入"},   {10056, "卖出"},   {10057, "涨幅%"},
    {10059, "昨收"},   {10060, "量比"},   {10061, "委买价"}, {10062, "委买量"}, {10063, "委卖价"},
    {10064, "委卖量"}, {10065, "内盘"},   {10066, "外盘"},   {10067, "金额"},   {10069, "均价"},
    {10070, "振幅"},   {10071, "委比"},   {10072, "委差"},
};

}  // namespace

// The returned popup belongs to menu and is valid only as long as menu lives. Null means the
// resource or its first submenu could not be obtained.
CMenu* CDynNewsWnd::BuildMenu(CMenu& menu)
{
    RegisterTickerResources();
    if (!menu.LoadMenu(kTickerMenuId))
        return nullptr;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return nullptr;
    const uint16_t flags = GetDynNewsSetting().flags;
    const auto check = [&](UINT id, bool on) { popup->CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : 0u)); };
    check(kCmdNews, flags & kTickerNewsSource);
    check(kCmdBlock, flags & kTickerBlockSource);
    check(kCmdAnnouncements, flags & kTickerAnnouncementSource);
    check(kCmdLineMode, flags & kTickerMultiLine);
    check(kCmdPlacement, flags & kTickerFloating);
    if (!IsFloating()) {
        // The entry is looked up by text and position rather than by command id. The loop stops
        // after the deletion, which shifts the later positions.
        for (UINT position = 0; position < popup->GetMenuItemCount(); ++position) {
            std::string text;
            popup->GetMenuString(position, text, MF_BYPOSITION);
            if (text == "主窗口") {
                popup->DeleteMenu(position, MF_BYPOSITION);
                break;
            }
        }
    }
    CMenu columns;
    columns.CreatePopupMenu();
    const std::vector<int32_t>& shown = GetDynNewsColumns();
    for (const TickerColumnName& column : kTickerColumnNames) {
        const bool on = std::find(shown.begin(), shown.end(), column.field) != shown.end();
        columns.AppendMenu(MF_STRING | (on ? MF_CHECKED : 0u), UINT_PTR(column.field), column.name);
    }
    // Detach hands the submenu over to the popup, which has to keep it after the local CMenu goes
    // out of scope.
    popup->AppendMenu(MF_POPUP, UINT_PTR(columns.Detach().id), "股票行情列设置");
    if (!m_announcements.empty()) {
        CMenu titles;
        titles.CreatePopupMenu();
        // The position in m_announcements is encoded in the id: the third title gets 1082, and
        // RunMenuCommand subtracts 1080 to get index 2 back.
        for (size_t i = 0; i < m_announcements.size(); ++i)
            titles.AppendMenu(MF_STRING, kFirstAnnouncementCommand + i, m_announcements[i].record.Title().c_str());
        popup->AppendMenu(MF_POPUP, UINT_PTR(titles.Detach().id), "查看当前实时公告");
    }
    return popup;
}

// The arguments are ignored: the menu opens at the cursor's screen position, so the right-click
// handler can pass client coordinates and the button handler zeros.
void CDynNewsWnd::ShowMenu(int, int)
{
    CMenu menu;
    CMenu* popup = BuildMenu(menu);
    if (!popup)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, so the
    // command runs here and not through WM_COMMAND.
    const UINT command = popup->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, cursor.x, cursor.y, this);
    if (command)
        RunMenuCommand(command);
}

void CDynNewsWnd::OnRButtonDown(UINT, CPoint point) { ShowMenu(point.x, point.y); }

void CDynNewsWnd::OnOperationButton() { ShowMenu(0, 0); }

void CDynNewsWnd::TellMainWindow(WPARAM code, LPARAM argument)
{
    if (CWnd* main = GetDynNewsMainWnd())
        main->SendMessage(g_msgCompileData, code, argument);
}

// Announcement and column ids are taken by range first, then the fixed commands. Those that break
// out of the switch share the save at the end; unknown ids return without saving.
void CDynNewsWnd::RunMenuCommand(UINT command)
{
    DynNewsSetting& setting = GetDynNewsSetting();
    if (command >= kFirstAnnouncementCommand && command < kFirstAnnouncementCommand + m_announcements.size()) {
        // Items are matched by the address of their record, not by its content, so the items' data
        // pointers must refer to the current elements of m_announcements. Without a matching item
        // nothing opens.
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]->data == &m_announcements[command - kFirstAnnouncementCommand])
                OpenItem(int(i));
        return;
    }
    if (int32_t(command) >= kFirstColumnField && int32_t(command) <= kLastColumnField) {
        ToggleColumn(int32_t(command));
        SaveDynNewsSetting(setting, GetDynNewsColumns());
        return;
    }
    switch (command) {
    case kCmdNews: ToggleSource(kTickerNewsSource); break;
    case kCmdAnnouncements: ToggleSource(kTickerAnnouncementSource); break;
    case kCmdBlock:
        if (setting.flags & kTickerBlockSource) {
            ToggleSource(kTickerBlockSource);
        } else {
            // Switching the block on goes through the main window, which receives this ticker as
            // the argument. The flag is set before the first message, and the stock-set message
            // follows once that one has returned.
            setting.flags |= kTickerBlockSource;
            TellMainWindow(kChooseBlockCode, reinterpret_cast<LPARAM>(this));
            TellMainWindow(kTickerStockSetChangedCode);
        }
        break;
    case kCmdFlag3: setting.flags ^= kTickerCommand3Flag; break;
    case kCmdLineMode: SwitchLineMode(); break;
    case kCmdPlacement: SwitchPlacement(); return;  // the window was made again
    case kCmdShowMain:
    case kCmdHideMain:
    case kCmdExitMain: RunMainWindowCommand(command); break;
    case kCmdSettings: {
        CScollSetSheet sheet("设置", this);
        const INT_PTR result = sheet.DoModal();
        // A floating ticker that KeepFloatingSize had to resize skips this layout call; a docked
        // one, or one whose size already fits, is laid out here.
        if (result == IDOK && (!IsFloating() || !KeepFloatingSize()))
            LayoutItems();
        break;
    }
    default: return;
    }
    SaveDynNewsSetting(setting, GetDynNewsColumns());
}

// Items must be rebuilt before the layout, which measures the new set, and the main window hears
// of the change last.
void CDynNewsWnd::ToggleSource(uint16_t flag)
{
    GetDynNewsSetting().flags ^= flag;
    RebuildItems();
    LayoutItems();
    TellMainWindow(kTickerStockSetChangedCode);
}

void CDynNewsWnd::ToggleColumn(int32_t field)
{
    std::vector<int32_t>& columns = GetDynNewsColumns();
    const auto found = std::find(columns.begin(), columns.end(), field);
    if (found != columns.end())
        columns.erase(found);
    else
        columns.push_back(field);
    // Toggling a column leaves the item list alone, so the index of the item now in the middle
    // stays valid and the view resumes right after it.
    LayoutItems(GetMiddleItem());
}

int CDynNewsWnd::LineHeight()
{
    CClientDC dc(this);
    CFont* old = GetDynNewsFont() ? dc.SelectObject(GetDynNewsFont()) : nullptr;
    // Text height in the shared font plus 6 pixels: a 14-pixel font gives a line of 20.
    const int height = dc.GetTextExtent("A").cy + 6;
    if (old)
        dc.SelectObject(old);
    return height;
}

void CDynNewsWnd::SwitchLineMode()
{
    uint16_t& flags = GetDynNewsSetting().flags;
    // Both mode bits are cleared before one is set, so exactly one remains whatever was stored.
    // With neither set before, the result is multi-line.
    flags = uint16_t((flags & ~(kTickerMultiLine | kTickerSingleLine)) |
                     ((flags & kTickerMultiLine) ? kTickerSingleLine : kTickerMultiLine));
    if (IsFloating()) {
        CRect window;
        GetWindowRect(&window);
        const int height = LineHeight() * (MultiLine() ? kMultiLineRows : 1);
        SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER);
    }
    LayoutItems();
}

// Both directions save the changed flag before the window is destroyed, then create it anew on
// this same object, so the dock parent and other members carry over.
void CDynNewsWnd::SwitchPlacement()
{
    DynNewsSetting& setting = GetDynNewsSetting();
    if (IsFloating()) {
        setting.flags &= uint16_t(~kTickerFloating);
        SaveDynNewsSetting(setting, GetDynNewsColumns());
        DestroyWindow();
        CRect rect(0, 0, 0, 0);
        if (m_dockParent)
            m_dockParent->GetClientRect(&rect);
        Create(m_dockParent, rect, 0);
        if (m_dockParent) {
            CRect parent;
            m_dockParent->GetClientRect(&parent);
            // A WM_SIZE with its unchanged size makes the dock parent arrange its children again,
            // now including the new ticker.
            m_dockParent->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(parent.Width(), parent.Height()));
        }
        RunMainWindowCommand(kCmdShowMain);
        return;
    }
    CRect rect = setting.FloatingRect();
    // With no stored rectangle the current window only supplies a starting corner, and the new
    // window is centred after creation.
    const bool centre = rect.IsRectEmpty();
    if (centre)
        GetWindowRect(&rect);
    // The line height needs a device context of the existing window, so it is measured before
    // DestroyWindow.
    const int line = LineHeight();
    // Only the stored top left corner is used. With left 100, top 50 and a 20-pixel line, a
    // multi-line ticker spans 100 to 500 across and 50 to 130 down.
    rect.right = rect.left + kFloatingWidth;
    rect.bottom = rect.top + line * (MultiLine() ? kMultiLineRows : 1);
    setting.flags |= kTickerFloating;
    SaveDynNewsSetting(setting, GetDynNewsColumns());
    DestroyWindow();
    CreateFloating(rect);
    if (centre)
        CenterWindow();
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
    ShowWindow(SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
    if (m_dockParent && m_dockParent->m_hWnd) {
        CRect parent;
        m_dockParent->GetClientRect(&parent);
        m_dockParent->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(parent.Width(), parent.Height()));
    }
}

void CDynNewsWnd::RunMainWindowCommand(UINT command)
{
    CWnd* main = GetDynNewsMainWnd();
    if (!main || !main->m_hWnd)
        return;
    switch (command) {
    case kCmdShowMain:
        // A window that is visible and not minimized is only brought forward, since SW_RESTORE
        // would shrink a maximized one.
        if (main->IsIconic() || !main->IsWindowVisible())
            main->ShowWindow(SW_RESTORE);
        ::SetForegroundWindow(main->m_hWnd);
        break;
    case kCmdHideMain:
        main->ShowWindow(SW_MINIMIZE);
        main->ShowWindow(SW_HIDE);
        break;
    // Posted rather than sent, so this command finishes before the main window handles the close.
    case kCmdExitMain: main->PostMessage(WM_CLOSE); break;
    default: break;
    }
}
