#include "ViewTablePages.h"

#include "SuperTitle.h"
#include "TableBaseWnd.h"

#include <KxGridTable.h>

#include <ExchangeRecords.h>
#include <PageFrame.h>
#include <StockLookups.h>
#include <StockManager.h>

#include <kxplat/Messages.h>

namespace tablepages {

constexpr UINT kTableMessage = WM_USER + 10;
constexpr int kDragCurrentStock = 4096;
constexpr int kDragAnyStock = 4097;
constexpr int kCodeChanged = 34;

// "01".."99" as its number; 0 for any other text.
int TwoDigitNumber(const std::string& text)
{
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return 0;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// The title strip of the view, made with the template on first use.
CSuperTitle* TitleStripOf(CViewCutPage& view, UINT templateId)
{
    if (auto* strip = dynamic_cast<CSuperTitle*>(view.GetToolBar()))
        return strip;
    auto strip = std::make_unique<CSuperTitle>(&view, templateId, 0);
    CSuperTitle* made = strip.get();
    view.SetToolBar(std::move(strip));
    // The strip stands above the table.
    view.SetViewFlags(kViewToolBarTop, false);
    if (made->GetSafeHwnd())
        made->ShowWindow(SW_SHOW);
    view.RecalcLayout();
    return made;
}

}  // namespace tablepages

std::string ForwardedWizardText()
{
    const DragDataRecord& record = GetChosenObject();
    return std::string(record.text, strnlen(record.text, sizeof record.text));
}

StockCodeInfo* ForwardedWizardStock()
{
    const StockCode chosen = GetChosenObject().stock;
    if (StockCodeInfo* stock = chosen.marketType ? ::GetStock(&chosen, false) : nullptr)
        return stock;
    const std::string text = ForwardedWizardText();
    if (StockCodeInfo* stock = GetStockByCodeText(text.c_str(), 0, LookupByPinyin | LookupNoDefault, false))
        return stock;
    return GetStockByCodeText(text.c_str(), 0, LookupByName | LookupNoDefault, false);
}

// ---------------------------------------------------------------- CViewReport

IMPLEMENT_DYNCREATE(CViewReport, CViewCutPage)

void CViewReport::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    UpdateCaption(0);
}

void CViewReport::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsForwardedKey(nRepCnt, nFlags) || !ActivePageFrame() || nChar != VK_RETURN) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const int number = tablepages::TwoDigitNumber(ForwardedWizardText());
    // "07" and "08" have no table key.
    if (number == 7 || number == 8)
        return;
    if (number < 1 || number > 6) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const UINT functionKey = VK_F1 + static_cast<UINT>(number - 1);
    if (!SendToTableGrid(WM_KEYDOWN, functionKey, kForwardedKeyMarker))
        CViewCutPage::OnKeyDown(functionKey, nRepCnt, nFlags);
}

int CViewReport::HandleDragData(int kind, void* data)
{
    using namespace tablepages;
    if ((kind != kDragCurrentStock && kind != kDragAnyStock) || !data)
        return 0;
    const auto* record = static_cast<const DragDataRecord*>(data);
    if (kind == kDragCurrentStock && !CheckMarketMatch(this, kMarketMatchKind, ::GetStock(&record->stock, false)))
        return kDragCurrentStock;
    return HandleKey(VK_RETURN, 4096, 0);
}

void CViewReport::GetCaptionText(std::string& text)
{
    auto* table = HasTableWindow() ? dynamic_cast<CTableBaseWnd*>(m_pTableWnd) : nullptr;
    text = table ? table->GetTitle() : std::string(" ");
}

void CViewReport::FocusMainChild()
{
    auto* table = HasTableWindow() ? dynamic_cast<CTableBaseWnd*>(m_pTableWnd) : nullptr;
    if (CKxGridTable* grid = table ? table->GetGrid() : nullptr)
        grid->SetFocus();
}

// ---------------------------------------------------------------- CViewDetail

IMPLEMENT_DYNCREATE(CViewDetail, CViewCutPage)

