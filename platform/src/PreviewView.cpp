/*
 * Shows another view's printed pages on screen by running that view's printing callbacks against
 * memory contexts marked as printer pages. SetPrintView starts a session: it prepares printing,
 * counts the pages and goes to the first. OnDraw then works out the scale and has DrawPage render
 * each visible page at full size and shrink it. The commands change just the current page, the
 * page count shown or the zoom state, and repaint. EndPreview closes the session and must run
 * before the print view is let go.
 */
#include "kxplat/PreviewView.h"

#include <algorithm>

#include "DcState.h"
#include "kxplat/CmdUI.h"
#include "kxplat/GdiObjects.h"
#include "kxplat/WindowDc.h"

namespace kx::preview {

constexpr COLORREF kDeskColour = RGB(128, 128, 128);
constexpr COLORREF kPaperColour = RGB(255, 255, 255);
constexpr int kPaperGap = 8;
// A view that never ends its document is shown up to here.
constexpr UINT kMaxPreviewPages = 10000;
// Page scale of each zoom state, as a multiple of the scale that fits the page.
constexpr double kZoomFactors[] = {1.0, 1.5, 2.0};

}  // namespace kx::preview

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() { m_printInfo.m_bPreview = TRUE; }

CPreviewView::~CPreviewView() = default;

// Ends the running session first, so each OnBeginPrinting gets its OnEndPrinting. Passing null
// therefore just closes the preview and returns FALSE. If the new view declines in
// OnPreparePrinting, the preview is left empty.
BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    EndPreview();
    if (!pPrintView || !pPrintView->OnPreparePrinting(&m_printInfo))
        return FALSE;
    m_pPrintView = pPrintView;
    m_hPrintView = pPrintView->GetSafeHwnd();
    // CountPages calls through m_pPrintView, so the pointer must be set before it.
    m_nPageCount = CountPages();
    m_nCurrentPage = m_printInfo.GetMinPage();
    m_nPages = 1;
    m_nZoomState = ZOOM_OUT;
    if (GetSafeHwnd())
        Invalidate();
    return TRUE;
}

// Also opens the session by calling OnBeginPrinting, which may itself set the page range; that is
// why the range is read afterwards. A maximum below the minimum counts as no pages.
UINT CPreviewView::CountPages()
{
    const CSize size = PageSize();
    CClientDC screen(nullptr);
    CDC page;
    page.CreateCompatibleDC(&screen);
    kxdraw::MarkPrinterPage(page.GetSafeHdc(), QSize(size.cx, size.cy));
    m_printInfo.m_rectDraw = CRect(0, 0, size.cx, size.cy);
    m_pPrintView->OnBeginPrinting(&page, &m_printInfo);
    if (m_printInfo.GetMaxPage() != 0xFFFF)
        return m_printInfo.GetMaxPage() >= m_printInfo.GetMinPage()
                   ? m_printInfo.GetMaxPage() - m_printInfo.GetMinPage() + 1
                   : 0;
    // A document of unknown length lasts while the view continues.
    UINT count = 0;
    // Asks the view page by page. If it starts at 1 and clears the continue flag when prepared for
    // page 4, the count is 3.
    for (UINT at = m_printInfo.GetMinPage(); count < kx::preview::kMaxPreviewPages; ++at, ++count) {
        m_printInfo.m_nCurPage = at;
        m_pPrintView->OnPrepareDC(&page, &m_printInfo);
        if (!m_printInfo.m_bContinuePrinting)
            break;
    }
    // Restored because the probe may have ended with the flag cleared, and DrawPage passes the
    // same m_printInfo on.
    m_printInfo.m_bContinuePrinting = TRUE;
    return count;
}

// The window handle stands in for the view's lifetime: once that window is gone, the pointer is no
// longer used. A view that had no window counts as alive, so it must outlive the session.
bool CPreviewView::PrintViewAlive() const { return m_pPrintView && (!m_hPrintView || ::IsWindow(m_hPrintView)); }

void CPreviewView::EndPreview()
{
    if (PrintViewAlive()) {
        CClientDC screen(nullptr);
        CDC page;
        page.CreateCompatibleDC(&screen);
        m_pPrintView->OnEndPrinting(&page, &m_printInfo);
    }
    m_pPrintView = nullptr;
    m_hPrintView = nullptr;
}

void CPreviewView::OnDestroy()
{
    EndPreview();
    CView::OnDestroy();
}

