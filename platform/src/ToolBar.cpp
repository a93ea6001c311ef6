// CToolBar: layout, drawing, the mouse and the buttons' command state.
#include "kxplat/ToolBar.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "kxplat/Input.h"
#include "kxplat/Menu.h"
#include "kxplat/Resources.h"
#include "kxplat/SystemMetrics.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// Used for a separator that has no width of its own in its image field.
constexpr int kSeparatorWidth = 8;
constexpr int kArrowWidth = 12;  // the drop-down part of a drop-down button
KxToolBarButtonPainter g_toolBarButtonPainter = nullptr;  // the program's push-button look, if any
constexpr int kBorder = 2;       // around the row of buttons
constexpr COLORREF kImageMaskColor = RGB(192, 192, 192);

// The command state of a button, for update handlers.
class ToolCmdUI final : public CCmdUI {
public:
    explicit ToolCmdUI(CToolBar& bar) : bar_(bar) {}
    void Enable(BOOL bOn) override
    {
        // Records that a handler has set the enabled state, whichever way it went.
        m_bEnableChanged = TRUE;
        Set(TBBS_DISABLED, !bOn);
    }
    void SetCheck(int nCheck) override
    {
        // The two bits exclude each other: 1 sets checked, 2 sets indeterminate, and any other
        // value clears both.
        Set(TBBS_CHECKED, nCheck == 1);
        Set(TBBS_INDETERMINATE, nCheck == 2);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    // Labels are changed through SetButtonText; an update handler's text leaves the button as it
    // is.
    void SetText(LPCSTR) override {}

private:
    void Set(UINT bit, bool on)
    {
        const UINT style = bar_.GetButtonStyle(static_cast<int>(m_nIndex));
        const UINT changed = on ? (style | bit) : (style & ~bit);
        // SetButtonStyle lays out and repaints the bar, so an update that changes nothing must not
        // reach it.
        if (changed != style)
            bar_.SetButtonStyle(static_cast<int>(m_nIndex), changed);
    }
    CToolBar& bar_;
};

}  // namespace

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID);
}

// The control style and the rectangle are ignored, so the TBSTYLE_FLAT that Create passes has no
// effect.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    // The window style keeps the window bits; the bar style the CBRS_ bits.
    const DWORD windowBits = dwStyle & 0xFFFF0000u & ~CBRS_GRIPPER;
    return CreateBar(nullptr, windowBits | WS_CHILD, dwStyle & 0x0000FFFFu, pParentWnd, nID);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; lpIDArray && i < nIDCount; ++i) {
        Button button;
        button.id = lpIDArray[i];
        if (button.id == ID_SEPARATOR)
            button.style = TBBS_SEPARATOR;
        else
            button.image = image++;
        m_buttons.push_back(button);
    }
    // The old indexes would point into the new set of buttons. They are reset directly, so no hot
    // item notification goes out.
    m_nHot = m_nPressed = -1;
    Layout();
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    m_ownImages.DeleteImageList();
    // The strip is cut into pictures m_sizeImage.cx wide, so the image size must be set before
    // this call.
    if (!m_ownImages.Create(nIDResource, m_sizeImage.cx, 0, kImageMaskColor))
        return FALSE;
    // Painting uses this handle. It belongs to m_ownImages here, whereas SetImageList stores one
    // that the caller provides.
    m_imageList = m_ownImages.m_hImageList;
    Invalidate();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const KxToolBarResource* resource = KxFindToolBar(nIDResource);
    if (!resource)
        return FALSE;
    const CSize image(resource->imageWidth, resource->imageHeight);
    // Sizes come first because LoadBitmap needs the picture width. A 16 x 15 picture gives a 23 x
    // 22 button.
    SetSizes(CSize(image.cx + 7, image.cy + 7), image);
    SetButtons(resource->items.data(), int(resource->items.size()));
    return LoadBitmap(nIDResource);
}

