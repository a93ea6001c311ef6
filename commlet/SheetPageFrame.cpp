/*
 * Paints a frame made of a title strip above a note area, from stored texts, a height and a text
 * format. The setters store a value and invalidate the rectangle it affects; the repaint then runs
 * through OnEraseBkgnd, OnPaint and PaintFrame. NoteRect and TitleRect both start from ContentRect
 * and are worked out afresh on each use, so they follow the window size and the visual style.
 * Erasing has to come before painting, because the title gradient takes its end colour from the
 * background already drawn.
 */
#include "SheetPageFrame.h"

#include "ThemeApi.h"

#include <kxplat/GdiObjects.h>
#include <kxplat/Picture.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WidgetWindow.h>
#include <kxplat/WindowDc.h>

namespace commlet {

namespace {

constexpr int kFrameTabPane = 9;  // the tab control's pane in the visual styles
constexpr int kFrameIconLeft = 3;
constexpr int kFrameTextGap = 2;

// The theme data of the tab control while it lives.
class TabTheme {
public:
    // The handle stays null when visual styles are off or no data opens, so callers test Get() and
    // use the plain client area or background instead.
    explicit TabTheme(HWND window)
        : m_theme(ThemeApi().IsThemeActive() ? ThemeApi().OpenThemeData(window, L"Tab") : nullptr)
    {
    }
    ~TabTheme()
    {
        if (m_theme)
            ThemeApi().CloseThemeData(m_theme);
    }
    // A copy would close the same theme handle a second time.
    TabTheme(const TabTheme&) = delete;
    TabTheme& operator=(const TabTheme&) = delete;
    HTHEME Get() const { return m_theme; }

private:
    HTHEME m_theme;
};

} // namespace

// Both end columns are drawn, so the one at rect.right gets exactly the right colour. With a span
// of 100 and red going from 0 to 200, the column 25 pixels in has t = 0.25 and red 50. A span of 0
// is kept out of the division: its single column takes the left colour.
void FillColumnGradient(CDC& dc, const CRect& rect, COLORREF left, COLORREF right)
{
    const int span = rect.right - rect.left;
    for (int x = rect.left; x <= rect.right; ++x) {
        const double t = span > 0 ? double(x - rect.left) / span : 0.0;
        auto channel = [t](int from, int to) { return int(from + (to - from) * t); };
        CPen pen(PS_SOLID, 1,
                 RGB(channel(GetRValue(left), GetRValue(right)), channel(GetGValue(left), GetGValue(right)),
                     channel(GetBValue(left), GetBValue(right))));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(x, rect.top);
        dc.LineTo(x, rect.bottom);
        // The pen leaves the DC before its destructor runs, since GDI does not delete a pen that
        // is still selected.
        dc.SelectObject(old);
    }
}

void CSheetPageFrame::InvalidateArea(const CRect& area)
{
    CWnd* window = FrameWindow();
    if (window && window->m_hWnd)
        window->InvalidateRect(&area, TRUE);
}

void CSheetPageFrame::ShowTitle(bool show)
{
    m_showTitle = show;
    InvalidateArea(TitleRect());
}

void CSheetPageFrame::SetTitleHeight(int height)
{
    m_titleHeight = height;
    InvalidateArea(TitleRect());
}

void CSheetPageFrame::SetTitle(const std::string& text, HICON icon)
{
    m_title = text;
    m_titleIcon = icon;
    InvalidateArea(TitleRect());
}

void CSheetPageFrame::SetNoteText(const std::string& text)
{
    m_noteText = text;
    InvalidateArea(NoteRect());
}

void CSheetPageFrame::SetNoteFormat(UINT format)
{
    m_noteFormat = format;
    InvalidateArea(NoteRect());
}

void CSheetPageFrame::PaintFrame(CDC& dc)
{
    if (m_showTitle)
        PaintTitle(dc, TitleRect(), m_title, m_titleIcon);
    PaintNote(dc, NoteRect(), m_noteText, m_noteFormat);
}

CRect CSheetPageFrame::ContentRect(bool& themed)
{
    themed = false;
    CRect client;
    CWnd* window = FrameWindow();
    if (!window || !window->m_hWnd)
        return client;
    window->GetClientRect(&client);
    TabTheme theme(window->m_hWnd);
    if (theme.Get()) {
        CClientDC dc(window);
        RECT content{};
        if (ThemeApi().GetThemeBackgroundContentRect(theme.Get(), dc.GetSafeHdc(), kFrameTabPane, 0, client, content)) {
            themed = true;
            return CRect(content);
        }
    }
    return client;
}

CRect CSheetPageFrame::NoteRect()
{
    bool themed = false;
    CRect rect = ContentRect(themed);
    if (m_showTitle) {
        CRect client;
        FrameWindow()->GetClientRect(&client);
        // The strip's bottom is measured from the client top under a theme too, so the note
        // follows it: a height of 20 ends the strip at 20 and starts the note at 21.
        rect.top = (themed ? client.top : rect.top) + m_titleHeight + 1;
    }
    return rect;
}

CRect CSheetPageFrame::TitleRect()
{
    bool themed = false;
    CRect rect = ContentRect(themed);
    if (!FrameWindow() || !FrameWindow()->m_hWnd)
        return rect;
    CRect client;
    FrameWindow()->GetClientRect(&client);
    const int top = themed ? client.top : rect.top;
    // The sides and the top come from the content area, the bottom from the client top when
    // themed. With content starting at 3 and a height of 20 the strip covers 3 to 20. A hidden
    // title gives an empty rectangle.
    rect.bottom = m_showTitle ? top + m_titleHeight : rect.top;
    return rect;
}

void CSheetPageFrame::PaintNote(CDC& dc, const CRect& rect, const std::string& text, UINT format)
{
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect area = rect;
    dc.DrawText(text, &area, format);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

void CSheetPageFrame::PaintTitle(CDC& dc, const CRect& rect, const std::string& text, HICON)
{
    // GetPixel is evaluated before the first column is drawn, so the gradient fades into the
    // erased background.
    FillColumnGradient(dc, rect, GetSysColor(COLOR_INACTIVECAPTION), dc.GetPixel(rect.right - 1, rect.top));
    const int iconWidth = DrawTitleIcon(dc, rect);
    // A 16 pixel icon puts the text 21 pixels from the left edge; without an icon the offset is 2.
    CRect textRect(rect.left + (iconWidth > 0 ? iconWidth + kFrameIconLeft : 0) + kFrameTextGap, rect.top, rect.right,
                   rect.bottom);
    const COLORREF oldColour = dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CGdiObject* oldFont = dc.SelectStockObject(SYSTEM_FIXED_FONT);
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
}

// ---------------------------------------------------------------- the window

BEGIN_MESSAGE_MAP(CSheetPageFrameWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CSheetPageFrameWnd::CreateFrame(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    const LPCSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, KxLoadStandardCursor(IDC_ARROW),
                                                 GetSysColorBrush(COLOR_BTNFACE));
    return Create(className, "Page Frame", style, rect, parent, id);
}

void CSheetPageFrameWnd::SetTitle(const std::string& text, HICON icon)
{
    // The list is rebuilt from nothing, so it holds one image at most, which is what HasTitleIcon
    // tests for. A null icon or a failed add leaves no list, and the title is drawn without an
    // icon.
    m_iconList.DeleteImageList();
    const SIZE size = icon ? KxGetIconSize(icon) : SIZE{0, 0};
    if (size.cx > 0 && size.cy > 0 && m_iconList.Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 1, 1)
        && m_iconList.Add(icon) < 0)
        m_iconList.DeleteImageList();
    CSheetPageFrame::SetTitle(text, icon);
}

int CSheetPageFrameWnd::DrawTitleIcon(CDC& dc, const CRect& rect)
{
    if (!HasTitleIcon())
        return 0;
    int width = 0, height = 0;
    ImageList_GetIconSize(m_iconList, &width, &height);
    m_iconList.Draw(&dc, 0, CPoint(kFrameIconLeft, rect.top + (rect.Height() - height) / 2), ILD_TRANSPARENT);
    return width;
}

void CSheetPageFrameWnd::OnPaint()
{
    CPaintDC dc(this);
    PaintFrame(dc);
}

BOOL CSheetPageFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    TabTheme theme(m_hWnd);
    if (theme.Get()) {
        CRect client;
        GetClientRect(&client);
        ThemeApi().DrawThemeBackground(theme.Get(), pDC->GetSafeHdc(), kFrameTabPane, 0, client);
        return TRUE;
    }
    return CWnd::OnEraseBkgnd(pDC);
}

} // namespace commlet
