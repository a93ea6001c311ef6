// What the analysis reports, the display-fields dialog and the right-hand
// panel's detail tables ask of the page frames, page views and dialogs above
// them.
#include "Wiring.h"

#include <FormixModule.h>
#include <KxChildFrame.h>
#include <MainCommands.h>
#include <PageInfo.h>

#include <BarServices.h>
#include <BlockLists.h>
#include <ControlBarFactory.h>
#include <CutRCost.h>
#include <DlgAddToBlock.h>
#include <DlgDisplayFields.h>
#include <DlgToolBars.h>
#include <DlgSelectRange.h>
#include <ExchangeRecords.h>
#include <FieldDialogResources.h>
#include <GridTableDetailBase.h>
#include <GridReportAnalysisBase.h>
#include <KxSplitViewBase.h>
#include <MoveCost.h>
#include <PanelServices.h>
#include <PublicData.h>
#include <ShellIds.h>
#include <TabRight.h>
#include <TableBaseWndDetail.h>
#include <ViewCutPage.h>
#include <ViewRight.h>

#include <kxplat/Text.h>

#include <cstdlib>
#include <utility>

namespace {

// The block dialog in its "选股至板块" mode.
constexpr int32_t kSelectionToBlockMode = 64;
// The sub kind of a page with a right-hand panel view beside it.
constexpr int32_t kPageBesideRightPanel = 1;

CKxBaseView* ActivePageView()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CKxBaseView*>(frame->GetCurrentCutPage()) : nullptr;
}

// The related pages of a split view are stored under its unit id in the
// active page's section of the page settings.
const PageInfo* ActivePageInfo()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? &frame->GetPageInfo() : nullptr;
}

std::string UnitKey(CWnd* owner)
{
    auto* split = dynamic_cast<CKxSplitViewBase*>(owner);
    return split ? std::to_string(split->GetAnalysisUnit()) : std::string();
}

void ConnectAnalysisReports()
{
    AnalysisReportHooks& hooks = GetAnalysisReportHooks();
    hooks.toolBar = []() -> CWnd* {
        CKxBaseView* view = ActivePageView();
        CViewBar* bar = view ? view->GetToolBar() : nullptr;
        return bar ? bar->Window() : nullptr;
    };
    hooks.chooseRange = [](CWnd* owner) -> INT_PTR {
        CDlgSelectRange range(owner);
        return range.DoModal();
    };
    hooks.addToBlock = [](CWnd* parent) -> INT_PTR {
        CDlgAddToBlock blocks(kSelectionToBlockMode, parent);
        return blocks.DoModal();
    };
    hooks.appendToUserBlock = [](const std::string& block, const std::vector<StockCodeInfo*>& stocks) {
        CPublicData* settings = GetPublicData();
        return settings &&
               settings->SaveBlock(block.c_str(), kSaveStockList, nullptr, &stocks, kUserBlockSection, 0) > 0;
    };
    hooks.openFormulaPicker = [](const FormulaPickerFilter& filter) {
        ExpressRequest request(int32_t(filter.kindMask));
        request.pObject = filter.title.empty() ? nullptr : const_cast<char*>(filter.title.c_str());
        request.pSecond = filter.target;
        CallOpenExpress(0, &request);
    };
    hooks.editPeriods = [](CWnd* report, std::vector<int32_t>* periods) -> INT_PTR {
        CTableParamSetting dialog(report, periods);
        return dialog.DoModal();
    };
    hooks.buildStockList = [](const RangeList& range) { BuildUniqueStockList(range); };
}

void ConnectDisplayFields()
{
    DisplayFieldsHooks& hooks = GetDisplayFieldsHooks();
    hooks.isSplitView = [](CWnd* owner) { return dynamic_cast<CKxSplitViewBase*>(owner) != nullptr; };
    hooks.ownerTitle = [](CWnd* owner) {
        auto* view = dynamic_cast<CKxBaseView*>(owner);
        return view ? view->GetPageTitle() : std::string();
    };
    hooks.pageViews = [](CWnd*) {
        std::vector<DisplayFieldsHooks::PageView> views;
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        for (CWnd* window : frame ? frame->GetPageViews() : std::vector<CWnd*>{})
            if (auto* view = dynamic_cast<CViewCutPage*>(window))
                views.push_back({int32_t(view->GetAnalysisUnit()), view->GetPageTitle(), view});
        return views;
    };
    hooks.relatedPages = [](CWnd* owner) {
        std::vector<std::string> texts;
        GetPageSettingFile().GetPageList(UnitKey(owner), texts, ActivePageInfo());
        std::vector<int32_t> ids;
        for (const std::string& text : texts)
            ids.push_back(int32_t(std::strtol(text.c_str(), nullptr, 10)));
        return ids;
    };
    hooks.setRelatedPages = [](CWnd* owner, const std::string& ids) {
        GetPageSettingFile().SetPageList(UnitKey(owner), ids, ActivePageInfo());
    };
}

