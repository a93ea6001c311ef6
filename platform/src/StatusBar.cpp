// CStatusBar: panes laid out from the right, the stretching pane taking the rest.
#include "kxplat/StatusBar.h"

#include <algorithm>
#include <optional>

#include "kxplat/SystemMetrics.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

constexpr int kGap = 2;      // between panes
constexpr int kPadding = 4;  // inside a pane around its text

// The command state of a pane: enabled shows the text, disabled hides it.
class PaneCmdUI final : public CCmdUI {
public:
    // The pane a call acts on is m_nIndex, which OnUpdateCmdUI sets before each DoUpdate, so one
    // object serves the whole bar.
    explicit PaneCmdUI(CStatusBar& bar) : bar_(bar) {}
    void Enable(BOOL bOn) override
    {
        // Records that a handler chose the state, so that CCmdUI's own update logic can tell.
        m_bEnableChanged = TRUE;
        // Reads the style and changes one bit, so the pane keeps its borders, stretch and pop-out
        // flags.
        const UINT style = bar_.GetPaneStyle(int(m_nIndex));
        bar_.SetPaneStyle(int(m_nIndex), bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
    }
    void SetCheck(int nCheck) override
    {
        const UINT style = bar_.GetPaneStyle(int(m_nIndex));
        // Any nonzero check value pops the pane out, so an indeterminate 2 looks the same as 1.
        bar_.SetPaneStyle(int(m_nIndex), nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCSTR lpszText) override { bar_.SetPaneText(int(m_nIndex), lpszText); }

private:
    CStatusBar& bar_;
};

}  // namespace

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The upper 16 bits hold the WS_ window styles and the lower 16 the control bar's own style,
    // which CreateBar takes as separate arguments. WS_CHILD is added whether or not the caller
    // gave it.
    const DWORD windowBits = dwStyle & 0xFFFF0000u;
    return CreateBar(nullptr, windowBits | WS_CHILD, dwStyle & 0x0000FFFFu, pParentWnd, nID);
}

// Replaces all panes, dropping earlier texts, styles and widths. A null array leaves the bar
// without panes and still returns TRUE. A string that fails to load turns the result to FALSE, but
// its pane is still added, so indexes keep matching the caller's array.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    // Text can be measured only with a window. Before that the width is estimated at 8 pixels a
    // byte, so a 5-byte text gets 40.
    std::optional<CClientDC> dc;
    if (m_hWnd)
        dc.emplace(this);
    CGdiObject* oldFont = dc ? dc->SelectStockObject(DEFAULT_GUI_FONT) : nullptr;
    bool ok = true;
    for (int i = 0; lpIDArray && i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id != 0 && !KxLoadString(pane.id, pane.text))
            ok = false;  // a missing string leaves the pane empty, as it would be
        pane.width = dc ? int(dc->GetTextExtent(pane.text).cx) : 8 * int(pane.text.size());
        m_panes.push_back(pane);
    }
    // The old font goes back before the DC is destroyed at the end of the function.
    if (dc)
        dc->SelectObject(oldFont);
    // A leading id of 0 marks the message pane: it has no string, takes the spare width and is
    // drawn without a border. An id of 0 further along stays an ordinary empty pane.
    if (!m_panes.empty() && m_panes.front().id == 0) {
        m_panes.front().style |= SBPS_STRETCH | SBPS_NOBORDERS;
        m_panes.front().width = 0;
    }
    Invalidate();
    return ok ? TRUE : FALSE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // With duplicate ids the first pane wins, and an id of 0 finds the first pane without a
    // command.
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[size_t(nIndex)].id : 0;
}

