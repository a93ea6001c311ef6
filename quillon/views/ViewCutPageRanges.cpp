// The command ranges of the page's chart menus (minute figures, index chart
// pages, indicators, moving-average and favourite groups, right-panel tables)
// and the report and block commands the page frame passes on.
#include "ViewCutPage.h"

#include "QuorCoolTab.h"
#include "TabRight.h"
#include "TableBaseWnd.h"

#include <BlockLists.h>
#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <DlgMassData.h>
#include <FormulaLookups.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <KxGridCtrl.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RightPanelManager.h>
#include <SettingsCommands.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/CmdUI.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <cstdio>
#include <cstring>

namespace cutpageranges {

constexpr int32_t kTechPageType = -1;
constexpr int32_t kReportPageType = 26201;
constexpr int32_t kDetailPageType = 26023;
constexpr uint32_t kTickChartFlag = 0x400000;
constexpr int kSettingsIndicatorPage = 30849;
constexpr WPARAM kFavoriteDragCode = 4102;
constexpr WPARAM kFormulaDragCode = 4098;
constexpr int kFormulaKindIndicator = 1;
constexpr UINT kCostDistribution = 40008;
constexpr uint32_t kOptionCostOnlyRedraw = 0x200000;
constexpr uint32_t kOptionCostShown = 0x400000;
constexpr int kIndexChartFlagReport = 0x4;
constexpr int kFirstIndexChartCommand = 28449;
constexpr int32_t kStarFieldKind = 114;
constexpr int32_t kSortFieldKind = 272;
constexpr int32_t kAnalysisPageKind = 144;
constexpr char kFavoritesSection[] = "我的收藏夹";
constexpr char kSpecialBlockSection[] = "@股票特别分类@";

// Lower figures of the minute trend by command, 28403-28406.
constexpr int32_t kMinuteFigures[] = {48, 50, 49, 51};

// The second id sets of the report menus map onto the first.
struct IdShift {
    UINT first;
    UINT last;
    UINT shift;
};
constexpr IdShift kSecondIdSets[] = {
    {27475, 27495, 1239},
    {27496, 27796, 1232},
    {27797, 27817, 1221},
    {27818, 27868, 1181},
};

UINT FirstIdOf(UINT id)
{
    for (const IdShift& set : kSecondIdSets)
        if (id >= set.first && id <= set.last)
            return id - set.shift;
    return id;
}

bool In(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

// Fixed market reports: kind, parameter word and market word by command.
struct MarketReport {
    UINT id;
    int32_t kind;
    int32_t parameter;
    uint16_t marketType;
};
constexpr MarketReport kMarketReports[] = {
    {26202, 130, 0x8100, 0x1100}, {26203, 130, 0x8100, 0x1101}, {26204, 130, 0x8100, 0x1102},
    {26205, 130, 0x8100, 0x1104}, {26206, 130, 0x8100, 0x1105}, {26207, 130, 0x8100, 0x1103},
    {26211, 130, 0x8100, 0x1200}, {26212, 130, 0x8100, 0x1201}, {26213, 130, 0x8100, 0x1202},
    {26214, 130, 0x8100, 0x1204}, {26215, 130, 0x8100, 0x1205}, {26216, 130, 0x8100, 0x1203},
    {26221, 130, 0x8100, 0xFFFF}, {26222, 130, 0x8100, 0xFFFF}, {26223, 130, 0x8100, 0xFFFF},
    {26224, 130, 0x8100, 0xFFFF}, {26225, 130, 0x8100, 0xFFFF}, {26226, 130, 0x8100, 0xFFFF},
    {26229, 131, 0x8A00, 0x1101}, {26230, 131, 0x8B00, 0x1101}, {26231, 131, 0x8C00, 0x1101},
    {26232, 131, 0x8D00, 0x1101}, {27293, 272, 320, 0x1101},     {27294, 272, 320, 0x1102},
    {27295, 272, 320, 0x1103},    {27302, 272, 320, 0x1201},     {27303, 272, 320, 0x1202},
    {27304, 272, 320, 0x1203},
};

const MarketReport* FindMarketReport(UINT id)
{
    for (const MarketReport& report : kMarketReports)
        if (report.id == id)
            return &report;
    return nullptr;
}

void SetItemName(PageItem& item, const std::string& name)
{
    std::memset(item.name, 0, sizeof item.name);
    std::strncpy(item.name, name.c_str(), sizeof item.name - 1);
}

CViewCutPage* CutPageOf(CPageFrame* frame)
{
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

// A block name is one file-name component, so the block test never leaves
// the block folder.
bool IsSafeBlockName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < name.size()) {
            ++i;
            continue;
        }
        if (byte < 0x20 || std::strchr("\\/:*?\"<>|", byte))
            return false;
    }
    return true;
}

}  // namespace cutpageranges

