#include "ColorPalette.h"

#include <algorithm>

#include "kxplat/Dc.h"
#include "kxplat/Dialog.h"
#include "kxplat/Input.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WidgetWindow.h"
#include "kxplat/WindowDc.h"

IMPLEMENT_DYNCREATE(CFOColorCellObj, CObject)
IMPLEMENT_DYNCREATE(CFODropColorPaletteControl, CObject)

namespace colorpalette {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kSwatchWidth = 21;
const char* const kLineStyleText = "设置线条风格...";

// White 2 x 2 inside the rectangle inset by 1, black 1 x 1 around that.
void FrameTwice(CDC* dc, const CRect& rect)
{
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    CBrush white(kWhite), black(kBlack);
    CRgn region;
    region.CreateRectRgnIndirect(&inner);
    dc->FrameRgn(&region, &white, 2, 2);
    CRect outer = inner;
    outer.InflateRect(2, 2);
    CRgn outerRegion;
    outerRegion.CreateRectRgnIndirect(&outer);
    dc->FrameRgn(&outerRegion, &black, 1, 1);
}

void Etched(CDC* dc, const CRect& rect, COLORREF shadow) { dc->Draw3dRect(&rect, shadow, kWhite); }

}  // namespace colorpalette

void PaletteSysColors::Refill()
{
    btnFace = GetSysColor(COLOR_BTNFACE);
    btnShadow = GetSysColor(COLOR_BTNSHADOW);
    highlight = GetSysColor(COLOR_HIGHLIGHT);
    hotLight = GetSysColor(COLOR_HOTLIGHT);
}

PaletteSysColors& PaletteSysColors::Get()
{
    static PaletteSysColors colors = [] {
        PaletteSysColors c;
        c.Refill();
        return c;
    }();
    return colors;
}

// ------------------------------------------------------------------ cells

BOOL CFOColorCellObj::HitTest(int x, int y) const { return m_rect.PtInRect(CPoint(x, y)); }

void CFOColorCellObj::BeginDraw(CDC* pDC)
{
    m_nSavedDC = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (!m_pBrush)
        m_pBrush = std::make_unique<CBrush>(m_crColor);
    pDC->SelectObject(m_pBrush.get());
    pDC->SelectStockObject(NULL_PEN);
}

void CFOColorCellObj::Draw(CDC* pDC)
{
    const PaletteSysColors& sys = PaletteSysColors::Get();
    BeginDraw(pDC);
    pDC->FillSolidRect(&m_rect, sys.btnFace);
    CRect inset = m_rect;
    inset.DeflateRect(m_nBorderWidth, m_nBorderWidth);
    pDC->FillRect(&inset, m_pBrush.get());
    pDC->Draw3dRect(&inset, sys.btnShadow, sys.btnShadow);
    EndDraw(pDC);
}

void CFOColorCellObj::DrawSelected(CDC* pDC) { colorpalette::FrameTwice(pDC, m_rect); }

void CFOColorCellObj::EndDraw(CDC* pDC) { pDC->RestoreDC(-1); }

void CFOColorCellObj::SetHexagon(int cx, int cy, int size)
{
    const int half = int(size * 0.57735026 / 2);
    m_vertices = {POINT{cx - size / 2, cy - half}, POINT{cx, cy - 2 * half}, POINT{cx + size / 2, cy - half},
                  POINT{cx + size / 2, cy + half}, POINT{cx, cy + 2 * half}, POINT{cx - size / 2, cy + half}};
    m_bHexagon = TRUE;
}

void CFOColorCellObj::SetColor(const COLORREF* pColor)
{
    m_pBrush.reset();
    m_crColor = *pColor;
}

// ------------------------------------------------------------------ palette

const std::array<COLORREF, CFODropColorPaletteControl::kCells> CFODropColorPaletteControl::kColorTable = {
    0xFFFFFF, 0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040, 0x000000,  //
    0xC0C0FF, 0x8080FF, 0x0000FF, 0x0000C0, 0x000080, 0x000040,  //
    0xC0E0FF, 0x80E0FF, 0x00C0FF, 0x0080FF, 0x004080, 0x404080,  //
    0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,  //
    0xC0FFC0, 0x80FF80, 0x00FF00, 0x00C000, 0x008000, 0x004000,  //
    0xFFFFC0, 0xFFFF80, 0xFFFF00, 0xC0C000, 0x808000, 0x404000,  //
    0xFFC0C0, 0xFF8080, 0xFF0000, 0xC00000, 0x800000, 0x400000,  //
    0xFFC0FF, 0xFF80FF, 0xFF00FF, 0xC000C0, 0x800080, 0x400040,
};

