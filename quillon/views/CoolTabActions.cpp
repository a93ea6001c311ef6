// What the tab strip's items and buttons do when they are used.
#include "QuorCoolTab.h"
#include "TableBaseWnd.h"
#include "TableWndMenus.h"
#include "TableWindowHooks.h"

#include <BlockLists.h>
#include <RunLog.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cstring>

namespace cooltabactions {

// Page type that ExecuteItem opens to host an HTML file from the SelfMenu folder.
constexpr int kHomePageType = 30331;
constexpr int kInfoPageType = 28691;
// TPM_RETURNCMD makes menu tracking return the chosen id and TPM_NONOTIFY keeps it from also
// sending menu messages, so each caller must handle the returned id itself. An id of 0 means that
// nothing was chosen, which is why the menus built here number their entries from 1.
constexpr UINT kReturnMenuFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;
// Limits how many sections of the style file are looked at, not how many are listed: a skipped
// section still uses up one of the 11 places.
constexpr size_t kMaxStyleSets = 11;

// One kind of item AddMarketItems can put on the strip. The kind is a single bit, so one flags
// word can ask for several items, and the same number later selects the menu in OpenMarketMenu.
struct MarketItemRow {
    uint32_t kind;
    // True sends the item to m_RightItems, false to m_LeftItems.
    bool right;
    const char* text;
    int icon;
    // Such a row may take over the object passed to AddMarketItems, which is then stored in
    // m_KindObjects under the row's kind.
    bool keepsObject;
};
// Rows are tried from top to bottom, so this order is also the order in which new items are
// appended to each side.
constexpr MarketItemRow kMarketItems[] = {
    {0x1, false, "沪深", -1, false},      {0x2, false, "港股", -1, false},     {0x8, false, "期货", -1, false},
    {0x10, false, "外汇", -1, false},     {0x20, false, "板块", -1, false},    {0x40, false, "自定", -1, false},
    {0x80, false, "排名", -1, false},     {0x1000, false, "^", -1, false},     {0x2000000, false, "指标", -1, false},
    {0x4000000, false, "模板", -1, false}, {0x4000, true, "操", 43, false},    {0x400000, true, "原", 45, true},
    {0x200000, true, "大", 102, true},    {0x2000, true, "关", 49, false},
};

// Column-style sections and the names the menu shows for them.
struct StyleNameRow {
    const char* section;
    const char* shown;
};
constexpr StyleNameRow kStyleNames[] = {
    {"1000", "沪深股票"}, {"2000", "香港股市"}, {"4000", "国内期货"}, {"5000", "国际指数"}, {"8000", "外汇市场"},
};

// Turns a settings section into its menu text, "1000" into "沪深股票" for instance. A section without
// a row is shown under its own name, so StyleSectionName can turn both sorts back again.
std::string StyleDisplayName(const std::string& section)
{
    for (const StyleNameRow& row : kStyleNames)
        if (section == row.section)
            return row.shown;
    return section;
}

// Inverse of StyleDisplayName, needed because the menu and m_StyleNames hold the shown text while
// LoadTabs takes the section. Keep the shown names in kStyleNames unique, or the first match wins.
std::string StyleSectionName(const std::string& shown)
{
    for (const StyleNameRow& row : kStyleNames)
        if (shown == row.shown)
            return row.section;
    return shown;
}

// Link types of the page frame's link opener; 0 for a word it does not know.
int LinkTypeOf(const std::string& word)
{
    // The position in this list is the contract: the result is the index plus one, so "txt" gives
    // 3. Add new words at the end to keep the present numbers. Case is ignored.
    static constexpr const char* kTypes[] = {"url", "urlie", "txt", "xiadan", "urlnotBar"};
    for (size_t i = 0; i < std::size(kTypes); ++i)
        if (strcasecmp(word.c_str(), kTypes[i]) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

// Keeps empty parts and never returns an empty list: "a;;b" gives three parts, and an empty string
// gives one empty part. Callers can therefore read parts[0] unchecked but must test the size
// before reading further.
std::vector<std::string> SplitLink(const std::string& link, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = link.find(separator, start);
        parts.push_back(link.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// A name that stays inside its folder: no drive, no root, no "..".
bool IsPlainRelativeName(const std::string& name)
{
    // A colon is refused anywhere in the name, not just after a drive letter.
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos)
        return false;
    // Splits on both kinds of slash, so a mixed path such as "a/..\b" is caught too. Only a whole
    // segment counts, so "a..b.htm" passes.
    for (const std::string& part : SplitLink(name, '\\'))
        for (const std::string& segment : SplitLink(part, '/'))
            if (segment == "..")
                return false;
    return true;
}

std::vector<std::string> SectionNames(const std::string& file)
{
    std::vector<std::string> names;
    // The section names arrive as one block of zero-terminated strings closed by an empty string.
    // A list larger than this buffer comes back cut short.
    std::vector<char> buffer(64 * 1024);
    const DWORD length = GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    // Stops at the reported length or at the first empty name. A missing file reports length 0 and
    // gives an empty list, which OnButtonCommand takes as the sign to create the user's file.
    for (const char* name = buffer.data(); name < buffer.data() + length && *name; name += strlen(name) + 1)
        names.emplace_back(name);
    return names;
}

bool CopySettingsFile(const std::string& from, const std::string& to)
{
    const bool copied = kx::CopyFilePath(from, to, false);
    // The caller reads the sections of the new file straight after the copy, so the profile cache
    // is flushed before returning, whether or not the copy worked.
    kx::FlushProfileCache();
    return copied;
}

CWnd* ActiveFrame()
{
    ViewHostHooks& hooks = GetViewHostHooks();
    // Null when the hook is not installed; callers either test the frame or hand it on as it is.
    return hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
}

POINT CursorPoint()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    return cursor;
}

}  // namespace cooltabactions

using namespace cooltabactions;

// ---------------------------------------------------------------- buttons

BEGIN_MESSAGE_MAP(CCoolTabButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCoolTabButton::CCoolTabButton(int commandId) : CommandId(commandId)
{
    // Command 0 has no settings entry, so such a button keeps the defaults of its members.
    if (commandId == 0)
        return;
    std::string value;
    // The value has the form caption;target;kind. "Notes;notepad.exe;3" gives the caption "Notes"
    // and kind 3, which RunAction starts as a program.
    ReadIniString("TAB添加按钮", std::to_string(commandId).c_str(), value);
    const std::vector<std::string> parts = SplitLink(value, ';');
    // With fewer than three parts nothing is taken over, so a button never ends up with a caption
    // but no action from the same entry.
    if (parts.size() <= 2)
        return;
    Caption = parts[0];
    Target = parts[1];
    // A third part that is not a number becomes 0, which RunAction treats as the information page.
    ActionKind = atoi(parts[2].c_str());
}

// Carries out the action read by the constructor, with ActionKind deciding what Target means: an
// address, something for the shell to open, a command number or a program. TRUE means the action
// could be started or handed on, not that it has finished.
BOOL CCoolTabButton::RunAction()
{
    TableWindowHooks& hooks = GetTableWindowHooks();
    switch (ActionKind) {
    case -1:
        return FALSE;
    case 0: {
        CWnd* frame = hooks.openPageByType ? hooks.openPageByType(kInfoPageType) : nullptr;
        if (!frame || !hooks.showInformationAddress)
            return FALSE;
        hooks.showInformationAddress(frame, Target);
        return TRUE;
    }
    case 1:
        // ShellExecute reports success with a value above 32; smaller values are error codes.
        return ShellExecute(KxSafeHwnd(AfxGetMainWnd()), "open", Target.c_str(), nullptr, nullptr, SW_SHOWNORMAL) > 32;
    case 2: {
        // Only plain digits are accepted. Without this test strtoul would turn "abc" into command
        // 0 and "12a" into command 12.
        if (Target.empty() || Target.find_first_not_of("0123456789") != std::string::npos)
            return FALSE;
        CWnd* main = AfxGetMainWnd();
        if (main)
            main->SendMessage(WM_COMMAND, static_cast<WPARAM>(strtoul(Target.c_str(), nullptr, 10)));
        return main != nullptr;
    }
    default:
        if (Target.empty())
            return FALSE;
        if (KxStartProgram(Target))
            return TRUE;
        // Of the action kinds, only a failed program start leaves a line in the run log.
        WriteRunLog("启动程序失败: " + Target);
        return FALSE;
    }
}

// The list and menu buttons act on the press rather than on the release, and skip the base class
// so that CButton does not begin its own click tracking. Other buttons keep the normal CButton
// behaviour.
void CCoolTabButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int id = GetDlgCtrlID();
    if (id != static_cast<int>(kTabListButton) && id != static_cast<int>(kTabMenuButtonId)) {
        CButton::OnLButtonDown(nFlags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The point is tested because OnTimer replays a press at the current cursor position, which
    // may have left the button by then.
    if (auto* strip = dynamic_cast<CQuorCoolTab*>(GetParent()); strip && client.PtInRect(point))
        strip->OnButtonCommand(static_cast<UINT>(id));
}

void CCoolTabButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int id = GetDlgCtrlID();
    if (id != static_cast<int>(kTabListButton) && id != static_cast<int>(kTabMenuButtonId)) {
        CButton::OnLButtonUp(nFlags, point);
        return;
    }
    // Matches the press handling above: the base class never saw the press, so the release just
    // drops the capture and cancels a pending timer, whose id is the button's control id.
    ReleaseCapture();
    KillTimer(static_cast<UINT_PTR>(id));
}

void CCoolTabButton::OnTimer(UINT_PTR id)
{
    if (id != static_cast<UINT_PTR>(GetDlgCtrlID()))
        return;
    // The timer must go before the press is replayed, because the press can open a menu that runs
    // its own message loop, in which the timer would fire again.
    KillTimer(id);
    POINT cursor = CursorPoint();
    ScreenToClient(&cursor);
    OnLButtonDown(0, CPoint(cursor));
}

// ---------------------------------------------------------------- market items

void CQuorCoolTab::AddMarketItems(UINT flags, CObject* kindObject)
{
    // Takes ownership at once, so an object that no row claims is deleted when the method returns.
    std::unique_ptr<CObject> object(kindObject);
    for (const MarketItemRow& row : kMarketItems) {
        // A kind already on the strip is skipped, so repeated calls with overlapping flags add no
        // duplicates. Flags 0x4001 on an empty strip give one left item (0x1) and one right item
        // (0x4000).
        if (!(flags & row.kind) || HasItemKind(static_cast<int>(row.kind)))
            continue;
        auto item = std::make_unique<CoolTabItem>();
        item->Kind = static_cast<int32_t>(row.kind);
        item->Text = row.text;
        item->Icon = row.icon;
        if (row.kind == 0x1 && (flags & kTabItemWideMarkets))
            item->Flags = kTabItemWideMarkets;
        // The first newly added row that keeps objects gets it. When 0x400000 and 0x200000 are
        // both added, 0x400000 comes first in the table and takes it, leaving nothing for the
        // other.
        if (row.keepsObject && object)
            m_KindObjects[static_cast<int32_t>(row.kind)] = std::move(object);
        (row.right ? m_RightItems : m_LeftItems).push_back(std::move(item));
    }
}

// Maps an item's kind to a market list or a special menu and returns that menu's result. It
// returns 0 without showing a menu for an unknown kind or a class that has no markets.
int CQuorCoolTab::OpenMarketMenu(CWnd* frame, int x, int y, int kind, uint32_t flags, const std::string& text)
{
    std::vector<uint16_t> markets;
    switch (kind) {
    case 0x1:
        // This list is passed on in the order written here, unlike the looked-up classes below,
        // which are sorted by type number.
        markets = {0x1100, 0x1200, 0x1140};
        if (flags & kTabItemWideMarkets)
            markets.push_back(0x40);
        break;
    case 0x2:
    case 0x4:
    case 0x8:
    case 0x10: {
        // Kind 0x2 becomes class 0x2000, 0x4 becomes 0x4000, 0x8 becomes 0x5000 and 0x10 becomes
        // 0x8000.
        const uint16_t marketClass = kind == 0x2 ? 0x2000 : kind == 0x4 ? 0x4000 : kind == 0x8 ? 0x5000 : 0x8000;
        GetMarketTypesOfClass(marketClass, markets);
        if (markets.empty())
            return 0;
        std::sort(markets.begin(), markets.end());
        break;
    }
    case 0x20:
        return ShowMarketMenu(0x200, x, y, frame, {}, {}, text);
    case 0x40:
        return ShowMarketMenu(0x300, x, y, frame, {}, {}, {});
    case 0x80:
        return ShowRankingMenu(x, y, frame, nullptr, 0);
    default:
        return 0;
    }
    return ShowMarketMenu(0, x, y, frame, markets, {}, {});
}

// Runs what an item stands for. Paths that break out of the switch also notify the parent, while
// menu and link items return directly and send no notice from here.
int CQuorCoolTab::ExecuteItem(CWnd* parent, CoolTabNotice* notice, CoolTabItem* item)
{
    if (!item)
        return 0;
    const POINT cursor = CursorPoint();
    switch (item->Kind) {
    case kTabKindMenu:
        return ShowChildMenu(item, cursor);
    case kTabKindMarket:
        // Without a tab entry no menu opens, but the parent is still notified.
        if (const auto* entry = static_cast<const TableTabItem*>(item->Data))
            ShowMarketMenu(0, cursor.x, cursor.y, ActiveFrame(), {entry->page.code.marketType}, {}, {});
        break;
    case kTabKindBlockGroup:
    case 0x2000000:
    case 0x4000000:
        // These kinds have no menu of their own here; the notice to the parent is their whole
        // effect.
        break;
    case kTabKindLink: {
        std::vector<std::string> parts = SplitLink(item->Link, ';');
        // The comma is only tried when the semicolon yields no second part, so commas inside the
        // target of a semicolon link survive.
        if (parts.size() < 2)
            parts = SplitLink(item->Link, ',');
        if (parts.size() < 2)
            return 0;
        TableWindowHooks& hooks = GetTableWindowHooks();
        if (strcasecmp(parts[0].c_str(), "page") != 0) {
            if (const int type = LinkTypeOf(parts[0]); type && hooks.openLink)
                hooks.openLink(ActiveFrame(), type, parts[1]);
            return 0;
        }
        // The page names a file of SelfMenu\ and never leaves that folder.
        if (!IsPlainRelativeName(parts[1]))
            return 0;
        CWnd* frame = hooks.openPageByType ? hooks.openPageByType(kHomePageType) : nullptr;
        if (frame && hooks.navigateHtmlView)
            hooks.navigateHtmlView(frame, GetSysPath(SysPathSelfMenu) + parts[1]);
        return 0;
    }
    default:
        OpenMarketMenu(ActiveFrame(), cursor.x, cursor.y, item->Kind, item->Flags, item->Text);
        break;
    }
    // Sent, not posted: the parent receives raw pointers to the item and the notice, which have to
    // stay valid only until this call returns.
    if (parent)
        parent->SendMessage(g_msgTabActiveChange, reinterpret_cast<WPARAM>(item), reinterpret_cast<LPARAM>(notice));
    return 0;
}

// ---------------------------------------------------------------- drop-down of menu and block-group tabs

BOOL CQuorCoolTab::OnArrowClick(int x, int y)
{
    const int index = HitTest(1, x, y);
    CoolTabItem* tab = GetItem(index);
    if (!tab || (tab->Kind != kTabKindMenu && tab->Kind != kTabKindBlockGroup))
        return FALSE;
    auto* entry = static_cast<TableTabItem*>(tab->Data);
    if (!entry)
        return FALSE;
    if (tab->Kind == kTabKindMenu && entry->children.empty())
        return FALSE;
    if (tab->Kind == kTabKindBlockGroup) {
        if (entry->pageText.empty())
            return FALSE;
        // A block group's children are read from the block definition file on first need and kept
        // in the entry for later clicks. This happens before the arrow area is tested, so a click
        // elsewhere on the tab can already load them.
        if (entry->children.empty()) {
            std::vector<std::string> keys;
            ReadIniKeys(entry->pageText.c_str(), keys, GetBlockDefPath());
            for (const std::string& key : keys) {
                auto child = std::make_unique<TableTabItem>();
                child->owner = entry->owner;
                child->SetName(key);
                child->page.value0 = 130;
                // 512 is 0x200, one of the two sources for which ShowChildMenu copies the child's
                // name into its page item.
                child->page.value1 = 512;
                entry->children.push_back(std::move(child));
            }
        }
    }
    // The arrow occupies the last ArrowWidth pixels of the tab, right edge excluded. With right
    // 100 and width 12, x from 88 to 99 hits it.
    if (x < tab->Rect.right - tab->ArrowWidth || x >= tab->Rect.right)
        return FALSE;
    POINT at{tab->Rect.left, (m_dwStyle & kTabOnTop) ? tab->Rect.bottom : tab->Rect.top};
    ClientToScreen(&at);
    ShowChildMenu(tab, at);
    return TRUE;
}

// Shows the entry's children as a menu and opens the chosen one through its owner table. Returns
// that table's result, or 0 when there is nothing to list, nothing is chosen or no owner is known.
int CQuorCoolTab::ShowChildMenu(CoolTabItem* tab, POINT at)
{
    auto* entry = tab ? static_cast<TableTabItem*>(tab->Data) : nullptr;
    if (!entry || entry->children.empty())
        return 0;
    CMenu menu;
    menu.CreatePopupMenu();
    for (size_t i = 0; i < entry->children.size(); ++i)
        menu.AppendMenu(MF_STRING, i + 1, entry->children[i]->Name().c_str());
    const UINT chosen = TrackReturnMenu(menu, kReturnMenuFlags, at.x, at.y, this);
    if (chosen == 0 || chosen > entry->children.size())
        return 0;
    TableTabItem& child = *entry->children[chosen - 1];
    // Bits 8 to 11 of value1 tell the source. For 0x200 and 0x300 the page item must carry the
    // child's name before it reaches ShowPageItem.
    const int32_t source = child.page.value1 & 0xF00;
    if (source == 0x200 || source == 0x300)
        child.page.SetName(child.Name());
    // A child may name its own table; otherwise the table of the tab's entry shows it.
    CTableBaseWnd* owner = child.owner ? child.owner : entry->owner;
    const int shown = owner ? owner->ShowPageItem(&child.page, nullptr, TRUE) : 0;
    if (auto* table = dynamic_cast<CTableBaseWnd*>(GetParent()))
        table->RequestData(-1, -1, nullptr, 0);
    return shown;
}

// ---------------------------------------------------------------- buttons' commands

void CQuorCoolTab::OnButtonCommand(UINT id)
{
    CCoolTabButton* button = GetButton(id);
    CRect place;
    if (button)
        button->GetWindowRect(&place);
    TableWindowHooks& hooks = GetTableWindowHooks();
    CWnd* frame = ActiveFrame();
    switch (id) {
    case kTabListButton:
    case kTabMenuButtonId: {
        CMenu menu;
        menu.CreatePopupMenu();
        for (size_t i = 0; i < m_Tabs.size(); ++i)
            menu.AppendMenu(MF_STRING, i + 1, m_Tabs[i]->Text.c_str());
        const UINT chosen = TrackReturnMenu(menu, kReturnMenuFlags, place.left, place.bottom, this);
        if (chosen == 0 || chosen > m_Tabs.size())
            return;
        m_nCurSel = static_cast<int16_t>(chosen - 1);
        // Scrolling restarts from the first tab, and EnsureVisible then brings the chosen one into
        // view. The index is zero-based, so menu id 3 selects and reports tab 2.
        m_nFirstVisible = 0;
        EnsureVisible(m_nCurSel);
        Invalidate();
        Notify(g_msgTabActiveChange, chosen - 1, kTabSelected);
        return;
    }
    case kTabActionButtonId:
        Notify(g_msgTabActiveChange, static_cast<WPARAM>(m_nCurSel), kTabActionButton);
        return;
    case kTabPageButtonId: {
        CMenu menu;
        menu.CreatePopupMenu();
        if (frame) {
            menu.AppendMenu(MF_STRING, 40502, "新建(&N)");
            menu.AppendMenu(MF_STRING, 40504, "保存(&S)");
            menu.AppendMenu(MF_STRING, 40505, "另存为(&A)...");
            menu.AppendMenu(MF_STRING, 40506, "打开/删除(&O)...");
            menu.AppendMenu(MF_STRING, 29325, "无");
            ViewHostHooks& view = GetViewHostHooks();
            // With a frame the menu goes to the hook, which receives a pointer to this local menu;
            // the menu is destroyed when this block ends.
            if (view.trackKitPopupMenu)
                view.trackKitPopupMenu(KitPopupRecord{frame, &menu, place.left, place.bottom, kKitPopupFlags});
            return;
        }
        menu.AppendMenu(MF_STRING, 40502, "新建");
        menu.AppendMenu(MF_STRING, 40506, "打开");
        if (TrackReturnMenu(menu, kReturnMenuFlags, place.left, place.bottom, this) == 40502 && hooks.newPage)
            hooks.newPage();
        return;
    }
    case kTabOrderButtonId: {
        if (!frame)
            return;
        const char* section = "外部委托设置";
        std::vector<std::string> keys;
        ReadIniKeys(section, keys);
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& key : keys) {
            std::string value;
            // Entries with no value are dropped before the menu is built, so that a chosen id
            // minus one indexes entries directly.
            if (ReadIniString(section, key.c_str(), value) && !value.empty())
                entries.emplace_back(key, value);
        }
        CMenu menu;
        menu.CreatePopupMenu();
        for (size_t i = 0; i < entries.size(); ++i)
            menu.AppendMenu(MF_STRING, i + 1, entries[i].first.c_str());
        const UINT chosen = TrackReturnMenu(menu, kReturnMenuFlags, place.left, place.bottom, this);
        if (chosen > 0 && chosen <= entries.size() && hooks.openConfiguredLink)
            hooks.openConfiguredLink(frame, section, entries[chosen - 1].second);
        return;
    }
    case kTabMobileButtonId:
        if (button)
            button->RunAction();
        return;
    case kTabSettingButtonId:
        // Leaves the switch for the settings menu below; the other buttons have returned by then.
        break;
    default:
        return;
    }

    auto* table = dynamic_cast<CTableBaseWnd*>(GetParent());
    CMenu menu;
    menu.CreatePopupMenu();
    if (table && table->IsParentLinkedView()) {
        menu.AppendMenu(MF_STRING, 1, "设置Tab标签");
        menu.AppendMenu(MF_STRING, 2, "设置商品分类");
        // A linked view offers just two commands, and the chosen 1 or 2 is added to
        // kTabStyleCommandLast to give the id OnTabMenuCommand expects.
        if (const UINT chosen = TrackReturnMenu(menu, kReturnMenuFlags, place.left, place.bottom, this))
            OnTabMenuCommand(kTabStyleCommandLast + chosen);
        return;
    }
    menu.AppendMenu(MF_STRING, kTabDefineCommand, "设置");
    menu.AppendMenu(MF_SEPARATOR);
    const std::string userFile = GetSysPath(SysPathSetting) + "ReportTabUsr.ini";
    std::vector<std::string> sections = SectionNames(userFile);
    // A user without own styles starts from a copy of ReportTab.ini. If the copy fails, the list
    // stays empty and the menu offers only the settings entry.
    if (sections.empty() && CopySettingsFile(GetSysPath(SysPathSetting) + "ReportTab.ini", userFile))
        sections = SectionNames(userFile);
    const std::string current = table ? table->GetTabSectionName(table->GetBlockKey()) : std::string();
    UINT checked = 0;
    UINT command = kTabStyleCommandFirst;
    for (size_t i = 0; i < sections.size() && i < kMaxStyleSets; ++i) {
        if (sections[i] == "股票风格")
            continue;
        const std::string shown = StyleDisplayName(sections[i]);
        m_StyleNames.emplace(command, shown);
        menu.AppendMenu(MF_STRING, command, shown.c_str());
        if (sections[i] == current)
            checked = command;
        // Advances only for listed sections, so the command ids have no gaps even when a section
        // is skipped.
        ++command;
    }
    if (checked)
        menu.CheckMenuRadioItem(kTabStyleCommandFirst, kTabDefineCommand, checked, MF_BYCOMMAND);
    if (const UINT chosen = TrackReturnMenu(menu, kReturnMenuFlags, place.left, place.bottom, this))
        OnTabMenuCommand(chosen);
}

// Handles the ids chosen in the settings menu: the tab manager, the block wizard for linked views,
// or a style id looked up in m_StyleNames. An id that is none of these does nothing.
void CQuorCoolTab::OnTabMenuCommand(UINT id)
{
    auto* table = dynamic_cast<CTableBaseWnd*>(GetParent());
    TableWindowHooks& hooks = GetTableWindowHooks();
    const bool linked = table && table->IsParentLinkedView();
    // Works on a copy of the block key, so the pointer handed to LoadTabs refers to this local
    // item and not to the table's own key. Without a key the pointer is null.
    PageItem item = table && table->GetBlockKey() ? *table->GetBlockKey() : PageItem{};
    PageItem* itemArg = table && table->GetBlockKey() ? &item : nullptr;
    if (id == kTabDefineCommand) {
        if (!hooks.runTabManager || !table)
            return;
        std::vector<std::string> lines = table->GetTabLines();
        const std::string style = linked ? std::string() : StyleDisplayName(table->GetTabSectionName(itemArg));
        // The tabs are reloaded only after IDOK, with 2 for a linked view and 1 for the others.
        if (hooks.runTabManager(lines, linked, style) == IDOK)
            table->LoadTabs(itemArg, linked ? 2 : 1, "");
        return;
    }
    if (id == kTabBlockWizardCommand) {
        if (!linked || !hooks.runBlockWizard)
            return;
        // The wizard keeps what it makes; the tab set is read again with the
        // last tab current.
        if (hooks.runBlockWizard(table) == IDOK) {
            table->LoadTabs(itemArg, 2, "");
            if (const int count = GetItemCount(); count > 0)
                SetCurSel(count - 1, TRUE);
        }
        return;
    }
    const auto named = m_StyleNames.find(id);
    if (named == m_StyleNames.end() || !table)
        return;
    table->LoadTabs(itemArg, 1, StyleSectionName(named->second));
}