namespace cutpageranges {

std::string ProgramProfile()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszProfileName ? app->m_pszProfileName : std::string();
}

}  // namespace cutpageranges

std::vector<std::string> ReadFavoriteKeys()
{
    std::vector<std::string> keys;
    const std::string profile = cutpageranges::ProgramProfile();
    if (!profile.empty())
        ReadIniKeys(cutpageranges::kFavoritesSection, keys, profile);
    return keys;
}

void WriteFavoriteEntry(const std::string& name, const std::string& value)
{
    const std::string profile = cutpageranges::ProgramProfile();
    if (!profile.empty())
        WritePrivateProfileString(cutpageranges::kFavoritesSection, name.c_str(), value.c_str(), profile.c_str());
}

// ---------------------------------------------------------------- minute figures

namespace cutpageranges {

constexpr UINT kMassDataCommand = 28408;

// The program's one big-order window: made over the main window on first
// use (so that closing a page leaves it open), shown again after that.
void ShowMassDataWindow()
{
    static CQuorBaseDialog* instance = nullptr;
    if (!instance) {
        // It deletes itself once it holds the slot, so only a made window takes it.
        auto* dialog = new CDlgMassData(AfxGetMainWnd(), &instance);
        if (!dialog->CreateModeless() || !dialog->GetSafeHwnd()) {
            delete dialog;
            return;
        }
        dialog->CenterWindow();
        instance = dialog;
    }
    instance->AnimateShowWindow(SW_SHOW);
}

}  // namespace cutpageranges

void CViewCutPage::OnMinuteCommand(UINT id)
{
    using namespace cutpageranges;
    if (id == 28402 || id == 28407) {
        (id == 28402 ? OnHotKeyTradeDetail(this, 0) : OnHotKeyPriceTable(this, 0));
        return;
    }
    if (id == kMassDataCommand) {
        ShowMassDataWindow();
        return;
    }
    CViewCutPage* source = this;
    if (IsEmbedded())
        source = dynamic_cast<CViewCutPage*>(GetLinkedView());
    CKxBase* main = source ? source->GetMainObject() : nullptr;
    const CutSlot& slot = m_cuts[kCutStockTrend];
    auto* trend = dynamic_cast<CCutStockTrend*>(main);
    if (!trend || (trend != slot.own && trend != slot.borrowed))
        return;
    if (id < 28403 || id > 28406)
        return;
    if (trend->GetFlags() & kTickChartFlag) {
        if (ViewHostHooks& hooks = GetViewHostHooks(); hooks.messageBox)
            hooks.messageBox("分笔成交图不能切换,请在分时走势下切换。");
        return;
    }
    const int32_t figure = kMinuteFigures[id - 28403];
    trend->SetIndicatorKind(figure, true);
    m_pageItem.value1 = figure;
    Invalidate();
}

void CViewCutPage::OnUpdateMinuteCommand(CCmdUI* cmd)
{
    if ((cmd->m_nID == 28402 || cmd->m_nID == 28407) && m_pageItem.value0 == cutpageranges::kAnalysisPageKind)
        cmd->Enable(FALSE);
}

void CViewCutPage::OnChartObjectCommand(UINT id)
{
    if (CKxBase* main = GetMainObject())
        main->OnCommand(id, 0);
}

