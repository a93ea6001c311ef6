// Menus the page frame fills as they are shown (market sub-menus, star-field
// axes, window styles, the Hong Kong index list, the service menu), the
// window-style and unit commands, and the analysis menu commands.
#include "MenuRanges.h"

#include "AnalysisMenus.h"

#include "CommandStates.h"
#include "ConfiguredLinks.h"
#include "FrameServices.h"
#include "KxChildFrame.h"
#include "MainCommands.h"
#include "MainFrame.h"
#include "PageOpening.h"
#include "SettingsCommands.h"

#include <ControlBarFactory.h>
#include <DlgAddExpPro.h>
#include <DlgDisplayFields.h>
#include <FieldDialogResources.h>
#include <KxView.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <ReportFieldDictionary.h>
#include <RunLog.h>
#include <SessionDialogs.h>
#include <SessionServices.h>
#include <SettingsFiles.h>
#include <SettingsTemplates.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>
#include <ViewCutPage.h>
#include <WindowStyle.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CmdUI.h>
#include <kxplat/DynamicLibrary.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

// Pairs menus with commands by number range: an update handler lists, enables or ticks items as a
// menu is shown, and a command handler later turns the chosen id back into a position, usually by
// subtracting the range's first number. Updates come through OnUpdateMenuRanges,
// OnUpdateServiceMenus and OnUpdateInfoMenus, which change the menu behind the CCmdUI and must
// leave its index and count matching the result. Commands come through OnWindowStyleOrUnitCommand
// and OnAnalysisCommand, and the second drops ids that no row of AnalysisCommandRows covers. The
// seams object returned here is a single shared instance whose function may be empty, so it is
// tested before the call.
MenuRangeSeams& CurrentMenuRangeSeams()
{
    static MenuRangeSeams seams;
    return seams;
}

// The class sits in the high digits, so one comparison is enough: 0x8100 keeps the item, while
// 0x2300 and 0 (no security) lose it.
bool PeriodMenuKeeps180Minutes(uint16_t marketType) { return marketType >= 0x8000; }

// Changes the menu it is given for good, so callers pass a freshly loaded one, as TrackPeriodMenu
// does.
void PrunePeriodMenu(CMenu& menu, uint16_t marketType)
{
    if (!PeriodMenuKeeps180Minutes(marketType))
        menu.DeleteMenu(30063, MF_BYCOMMAND);
}

