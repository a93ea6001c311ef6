// Commands the page view carries out itself: those its chart objects pass
// up, and the K-line pan mode with the chart notifications of WM_USER+101.
#include "ViewCutPage.h"

#include "DataOutput.h"
#include "SiteRights.h"
#include "TableBaseWnd.h"

#include <ChartServices.h>
#include <PageServices.h>
#include <CutBase.h>
#include <CutRBottom.h>
#include <CutTechAnalysis.h>
#include <DrawGannHexagon.h>
#include <DrawGannSquare.h>
#include <DlgExRightList.h>
#include <DlgKLineMaintain.h>
#include <DrawLinesListDlg.h>
#include <GannParamDlgs.h>
#include <DrawHelpers.h>
#include <KxBase.h>
#include <PageFrame.h>
#include <OutsideModules.h>
#include <PublicData.h>
#include <QuorMessageBox.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>

#include <cstdio>
#include <cstring>

namespace {

enum ViewObjectCommand : UINT {
    kCommandIntervalStatistics = 28716,
    kCommandDataEdit = 28729,
    kCommandRightPanelOptions = 28741,
    kCommandTradingWindowRect = 30228,
    kCommandExRights = 30229,
    kCommandHtmlWindow = 40007,
};
// Arguments of 28741.
constexpr uintptr_t kToggleRightPanel = 128;
constexpr uint32_t kOptionRightPanel = 0x80;

constexpr WPARAM kPanModeRequest = 0x8000;
constexpr uint32_t kObjectPanMode = 0x8000;
constexpr uint8_t kPanCodeOn = 5;
constexpr uint8_t kPanCodeOff = 6;
constexpr UINT kPanNoticeFlags = 0x2000030;
constexpr int kPanDragCode = -1;

// The record of a chart notification: its kind, the view it concerns and a value.
struct ChartNotifyRecord {
    int32_t kind;
    CViewCutPage* view;
    const StockCodeInfo* value;
};

int ToggleRightPanelOption(CViewCutPage& view)
{
    CPublicData* data = GetPublicData();
    if (!data)
        return 2;
    const bool on = (data->m_dwOptions & kOptionRightPanel) == 0;
    if (on)
        data->SetOptionBits(kOptionRightPanel, 0);
    else
        data->ClearOptionBits(kOptionRightPanel, 0);
    view.ShowRightPanelFor(on ? 1 : 0, 1, 0);
    return 2;
}

int ShowObjectTip(const OpenPageRequest* record)
{
    if (!record || record->title.empty())
        return 0;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ShowTipMessage(cursor.x, cursor.y, record->title, record->address, 0, 0);
    return 1;
}

// The right panel's HTML window: shown, destroyed or hidden as asked.
void ApplyHtmlWindowAction(const PanelCommandRecord* record)
{
    CWnd* window = record ? static_cast<CWnd*>(record->windowOrCodes) : nullptr;
    if (!window || !::IsWindow(window->GetSafeHwnd()))
        return;
    switch (record->action) {
    case kPanelWindowShown:
    case kPanelWindowShow:
        if (!window->IsWindowVisible()) {
            window->ShowWindow(SW_SHOW);
            window->EnableWindow(TRUE);
        }
        break;
    case kPanelWindowDestroy:
        window->DestroyWindow();
        break;
    case kPanelWindowHide:
        if (window->IsWindowVisible()) {
            window->ShowWindow(SW_HIDE);
            window->EnableWindow(FALSE);
        }
        break;
    default:
        break;
    }
}

}  // namespace