CFODropColorPaletteControl::CFODropColorPaletteControl()
{
    LOGFONT log{};
    CFont* stock = CFont::FromHandle(HFONT(GetStockObject(DEFAULT_GUI_FONT)));
    if (!stock || !stock->GetLogFont(&log))
        CFont::FromHandle(HFONT(GetStockObject(ANSI_VAR_FONT)))->GetLogFont(&log);
    m_font.CreateFontIndirect(&log);
}

void CFODropColorPaletteControl::Create(CWnd* pOwner, COLORREF crInitial, const RECT* pClient, BOOL bPopup)
{
    m_rcClient = *pClient;
    m_pOwner = pOwner;
    m_crCurrent = crInitial;
    m_bPopup = bPopup;
    RecalcLayout();
}

void CFODropColorPaletteControl::ApplyColorTable()
{
    for (int k = 0; k < kCells; ++k) {
        const int row = k / m_nColumns, column = k % m_nColumns;
        m_cells[size_t(k)].SetColor(&kColorTable[size_t(m_nRows * column + row)]);
    }
}

void CFODropColorPaletteControl::RecalcLayout()
{
    ApplyColorTable();
    m_rcButton.SetRectEmpty();
    const int left = m_rcClient.left + m_nMargin, right = m_rcClient.right - m_nMargin;
    int bottom = m_rcClient.bottom - m_nMargin;
    if (m_bButtonRow) {
        m_rcSeparator.SetRect(left, bottom - 22, right, bottom - 18);
        m_rcButton.SetRect(left, bottom - 18, right, bottom);
        m_rcSavedButton = m_rcButton;
        bottom -= 24;
    }
    LayoutCells(left, m_rcClient.top + (m_bPopup ? 14 : 4), right, bottom);
}

void CFODropColorPaletteControl::LayoutCells(int left, int top, int right, int bottom)
{
    m_rcCells.SetRect(left, top, right, bottom);
    const int width = right - left, height = bottom - top;
    auto columnEdge = [&](int i) { return left + int((1.0 / m_nColumns) * i * width); };
    auto rowEdge = [&](int j) { return top + int((1.0 / m_nRows) * j * height); };
    for (int k = 0; k < kCells; ++k) {
        const int column = k % m_nColumns, row = k / m_nColumns;
        CFOColorCellObj& cell = m_cells[size_t(k)];
        cell.m_rect.SetRect(columnEdge(column), rowEdge(row), columnEdge(column + 1), rowEdge(row + 1));
        cell.m_bHexagon = FALSE;
    }
}

int CFODropColorPaletteControl::CellOfColor(COLORREF crColor) const
{
    for (int k = 0; k < kCells; ++k)
        if (m_cells[size_t(k)].GetColor() == crColor)
            return k;
    return -1;
}

int CFODropColorPaletteControl::MoreColorsLeft() const { return m_bSplit ? ButtonMid() + 1 : m_rcButton.left; }

void CFODropColorPaletteControl::Draw(CDC* pDC)
{
    using namespace colorpalette;
    const PaletteSysColors& sys = PaletteSysColors::Get();
    CFont* oldFont = pDC->SelectObject(&m_font);
    pDC->FillSolidRect(&m_rcClient, sys.btnFace);
    if (m_bPopup)
        Etched(pDC, CRect(m_rcClient.left + m_nMargin, m_rcClient.top + 10, m_rcClient.right - m_nMargin, m_rcClient.top + 12),
               sys.btnShadow);
    DrawFrame(pDC, &m_rcClient, m_nFrameStyle);
    int selected = -1;
    for (int k = 0; k < kCells; ++k) {
        m_cells[size_t(k)].Draw(pDC);
        if (m_cells[size_t(k)].GetColor() == m_crCurrent)
            selected = k;  // the last such cell
    }
    if (selected >= 0)
        m_cells[size_t(selected)].DrawSelected(pDC);
    if (m_bButtonRow) {
        CRect separator = m_rcSeparator;
        separator.bottom -= 2;
        Etched(pDC, separator, sys.btnShadow);
        DrawButton(pDC, selected < 0);
        if (m_bSplit && m_bLeftPressed)
            DrawPressedFrame(pDC, m_rcButton.left, m_rcButton.top, ButtonMid(), m_rcButton.bottom);
        if (m_bRightPressed)
            DrawPressedFrame(pDC, MoreColorsLeft(), m_rcButton.top, m_rcButton.right, m_rcButton.bottom);
    }
    pDC->SelectObject(oldFont);
}