void CViewCutPage::OnUpdateChartCommand(CCmdUI* cmd)
{
    // The K-line region owns the states of its items; the page knows which
    // display kinds have an interval statistic.
    CKxBase* main = GetMainObject();
    if (!main)
        return;
    if (cmd->m_nID == 28716) {
        const int kind = GetPageKind(nullptr);
        cmd->Enable(kind >= 3 && kind <= 7);
        return;
    }
    if (auto* kline = dynamic_cast<CCutTechAnalysis*>(main)) {
        kline->OnUpdateCommand(cmd);
        return;
    }
    // Items whose condition is the K-line region's.
    if (cmd->m_nID == 28731 || cmd->m_nID == 28750 || cmd->m_nID == 28751)
        cmd->Enable(FALSE);
}

// ---------------------------------------------------------------- index chart pages

void CViewCutPage::OnIndexChartCommand(UINT id)
{
    using namespace cutpageranges;
    CPublicData* data = GetPublicData();
    if (!IsInSplitter() || IsWindowOfClass(this, "CViewReport") || (data && data->TestFlags(kIndexChartFlagReport))) {
        CPageFrame* tech = OpenPageByType(kTechPageType, TRUE);
        if (tech && tech != GetParentChildFrame()) {
            tech->SendMessage(WM_COMMAND, id, 0);
            return;
        }
    }
    if (id < 28465 || id > 28483)
        return;
    SetPageType(static_cast<int32_t>(id) - kFirstIndexChartCommand);
    CViewCutPage* shown = this;
    if (IsWindowOfClass(this, "CViewRight")) {
        shown = dynamic_cast<CViewCutPage*>(GetLinkedView());
        if (!shown || shown == this)
            return;
        shown->SetPageItem(&m_pageItem);
    }
    shown->ShowStockPage(&m_pageItem, true, true, 0, 0, false);
    shown->MoveMainObject(CRect(), 0);
    if (shown != this)
        if (CKxBase* table = shown->GetLinkedRightTable(40004))
            if (const StockCodeInfo* index = ::GetStock(&m_pageItem.code, false))
                table->UpdateStock(index);
    // The page's right panel takes the index before the page asks for its
    // data, so the request carries the panel's too.
    if (CPageFrame* frame = shown->GetParentChildFrame(); frame && shown == this)
        frame->ActivateCutView(this, TRUE);
    shown->RequestAll();
}

// ---------------------------------------------------------------- indicators

void CViewCutPage::OnCommonIndicatorCommand(UINT id)
{
    using namespace cutpageranges;
    CViewCutPage* target = this;
    if (CPageFrame* tech = OpenPageByType(kTechPageType, TRUE); tech && tech != GetParentChildFrame()) {
        target = CutPageOf(tech);
        if (!target)
            return;
        target->ShowTechnicalAnalysis(GetCurrentStock());
    }
    if (id == 29036) {
        ShowSystemSettings(target, kSettingsIndicatorPage);
        return;
    }
    if (CKxBase* main = target->GetMainObject())
        main->OnCommand(id, 0);
}

void CViewCutPage::OnIndicatorGroupCommand(UINT id)
{
    using namespace cutpageranges;
    const std::vector<std::string> keys = ReadFavoriteKeys();
    if (id < 29068 || id - 29068 >= keys.size())
        return;
    const std::string& key = keys[id - 29068];
    if (CPageFrame* frame = ActivePageFrame())
        frame->SendMessage(g_msgCompileDragData, kFavoriteDragCode, reinterpret_cast<LPARAM>(key.c_str()));
}

void CViewCutPage::OnMaGroupCommand(UINT id)
{
    using namespace cutpageranges;
    if (id > 29453)
        return;
    char name[8] = "ma";
    if (id > 29443)
        std::snprintf(name, sizeof name, "ma%u", id - 29443);
    CExpression* formula = FindExpression(name, kFormulaKindIndicator);
    if (!formula)
        return;
    if (CPageFrame* frame = ActivePageFrame())
        frame->SendMessage(g_msgCompileDragData, kFormulaDragCode, reinterpret_cast<LPARAM>(formula));
}

