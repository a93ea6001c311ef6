#include "ViewXKxSmall.h"

#include <KxDrawObj.h>
#include <PublicData.h>
#include <StockLookups.h>

#include <kxplat/Dc.h>
#include <kxplat/WinApp.h>

namespace xkxsmall {

constexpr int16_t kDialogBackground = 57;

}  // namespace xkxsmall

IMPLEMENT_DYNCREATE(CViewXKxSmall, CViewCutPage)

CViewXKxSmall::PanelFactory& CViewXKxSmall::BigNumberPanelFactory()
{
    static PanelFactory factory;
    return factory;
}

CKxDrawObj* CViewXKxSmall::EnsurePanel()
{
    if (m_pPanel)
        return m_pPanel;
    const PanelFactory& factory = BigNumberPanelFactory();
    m_pPanel = factory ? factory() : nullptr;
    if (!m_pPanel)
        return nullptr;
    m_pPanel->SetView(this);
    RegisterObject(m_pPanel);
    SetMainObject(m_pPanel);
    return m_pPanel;
}

void CViewXKxSmall::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    EnsurePanel();
}

LRESULT CViewXKxSmall::HandlePageData(WPARAM, const CommNotify* notify)
{
    if (m_pPanel)
        m_pPanel->OnCommData(notify, this);
    return 0;
}

BOOL CViewXKxSmall::ShowStock(const StockCodeInfo* stock, int, PageItem*, const std::vector<StockCodeInfo*>*)
{
    CKxDrawObj* panel = EnsurePanel();
    if (!stock)
        return TRUE;
    m_pageItem.code = stock->code;
    if (panel)
        panel->SetStock(stock);
    Invalidate(FALSE);
    return TRUE;
}

int CViewXKxSmall::ShowStockPage(const PageItem* item, bool, bool, LPARAM, LPARAM, bool)
{
    if (!item || !AfxGetMainWnd() || !AfxGetMainWnd()->IsChild(this))
        return 0;
    if (const StockCodeInfo* stock = GetStockInfoByCode(&item->code, false))
        ShowStock(stock, 0, nullptr, nullptr);
    return 1;
}

PacketBuffer CViewXKxSmall::MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                                        LengthArray* lengths)
{
    if (length)
        *length = 0;
    return m_pPanel ? m_pPanel->MakeRequest(serial, length, type, extra, packets, lengths) : nullptr;
}

void CViewXKxSmall::FillBackground(CDC* dc, const RECT* rect)
{
    if (!dc)
        return;
    CRect area = rect ? CRect(*rect) : CRect();
    if (area.IsRectEmpty())
        GetClientRect(&area);
    CPublicData* settings = GetPublicData();
    const ColorItem* background = settings ? settings->GetColorItem(xkxsmall::kDialogBackground) : nullptr;
    dc->FillSolidRect(&area, background ? background->GetColor() : RGB(212, 208, 200));
}