int CViewCutPage::ExecuteCommand(UINT command, CKxBase* sender, void* data)
{
    if (command == g_msgOpenDetailReport)
        return data ? 1 : 0;
    switch (command) {
    case kCommandRightPanelOptions:
        if (reinterpret_cast<uintptr_t>(data) == kToggleRightPanel)
            return ToggleRightPanelOption(*this);
        return 2;
    case kCommandTradingWindowRect:
        PlaceTradingWindow(static_cast<const RECT*>(data));
        return 1;
    case kViewCommandShowTip:
        return ShowObjectTip(static_cast<const OpenPageRequest*>(data));
    case kCommandExRights:
        OpenExRightsDialog(FALSE, GetCurrentStock());
        return 1;
    case kCommandHtmlWindow:
        ApplyHtmlWindowAction(static_cast<const PanelCommandRecord*>(data));
        return 0;
    case kHistoryCommand:
        if (const HistoryRecord* record = AsHistoryRecord(data); record && GetViewHostHooks().showHistory)
            GetViewHostHooks().showHistory(*record);
        return 0;
    case kCommandIntervalStatistics:
        return RunChartIntervalStatistics(this, sender) ? 1 : 0;
    case kCommandDataEdit:
        OpenDataEditWindow(static_cast<DataEditRequest*>(data));
        return 1;
    case kToolSettingsCommand: {
        CDrawLinesListDlg dialog(dynamic_cast<CKxMinuteFigure*>(sender), this, this);
        dialog.DoModal();
        return 1;
    }
    default:
        return 0;
    }
}

void CViewCutPage::OpenExRightsDialog(BOOL modal, const StockCodeInfo* stock)
{
    if (modal)
        RunExRightsDialog(this, stock);
    else
        ShowExRightsWindow(stock);
}

void CViewCutPage::OpenDataEditWindow(DataEditRequest* request)
{
    if (!request || !request->cut)
        return;
    const StockCodeInfo* stock = request->cut->GetStock();
    const std::string text = stock ? stock->GetName() + " " + stock->code.GetCodeString() : std::string();
    if (CDlgKLineMaintain* dialog = CDlgKLineMaintain::Open(text, this, request->cut))
        request->window = dialog->GetSafeHwnd();
}

void CViewCutPage::PlaceTradingWindow(const RECT* rect)
{
    CWnd* window = g_kxJyModule ? g_kxJyModule->GetWindow() : nullptr;
    if (!window || !::IsWindow(window->GetSafeHwnd()) || !window->IsWindowVisible())
        return;
    if (!rect) {
        window->ShowWindow(SW_HIDE);
        return;
    }
    RECT device = *rect;
    LPtoDPRect(&device);
    window->MoveWindow(&device, TRUE);
}

int CViewCutPage::RemoveSelectedFromTable(int value)
{
    (void)value;
    const int kind = GetPageKind(nullptr);
    auto* table = dynamic_cast<CTableBaseWnd*>(GetTableWndIfChartPage());
    if ((kind != 1 && kind != 2) || !table)
        return 0;
    table->RemoveSelectedFromTabBlock();
    return 1;
}

LRESULT CViewCutPage::OnChartNotify(WPARAM wParam, LPARAM lParam)
{
    CKxBase* main = GetMainObject();
    if ((wParam & kPanModeRequest) && main) {
        uint8_t code = kPanCodeOff;
        if (TestMainObjectFlags(kObjectPanMode)) {
            ClearObjectFlags(kObjectPanMode, true);
        } else {
            QuorMessageBox(GetSafeHwnd(), "将切换到K线平移状态。\n可用Esc键返回到非平移状态!", "提示", kPanNoticeFlags, 0,
                           FALSE, "K线平移状态");
            SetObjectFlags(kObjectPanMode, true);
            code = kPanCodeOn;
        }
        int32_t values[2] = {static_cast<int32_t>((wParam & ~WPARAM(0xFF)) | code), static_cast<int32_t>(lParam)};
        main->OnDragData(kPanDragCode, values);
        return 0;
    }
    const auto* record = reinterpret_cast<const ChartNotifyRecord*>(lParam);
    if (!record)
        return 0;
    if (record->kind >= 11 && record->kind <= 13) {
        SetCurrentCutPage(record->view);
    } else {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        auto* under = dynamic_cast<CViewCutPage*>(CWnd::FromHandle(::WindowFromPoint(cursor)));
        if (!under || !record->kind || !record->view || !record->value)
            return 0;
        SetCurrentCutPage(under);
        if (record->kind == 1 || record->kind == 2)
            ShowStock(record->value, 1, nullptr, nullptr);
    }
    CViewCutPage* current = GetCurrentCutPage();
    CKxBase* currentMain = current ? current->GetMainObject() : nullptr;
    return currentMain ? currentMain->OnDragData(static_cast<int>(wParam), const_cast<ChartNotifyRecord*>(record)) : 0;
}

