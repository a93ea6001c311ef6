#include "SettingsCommands.h"

#include "CommandOperations.h"
#include "KxChildFrame.h"
#include "MainFrame.h"
#include "PageInfo.h"
#include "PageServices.h"

#include <ChartServices.h>
#include <CommConnection.h>
#include <CommDataManager.h>
#include <DataInitThread.h>
#include <HotKeys.h>
#include <IniProfile.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <SystemSetProSheet.h>
#include <WindowStyle.h>

#include <kxplat/CmdUI.h>
#include <kxplat/PropertyPage.h>
#include <kxplat/WinApp.h>

#include <algorithm>

namespace {

constexpr UINT kFinanceChartCommand = 30858;
constexpr DWORD kStartPageFrameStyle = 5;
constexpr int kCommOptionsSheets = 2;

CMainFrame* MainFrameWindow() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// No part says what the start page shows without a default security: the
// first sub-market (else the whole) of the first market the server announced.
StockCode FirstAnsweredSubMarket()
{
    StockCode code{};
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfo(FirstAnsweredMarket());
    if (!market || market->subMarketCount <= 0)
        return code;
    const bool hasFirstSub = market->subMarketCount > 1 && market->subMarkets[1].stockCount > 0;
    code.marketType = market->subMarkets[hasFirstSub ? 1 : 0].marketType;
    return code;
}

}  // namespace

const std::vector<SystemSettingsPage>& SystemSettingsPages()
{
    static const std::vector<SystemSettingsPage> pages = {
        {130, "色彩设置"},      {30853, "字体设置"},     {294, "基本参数设置"},
        {10102, "高级参数设置"}, {10161, "实时解盘设置"}, {10020, "外部程序"},
        {30849, "定义常用指标"}, {10091, "指标组合设置"}, {30851, "自定义键盘"},
    };
    return pages;
}

int SystemSettingsStartIndex(const std::vector<UINT>& templateIds, int start)
{
    if (start >= 0 && start < int(templateIds.size()))
        return start;
    const auto found = std::find(templateIds.begin(), templateIds.end(), UINT(start));
    return found == templateIds.end() ? 0 : int(found - templateIds.begin());
}

SettingsSeams DefaultSettingsSeams()
{
    SettingsSeams seams;
    seams.makePage = [](const SystemSettingsPage& page, CWnd* parent) {
        return MakeSystemSettingsPage(page.templateId, parent);
    };
    seams.runSheet = RunSystemSettingsSheet;
    return seams;
}

SettingsSeams& CurrentSettingsSeams()
{
    static SettingsSeams seams = DefaultSettingsSeams();
    return seams;
}

INT_PTR ShowSystemSettings(CWnd* parent, int startPage)
{
    const SettingsSeams& seams = CurrentSettingsSeams();
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    std::vector<UINT> templateIds;
    for (const SystemSettingsPage& page : SystemSettingsPages()) {
        std::unique_ptr<CPropertyPage> made = seams.makePage ? seams.makePage(page, parent) : nullptr;
        if (!made)
            continue;  // a page that cannot be made is left out
        pages.push_back(std::move(made));
        templateIds.push_back(page.templateId);
    }
    if (pages.empty() || !seams.runSheet)
        return IDCANCEL;
    std::vector<CPropertyPage*> shown;
    for (const auto& page : pages)
        shown.push_back(page.get());
    return seams.runSheet("系统设置", parent, shown, SystemSettingsStartIndex(templateIds, startPage));
}

int ShowCommSettings(int)
{
    CCommDataManager& manager = GetCommDataManager();
    CCommConnection* connection = manager.GetConnection(GetSiteSwitchCount());
    if (!connection)
        return 0;
    manager.SetTimersEnabled(false);
    connection->SetCommOptions(kCommOptionsSheets, HWND());
    manager.SetTimersEnabled(true);
    if (!AfxGetApp())
        return 0;
    CIniProfile profile;
    SiteCommonRecord site{};
    return profile.ReadSiteCommon(site) ? 1 : 0;
}

CKxChildFrame* CKxChildFrame::OpenStartPage()
{
    const StockCodeInfo* current = nullptr;
    if (GetCurrentCutPage())
        // A page without a security of its own (the report before its first
        // market) would get the lookup's default record: it has none.
        if (const PageItem* item = GetCurrentPageItem(); item && !item->code.GetCodeString().empty())
            current = GetStockInfoByCode(&item->code, true);
    CMainFrame* main = MainFrameWindow();
    if (main) {
        main->SetMainFrameStyle(kStartPageFrameStyle);
        main->CloseOtherPages(this);
    }
    CKxChildFrame* opened = nullptr;
    WindowStyle style;
    if (CWindowStyleProfile* profile = GetWindowStyleProfile(); profile && profile->LoadCurrentStyle(style)) {
        StockCode code = current ? current->code : style.defaultStock;
        if (code.marketType == 0)
            code = FirstAnsweredSubMarket();
        opened = OpenPageByName(ResolvePageName(style.defaultPage, &code), &code);
        // A page reopened in place keeps its own market: the start page's is chosen here.
        if (opened == this && GetPageType() == kPageTypeReport)
            SelectStockMarket(this, code, 0);
        if (opened && main)
            main->CloseOtherPages(opened);
    }
    ApplyHotKeyScheme();
    return opened;
}

void CKxChildFrame::OnFinanceCommand(UINT id)
{
    CWnd* cutPage = GetCurrentCutPage();
    if (id == kFinanceChartCommand && cutPage)
        if (const auto& show = CurrentSettingsSeams().showFinanceChart)
            show(cutPage);
}

void CKxChildFrame::OnUpdateFinanceCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID != kFinanceChartCommand || !GetCurrentCutPage())
        return;
    const StockCodeInfo* stock = GetCurrentStock();
    pCmdUI->Enable(stock && HasFinanceChart(stock->code.marketType));
}

bool HasFinanceChart(uint16_t marketType)
{
    return marketType >= 0x1000 && marketType <= 0x1FFF && !IsMarketKind0OrE(marketType);
}