namespace menurange {

// "参数设置..." of the star-field chart: the axes' field list.
constexpr UINT kStarFieldSettings = 29442;

// A tool-bar button has no menu, and an item that opens a sub-menu is updated with m_pSubMenu set,
// under the id of the sub-menu's first item. Both are refused here; otherwise a fill could empty
// the parent menu instead of the popup.
bool IsMenuItem(const CCmdUI* ui) { return ui->m_pMenu && !ui->m_pSubMenu; }

void RemoveAllItems(CMenu& menu)
{
    // Position 0 is deleted again and again because the remaining items move up after each
    // deletion; a rising index would skip every second one.
    while (menu.GetMenuItemCount() > 0)
        menu.DeleteMenu(0, MF_BYPOSITION);
}

// Every fill that changes the number of items ends here, so that whoever steps through the menu
// goes on after the new items and does not update them by stale positions.
void FinishRebuild(CCmdUI* ui)
{
    const UINT count = ui->m_pMenu->GetMenuItemCount();
    ui->m_nIndexMax = count;
    // The index becomes the last position, for example 6 for seven items. An empty menu gets 0,
    // since 0 - 1 would wrap to a huge unsigned number.
    ui->m_nIndex = count ? count - 1 : 0;
}

// Used for enabling the quote commands: a class without a single market leaves its command grey.
bool HasMarketOfClass(uint16_t marketClass)
{
    std::vector<MarketRecord*> markets;
    return GetMarketsOfClass(marketClass, markets) > 0;
}

// One market sub-menu: the id its placeholder carries, the market class listed in its place, and
// whether AppendMarketClassItems is asked for separators.
struct MarketMenuRow {
    UINT id;
    uint16_t marketClass;
    bool separators;
};
// Searched by id in OnUpdateMenuRanges. The ids have gaps (28759, 28761 and 28762 are absent), so
// the table cannot be indexed by subtraction.
constexpr MarketMenuRow kMarketMenus[] = {
    {28758, 0x6000, false}, {28760, 0x7000, false}, {28763, 0x1000, true}, {28764, 0x2000, true},
    {28765, 0x4000, true},  {28766, 0x5000, false}, {28767, 0x8000, true},
};
// Indexed by id - 28768, so the order must follow the command numbers: 28770 gives index 2, class
// 0x4000.
constexpr uint16_t kQuoteButtonClasses[] = {0x1000, 0x2000, 0x4000, 0x5000, 0x8000};  // 28768-28772

// The star-field axis menu (29400 X, 29421 Y) from "星空图X"/"星空图Y".
void FillStarFieldAxis(CCmdUI* ui)
{
    CMenu& menu = *ui->m_pMenu;
    const UINT base = ui->m_nID;
    const char* section = base == kStarFieldXBase ? "星空图X" : "星空图Y";
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Taken before the placeholder is deleted, so the fields are inserted where it stood and items
    // around it keep their places.
    UINT position = ui->m_nIndex;
    menu.DeleteMenu(base, MF_BYCOMMAND);
    const int current = app->GetProfileInt(section, "Current", 0);
    UINT checked = 0;
    for (UINT i = 0; i < 20; ++i) {
        // The profile key is the command id itself as decimal text: for the X axis slot 3 is read
        // from key "29403". A missing key gives field 0.
        const int fieldId = app->GetProfileInt(section, std::to_string(base + i).c_str(), 0);
        const ReportFieldDef* field = GetReportFieldDef(fieldId);
        // A slot whose field is not in the dictionary is left out, but the later slots keep their
        // own ids, so an id still names the same profile key.
        if (!field)
            continue;
        // Slot 10 opens a second column, which splits the 20 possible fields into two halves.
        const UINT flags = MF_STRING | MF_BYPOSITION | (i == 10 ? MF_MENUBARBREAK : 0);
        menu.InsertMenu(position++, flags, base + i, field->name.c_str());
        // The tick follows the field id stored under "Current", not a slot number; checked stays 0
        // when no listed field has it, and then no radio mark is set.
        if (fieldId == current)
            checked = base + i;
    }
    if (checked)
        menu.CheckMenuRadioItem(base, base + 20, checked, MF_BYCOMMAND);
    FinishRebuild(ui);
}

void FillWindowStyles(CCmdUI* ui)
{
    const std::vector<std::string>& styles = CPublicData::GetStyleNames();
    // Without styles the placeholder stays in the menu and the run log tells why the list is
    // missing.
    if (styles.empty()) {
        WriteRunLog("无界面风格设置");
        return;
    }
    CMenu& menu = *ui->m_pMenu;
    const CPublicData* settings = GetPublicData();
    const std::string current = settings ? settings->GetStyleName() : std::string();
    UINT position = ui->m_nIndex;
    // The placeholder 40612 goes and the styles start at 40613, so a filled menu no longer matches
    // the fill condition and is not filled twice.
    menu.DeleteMenu(position, MF_BYPOSITION);
    for (size_t i = 0; i < styles.size(); ++i) {
        char text[300];
        // Numbers shown to the user start at 1 while ids count from 0: the third style reads
        // "3.name" and carries 40615. A name too long for the buffer is cut by snprintf, still
        // with its end mark.
        std::snprintf(text, sizeof text, "%d.%s", int(i + 1), styles[i].c_str());
        const UINT flags = MF_STRING | MF_BYPOSITION | (styles[i] == current ? MF_CHECKED : 0);
        menu.InsertMenu(position++, flags, kFirstWindowStyleCommand + UINT(i), text);
    }
    FinishRebuild(ui);
}

void FillHongKongIndexes(CCmdUI* ui)
{
    // Held to the end of the function, because the market record and the names of its stocks are
    // read from the shared tables while the items are added.
    auto lock = LockStockTables();
    MarketRecord* market = GetMarketInfo(0x2300);
    if (!market)
        return;
    const int count = GetSubMarketStockCount(0x2300);
    // Bit 15 marks a count that cannot be used (a negative number such as -1 has it set too); the
    // menu then stays as it was.
    if (count & 0x8000)
        return;
    CMenu& menu = *ui->m_pMenu;
    RemoveAllItems(menu);
    const int first = GetSubMarketFirstStock(0x2300);
    if (first < 1) {
        // The "无" item reuses the placeholder id 40822, so the next showing tries the fill again.
        menu.AppendMenu(MF_STRING, 40822, "无");
    } else {
        // The end is limited by the size of the stock vector, so a count larger than the loaded
        // table does not read past it. Empty slots in between are skipped.
        const int end = std::min<int>(first + count, int(market->stocks.size()));
        for (int i = first; i < end; ++i)
            if (market->stocks[size_t(i)])
                menu.AppendMenu(MF_STRING, 40831 + UINT(i - first), market->stocks[size_t(i)]->GetName().c_str());
    }
    FinishRebuild(ui);
}

// Ids of the items at which OnUpdateMenuRanges starts a fill; they must agree with the ids the
// menu bar gives those items.
constexpr UINT kCommonIndicatorsPlaceholder = 29036;
constexpr UINT kMaGroupsPlaceholder = 29443;
constexpr UINT kUserPagesPlaceholder = 29325;
constexpr UINT kWindowListPlaceholder = 29367;

// "设置常用指标..." stays; what follows it is the last fill's (its
// separator too) and gives way to the page's common indicators.
void FillCommonIndicators(CCmdUI* ui, CViewCutPage* page)
{
    CMenu& menu = *ui->m_pMenu;
    // Deletes from the position right after the placeholder until the placeholder is last, so
    // repeated showings do not pile up old entries.
    while (menu.GetMenuItemCount() > ui->m_nIndex + 1)
        menu.DeleteMenu(ui->m_nIndex + 1, MF_BYPOSITION);
    // Without a chart page nothing is added, and the menu ends with its settings item.
    if (page)
        page->AppendCommonIndicators(&menu);
    FinishRebuild(ui);
}

}  // namespace menurange