void CViewCutPage::ExportPage()
{
    CWnd* parent = GetParent();
    CDataOutput output(CDataOutput::kModePage, parent);
    if (output.DoModal() != IDOK || output.GetPath().empty())
        return;
    const std::string& path = output.GetPath();
    if (!ConfirmOutputFile(GetSafeHwnd(), path))
        return;
    const int format = output.GetFormat();
    if (HasTableWindow()) {
        if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd))
            table->ExportToFile(path, format);
        return;
    }
    CKxBase* main = GetMainObject();
    if (!main)
        return;
    if (format == CDataOutput::kFormatPicture)
        ExportPicture(path, parent, format);
    else
        main->ExportToFile(path, format, parent);
}

// ---------------------------------------------------------------- chart pages

namespace {

enum ChartPageCommand : UINT {
    kCommandIndexTrend = 30234,
    kCommandTrendInOtherFrame = 30248,
    kCommandTrendSwitch = 30068,
    kCommandMultiTrendFirst = 30147,
    kCommandMultiTrendLast = 30157,
    kCommandGannFirst = 30284,
    kCommandGannLast = 30290,
    kCommandNoReplacement = 30088,
};
// Gann commands name their sub-kinds 112 to 118 by this distance.
constexpr UINT kGannSubKindBase = 30172;
constexpr int32_t kPageIndexTrendCommand = 114;
constexpr int32_t kPageMultiTrend = 115;
constexpr int32_t kPageGann = 116;
constexpr int32_t kPageStockTrend = 96;
constexpr int32_t kPageStockTrendOther = 113;
constexpr uint32_t kTrendFlagMulti = 0x200000;
constexpr uint32_t kTrendFlagOther = 0x400000;
constexpr const char* kDefaultIndexCode = "000001";

bool IsMultiTrendCommand(UINT command) { return command >= kCommandMultiTrendFirst && command <= kCommandMultiTrendLast; }
bool IsGannCommand(UINT command) { return command >= kCommandGannFirst && command <= kCommandGannLast; }

// The kind and parameter the page record takes for a command; a page in
// another frame also takes the frame-only kinds.
void SetChartPageKind(PageItem& item, UINT command, bool otherFrame)
{
    const int32_t parameter = item.value1;
    int32_t low = (parameter & 0xFF00) + 48;
    if (command == kCommandIndexTrend) {
        item.value0 = kPageIndexTrendCommand;
        low = parameter & 0xFF00;
    } else if (IsGannCommand(command)) {
        item.value0 = kPageGann;
        low = static_cast<int32_t>(command - kGannSubKindBase);
    } else {
        item.value0 = GetIndexKind(&item.code);
    }
    if (otherFrame && command == kCommandTrendInOtherFrame && item.value0 == kPageStockTrend)
        item.value0 = kPageStockTrendOther;
    if (otherFrame && IsMultiTrendCommand(command))
        item.value0 = kPageMultiTrend;
    item.value1 = static_cast<int32_t>(static_cast<uint32_t>(parameter) & 0xFF000000u) | low;
}

// The trend page's root flags follow the command that showed it.
void ApplyTrendFlags(CKxBase& main, UINT command)
{
    if (IsMultiTrendCommand(command)) {
        main.AddFlags(kTrendFlagMulti);
        main.OnCommand(command, 0);
        main.RemoveFlags(kTrendFlagOther);
    } else if (command == kCommandTrendSwitch) {
        main.OnCommand(command, 0);
        main.RemoveFlags(kTrendFlagOther);
    } else if (command == kCommandTrendInOtherFrame) {
        main.AddFlags(kTrendFlagOther);
        main.RemoveFlags(kTrendFlagMulti);
    } else {
        main.RemoveFlags(kTrendFlagMulti | kTrendFlagOther);
    }
}

}  // namespace

