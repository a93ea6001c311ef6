#include "AnalysisMenus.h"

#include "CommandOperations.h"
#include "ConfiguredLinks.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "MainCommands.h"
#include "MainFrame.h"
#include "PageInfo.h"
#include "PageOpening.h"

#include <FormulaLookups.h>
#include <KxView.h>
#include <MyMsgPop.h>
#include <QuorControls.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

namespace analysismenu {

void LogError(int line) { WriteRunLog(FormatErrorReport("Quillon", ".\\KxChildFrame", line, "出错了")); }

enum class SubMarketPick { FirstNamed, Second, Last, FirstInUse };

struct QuoteButton {
    UINT id;
    uint16_t market;
    SubMarketPick pick;
};
constexpr QuoteButton kQuoteButtons[] = {
    {28753, 0x6000, SubMarketPick::FirstNamed}, {28754, 0x7000, SubMarketPick::FirstNamed},
    {28768, 0x1100, SubMarketPick::Second},     {28769, 0x2100, SubMarketPick::Last},
    {28770, 0x4200, SubMarketPick::Second},     {28771, 0x5000, SubMarketPick::FirstNamed},
    {28772, 0x8100, SubMarketPick::FirstInUse},
};

const MarketRecord* MarketOfButton(uint16_t type)
{
    if (const MarketRecord* market = GetMarketInfo(type))
        return market;
    std::vector<MarketRecord*> ofClass;
    GetMarketsOfClass(uint16_t(type & 0xF000), ofClass);
    return ofClass.empty() ? nullptr : ofClass.front();
}

// The index of the sub-market the button uses, -1 when the market has too few.
int PickSubMarket(const MarketRecord& market, SubMarketPick pick)
{
    const int count = std::min<int>(market.subMarketCount, MarketInfoFixed::MaxSubMarkets);
    switch (pick) {
    case SubMarketPick::FirstNamed:
        if (count <= 0)
            return -1;
        for (int i = 0; i < count; ++i)
            if (market.subMarkets[i].name[0])
                return i;
        return 0;
    case SubMarketPick::Second: return count >= 2 ? 1 : -1;
    case SubMarketPick::Last: return count >= 1 ? count - 1 : -1;
    case SubMarketPick::FirstInUse:
        // A group may leave its first place unused: it has no page to open.
        for (int i = 0; i < count; ++i)
            if (market.menuIds[i] > 0)
                return i;
        return -1;
    }
    return -1;
}

// The lower edge of the main tool bar, else the cursor's height.
POINT MenuPoint()
{
    POINT at{};
    ::GetCursorPos(&at);
    if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        CToolBar& bar = main->ToolBar(CMainFrame::ToolBarKind::Main);
        if (bar.GetSafeHwnd()) {
            RECT rect{};
            bar.GetWindowRect(&rect);
            at.y = rect.bottom;
        }
    }
    return at;
}

}  // namespace analysismenu

int QuoteButtonCommand(UINT id)
{
    using namespace analysismenu;
    const auto button = std::find_if(std::begin(kQuoteButtons), std::end(kQuoteButtons),
                                     [id](const QuoteButton& b) { return b.id == id; });
    if (button == std::end(kQuoteButtons))
        return 0;
    auto lock = LockStockTables();
    const MarketRecord* market = MarketOfButton(button->market);
    const int sub = market ? PickSubMarket(*market, button->pick) : -1;
    if (sub < 0 || market->menuIds[sub] <= 0) {
        LogError(__LINE__);
        return 0;
    }
    return market->menuIds[sub];
}

void OpenMarketQuotes(CKxChildFrame& frame, UINT id)
{
    const int command = QuoteButtonCommand(id);
    if (command <= 0)
        return;
    if (id == 28772)
        WriteRunLog(FormatErrorReport("Quillon", ".\\KxChildFrame", __LINE__, kx::Format("打开外汇ID %d", command)));
    // The report opens without the page's market list.
    CWnd* page = frame.GetCurrentCutPage();
    if (auto* view = dynamic_cast<CKxView*>(page); view && IsWindowOfClass(page, "CViewCutPage")) {
        PageItem item = *view->GetPageItem();
        std::memset(item.values, 0, sizeof item.values);
        view->SetPageItem(&item);
    }
    frame.SendMessage(WM_COMMAND, WPARAM(command), 0);
}