// The view draws at the page's full pixel size and the result is then stretched into the paper
// rectangle, so its layout does not depend on the zoom.
void CPreviewView::DrawPage(CDC* pDC, UINT pageNumber, const CRect& paper)
{
    const CSize size = PageSize();
    CDC page;
    CBitmap bitmap;
    if (!page.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, size.cx, size.cy))
        return;
    CBitmap* old = page.SelectObject(&bitmap);
    kxdraw::MarkPrinterPage(page.GetSafeHdc(), QSize(size.cx, size.cy));
    page.FillSolidRect(0, 0, size.cx, size.cy, kx::preview::kPaperColour);
    page.m_bPrinting = TRUE;
    m_printInfo.m_nCurPage = pageNumber;
    m_printInfo.m_rectDraw = CRect(0, 0, size.cx, size.cy);
    // OnPrepareDC comes before OnPrint so that the view can set up the context for the page number
    // stored above.
    m_pPrintView->OnPrepareDC(&page, &m_printInfo);
    m_pPrintView->OnPrint(&page, &m_printInfo);
    page.m_bPrinting = FALSE;
    pDC->SetStretchBltMode(HALFTONE);
    pDC->StretchBlt(paper.left, paper.top, paper.Width(), paper.Height(), &page, 0, 0, size.cx, size.cy, SRCCOPY);
    // The bitmap is destroyed before the page context, being declared later, so it must be
    // deselected first.
    page.SelectObject(old);
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kx::preview::kDeskColour);
    if (!PrintViewAlive() || m_nPageCount == 0)
        return;
    const CSize size = PageSize();
    const int gap = kx::preview::kPaperGap;
    // Near the end fewer pages may be left than asked for: on page 5 of 5 in two-page mode, 5 - (5
    // - 1) = 1 is shown. The page commands keep the current page in range, so shown is at least 1
    // and can be divided by.
    const UINT shown = std::min<UINT>(m_nPages, m_nPageCount - (m_nCurrentPage - m_printInfo.GetMinPage()));
    // The tighter direction decides. For two 1000 x 1500 pages in an 824 x 766 client, height
    // allows 750 / 1500 = 0.5 and width 800 / 2000 = 0.4, so 0.4 is used. The floor of 0.05 keeps
    // the scale positive in a tiny window.
    const double fit = std::max(0.05, std::min(double(client.Height() - 2 * gap) / size.cy,
                                               double(client.Width() - gap * (shown + 1)) / (double(size.cx) * shown)));
    const double scale = fit * kx::preview::kZoomFactors[m_nZoomState];
    const int width = int(size.cx * scale), height = int(size.cy * scale);
    // Unzoomed pages sit in the middle; zoomed ones from the top left.
    const int totalWidth = int(shown) * width + int(shown - 1) * gap;
    int left = m_nZoomState == ZOOM_OUT ? client.left + (client.Width() - totalWidth) / 2 : client.left + gap;
    const int top = m_nZoomState == ZOOM_OUT ? client.top + (client.Height() - height) / 2 : client.top + gap;
    for (UINT i = 0; i < shown; ++i, left += width + gap)
        DrawPage(pDC, m_nCurrentPage + i, CRect(left, top, left + width, top + height));
}

void CPreviewView::OnNextPage()
{
    // Stops when the last page is already visible: with 5 pages shown in pairs, page 4 is the
    // furthest start. OnUpdateNextPage uses the same test, and the two must stay in step.
    if (m_nCurrentPage + m_nPages - 1 < m_printInfo.GetMinPage() + m_nPageCount - 1) {
        ++m_nCurrentPage;
        Invalidate();
    }
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > m_printInfo.GetMinPage()) {
        --m_nCurrentPage;
        Invalidate();
    }
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState < ZOOM_IN) {
        ++m_nZoomState;
        // Zoomed pages are shown singly; OnUpdateNumPageChange disables the two-page command until
        // the view is fully zoomed out.
        m_nPages = 1;
        Invalidate();
    }
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > ZOOM_OUT) {
        --m_nZoomState;
        Invalidate();
    }
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 1 ? 2 : 1;
    Invalidate();
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nCurrentPage + m_nPages - 1 < m_printInfo.GetMinPage() + m_nPageCount - 1);
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nCurrentPage > m_printInfo.GetMinPage()); }

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState < ZOOM_IN); }

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState > ZOOM_OUT); }

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nPageCount > 1);
}