// Works as a chain of id tests in which the first match returns. List fills replace items and call
// FinishRebuild or go through FillPlaceholderMenu; the other branches only enable or tick the item
// they were called for.
void CKxChildFrame::OnUpdateMenuRanges(CCmdUI* ui)
{
    using namespace menurange;
    const UINT id = ui->m_nID;
    const bool menuItem = IsMenuItem(ui);
    if ((id == 28753 || id == 28754) && menuItem) {
        ui->Enable(HasMarketOfClass(id == 28753 ? 0x6000 : 0x7000));
        return;
    }
    for (const MarketMenuRow& row : kMarketMenus)
        if (row.id == id) {
            // The return below stands outside this test on purpose: an update without a menu item
            // for the same id is finished too, with nothing changed.
            if (menuItem) {
                RemoveAllItems(*ui->m_pMenu);
                AppendMarketClassItems(*ui->m_pMenu, row.marketClass, row.separators);
                FinishRebuild(ui);
            }
            return;
        }
    if (id >= 28768 && id <= 28772) {
        // The class comes from the table by position, so the range test above must stay as wide as
        // the table, five ids for five classes.
        if (menuItem)
            ui->Enable(HasMarketOfClass(kQuoteButtonClasses[id - 28768]));
        return;
    }
    CPublicData* settings = GetPublicData();
    if ((id == 28773 || id == 28774) && settings) {
        // 28774 asks about the upper limit and 28773 about the lower one, the same directions
        // OnAnalysisCommand passes to ZoomFonts as 1 and -1.
        ui->Enable(!settings->IsFontZoomAtLimit(id == 28774 ? 1 : 0));
        return;
    }
    if (id >= 29090 && id <= 29099 && settings) {
        std::vector<std::string> names;
        ReadTemplateNames(names, kTemplateColours);
        std::string colour, font, hotKey;
        settings->LoadStyleTemplates(colour, font, hotKey);
        // The index test comes first and protects the subscript: with three templates, 29093 gives
        // index 3 and is simply unticked. Names are compared without regard to case, as
        // ChooseTemplate does.
        ui->SetCheck(id - 29090 < names.size() && kx::EqualsNoCase(names[id - 29090], colour));
        return;
    }
    if ((id == kStarFieldXBase || id == kStarFieldYBase) && ui->m_pMenu) {
        FillStarFieldAxis(ui);
        return;
    }
    if (id >= 40510 && id <= 40513) {
        // View flags of the commands 40510 to 40513 in that order; 40512 tests 0x4000.
        static const uint32_t flags[] = {2048, 8192, 0x4000, 0x8000};
        // Without a split view around the active view the tick is left untouched.
        if (auto* split = dynamic_cast<CKxView*>(FindSplitViewBase()))
            ui->SetCheck(split->TestViewFlags(flags[id - 40510]) != 0);
        return;
    }
    if (id == 40612 && menuItem) {
        FillWindowStyles(ui);
        return;
    }
    if (id == kCommonIndicatorsPlaceholder && menuItem) {
        FillCommonIndicators(ui, dynamic_cast<CViewCutPage*>(GetCurrentCutPage()));
        return;
    }
    // The groups are added only while the placeholder is the menu's last item. Once they follow it
    // the test fails, so they are not appended a second time.
    if (id == kMaGroupsPlaceholder && menuItem && ui->m_nIndex + 1 == ui->m_pMenu->GetMenuItemCount()) {
        if (auto* page = dynamic_cast<CViewCutPage*>(GetCurrentCutPage())) {
            page->AppendMaGroups(ui->m_pMenu);
            FinishRebuild(ui);
        }
        return;
    }
    // The lists fill at their placeholder and again from their first item.
    if (id == kUserPagesPlaceholder || id == kFirstUserPageCommand) {
        FillPlaceholderMenu(ui, &FillUserPageMenu);
        return;
    }
    if (id == kWindowListPlaceholder || id == kFirstWindowListCommand) {
        FillPlaceholderMenu(ui, &FillWindowListMenu);
        return;
    }
    if (id == 40822 && menuItem)
        FillHongKongIndexes(ui);
}