void CViewDetail::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{100, 100});
}

void CViewDetail::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsForwardedKey(nRepCnt, nFlags)) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const std::string text = ForwardedWizardText();
    if (nChar == VK_F10 || text.size() <= 2) {
        const int number = tablepages::TwoDigitNumber(text);
        if (number >= 3 && number <= 5 && HasTableWindow())
            SendToTableGrid(WM_KEYDOWN, VK_F1 + static_cast<UINT>(number - 1), kForwardedKeyMarker);
        else
            CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const StockCode chosen = GetChosenObject().stock;
    const StockCodeInfo* stock = chosen.marketType ? ::GetStock(&chosen, false) : nullptr;
    if (!stock)
        stock = GetStockByCodeText(text.c_str(), 0, LookupByPinyin | LookupNoDefault, false);
    if (!stock)
        stock = GetStockByCodeText(text.c_str(), 0, LookupByName | LookupNoDefault, false);
    if (!stock || !ShowSecurityInTable(*stock, false))
        return;
    ChangeStockAll(tablepages::kCodeChanged, stock, 1);
}

BOOL CViewDetail::ShowSecurityInTable(const StockCodeInfo& stock, bool request)
{
    auto* table = HasTableWindow() ? dynamic_cast<CTableBaseWnd*>(m_pTableWnd) : nullptr;
    if (!table)
        return FALSE;
    PageItem item = table->GetBlockKey() ? *table->GetBlockKey() : m_pageItem;
    item.code = stock.code;
    CViewCutPage::SetPageItem(&item);
    table->ShowPageItem(&item, nullptr, TRUE);
    table->RecalcLayout();
    if (request)
        table->RequestData(0, -1, nullptr, 0);
    return TRUE;
}

int CViewDetail::HandleDragData(int kind, void* data)
{
    if (kind != tablepages::kDragCurrentStock || !data)
        return 0;
    const auto* record = static_cast<const DragDataRecord*>(data);
    if (!CheckMarketMatch(this, kMarketMatchKind, ::GetStock(&record->stock, false)))
        return tablepages::kDragCurrentStock;
    SendMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMarker);
    return 1;
}

BOOL CViewDetail::ShowStock(const StockCodeInfo* stock, int flags, PageItem*, const std::vector<StockCodeInfo*>*)
{
    if (!stock)
        return FALSE;
    return ShowSecurityInTable(*stock, (flags & 0xFFFF) != 0);
}

void CViewDetail::SetPageItem(const PageItem* item)
{
    CViewCutPage::SetPageItem(item);
    if (auto* table = HasTableWindow() ? dynamic_cast<CTableBaseWnd*>(m_pTableWnd) : nullptr)
        table->ShowPageItem(&m_pageItem, nullptr, TRUE);
}

CSuperTitle* CViewDetail::GetSuperTitle() { return tablepages::TitleStripOf(*this, kDetailTitleTemplate); }

// ---------------------------------------------------------------- CViewReportAnalysis

IMPLEMENT_DYNCREATE(CViewReportAnalysis, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewReportAnalysis, CViewCutPage)
    ON_MESSAGE(tablepages::kTableMessage, &CViewReportAnalysis::OnTableMessage)
END_MESSAGE_MAP()

void CViewReportAnalysis::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{100, 100});
    // The reports show their range, period and indicators in the strip.
    GetSuperTitle();
}

LRESULT CViewReportAnalysis::OnTableMessage(WPARAM wParam, LPARAM lParam)
{
    return HasTableWindow() ? m_pTableWnd->SendMessage(tablepages::kTableMessage, wParam, lParam) : 0;
}

CSuperTitle* CViewReportAnalysis::GetSuperTitle()
{
    return tablepages::TitleStripOf(*this, kAnalysisTitleTemplate);
}

// ---------------------------------------------------------------- CViewSearch

IMPLEMENT_DYNCREATE(CViewSearch, CViewCutPage)

void CViewSearch::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{100, 100});
}