// Computes the panes' rectangles in client coordinates, in pane order. OnPaint and GetItemRect
// both use it, so what is drawn and what is reported agree. Without a window the client area
// counts as empty and stretching panes get no extra width.
std::vector<CRect> CStatusBar::PaneRects() const
{
    std::vector<CRect> rects(m_panes.size());
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    client.DeflateRect(kGap, kGap);
    int fixed = 0, stretching = 0;
    for (const Pane& pane : m_panes) {
        // Each pane takes its text width, padding on both sides and one gap after it, so a width
        // of 50 uses 50 + 8 + 2 = 60.
        fixed += pane.width + 2 * kPadding + kGap;
        stretching += (pane.style & SBPS_STRETCH) ? 1 : 0;
    }
    // Example: a client width of 400 leaves 396 after the margins. A stretching pane of width 0
    // and a fixed one of 50 use 10 + 60 = 70, so extra is 326. The first pane runs from 2 to 336
    // and the second from 338 to 396. In a bar that is too narrow extra is 0 and the panes run
    // past the right edge.
    const int extra = std::max(client.Width() - fixed, 0);
    int x = client.left;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        int width = m_panes[i].width + 2 * kPadding;
        if (m_panes[i].style & SBPS_STRETCH)
            width += extra / std::max(stretching, 1);
        rects[i] = CRect(x, client.top, x + width, client.bottom);
        x += width + kGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect)
        return;
    const std::vector<CRect> rects = PaneRects();
    *lpRect = nIndex >= 0 && size_t(nIndex) < rects.size() ? rects[size_t(nIndex)] : CRect(0, 0, 0, 0);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    const bool valid = nIndex >= 0 && nIndex < GetCount();
    nID = valid ? m_panes[size_t(nIndex)].id : 0;
    nStyle = valid ? m_panes[size_t(nIndex)].style : 0;
    cxWidth = valid ? m_panes[size_t(nIndex)].width : 0;
}

// Leaves the pane's text alone and raises a negative width to 0. An index out of range is ignored.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[size_t(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    pane.width = std::max(cxWidth, 0);
    Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[size_t(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    // An unchanged style causes no repaint, which matters because command updates set the same
    // state again and again.
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[size_t(nIndex)].style == nStyle)
        return;
    m_panes[size_t(nIndex)].style = nStyle;
    Invalidate();
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[size_t(nIndex)].text : std::string();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    const std::string text = lpszNewText ? lpszNewText : "";
    // The same text counts as success without a repaint. The pane's width does not follow the
    // text; it stays as SetIndicators or SetPaneInfo left it.
    if (m_panes[size_t(nIndex)].text == text)
        return TRUE;
    m_panes[size_t(nIndex)].text = text;
    // Without bUpdate the text is stored and shows at the next repaint.
    if (bUpdate)
        Invalidate();
    return TRUE;
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    const int height = GetSystemMetrics(SM_CYMENU) + 2 * kGap + 2;
    int length = 0;
    for (const Pane& pane : m_panes)
        length += pane.width + 2 * kPadding + kGap;
    // 32767 asks for all the room the frame has in the stretched direction. The thickness is 19 +
    // 4 + 2 = 25 with the menu height of GetSystemMetrics.
    return bHorz ? CSize(bStretch ? 32767 : length, height) : CSize(length, bStretch ? 32767 : height);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // Stretching panes depend on the client width, so a new size moves panes that are already
    // drawn.
    Invalidate();
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawBorders(&dc, client);
    dc.SetBkMode(TRANSPARENT);
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    const std::vector<CRect> rects = PaneRects();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        CRect r = rects[i];
        if (!(pane.style & SBPS_NOBORDERS)) {
            // Swapping highlight and shadow makes a popped-out pane look raised and the others
            // sunken.
            const bool out = (pane.style & SBPS_POPOUT) != 0;
            dc.Draw3dRect(&r, GetSysColor(out ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW),
                          GetSysColor(out ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        }
        if (pane.style & SBPS_DISABLED)
            continue;  // a disabled pane shows no text
        r.DeflateRect(kPadding, 0);
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
        dc.DrawText(pane.text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SelectObject(oldFont);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    // Panes are never disabled for want of a handler: most have none.
    PaneCmdUI state(*this);
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // A pane with id 0 has no command to ask about, so its text and style change only through
        // direct calls.
        if (state.m_nID != 0)
            state.DoUpdate(pTarget, FALSE);
    }
}
