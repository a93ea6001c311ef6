#include "PvHomeView.h"

#include "StSplitterWnd.h"
#include "TableBaseWnd.h"
#include "ViewBlockPage.h"

#include <PageFrame.h>
#include <KxGridTable.h>
#include <LocalSessionHandle.h>
#include <PublicData.h>
#include <StockManager.h>

#include <commlet/Commlet.h>

#include <cstring>

namespace homeview {

constexpr int16_t kChartBorderColour = 21;
constexpr int kBorderStyle = 4;
constexpr UINT kPaneId = 0xE900;
constexpr UINT kStartDelayMs = 1000;
constexpr int32_t kEventComplete = 4;
constexpr int32_t kSortReport = 272;
constexpr int32_t kRankingParameter = 320;
constexpr int32_t kFollowerParameter = 512;
constexpr uint16_t kRankingMarket = 0x120E;
constexpr int32_t kShanghaiLead = 18;
constexpr int32_t kShenzhenLead = 27;
constexpr uint32_t kViewFlagLinked = 2;

struct PanePlace {
    int row;
    int col;
    int width;
};
constexpr PanePlace kPanes[] = {
    {0, 0, CPvHomeView::kSideWidth},
    {1, 0, CPvHomeView::kSideWidth},
    {0, 1, CPvHomeView::kLeadWidth},
    {1, 1, CPvHomeView::kLeadWidth},
};
constexpr int kPaneHeight = 300;

COLORREF BorderColour()
{
    CPublicData* data = GetPublicData();
    ColorItem* item = data ? data->ColorMember(kChartBorderColour) : nullptr;
    return item ? item->GetColor() : RGB(0, 0, 128);
}

CTableBaseWnd* TableOf(CViewCutPage* pane)
{
    return pane ? dynamic_cast<CTableBaseWnd*>(pane->GetTableWndIfChartPage()) : nullptr;
}

}  // namespace homeview

IMPLEMENT_DYNCREATE(CPvHomeView, CViewCutPage)

BOOL CPvHomeView::CreatePanes()
{
    using namespace homeview;
    m_pSplitter = new ST_SplitterWnd(0, FALSE);
    m_pSplitter->SetBorderStyle(kBorderStyle, BorderColour(), RGB(255, 255, 255));
    if (!m_pSplitter->CreateStatic(this, 2, 2, WS_CHILD | WS_VISIBLE, kPaneId))
        return FALSE;
    for (const PanePlace& pane : kPanes) {
        if (!m_pSplitter->CreateView(pane.row, pane.col, RUNTIME_CLASS(CViewBlockPage), SIZE{pane.width, kPaneHeight},
                                     nullptr)) {
            DestroySplitter();
            return FALSE;
        }
    }
    if (CPageFrame* frame = GetParentChildFrame())
        if (auto* first = dynamic_cast<CView*>(m_pSplitter->GetPane(0, 0)))
            frame->SetActiveViewPointer(first);
    return TRUE;
}

void CPvHomeView::ShowPaneRecord(CViewCutPage& pane, const PageItem& record)
{
    pane.SetViewFlags(homeview::kViewFlagLinked, true);
    pane.ShowStockPage(&record, true, true, 0, 0, false);
    pane.ClearViewFlags(homeview::kViewFlagLinked, true);
    if (CTableBaseWnd* table = homeview::TableOf(&pane)) {
        table->SetShowTabs(FALSE);
        PageItem shown = record;
        table->ShowPageItem(&shown, nullptr, TRUE);
    }
}

void CPvHomeView::OnInitialUpdate()
{
    using namespace homeview;
    CViewCutPage::OnInitialUpdate();
    if (!CreatePanes())
        return;
    auto pane = [this](int row, int col) { return dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(row, col)); };
    PageItem record{};
    record.value0 = kSortReport;
    record.value1 = kRankingParameter;
    record.code.marketType = kRankingMarket;
    if (CViewCutPage* upper = pane(0, 0))
        ShowPaneRecord(*upper, record);

    // The lower table follows the security the upper table focuses.
    CTableBaseWnd* upperTable = TableOf(pane(0, 0));
    CKxGridTable* upperGrid = upperTable ? upperTable->GetGrid() : nullptr;
    std::memset(&record, 0, sizeof record);
    if (upperGrid)
        if (const StockCodeInfo* focused = upperGrid->GetFocusStock())
            std::strncpy(record.name, focused->code.GetCodeString().substr(0, 6).c_str(), sizeof record.name - 1);
    record.value0 = kSortReport;
    record.value1 = kFollowerParameter;
    if (CViewCutPage* lower = pane(1, 0)) {
        ShowPaneRecord(*lower, record);
        if (CTableBaseWnd* lowerTable = TableOf(lower); lowerTable && upperGrid)
            upperGrid->m_pLinkedWnd = lowerTable;
    }
    for (const auto& [row, kind] : {std::pair{0, kShanghaiLead}, std::pair{1, kShenzhenLead}}) {
        record.value0 = kind;
        record.value1 = 0;
        if (const StockCodeInfo* index = GetIndexStock(kind))
            record.code = index->code;
        if (CViewCutPage* chart = pane(row, 1))
            chart->ShowStockPage(&record, true, true, 0, 0, false);
    }
    SetTimer(StartTimerId(), kStartDelayMs, nullptr);
}

void CPvHomeView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == StartTimerId()) {
        KillTimer(nIDEvent);
        if (CPageFrame* frame = GetOwnerFrame()) {
            frame->RefreshPageRequests();
            m_nStartState = 2;
        }
        return;
    }
    if (nIDEvent == FollowTimerId()) {
        KillTimer(nIDEvent);
        auto* upper = m_pSplitter ? dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(0, 0)) : nullptr;
        CTableBaseWnd* table = homeview::TableOf(upper);
        if (CKxGridTable* grid = table ? table->GetGrid() : nullptr)
            grid->NotifyLinkedWindow(TRUE);
        return;
    }
    CViewCutPage::OnTimer(nIDEvent);
}

LRESULT CPvHomeView::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    CPageFrame* frame = GetParentChildFrame();
    if (!m_pSplitter || !frame || !notify || notify->event != homeview::kEventComplete || !notify->data)
        return 0;
    try {
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                if (auto* pane = dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(row, col)))
                    pane->HandlePageData(0, notify);
    } catch (const std::exception&) {
        // A pane that fails on a packet ends the walk, not the page.
    }
    if (m_nStartState == 2 && !IsMainSessionNotify(notify)) {
        m_nStartState = 3;
        SetTimer(FollowTimerId(), homeview::kStartDelayMs, nullptr);
    }
    return -2;
}