void CKxChildFrame::OnUpdateServiceMenus(CCmdUI* ui)
{
    // The service menu's user right is never granted here.
    if (!ui->m_pMenu)
        return;
    // Whatever the menu held is dropped first, so a single notice remains however often the menu
    // is shown.
    menurange::RemoveAllItems(*ui->m_pMenu);
    ui->m_pMenu->InsertMenu(0, MF_STRING | MF_BYPOSITION, 41122, "请登陆!用户功能限制");
    menurange::FinishRebuild(ui);
}

// ---------------------------------------------------------------- information menus
namespace menurange {

constexpr uint16_t kInfoTreeBarKind = 4101;

// More than one information provider to change to.
bool CanChangeInfoProvider()
{
    std::vector<std::string> sections;
    // A list that cannot be read counts as no choice, and so does a single section, since there
    // would be nothing to change to.
    return ReadIniKeys(nullptr, sections, GetSysPath(SysPathSetting) + "infopath.ini") && sections.size() > 1;
}

bool ChatModuleOffered()
{
    CWinApp* app = AfxGetApp();
    // Both conditions must hold: the library file lies in the program folder, and the profile
    // value is not 0. A missing value reads as 1, so the item is offered unless it was switched
    // off.
    return kx::FileExists(kx::GetProgramFolder() + kx::LibraryFileName("kxwin.dll")) &&
           !(app && app->GetProfileInt("system", "Orvix", 1) == 0);
}

bool InfoTreeBarShown()
{
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CControlBar* bar = main ? FindControlBarByID(&main->ControlBars(), kInfoTreeBarKind) : nullptr;
    // A bar that does not exist and a bar that is hidden give the same answer, false, and so an
    // unticked item.
    return bar && bar->IsWindowVisible();
}

void RemoveItemOf(CCmdUI* ui)
{
    if (!ui->m_pMenu)
        return;
    ui->m_pMenu->DeleteMenu(ui->m_nID, MF_BYCOMMAND);
    // Index and count both step back because the following items moved up. Removing item 3 of 8
    // leaves index 2 and count 7, so the next step lands on 3, where the former item 4 now stands;
    // otherwise that one would miss its update.
    --ui->m_nIndex;
    --ui->m_nIndexMax;
}

// The placeholder gives way to one item per key of the profile section.
void ListProfileKeys(CCmdUI* ui, const char* section, UINT firstId)
{
    CWinApp* app = AfxGetApp();
    std::vector<std::string> keys;
    // Every failure returns before the deletion, so the placeholder remains when the section is
    // empty or cannot be read.
    if (!ui->m_pMenu || !app || !ReadProfileSectionNames(section, keys, app->m_pszProfileName) || keys.empty())
        return;
    ui->m_pMenu->DeleteMenu(ui->m_nID, MF_BYCOMMAND);
    // Ids follow the order of the keys: with firstId 28575 the third key gets 28577. The items go
    // to the end of the menu, wherever the placeholder stood.
    for (size_t i = 0; i < keys.size(); ++i)
        ui->m_pMenu->AppendMenu(MF_STRING, firstId + UINT(i), keys[i].c_str());
    FinishRebuild(ui);
}

}  // namespace menurange

