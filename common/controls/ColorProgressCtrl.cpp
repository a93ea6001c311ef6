#include "ColorProgressCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"
#include "kxplat/WindowDc.h"

BEGIN_MESSAGE_MAP(CColorProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CColorProgressCtrl::CColorProgressCtrl() : m_crBack(::GetSysColor(COLOR_BTNFACE)) {}

CColorProgressCtrl::~CColorProgressCtrl() = default;

BOOL CColorProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CProgressCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ShowOwnFace();
    return TRUE;
}

void CColorProgressCtrl::PreSubclassWindow() { ShowOwnFace(); }

void CColorProgressCtrl::SetPosition(float fraction)
{
    m_fPosition = fraction;
    Invalidate(FALSE);
    SetPos(int(fraction));
}

BOOL CColorProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CColorProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawFace(&dc, client);
}

void CColorProgressCtrl::DrawFace(CDC* pDC, const CRect& client) const
{
    if (m_fPosition <= 0) {
        pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    const int filled = int(float(client.Width()) * m_fPosition);
    const int dr = GetRValue(m_crEnd) - GetRValue(m_crStart);
    const int dg = GetGValue(m_crEnd) - GetGValue(m_crStart);
    const int db = GetBValue(m_crEnd) - GetBValue(m_crStart);
    const int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    const double stepWidth = steps ? double(client.Width()) / steps : 0.0;
    for (int i = 0; i < steps; ++i) {
        const int left = client.left + int(i * stepWidth);
        const int right = client.left + int((i + 1) * stepWidth);
        const COLORREF colour = RGB(GetRValue(m_crStart) + i * dr / steps, GetGValue(m_crStart) + i * dg / steps,
                                    GetBValue(m_crStart) + i * db / steps);
        const CRect step(left, client.top, right, client.bottom + 1);
        pDC->FillSolidRect(&step, colour);
        // The filled part ends on a whole step; the rest is background.
        if (filled < right - client.left) {
            const CRect rest(right, client.top, client.right, client.bottom + 1);
            pDC->FillSolidRect(&rest, m_crBack);
            break;
        }
    }
    if (!m_bShowText)
        return;
    const std::string percent = kx::Format("%d%%", int(m_fPosition * 100));
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
    CRect text = client;
    pDC->DrawText(percent, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