// ---------------------------------------------------------------- right-panel tables

void CViewCutPage::OnRightPanelCommand(UINT id)
{
    using namespace cutpageranges;
    // A command passed on is the target's own to carry out; two plain pages
    // linked to each other must not hand it back and forth.
    static bool passing = false;
    CViewCutPage* target = GetLinkedView();
    if (passing || !target || target == this)
        return;
    passing = true;
    struct PassingEnd {
        ~PassingEnd() { passing = false; }
    } passingEnd;
    if (id != kCostDistribution) {
        target->SendMessage(WM_COMMAND, id, 0);
        return;
    }
    CPublicData* data = GetPublicData();
    if (data && (data->m_dwOptions & kOptionCostOnlyRedraw)) {
        RedrawObject(nullptr);
    } else if (IRightPanelManager* panel = target->GetPanelManager(); panel && panel->GetLowerKind() != -1) {
        target->SendMessage(WM_COMMAND, id, 0);
        if (auto* analysis = dynamic_cast<CCutTechAnalysis*>(GetKLineCut(4)))
            analysis->UpdateMoveCost(nullptr, -1);
    }
    if (data)
        data->SetOptionBits(kOptionCostShown, 0);
}

void CViewCutPage::OnUpdateRightPanelCommand(CCmdUI* cmd)
{
    if (TestLinkOption(2))
        return;
    CViewCutPage* owner = GetPanelManager() ? this : GetLinkedView();
    IRightPanelManager* panel = owner ? owner->GetPanelManager() : nullptr;
    if (!panel || panel->GetLowerKind() == -1)
        return;
    auto* strip = dynamic_cast<CQuorCoolTab*>(owner->GetCoolTab());
    const void* data = reinterpret_cast<const void*>(static_cast<uintptr_t>(cmd->m_nID));
    // The kinds no tab set lists are offered for securities of their market.
    const StockCodeInfo* stock = GetCurrentStock();
    const bool untabbed = stock && IsUntabbedPanelKindFor(static_cast<int>(cmd->m_nID), stock->code.marketType);
    cmd->Enable(untabbed || (strip && strip->FindItemByData(data) != -1));
    cmd->SetCheck(panel->GetLowerKind() == static_cast<int>(cmd->m_nID) ? 1 : 0);
}

// ---------------------------------------------------------------- report and block commands