// The two lists replace their placeholders 28574 and 28580, so this case does not come up again
// for a menu once it is filled.
void CKxChildFrame::OnUpdateInfoMenus(CCmdUI* ui)
{
    using namespace menurange;
    switch (ui->m_nID) {
    case 28502: ui->Enable(CanChangeInfoProvider()); break;
    case 28503:
        if (!ChatModuleOffered())
            RemoveItemOf(ui);
        break;
    case 28508: ui->SetCheck(InfoTreeBarShown() ? 1 : 0); break;
    case 28574: ListProfileKeys(ui, "外部超连接设置", 28575); break;
    case 28580: ListProfileKeys(ui, "外部委托设置", 28581); break;
    default: break;
    }
}

// ---------------------------------------------------------------- window styles
int ChooseWindowStyle(UINT id)
{
    const std::vector<std::string>& styles = CPublicData::GetStyleNames();
    // Unsigned arithmetic: an id below the first style command wraps to a huge index and ends in
    // the same refusal as one past the list.
    const size_t index = id - kFirstWindowStyleCommand;
    if (index >= styles.size()) {
        WriteRunLog("风格切换出错了");
        return 0;
    }
    // Written before the load, because LoadCurrentStyle is given no name. The profile keeps the
    // new name even when the load fails and 0 is returned.
    GetWindowStyleProfile()->WriteProfileString("页面风格", "当前风格", styles[index].c_str());
    CPublicData* settings = GetPublicData();
    return settings && settings->LoadCurrentStyle() ? 1 : 0;
}

void CKxChildFrame::OnWindowStyleOrUnitCommand(UINT id)
{
    if (id >= kFirstWindowStyleCommand && id <= kLastWindowStyleCommand) {
        // The start page opens only after a successful load; a refused or failed style leaves the
        // open pages alone.
        if (ChooseWindowStyle(id))
            OpenStartPage();
        return;
    }
    // Two separate id ranges. 40612 is left out of the first because it is the placeholder of the
    // style list.
    const bool unitCommand = (id >= 40531 && id < 40612) || (id >= 40508 && id <= 40513);
    const auto& unit = CurrentMenuRangeSeams().unitCommand;
    // Needs both the installed function and a split view around the active view; without either
    // the command does nothing.
    if (unitCommand && unit)
        if (CWnd* split = FindSplitViewBase())
            unit(split, id);
}