void CFODropColorPaletteControl::DrawFrame(CDC* pDC, const RECT* pRect, int)
{
    const PaletteSysColors& sys = PaletteSysColors::Get();
    CRect rect(*pRect);
    pDC->Draw3dRect(&rect, colorpalette::kWhite, colorpalette::kBlack);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, sys.btnFace, sys.btnShadow);
}

void CFODropColorPaletteControl::DrawButton(CDC* pDC, BOOL bCustomColor)
{
    using namespace colorpalette;
    const PaletteSysColors& sys = PaletteSysColors::Get();
    pDC->FillSolidRect(&m_rcButton, sys.btnFace);
    CPen pen(PS_SOLID, 1, sys.btnShadow);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->SetTextColor(kBlack);
    pDC->SetBkMode(TRANSPARENT);
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    CRect more(MoreColorsLeft(), m_rcButton.top, m_rcButton.right, m_rcButton.bottom);
    CRect text = more;
    text.DeflateRect(2, 2);
    if (bCustomColor)
        text.right = more.right - 25;
    if (!m_strButtonText.empty())
        pDC->DrawText(m_strButtonText, &text, kFormat);
    if (m_bSplit) {
        CRect left(m_rcButton.left, m_rcButton.top, ButtonMid(), m_rcButton.bottom);
        left.DeflateRect(2, 2);
        pDC->DrawText(kLineStyleText, -1, &left, kFormat);
    }
    if (bCustomColor) {
        CRect swatch(more.right - kSwatchWidth, more.top, more.right, more.bottom);
        pDC->Draw3dRect(&swatch, sys.btnShadow, kWhite);
        swatch.DeflateRect(4, 4);
        pDC->FillSolidRect(&swatch, m_crCurrent);
        pDC->Draw3dRect(&swatch, sys.btnShadow, sys.btnShadow);
    }
    pDC->SelectObject(oldPen);
}

void CFODropColorPaletteControl::DrawPressedFrame(CDC* pDC, int left, int top, int right, int bottom)
{
    colorpalette::FrameTwice(pDC, CRect(left, top, right, bottom));
}

