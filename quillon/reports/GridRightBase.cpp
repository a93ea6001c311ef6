#include "GridRightBase.h"

#include "DefRightBase.h"
#include "GridSettings.h"
#include "PanelServices.h"

#include <kxplat/Messages.h>

IMPLEMENT_DYNCREATE(CGridRightBase, CKxGridTable)

CGridRightBase::CGridRightBase() { m_bPaged = 0; }

CGridRightBase::~CGridRightBase() = default;

int CGridRightBase::OnCreate(LPCREATESTRUCT create)
{
    if (CKxGridTable::OnCreate(create) == -1)
        return -1;
    // Every broadcast answer reaches the grid, the answers of other
    // requesters and the pushes included.
    RegisterCommDataReceiver(this);
    return 0;
}

void CGridRightBase::OnDestroy()
{
    UnregisterCommDataReceiver(this);
    CKxGridTable::OnDestroy();
}

CFont* CGridRightBase::GetFontOverride() { return gridsettings::Font(kRightGridFont); }

void CGridRightBase::SelectRowRange(CDC* dc, int first, int last, BOOL, UINT keys)
{
    CKxGridTable::SelectRowRange(dc, first, last, FALSE, keys);
}

StockCodeInfo* CGridRightBase::HeaderStock() const
{
    const auto* header = dynamic_cast<const CDefRightBase*>(GetParent());
    return header ? header->m_pStock : nullptr;
}

StockCodeInfo* CGridRightBase::GetFocusStock()
{
    PanelFrameServices& services = GetPanelFrameServices();
    if (StockCodeInfo* stock = services.currentPageStock ? services.currentPageStock() : nullptr)
        return stock;
    return HeaderStock();
}

void CGridRightBase::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_LBUTTONDBLCLK, flags, MAKELPARAM(point.x, point.y));
    CKxGridCtrl::OnLButtonDblClk(flags, point);
}

void CGridRightBase::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The panel switches its tabs with the numeric-pad plus and minus.
    if (key == VK_ADD || key == VK_SUBTRACT) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_KEYDOWN, key, 0);
        return;
    }
    CKxGridTable::OnKeyDown(key, repeat, flags);
}

BOOL CGridRightBase::DrawCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc,
                              const int32_t* format, CFont* font)
{
    return CKxGridTable::DrawCell(dc, row, col, rect, erase, mode, desc ? desc : GetColumnInfo(col), format, font);
}

BOOL CGridRightBase::DrawFixedCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc,
                                   const int32_t* format, CFont* font, float largest, float smallest,
                                   const GridHighlight* highlight)
{
    return CKxGridTable::DrawFixedCell(dc, row, col, rect, erase, mode, desc ? desc : GetColumnInfo(col), format, font,
                                       largest, smallest, highlight);
}