void CToolBar::SetImageList(HIMAGELIST imageList)
{
    m_imageList = imageList;
    int cx = 0, cy = 0;
    // If the list gives no size, for instance when it is null, the earlier picture size stays.
    if (ImageList_GetIconSize(imageList, &cx, &cy))
        m_sizeImage = CSize(cx, cy);
    Layout();
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    Layout();
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    // Returns the first match; separators are passed over even if their id equals the one sought.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind && !(m_buttons[i].style & TBBS_SEPARATOR))
            return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].id : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // An index out of range gives an empty rectangle. A hidden button has one of zero width at its
    // place in the row.
    if (lpRect)
        *lpRect = nIndex >= 0 && size_t(nIndex) < m_rects.size() ? m_rects[size_t(nIndex)] : CRect(0, 0, 0, 0);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    // Replaces the whole style, so a caller that changes one bit must merge it with GetButtonStyle
    // first, as ToolCmdUI does.
    m_buttons[size_t(nIndex)].style = nStyle;
    // The style decides the width of a hidden, drop-down or separator item, so the row is placed
    // again.
    Layout();
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    const bool valid = nIndex >= 0 && nIndex < GetCount();
    nID = valid ? m_buttons[size_t(nIndex)].id : 0;
    nStyle = valid ? m_buttons[size_t(nIndex)].style : 0;
    iImage = valid ? m_buttons[size_t(nIndex)].image : -1;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_buttons[size_t(nIndex)].id = nID;
    m_buttons[size_t(nIndex)].style = nStyle;
    // For a separator this is its width in pixels: 120 leaves a gap of 120 for a control, while 0
    // or less gives the default of 8.
    m_buttons[size_t(nIndex)].image = iImage;
    Layout();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_buttons[size_t(nIndex)].text = lpszText ? lpszText : "";
    Layout();
    return TRUE;
}

std::string CToolBar::GetButtonText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].text : std::string();
}

// Returns the previous hot index. A separator or an index out of range counts as no hot item, and
// setting the same item again sends and repaints nothing.
int CToolBar::SetHotItem(int nIndex)
{
    const int old = m_nHot;
    const int hot = nIndex >= 0 && nIndex < GetCount() && !(m_buttons[size_t(nIndex)].style & TBBS_SEPARATOR)
                        ? nIndex
                        : -1;
    if (hot == old)
        return old;
    // Stored before the notification, so a handler that moves the hot item again starts from the
    // new one.
    m_nHot = hot;
    NMTBHOTITEM info;
    // The notification carries command ids, not indexes; 0 stands for no item.
    info.idOld = old >= 0 ? int(m_buttons[size_t(old)].id) : 0;
    info.idNew = hot >= 0 ? int(m_buttons[size_t(hot)].id) : 0;
    Notify(TBN_HOTITEMCHANGE, info.hdr);
    Invalidate();
    return old;
}

// ---------------------------------------------------------------- layout and drawing
void CToolBar::PlaceButtons()
{
    m_rects.clear();
    int x = kBorder;
    std::optional<CClientDC> dc;
    // Labels can't be measured before the window exists; until then the buttons get their plain
    // width.
    if (m_hWnd)
        dc.emplace(this);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        const UINT style = GetLayoutStyle(int(i));
        // A separator's image is its width when set (the place of a control in the bar).
        const int separatorWidth = b.image > 0 ? b.image : kSeparatorWidth;
        int width = (style & TBBS_SEPARATOR) ? separatorWidth : m_sizeButton.cx;
        // Room for the label beside the picture, as the skinned painter draws them.
        const int picture = m_imageList && b.image >= 0 ? m_sizeImage.cx + 6 : 0;
        // With a 23 pixel button, a 16 pixel picture and a 40 pixel label this is max(23, 40 + 8 +
        // 22) = 70; a drop-down arrow makes it 82.
        if (!b.text.empty() && dc)
            width = std::max(width, int(dc->GetTextExtent(b.text).cx) + 8 + picture);
        if (style & TBBS_DROPDOWN)
            width += kArrowWidth;
        // Comes last so that it overrides the label and arrow widths.
        if (style & TBBS_HIDDEN)
            width = 0;
        m_rects.emplace_back(x, kBorder, x + width, kBorder + m_sizeButton.cy);
        x += width;
    }
}

void CToolBar::Layout()
{
    PlaceButtons();
    if (m_hWnd) {
        Invalidate();
        // A docked bar's new size may move its neighbours, so the frame lays them out again. A
        // floating bar leaves the frame alone.
        if (m_pDockSite && !IsFloating())
            m_pDockSite->RecalcLayout();
    }
}