void CFODropColorPaletteControl::InvalidateCell(int index)
{
    if (index >= 0 && m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->InvalidateRect(&m_cells[size_t(index)].m_rect, FALSE);
}

void CFODropColorPaletteControl::InvalidateButton()
{
    if (!m_pOwner || !m_pOwner->m_hWnd)
        return;
    CRect grown = m_rcButton;
    grown.InflateRect(2, 2);
    m_pOwner->InvalidateRect(&grown, FALSE);
}

void CFODropColorPaletteControl::SetSplitButton(BOOL bSplit, BOOL bRedraw)
{
    m_bSplit = bSplit;
    if (bRedraw)
        InvalidateButton();
}

void CFODropColorPaletteControl::SetCurrentColor(COLORREF crColor)
{
    const int old = CellOfColor(m_crCurrent);
    m_crCurrent = crColor;
    const int now = CellOfColor(crColor);
    if (now < 0) {
        if (m_pOwner && m_pOwner->m_hWnd) {
            CRect grown = m_rcSavedButton;
            grown.InflateRect(2, 2);
            m_pOwner->InvalidateRect(&grown, FALSE);
        }
        return;
    }
    InvalidateCell(now);
    InvalidateCell(old);
}

int CFODropColorPaletteControl::TrackPoint(int x, int y)
{
    for (int k = 0; k < kCells; ++k) {
        if (!m_cells[size_t(k)].HitTest(x, y))
            continue;
        InvalidateCell(CellOfColor(m_crCurrent));
        m_crCurrent = m_cells[size_t(k)].GetColor();
        InvalidateCell(k);
        return k;
    }
    return -1;
}

void CFODropColorPaletteControl::Notify(UINT message, COLORREF crColor)
{
    if (m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->PostMessage(message, WPARAM(crColor), 0);
}

void CFODropColorPaletteControl::HideOwnerInPopup()
{
    if (m_bPopup && m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->ShowWindow(SW_HIDE);
}

void CFODropColorPaletteControl::SelectColor(COLORREF crColor, LPARAM)
{
    if (!m_bLeftPressed)
        Notify(WM_PALETTE_SELECT, crColor);
    if (m_bButtonRow)
        InvalidateButton();
    HideOwnerInPopup();
}

void CFODropColorPaletteControl::CancelSelection(COLORREF crColor, LPARAM)
{
    Notify(WM_PALETTE_CANCEL, crColor);
    InvalidateButton();
    HideOwnerInPopup();
}

void CFODropColorPaletteControl::OnPress(int x, int y)
{
    const int hit = TrackPoint(x, y);
    m_bLeftPressed = m_bRightPressed = FALSE;
    if (hit >= 0 || !m_bButtonRow || !m_rcButton.PtInRect(CPoint(x, y)))
        return;
    if (m_bSplit && x <= ButtonMid())
        m_bLeftPressed = TRUE;
    else
        m_bRightPressed = TRUE;
    InvalidateButton();
}

void CFODropColorPaletteControl::OnRelease(int x, int y)
{
    if (m_bLeftPressed || m_bRightPressed) {
        m_bRightPressed = FALSE;  // the left half's flag stays until the next press
        InvalidateButton();
    }
    for (int k = 0; k < kCells; ++k)
        if (m_cells[size_t(k)].HitTest(x, y)) {
            SelectColor(m_cells[size_t(k)].GetColor(), 0);
            return;
        }
    if (!m_bButtonRow || !m_rcButton.PtInRect(CPoint(x, y)))
        return;
    if (m_bSplit && x <= ButtonMid()) {
        Notify(WM_PALETTE_LINE_STYLE, m_crCurrent);
        HideOwnerInPopup();
        return;
    }
    if (x >= MoreColorsLeft()) {
        Notify(WM_PALETTE_MORE_COLORS, m_crCurrent);
        HideOwnerInPopup();
    }
}

void CFODropColorPaletteControl::OnKey(UINT nChar)
{
    int index = std::max(CellOfColor(m_crCurrent), 0);
    int row = index / m_nColumns, column = index % m_nColumns;
    switch (nChar) {
    case VK_CANCEL:
    case VK_ESCAPE:
        if (m_bPopup)
            CancelSelection(m_crCurrent, 0);
        return;
    case VK_TAB:
        if (GetKeyState(VK_SHIFT) < 0) {
            // The previous tab item of the dialog that holds the palette.
            if (auto* dialog = dynamic_cast<CDialog*>(m_pOwner ? m_pOwner->GetParent() : nullptr))
                dialog->PrevDlgCtrl();
        } else if (m_bButtonRow) {
            Notify(WM_PALETTE_MORE_COLORS, m_crCurrent);
            HideOwnerInPopup();
        }
        return;
    case VK_RETURN:
        if (m_bPopup)
            SelectColor(m_crCurrent, 0);
        return;
    case VK_LEFT:
        if (index > 0)
            --index;
        break;
    case VK_RIGHT:
        index = (index + 1) % kCells;
        break;
    case VK_UP:
        index = ((row + m_nRows - 1) % m_nRows) * m_nColumns + column;
        break;
    case VK_DOWN:
        index = ((row + 1) % m_nRows) * m_nColumns + column;
        break;
    default:
        return;
    }
    SetCurrentColor(m_cells[size_t(index)].GetColor());
}

// ------------------------------------------------------------------ windows

BOOL CFODropColorPaletteWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pNotify, UINT nID, COLORREF crInitial,
                                    BOOL bPopup)
{
    static const LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, KxLoadStandardCursor(IDC_ARROW), HBRUSH(), HICON());
    const HWND parent = pNotify && !(dwStyle & WS_POPUP) ? pNotify->m_hWnd : HWND();
    if (!CreateEx(0, className, "CFODropColorPaletteWnd", dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent, nID))
        return FALSE;
    m_pNotify = pNotify;
    m_pControl = std::make_unique<CFODropColorPaletteControl>();
    CRect client;
    GetClientRect(&client);
    m_pControl->Create(this, crInitial, &client, bPopup);
    UpdateWindow();
    return TRUE;
}

void CFODropColorPaletteWnd::SetSplitButton(BOOL bSplit, BOOL bRedraw)
{
    if (m_pControl)
        m_pControl->SetSplitButton(bSplit, bRedraw);
}

void CFODropColorPaletteWnd::OnPaint()
{
    CPaintDC paintDc(this);
    if (!m_pControl)
        return;
    CRect client;
    GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(&paintDc);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&paintDc, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&buffer);
    m_pControl->Draw(&dc);
    paintDc.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
    dc.SelectObject(old);
}

void CFODropColorPaletteWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (!m_pControl)
        return;
    GetClientRect(&m_pControl->m_rcClient);
    m_pControl->OnResize();
}

void CFODropColorPaletteWnd::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    SetFocus();
    if (m_pControl)
        m_pControl->OnPress(point.x, point.y);
}

void CFODropColorPaletteWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_pControl && ::GetCapture() == m_hWnd)
        m_pControl->OnPress(point.x, point.y);
}

void CFODropColorPaletteWnd::OnLButtonUp(UINT, CPoint point)
{
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    if (m_pControl)
        m_pControl->OnRelease(point.x, point.y);
}

void CFODropColorPaletteWnd::OnLButtonDblClk(UINT, CPoint) { SetFocus(); }

void CFODropColorPaletteWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pControl && nChar >= 3 && nChar <= 40)
        m_pControl->OnKey(nChar);
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CFODropColorPaletteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PALETTE_SELECT:
    case WM_PALETTE_CANCEL:
    case WM_PALETTE_MORE_COLORS:
    case WM_PALETTE_LINE_STYLE:
        if (m_pNotify && m_pNotify->m_hWnd)
            m_pNotify->PostMessage(message, wParam, lParam);
        return 0;
    case WM_GETDLGCODE:
        return 0x83;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        SetFocus();
        return 0;
    case WM_CANCELMODE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (m_pControl)
            m_pControl->OnCancelMode();
        return result;
    }
    case WM_SYSCOLORCHANGE:
        PaletteSysColors::Get().Refill();
        Invalidate();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

CPoint CFODropColorPalettePopupWnd::PopupOrigin(DWORD dwStyle, const RECT& anchor, CSize size, const RECT& workArea)
{
    int y = anchor.bottom;
    if (y + size.cy >= workArea.bottom)
        y = anchor.top - size.cy;
    int x;
    if (dwStyle & 1) {
        x = anchor.left;
        if (x + size.cx >= workArea.right)
            x = anchor.right - size.cx;
    } else {
        x = anchor.right;
        if (x + size.cx >= workArea.right)
            x = anchor.left - size.cx;
    }
    return CPoint(x, y);
}

BOOL CFODropColorPalettePopupWnd::ShowPopup(DWORD dwStyle, const RECT* pAnchor, CWnd* pNotify, COLORREF crInitial,
                                            int nWidth, int nHeight, int)
{
    CRect window(0, 0, nWidth, nHeight);
    AdjustWindowRectEx(&window, dwStyle | WS_POPUP, FALSE, 0);
    window.OffsetRect(-window.left, -window.top);
    CRect work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const CPoint origin = PopupOrigin(dwStyle, *pAnchor, window.Size(), work);
    window.OffsetRect(origin);
    if (!Create(dwStyle | WS_POPUP | WS_VISIBLE, window, pNotify, 0, crInitial, TRUE))
        return FALSE;
    SetFocus();
    return TRUE;
}

void CFODropColorPalettePopupWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CFODropColorPaletteWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE && m_pControl)
        m_pControl->SelectColor(m_pControl->GetCurrentColor(), 0);
}