// ---------------------------------------------------------------- analysis commands
namespace menurange {

// Colour (29090-29099) and font (29100-29110) templates by number.
void ChooseTemplate(int kind, size_t index)
{
    // The names are read again at the time of the choice, so the number is resolved against the
    // current list, and a number past its end is ignored.
    std::vector<std::string> names;
    ReadTemplateNames(names, kind);
    CPublicData* settings = GetPublicData();
    if (index >= names.size() || !settings)
        return;
    CWnd* focus = CWnd::GetFocus();
    std::string colour, font, hotKey;
    settings->LoadStyleTemplates(colour, font, hotKey);
    // Refers to the local copy read just above, so it still holds the old name after the save and
    // can be handed to ApplyWindowStyle.
    const std::string& previous = kind == kTemplateColours ? colour : font;
    // Choosing the template already in use ends here, which spares saving, restyling and the
    // flicker of the main window.
    if (kx::EqualsNoCase(previous, names[index]))
        return;
    if (kind == kTemplateColours)
        settings->SaveStyleTemplates(names[index], "", "");
    else
        settings->SaveStyleTemplates("", names[index], "");
    if (kind == kTemplateFonts)
        settings->StepFontZoom(0);
    ApplyWindowStyle(previous, 1, kind == kTemplateColours ? 0 : 1);
    if (focus && ::IsWindow(focus->GetSafeHwnd()))
        focus->SetFocus();
    if (kind == kTemplateColours)
        if (CWnd* main = AfxGetMainWnd()) {
            // Hiding and showing makes the whole window paint again in the new colours. The pause
            // holds up the calling thread for 10 milliseconds.
            main->ShowWindow(SW_HIDE);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            main->ShowWindow(SW_SHOW);
        }
}

// The first entry of the user's own [外部程序]: "title;command;parameters;
// identification;start folder;flags". Started directly, never by a shell.
void RunTradingClient()
{
    CWinApp* app = AfxGetApp();
    std::vector<std::string> keys;
    if (!app || !ReadProfileSectionNames("外部程序", keys, app->m_pszProfileName) || keys.empty())
        return;
    ExternalProgramEntry entry;
    // The entry runs only if reading returned something and the result is valid. As just the first
    // key is used, the commands 29112 to 29122 all start the same program.
    if (!ReadExternalProgram(keys.front(), entry).empty() && entry.IsValid())
        RunExternalProgram(entry.command, entry.parameters, entry.startFolder, entry.identification,
                           LinkSource::UserSettings);
}

bool IsWebAddress(const std::string& text)
{
    const std::string lower = kx::ToLowerAscii(text);
    for (const char* prefix : {"http://", "https://", "www."})
        if (lower.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// 29005-29035: [system] "<id>" of the profile; a web address opens in the
// desktop's browser, anything else starts as a program without a shell.
void RunConfiguredProgram(UINT id)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // The key is the command number as text, "29005" for the first one; an empty or missing value
    // means the command does nothing.
    const std::string value = app->GetProfileString("system", std::to_string(id).c_str(), "");
    if (value.empty())
        return;
    if (IsWebAddress(value))
        ShellExecute(AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : HWND(), nullptr, value.c_str(), nullptr,
                     nullptr, SW_SHOWNORMAL);
    else
        RunExternalProgram(value, "", "", "", LinkSource::UserSettings);
}

void OpenHongKongIndex(UINT id)
{
    StockCode code{};
    {
        // The lock covers just the table lookups in this block. The code is copied out, so the
        // message below is sent with the lock released and without a pointer into the tables.
        auto lock = LockStockTables();
        MarketRecord* market = GetMarketInfo(0x2300);
        const int count = GetSubMarketStockCount(0x2300);
        const int first = GetSubMarketFirstStock(0x2300);
        const int n = int(id) - 40831;
        if (!market || count < 0 || first <= 0 || n < 0 || n >= int(market->stocks.size()) || n >= first + count ||
            !market->stocks[size_t(n)])
            return;
        code = market->stocks[size_t(n)]->code;
    }
    CKxChildFrame* active = ActiveKxFrame(nullptr);
    if (!active)
        return;
    DragDataRecord record;
    record.SetCode(&code);
    // SendMessage returns after the frame has handled the message, so the record may live on this
    // function's stack.
    active->SendMessage(g_msgCompileDragData, 4096, reinterpret_cast<LPARAM>(&record));
}

// The page menus open at the main tool bar's right edge (0 without it), at
// the cursor's height.
POINT PageMenuPoint()
{
    POINT at{};
    ::GetCursorPos(&at);
    at.x = 0;
    if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        if (CToolBar& bar = main->ToolBar(CMainFrame::ToolBarKind::Main); bar.GetSafeHwnd()) {
            // Screen coordinates, like the cursor position and like the point TrackPopupMenu
            // expects, so no conversion is needed.
            RECT rect{};
            bar.GetWindowRect(&rect);
            at.x = rect.right;
        }
    return at;
}

// The period menu, without the 180-minute chart unless forex.
void TrackPeriodMenu(CKxChildFrame& frame, CKxView* view)
{
    // Loaded anew for every showing, so an item pruned for one security is back for the next. The
    // menu must outlive the popup call, since the popup belongs to it.
    CMenu menu;
    if (!menu.LoadMenu(26033) || !menu.GetSubMenu(0))
        return;
    CMenu* periods = menu.GetSubMenu(0);
    const StockCodeInfo* stock = view ? view->GetCurrentStock() : nullptr;
    // Without a view or a security the type is 0, which is below 0x8000, so the 180-minute item is
    // removed.
    PrunePeriodMenu(*periods, stock ? stock->code.marketType : 0);
    const POINT at = PageMenuPoint();
    periods->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, &frame);
}

// Menu 110 (29459) or 111 (29460), when present, after the page's main chart
// object has adjusted it.
void TrackPageMenu(CKxChildFrame& frame, CKxView* view, UINT id)
{
    CMenu menu;
    if (!menu.LoadMenu(id == 29459 ? 110 : 111) || !menu.GetSubMenu(0))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    // Here the chart object gets the popup itself in the second argument, while the star-field and
    // moving-average commands pass it 0. It runs before the popup is shown, so its changes are
    // visible.
    if (CKxBase* main = view ? view->GetMainObject() : nullptr)
        main->OnCommand(id, reinterpret_cast<LPARAM>(popup));
    const POINT at = PageMenuPoint();
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, &frame);
}

}  // namespace menurange

