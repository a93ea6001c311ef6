#include "SettingsCommands.h"

#include "PageInfo.h"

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

constexpr int kCommOptionsSheets = 2;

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

bool HasFinanceChart(uint16_t marketType)
{
    return marketType >= 0x1000 && marketType <= 0x1FFF && !IsMarketKind0OrE(marketType);
}