// "显示字段" for the ranking menu's items (27220) and the star field's axes (29442).
void ConnectFieldDialogCommands()
{
    for (const auto& [command, templateId] : {std::pair{27220u, UINT(IDD_RANKING_FIELDS)},
                                              std::pair{29442u, UINT(IDD_STAR_FIELD_AXES)}})
        CurrentMainCommandSeams().dialogs[command] = [templateId](CKxChildFrame& frame) {
            CDlgDisplayFields dialog(frame.GetCurrentCutPage(), templateId);
            return int(dialog.DoModal());
        };
}

void ConnectPanelFrame()
{
    PanelFrameServices& panel = GetPanelFrameServices();
    panel.showPageMenu = [](CWnd* hostView, int x, int y) {
        if (auto* page = dynamic_cast<CViewCutPage*>(hostView))
            page->ShowPageMenu(x, y, 0);
    };
    panel.openReportOrDetailPage = [](CWnd* view, const PageItem& item) {
        if (auto* page = dynamic_cast<CViewCutPage*>(view))
            page->OpenReportOrDetailPage(&item, 0, TRUE);
    };
    // The cost distribution recolours its levels as the K-line page's cursor moves.
    SetLevelColorsBuilder(&InitLevelColors);
}

CDlgToolBarRight* RightBarOf(CWnd* frame)
{
    auto* pageFrame = dynamic_cast<CKxChildFrame*>(frame);
    return pageFrame ? DYNAMIC_DOWNCAST(CDlgToolBarRight, FindControlBarByID(&pageFrame->ControlBars(), kRightPanelBar))
                     : nullptr;
}

// A page with a right-side bar tells it the panel type and security it
// shows: the bar's view rebuilds its tabs for them and the bar takes the
// width it keeps for the security's market class.
bool NoticeRightBar(CWnd* frame, int panelType, const StockCodeInfo* stock)
{
    CDlgToolBarRight* bar = RightBarOf(frame);
    if (!bar)
        return false;
    const uint16_t marketType = stock ? stock->code.marketType : uint16_t(MarketType::Securities);
    auto* view = dynamic_cast<CViewRight*>(bar->m_pRightView);
    if (CTabRight* tabs = view ? view->GetTabStrip() : nullptr)
        tabs->BuildPanelTabs(stock && MarketType::IsIndexType(marketType), panelType, marketType);
    bar->OnStockClassChanged(0, stock ? marketType : 0);
    return true;
}

void ConnectRightBar()
{
    // A page and the view of its right-side bar keep each other: the page's
    // charts ask that view's panel for its requests, and the page, of the
    // sub kind that has such a panel, hands it the securities it steps to.
    GetBarServices().linkViews = [](CWnd* pageView, CWnd* rightView) {
        auto* page = dynamic_cast<CViewCutPage*>(pageView);
        auto* right = dynamic_cast<CViewCutPage*>(rightView);
        if (!page || !right)
            return;
        CViewCutPage::LinkViews(page, right);
        page->SetSubKind(kPageBesideRightPanel);
    };
    ViewHostHooks& hooks = GetViewHostHooks();
    hooks.rightBarPanelNotice = &NoticeRightBar;
    hooks.showRightPanel = [](CWnd* frame, int show, int panelType) {
        if (auto* pageFrame = dynamic_cast<CKxChildFrame*>(frame))
            pageFrame->ShowRightPanel(show, panelType);
    };
}

// Detail tables keep their columns on pages that show several charts; a
// split page says so by its split setting.
void ConnectDetailFrames()
{
    GetDetailFrameHooks().splitSetting = [](CWnd* frame) {
        auto* pageFrame = dynamic_cast<CKxChildFrame*>(frame);
        return pageFrame ? int(pageFrame->GetSplitSetting()) : 0;
    };
}

}  // namespace

void ConnectReportsAndPanel()
{
    ConnectDetailFrames();
    ConnectAnalysisReports();
    ConnectDisplayFields();
    ConnectFieldDialogCommands();
    ConnectPanelFrame();
    ConnectRightBar();
}