CSize CToolBar::CalcDynamicLayout(int, DWORD dwMode)
{
    // Places the buttons again before measuring, since CalcFixedLayout reads its length from
    // m_rects.
    PlaceButtons();
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The last rectangle's right edge already includes the left border: two 23 pixel buttons end
    // at 48 and give a length of 50.
    const int length = m_rects.empty() ? 0 : m_rects.back().right + kBorder;
    const int thickness = m_sizeButton.cy + 2 * kBorder;
    // When stretched, 32767 asks for all the length there is; the thickness stays that of one row,
    // 26 for 22 pixel buttons.
    if (bHorz)
        return CSize(bStretch ? 32767 : length, thickness);
    return CSize(m_sizeButton.cx + 2 * kBorder, bStretch ? 32767 : length);
}

KxToolBarButtonPainter KxSetToolBarButtonPainter(KxToolBarButtonPainter painter)
{
    // Returns the painter used so far, so that the caller can put it back. Null selects the
    // built-in drawing, and bars on screen aren't repainted here.
    return std::exchange(g_toolBarButtonPainter, painter);
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawBorders(&dc, client);
    PaintDockBackground(&dc, client);
    // Keeps labels from painting a box over the dock background drawn just before.
    dc.SetBkMode(TRANSPARENT);
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    for (size_t i = 0; i < m_buttons.size() && i < m_rects.size(); ++i) {
        const Button& b = m_buttons[i];
        CRect r = m_rects[i];
        if (b.style & TBBS_HIDDEN)
            continue;
        if (b.style & TBBS_SEPARATOR) {
            dc.FillSolidRect(r.CenterPoint().x - 1, r.top + 2, 1, r.Height() - 4, GetSysColor(COLOR_BTNSHADOW));
            continue;
        }
        const bool disabled = (b.style & TBBS_DISABLED) != 0;
        // Checked buttons look the same as one held down with the mouse.
        const bool down = int(i) == m_nPressed || (b.style & (TBBS_CHECKED | TBBS_PRESSED));
        // A painter that returns true has drawn the button completely; false falls through to the
        // drawing below. Drop-down buttons skip it and get their arrow here.
        if (g_toolBarButtonPainter && !(b.style & TBBS_DROPDOWN) &&
            g_toolBarButtonPainter(dc, {r, b.text, m_imageList, b.image, int(i) == m_nHot, down, !disabled}))
            continue;
        // Draw3dRect takes the top left colour first, so dark before light looks sunken; the hot
        // button swaps them and looks raised.
        if (down)
            dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        else if (int(i) == m_nHot && !disabled)
            dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        // The picture and label are centred in the part left of the arrow.
        CRect face = r;
        if (b.style & TBBS_DROPDOWN) {
            face.right -= kArrowWidth;
            // The arrow: a small triangle in the right part.
            const int ax = face.right + kArrowWidth / 2, ay = r.CenterPoint().y;
            const COLORREF arrow = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
            // Three rows of 5, 3 and 1 pixels, each starting one pixel further right, form a
            // triangle pointing down.
            for (int row = 0; row < 3; ++row)
                dc.FillSolidRect(ax - 2 + row, ay - 1 + row, 5 - 2 * row, 1, arrow);
        }
        if (m_imageList && b.image >= 0) {
            // A pressed or checked picture moves one pixel right and down.
            const int offset = down ? 1 : 0;
            // Without a label the picture is centred in height; with one it sits 2 pixels below
            // the top, and the text goes to the bottom edge.
            ImageList_Draw(m_imageList, b.image, dc.GetSafeHdc(), face.CenterPoint().x - m_sizeImage.cx / 2 + offset,
                           face.top + (b.text.empty() ? (face.Height() - m_sizeImage.cy) / 2 : 2) + offset,
                           disabled ? ILD_BLEND50 : ILD_TRANSPARENT);
        }
        if (!b.text.empty()) {
            dc.SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
            dc.DrawText(b.text, &face, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    // The stock font is taken out of the device context before dc is destroyed.
    dc.SelectObject(oldFont);
}

// ---------------------------------------------------------------- the mouse
int CToolBar::HitTest(CPoint point) const
{
    for (size_t i = 0; i < m_rects.size() && i < m_buttons.size(); ++i)
        if (!(m_buttons[i].style & (TBBS_SEPARATOR | TBBS_HIDDEN)) && m_rects[i].PtInRect(point))
            return static_cast<int>(i);
    return -1;
}

// The index must be valid. A drop-down button from 2 to 37 has its arrow from x = 25 on.
bool CToolBar::OnArrow(int index, CPoint point) const
{
    return (m_buttons[size_t(index)].style & TBBS_DROPDOWN) && point.x >= m_rects[size_t(index)].right - kArrowWidth;
}

// Sends the notification and waits for the handler. The receiver casts the header back to the
// larger structure around it, which lives on the caller's stack and must not be kept. With no dock
// site nothing is sent.
void CToolBar::Notify(UINT code, NMHDR& header)
{
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = code;
    if (m_pDockSite)
        m_pDockSite->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// WM_COMMAND carries the low 16 bits of the id, with 0 in the high word. The delivery hook is used
// just for bars with a dock site; a bar in a dialog sends the message to its parent.
void CToolBar::SendCommand(UINT id)
{
    // A bar inside a dialog sends its commands to the dialog.
    CWnd* target = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetParent();
    if (!target)
        return;
    // A program that takes over command delivery gets the tool bar's commands too.
    if (const KxCommandDeliveryHook hook = KxCommandDelivery(); hook && m_pDockSite)
        hook(m_pDockSite->m_hWnd, id, std::string());
    else
        target->SendMessage(WM_COMMAND, MAKELONG(WORD(id), 0), static_cast<LPARAM>(m_hWnd.id));
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int index = HitTest(point);
    if (index < 0 || (m_buttons[size_t(index)].style & TBBS_DISABLED))
        return CControlBar::OnLButtonDown(nFlags, point);
    // The arrow acts on the press itself: m_nPressed stays unset and the mouse isn't captured, so
    // the release sends no command.
    if (OnArrow(index, point)) {
        NMTOOLBAR info;
        // This is the button's command id, not its index.
        info.iItem = static_cast<int>(m_buttons[size_t(index)].id);
        info.rcButton = m_rects[size_t(index)];
        Notify(TBN_DROPDOWN, info.hdr);
        return;
    }
    m_nPressed = index;
    // The release then arrives here even when the mouse has left the bar, and the pressed look can
    // be cleared.
    SetCapture();
    Invalidate();
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int pressed = m_nPressed;
    if (pressed < 0)
        return CControlBar::OnLButtonUp(nFlags, point);
    // Cleared before the command goes out, because its handler may open a dialog or rebuild the
    // buttons.
    m_nPressed = -1;
    ReleaseCapture();
    Invalidate();
    if (HitTest(point) != pressed)
        return;  // released elsewhere: no command
    Button& b = m_buttons[size_t(pressed)];
    // The check changes before SendCommand, so a handler that reads the button style sees the new
    // state.
    if (b.style & TBBS_CHECKBOX) {
        // A check group keeps one button checked; a check box toggles.
        if (b.style & TBBS_GROUP) {
            for (Button& other : m_buttons)
                if ((other.style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP)
                    other.style &= ~TBBS_CHECKED;
            b.style |= TBBS_CHECKED;
        } else {
            b.style ^= TBBS_CHECKED;
        }
    }
    // Must stay the last use of b: the handler may call SetButtons, which destroys the button it
    // refers to.
    SendCommand(b.id);
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // One request brings one leave message, so the flag avoids asking again on each move until
    // OnMouseLeave clears it. If the request fails, the next move tries again.
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track{};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    SetHotItem(HitTest(point));
    CControlBar::OnMouseMove(nFlags, point);
}

void CToolBar::OnMouseLeave()
{
    m_trackingLeave = false;
    // No move arrives once the mouse is outside, so the highlight has to be removed here.
    SetHotItem(-1);
    CControlBar::OnMouseLeave();
}

// ---------------------------------------------------------------- command state
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    ToolCmdUI state(*this);
    state.m_nIndexMax = static_cast<UINT>(m_buttons.size());
    // m_nIndex is both the loop counter and the button that ToolCmdUI changes, so it must be right
    // before DoUpdate runs.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Button& b = m_buttons[state.m_nIndex];
        // Separators have no command state, and their image field is a width.
        if (b.style & TBBS_SEPARATOR)
            continue;
        state.m_nID = b.id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