int CViewCutPage::OpenChartPage(const StockCodeInfo* stock, UINT command, CPageFrame* frame)
{
    CPageFrame* own = GetParentChildFrame();
    if (IsEmbedded()) {
        auto* current = own ? dynamic_cast<CViewCutPage*>(own->GetCurrentCutPage()) : nullptr;
        if (current && current != this && ::IsWindow(current->GetSafeHwnd()))
            current->LoadTrendPageFile();
        return 0;
    }
    if (!stock)
        stock = GetCurrentStock();
    if (!stock || (stock->code.GetCodeString() == kDefaultIndexCode && stock->name[0] == '\0'))
        return 0;
    CPageFrame* startFrame = ActivePageFrame();
    if (!frame)
        frame = OpenPageByType(-1, TRUE);
    if (command == kCommandIndexTrend &&
        (IsMarketKind0OrE(stock->code.marketType) || (stock->code.marketType & 0xF000) != 0x1000)) {
        stock = GetStockByCodeText(kDefaultIndexCode, 0, LookupByCode, true);
        if (!stock) {
            CWnd* target = own ? own : startFrame;
            if (target)
                target->SendMessage(WM_COMMAND, kCommandNoReplacement, 0);
            return 0;
        }
    }
    if (frame && frame != startFrame)
        return ShowChartPageInFrame(*stock, command, *frame);

    PageItem item = m_pageItem;
    if (item.value0 != kPageIndexTrendCommand)
        item.code = stock->code;
    SetChartPageKind(item, command, false);
    ShowStockPage(&item, true, true, 0, 0, false);
    if (CKxBase* main = GetMainObject(); main && item.value0 == kPageStockTrend)
        ApplyTrendFlags(*main, command);
    MoveMainObject(CRect(), -1);
    // Activated first: that gives the right panel its security, so the
    // page's request carries the panel's too.
    if (own) {
        own->ActivateCutView(this, TRUE);
        own->RefreshPageRequests();
    }
    return 1;
}

int CViewCutPage::ShowChartPageInFrame(const StockCodeInfo& stock, UINT command, CPageFrame& frame)
{
    auto* view = dynamic_cast<CViewCutPage*>(frame.GetCurrentCutPage());
    if (!view)
        return 0;
    PageItem item = *view->GetPageItem();
    item.code = stock.code;
    SetChartPageKind(item, command, true);
    view->ShowStockPage(&item, true, true, 0, 0, false);
    CKxBase* main = view->GetMainObject();
    if (main && (item.value0 == kPageStockTrend || item.value0 == kPageStockTrendOther))
        ApplyTrendFlags(*main, command);
    view->MoveMainObject(CRect(), -1);
    frame.ActivateFrame(-1);
    std::vector<StockCodeInfo*> codes = GetCodeList();
    view->SetCodeList(&stock, &codes, -1);
    frame.ActivateCutView(view, TRUE);
    frame.RefreshPageRequests();
    return 1;
}

int CViewCutPage::RunVipCommand(UINT command, CPageFrame* frame)
{
    const bool vip = command == kCommandIndexTrend || command == kCommandGannFirst || command == kCommandGannFirst + 1;
    if (vip && !IsSiteNameAvailable()) {
        if (ViewHostHooks& hooks = GetViewHostHooks(); hooks.messageBox)
            hooks.messageBox("VIP功能，仅限VIP用户使用!");
        return 0;
    }
    return OpenChartPage(nullptr, command, frame);
}

void CViewCutPage::OnGannParametersCommand()
{
    const CutSlot& slot = m_cuts[kCutGann];
    if (CCutBase* cut = slot.own ? slot.own : slot.borrowed)
        cut->EditProperties();
}

// ---------------------------------------------------------------- chart object parameters

// The Gann square's and hexagon's parameter dialogs, run on the figure's
// record; 1 when the user confirmed.
int CViewCutPage::EditObjectParams(int kind, void* record)
{
    if (!record)
        return 0;
    if (kind == kGannSquareParamsKind) {
        auto& params = *static_cast<GannSquareParams*>(record);
        GannSquareParam edited{params.startPrice, params.step,    params.gridCount,
                               params.arrangement, params.support, params.showNumbers};
        if (CDlgGannSquareParam(edited, this).DoModal() != IDOK)
            return 0;
        params = GannSquareParams{edited.startPrice, edited.step,      edited.cellCount,
                                  edited.arrangement, edited.algorithm, edited.showNumbers};
        return 1;
    }
    if (kind == kGannHexagonParamsKind) {
        auto& params = *static_cast<GannHexagonParams*>(record);
        GannHexagonParam edited{params.startPrice, params.step, params.startDate};
        if (CDlgGannHexagon(edited, this).DoModal() != IDOK)
            return 0;
        params = GannHexagonParams{edited.startPrice, edited.coefficient, edited.date};
        return 1;
    }
    return 0;
}