int CViewCutPage::OpenReportCommand(UINT command)
{
    using namespace cutpageranges;
    const UINT id = FirstIdOf(command);
    auto* table = dynamic_cast<CTableBaseWnd*>(HasTableWindow() ? m_pTableWnd : nullptr);
    PageItem item = m_pageItem;
    CPublicData* data = GetPublicData();

    if (id == 26217 || id == 26234 || id == 26235 || In(id, 27221, 27280)) {
        if (table)
            table->OnTableCommand(id);
        return 0;
    }
    if (id == 26236 || id == 26264) {
        RunBlockManager(id == 26236 ? 8 : 4);
        return 0;
    }
    if (In(id, 26237, 26256) || In(id, 26265, 26564)) {
        const bool user = id <= 26256;
        item.value1 = user ? 0x8300 : 0x8200;
        BuildBlockMenu(&item, nullptr, id, nullptr, user ? 241 : 242, "", 0, "block.def", 0);
    } else if (const MarketReport* report = FindMarketReport(id)) {
        item.value0 = report->kind;
        item.value1 = report->parameter;
        item.code.marketType = report->marketType;
    } else if (id == 26233) {
        item.value0 = 104;
        if (table)
            if (const StockCodeInfo* focus = table->GetFocusStock())
                item.code = focus->code;
        return OpenReportOrDetailPage(&item, kDetailPageType, TRUE);
    } else if (In(id, 26576, 27037)) {
        const int market = GetSubMarketTypeByCommand(static_cast<int>(id));
        const bool starField = id >= 26637 && item.value0 == kStarFieldKind;
        if (!starField) {
            if (item.value0 != 153)
                item.value0 = 130;
            item.value1 = 0x8100;
        }
        item.code.marketType = static_cast<uint16_t>(market);
        if (!starField && id < 26637)
            CTableBaseWnd::ClearMarketListUnlessForeignFutures(&item);
        else if (!starField)
            CTableBaseWnd::FillForeignFuturesMarkets(&item);
    } else if (In(id, 27038, 27107)) {
        std::vector<std::string> keys;
        ReadIniKeys(kSpecialBlockSection, keys, GetUserBlockDefPath());
        const size_t entry = id - 27037;
        if (entry >= keys.size())
            return 0;
        SetItemName(item, keys[entry]);
        item.value1 = data && data->IsBlockName(keys[entry]) ? 0x8300 : 0x8200;
    } else if (In(id, 27108, 27188)) {
        if (item.value0 != 153)
            item.value0 = kSortFieldKind;
        item.value1 = 0x804A;
        item.code.marketType = static_cast<uint16_t>(GetSubMarketTypeByCommand(static_cast<int>(id) - 471));
        ShowBigQuoteTable(&item);
        return 0;
    } else if (In(id, 27209, 27219)) {
        const MarketRecord* market = GetMarketInfo(0x1400);
        const int sub = static_cast<int>(id) - 27209;
        if (!market || sub >= market->subMarketCount)
            return 0;
        item.value0 = 130;
        item.value1 = 0x8100;
        item.code.marketType = market->subMarkets[sub].marketType;
    } else if (id == 27292 || id == 27296 || id == 27297) {
        // These show the page's own item again.
    } else if (In(id, 27321, 27331)) {
        ShowSortFieldReport(static_cast<int>(id) - 27321 + 64);
        return 0;
    } else if (id == 27332) {
        if (CKxGridTable* grid = table ? table->GetGrid() : nullptr)
            grid->ToggleBigFont();
        return 0;
    } else {
        return 0;
    }
    return ShowReportItem(id, item);
}

int CViewCutPage::ShowReportItem(UINT id, PageItem& item)
{
    if (HasTableWindow() && OfferReportCommand(id, item))
        return 1;
    if (m_pageItem.value0 == cutpageranges::kStarFieldKind) {
        item.value0 = cutpageranges::kStarFieldKind;
        SetPageItem(&item);
        return RunVipCommand(30234, nullptr);
    }
    return OpenReportOrDetailPage(&item, 0, TRUE);
}

std::function<int(CWnd* parent, int mode)>& CViewCutPage::BlockManagerDialog()
{
    static std::function<int(CWnd*, int)> dialog;
    return dialog;
}

void CViewCutPage::RunBlockManager(int mode)
{
    const auto& dialog = BlockManagerDialog();
    auto* table = dynamic_cast<CTableBaseWnd*>(HasTableWindow() ? m_pTableWnd : nullptr);
    if (!dialog || dialog(this, mode) != 2 || !table)
        return;
    const CoolTabItem* current = table->GetTabStrip().GetItem(table->GetTabStrip().GetCurSel());
    const std::string text = current ? current->Text : std::string();
    const bool exists = cutpageranges::IsSafeBlockName(text) && kx::FileExists(GetBlockFolder() + text + ".blk");
    cutpageranges::SetItemName(m_pageItem, exists ? text : std::string());
}

void CViewCutPage::ShowSortFieldReport(int sortCode)
{
    CTableBaseWnd* window = GetRoleTableWindow(TableWindowRole::kSortField);
    if (!window || !::IsWindow(window->GetSafeHwnd()))
        return;
    PageItem item = m_pageItem;
    item.value0 = cutpageranges::kSortFieldKind;
    item.value1 = sortCode | 0x100;
    SetPageItem(&item);
    ShowStockPage(&item, true, true, 0, 0, false);
    MoveMainObject(CRect(), 0);
    RequestAll();
}