void ApplyIndicator(CKxChildFrame& frame, const std::string& name)
{
    CExpression* formula = name.empty() ? nullptr : FindExpression(name, 1);
    if (!formula)
        return;
    frame.OpenTechPageForStock(nullptr);
    if (CKxChildFrame* active = ActiveKxFrame(nullptr))
        active->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula));
}

void TrackTechListMenu(CKxChildFrame& frame, UINT id)
{
    CQuorMenu menu;
    if (!menu.CreatePopupMenu() || FillToolButtonMenu(menu, id) <= 0)
        return;
    const POINT at = analysismenu::MenuPoint();
    const UINT chosen = UINT(menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, &frame));
    std::string text;
    if (!chosen || !menu.GetMenuString(chosen, text, MF_BYCOMMAND))
        return;
    std::vector<std::string> parts;
    if (SplitString(text, "\t", parts) >= 2)
        ApplyIndicator(frame, parts[1]);
}

std::string NewTechListFormula(const std::string& fileText, int n)
{
    std::vector<std::string> numbered, pending;
    std::istringstream lines(fileText);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('[') != std::string::npos) {
            numbered.insert(numbered.end(), pending.begin(), pending.end());
            pending.clear();
        } else if (!line.empty()) {
            pending.push_back(line);
        }
    }
    return n >= 0 && n < int(numbered.size()) ? numbered[size_t(n)] : std::string();
}

const char* SpecialIndicatorName(UINT id)
{
    static const char* const names[] = {"红绿灯", "红白圈", "Ravelle通道", "薛斯通道", "Ravelle彩虹"};
    return id >= 29463 && id <= 29467 ? names[id - 29463] : nullptr;
}

void OpenStockMenuLink(CKxChildFrame& frame, int n)
{
    const std::string file = GetSysPath(SysPathSetting) + "STockMenu.ini";
    std::vector<std::string> keys;
    if (n < 0 || !kx::FileExists(file) || !ReadIniKeys("新增菜单", keys, file) || n >= int(keys.size()))
        return;
    std::string value;
    std::vector<std::string> parts;
    if (ReadIniString("新增菜单", keys[size_t(n)].c_str(), value, file) && SplitString(value, ",", parts) >= 3)
        OpenConfiguredLink(&frame, parts[2], "", "", LinkSource::Server);
}

void OpenListedUserPage(int n)
{
    const std::vector<std::string> names = ListedUserPageNames();
    if (n >= 0 && n < int(names.size()))
        shellpages::OpenSavedPage(names[size_t(n)], 1);
}

void ActivateListedPage(int n)
{
    const std::vector<CKxChildFrame*> pages = ListedOpenPages();
    if (n < 0 || n >= int(pages.size()))
        return;
    pages[size_t(n)]->ActivateFrame(-1);
    pages[size_t(n)]->RefreshPageRequests();
}

int SecondFuturesSubMarketCommand()
{
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfo(0x4500);
    return market && market->subMarketCount >= 2 ? market->menuIds[1] : 0;
}

std::string& HomePageSwitch()
{
    static std::string value;
    return value;
}

void OpenHomePage()
{
    StartMessageCenter();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    HomePageSwitch() = app->GetProfileString("启用网站", "启用网站", "1");
    if (HomePageSwitch() == "1") {
        int command = 0;
        {
            auto lock = LockStockTables();
            if (const MarketRecord* futures = GetMarketInfoOfType(0x4200))
                command = futures->menuIds[15];
        }
        if (CWnd* main = AfxGetMainWnd(); main && command > 0)
            main->SendMessage(WM_COMMAND, WPARAM(command), 0);
        CKxChildFrame* active = ActiveKxFrame(nullptr);
        if (!active)
            return;
        if (auto* view = dynamic_cast<CKxView*>(active->GetCurrentCutPage()))
            view->RequestAll();
        active->SetActiveWindow();
        return;
    }
    CKxChildFrame* menuPage = shellpages::OpenPageByType(30331, TRUE);
    CWnd* view = menuPage ? menuPage->GetCurrentView() : nullptr;
    const std::string address = LinkSetting("主页地址");
    const auto& open = CurrentPageViewSeams().openUrl;
    if (open && view && IsWindowOfClass(view, "CViewInfo") && !address.empty())
        open(view, address, true);
}