// The table is static, so the returned span stays valid. A new analysis command needs a row here
// and a branch in OnAnalysisCommand; without the row it is dropped before the branches are
// reached.
std::span<const RoutedCommand> AnalysisCommandRows()
{
    using menurange::kStarFieldSettings;
    static constexpr RoutedCommand kRows[] = {
        {28753, 28753, "内盘报价"},
        {28754, 28754, "大宗报价"},
        {28768, 28772, "沪深/港股/期货/外盘/外汇报价"},
        {28773, 28774, "字体缩小/放大"},
        {28775, 28777, "指标列表"},
        {28790, 28790, "期货第二分类"},
        {28792, 28792, "HA股价差比较"},
        {28857, 28857, "免责声明"},
        {28858, 28952, "NewTechList.ini 的指标"},
        {28953, 28991, "STockMenu.ini 的连接"},
        {29003, 29003, "发送反馈意见"},
        {29004, 29004, "首页"},
        {29005, 29035, "外部程序"},
        {29036, 29066, "常用指标", 29036},
        {29090, 29099, "色彩模板"},
        {29100, 29110, "字体模板"},
        {29111, 29111, "外部程序设置"},
        {29112, 29122, "交易程序"},
        {kFirstUserPageCommand, 29366, "页面定制", kFirstUserPageCommand - 1},
        {kFirstWindowListCommand, 29388, "窗口列表", kFirstWindowListCommand - 1},
        {29389, 29441, "星空图"},
        {kStarFieldSettings, kStarFieldSettings, "星空图参数设置"},
        {29443, 29448, "均线组合", 29443},
        {29459, 29460, "页面菜单"},
        {29462, 29462, "分析周期菜单"},
        {29463, 29467, "特色指标"},
        {40831, 40930, "港股指数", 40822},
    };
    return kRows;
}

// Checks the id against the rows, then runs the first matching branch. Most branches turn the id
// into a list position or a direction and hand it to a function that ignores what it cannot find.
void CKxChildFrame::OnAnalysisCommand(UINT id)
{
    using namespace menurange;
    if (!RoutesCommand(AnalysisCommandRows(), id))
        return;
    CWnd* page = GetCurrentCutPage();
    // Null when the current page is not a chart view; branches that need a chart test it or pass
    // it on to functions that accept null.
    auto* view = dynamic_cast<CKxView*>(page);
    if (id == 28753 || id == 28754 || (id >= 28768 && id <= 28772)) {
        OpenMarketQuotes(*this, id);
    } else if (id == 28773 || id == 28774) {
        ZoomFonts(id == 28774 ? 1 : -1);
    } else if (id >= 28775 && id <= 28777) {
        TrackTechListMenu(*this, id);
    } else if (id == 28790) {
        // A result of 0 or less means there is no such command to run. Otherwise the command opens
        // a page through the normal page-type path.
        if (const int command = SecondFuturesSubMarketCommand(); command > 0)
            OnPageTypeCommand(UINT(command));
    } else if (id >= 28858 && id <= 28952) {
        std::string text;
        kx::ReadWholeFile(GetSysPath(SysPathSetting) + "NewTechList.ini", text);
        // The position in the file list is id - 28858, so 28860 asks for entry 2.
        ApplyIndicator(*this, NewTechListFormula(text, int(id) - 28858));
    } else if (id >= 28953 && id <= 28991) {
        OpenStockMenuLink(*this, int(id) - 28953);
    } else if (const char* special = SpecialIndicatorName(id)) {
        ApplyIndicator(*this, special);
    } else if (id >= kFirstUserPageCommand && id <= 29366) {
        OpenListedUserPage(int(id - kFirstUserPageCommand));
    } else if (id >= kFirstWindowListCommand && id <= 29388) {
        ActivateListedPage(int(id - kFirstWindowListCommand));
    } else if (id == 29004) {
        OpenHomePage();
    } else if (id == 28792 || id == 29442) {
        // Dialogs are looked up by command id in a shared table; an id without an entry, or with
        // an empty one, does nothing.
        if (const auto dialog = CurrentMainCommandSeams().dialogs.find(id);
            dialog != CurrentMainCommandSeams().dialogs.end() && dialog->second)
            dialog->second(*this);
    } else if (id == 28857) {
        Cdlgmianfen().DoModal();
    } else if (id == 29003) {
        RunFeedbackDialog();
    } else if (id >= 29005 && id <= 29035) {
        RunConfiguredProgram(id);
    } else if (id >= 29036 && id <= 29066) {
        // The page works out from the unchanged id which indicator is meant. 29036 is the settings
        // item itself, so it also opens the settings below.
        if (page && IsWindowOfClass(page, "CViewCutPage"))
            page->SendMessage(WM_COMMAND, id, 0);
        if (id == 29036)
            ShowSystemSettings(this, 30849);
    } else if (id >= 29090 && id <= 29099) {
        ChooseTemplate(kTemplateColours, id - 29090);
    } else if (id >= 29100 && id <= 29110) {
        ChooseTemplate(kTemplateFonts, id - 29100);
    } else if (id == 29111) {
        ShowSystemSettings(this, 10020);
    } else if (id >= 29112 && id <= 29122) {
        RunTradingClient();
    } else if (id == kStarFieldSettings) {
        CDlgDisplayFields dialog(this, IDD_STAR_FIELD_AXES);
        dialog.DoModal();
    } else if ((id >= 29389 && id <= 29441) || (id >= 29443 && id <= 29448)) {
        // Star-field and moving-average commands belong to the main chart object, which gets the
        // id unchanged; a page without one ignores them.
        if (view && view->GetMainObject())
            view->GetMainObject()->OnCommand(id, 0);
    } else if (id == 29459 || id == 29460) {
        TrackPageMenu(*this, view, id);
    } else if (id == 29462) {
        TrackPeriodMenu(*this, view);
    } else if (id >= 40831 && id <= 40930) {
        OpenHongKongIndex(id);
    }
}
