// Printing, print preview and picture export of the base page view: one
// page with a header and a footer band.
#include "KxBaseView.h"

#include "QuorPrintWnd.h"

#include <ChartDC.h>
#include <DibFile.h>
#include <KxGridCtrl.h>
#include <PrintPageSettings.h>
#include <PublicData.h>
#include <RegisteredMessages.h>

#include <kxplat/MessageBox.h>
#include <kxplat/Print.h>
#include <kxplat/Resources.h>
#include <kxplat/WindowDc.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kPrintMeasureText = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kPrintMeasureLength = 52;
constexpr int16_t kPrintFontId = 2016;
constexpr int16_t kPrintFooterFontId = 2017;
constexpr UINT kAppTitleString = 57346;

// The result is borrowed from the settings font item, so callers must not delete it. Null means
// the public data, the item or its font is absent, and each caller then does without that font.
CFont* PrintFontItem(int16_t id)
{
    CPublicData* data = GetPublicData();
    FontItem* item = data ? data->FontMember(id) : nullptr;
    return item ? item->m_font.get() : nullptr;
}

// A copy of a settings font, bold when asked; the default font without one.
void MakePrintFont(int16_t id, bool bold, CFont& out)
{
    // Working on a copied LOGFONT lets the weight change without touching the shared settings
    // font.
    LOGFONT logFont{};
    if (CFont* font = PrintFontItem(id))
        font->GetLogFont(&logFont);
    else
        logFont.lfHeight = 14;
    if (bold)
        logFont.lfWeight = FW_BOLD;
    out.CreateFontIndirect(&logFont);
}

void DrawPrintLine(CDC* dc, int left, int y, int right)
{
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(left, y);
    dc->LineTo(right, y);
    // The old pen goes back before the local one is destroyed, since GDI does not delete a pen
    // that is still selected.
    dc->SelectObject(old);
}

}  // namespace

// Walks up from the parent, never the view itself, and takes the first non-empty window text. With
// no titled ancestor the result is empty.
std::string CKxBaseView::GetPageTitle()
{
    for (CWnd* window = GetParent(); window; window = window->GetParent()) {
        std::string text;
        window->GetWindowText(text);
        if (!text.empty())
            return text;
    }
    return {};
}

std::string CKxBaseView::GetAppTitle()
{
    std::string title;
    if (!KxLoadString(kAppTitleString, title))
        title = "Quillon";
    return title;
}

int CKxBaseView::GetPrintTopMargin() { return GetPrintPageSettings()->topMargin; }

BOOL CKxBaseView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // A grid counts its pages once it knows the printer's page.
    if (!GetPrintGrid())
        pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CKxBaseView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    // A grid does its own page setup, so the view's character and page sizes stay untouched on
    // this path.
    if (CKxGridCtrl* grid = GetPrintGrid()) {
        grid->OnBeginPrinting(pDC, pInfo);
        return;
    }
    CFont* old = nullptr;
    if (CFont* font = PrintFontItem(kPrintFontId))
        old = pDC->SelectObject(font);
    const CSize measured = pDC->GetTextExtent(kPrintMeasureText, kPrintMeasureLength);
    m_nCharHeight = measured.cy;
    // Average character width: an extent of 364 over 52 characters gives 7. The floor of 1 keeps
    // the width usable when the extent is tiny.
    m_nCharWidth = std::max<int>(measured.cx / kPrintMeasureLength, 1);
    m_nPrinterWidth = std::max(pDC->GetDeviceCaps(HORZRES), 1);
    m_nPrinterHeight = std::max(pDC->GetDeviceCaps(VERTRES), 1);
    // The logical page is the drawn width plus eight character widths, and its height follows the
    // printer's proportions so that shapes are not stretched. With a width of 1000, characters 10
    // wide and a 2100 by 2970 printer, the page is 1080 by 1527. The floors of 1 above keep the
    // divisor from being zero.
    m_nPageWidth = pInfo->m_rectDraw.Width() + 8 * m_nCharWidth;
    m_nPageHeight = MulDiv(m_nPageWidth, m_nPrinterHeight, m_nPrinterWidth);
    pInfo->SetMaxPage(1);
    pInfo->m_nCurPage = 1;
    if (old)
        pDC->SelectObject(old);
}

void CKxBaseView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    if (CKxGridCtrl* grid = GetPrintGrid()) {
        // A page the grid cannot print ends the job.
        if (!grid->OnPrint(pDC, pInfo))
            pInfo->m_bContinuePrinting = FALSE;
        return;
    }
    // A copy, because the rectangle is converted and shrunk below, while OnBeginPrinting derives
    // the page width from the one in pInfo on every call.
    CRect kept = pInfo->m_rectDraw;
    // Measures again for the DC actually being printed on, so OnPrint also works when called
    // directly. It restores the DC's font before returning, hence the new selection below.
    OnBeginPrinting(pDC, pInfo);
    CFont* old = nullptr;
    if (CFont* font = PrintFontItem(kPrintFontId))
        old = pDC->SelectObject(font);
    const PrintPageSettings& settings = *GetPrintPageSettings();
    const auto setMapping = [&] {
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(m_nPageWidth, m_nPageHeight);
        pDC->SetViewportExt(m_nPrinterWidth, m_nPrinterHeight);
    };
    setMapping();
    pDC->SetWindowOrg(-settings.leftMargin - 4 * m_nCharWidth, 0);
    const CRect header(0, settings.topMargin, m_nPageWidth - 4 * m_nCharWidth,
                       settings.topMargin + 2 * m_nCharHeight);
    PrintPageHeader(pDC, pInfo, header);

    LPtoDPRect(&kept);
    // The negative origin puts logical y 0 at the header's bottom edge, so the chart starts just
    // below the header line. With a top margin of 30 and characters 20 high, that is 70 units down
    // the page.
    pDC->SetWindowOrg(-settings.leftMargin - 4 * m_nCharWidth, -header.bottom);
    kept.right -= 2 * settings.leftMargin;
    // Keeps the chart's area clear of both margins and of the footer band, which is two character
    // heights tall.
    kept.bottom -= 2 * settings.topMargin + 2 * m_nCharHeight;
    {
        CChartDC chart(pDC);
        DrawPlaceholder(&chart);
        DrawObjects(&chart, &kept);
    }
    // Sets the mapping afresh so the footer does not depend on what the chart drawing left in the
    // DC.
    setMapping();
    const CRect footer(0, 0, m_nPageWidth - 4 * m_nCharWidth, 2 * m_nCharHeight);
    // Moves logical y 0 to two character heights above the page's bottom. With a page height of
    // 1527 and characters 20 high the origin is -1487, so the band's 0 to 40 covers 1487 to 1527.
    pDC->SetWindowOrg(-settings.leftMargin - 4 * m_nCharWidth, 2 * m_nCharHeight - m_nPageHeight);
    PrintPageFooter(pDC, pInfo, footer);
    pDC->SetWindowOrg(0, 0);
    if (old)
        pDC->SelectObject(old);
}

void CKxBaseView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // Only a grid has anything to finish; the chart path puts its font back within each call.
    if (CKxGridCtrl* grid = GetPrintGrid(); grid && pDC && pInfo)
        grid->OnEndPrinting(pDC, pInfo);
}

void CKxBaseView::PrintPageHeader(CDC* pDC, CPrintInfo* pInfo, CRect band)
{
    (void)pInfo;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    CFont font;
    MakePrintFont(kPrintFontId, false, font);
    CFont* old = pDC->SelectObject(&font);
    const std::string& header = GetPrintPageSettings()->title;
    RECT centre = band;
    // A title from the print settings wins over the page's window text.
    pDC->DrawText(header.empty() ? GetPageTitle() : header, &centre, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    CFont bold;
    MakePrintFont(kPrintFontId, true, bold);
    // The return value is ignored on purpose: old must keep the DC's original font, so that
    // neither local font is still selected when it is destroyed.
    pDC->SelectObject(&bold);
    RECT right = band;
    pDC->DrawText(GetAppTitle(), &right, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(old);
    DrawPrintLine(pDC, band.left, band.bottom, band.right);
}

void CKxBaseView::PrintPageFooter(CDC* pDC, CPrintInfo* pInfo, CRect band)
{
    DrawPrintLine(pDC, band.left, band.top, band.right);
    CFont bold;
    MakePrintFont(kPrintFooterFontId, true, bold);
    CFont* old = pDC->SelectObject(&bold);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    // Drops the text half a character height below the line. The height comes from
    // OnBeginPrinting, which must have run first.
    band.OffsetRect(0, m_nCharHeight / 2);
    DrawPrintFooterTexts(pDC, band, static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
    pDC->SelectObject(old);
}

// The parameters carry pointers to the DC and the print info. OnPrint draws nothing unless both
// are present, and on a chart page it does its own measuring, so no earlier OnBeginPrinting is
// needed.
LRESULT CKxBaseView::OnPrintMessage(WPARAM wParam, LPARAM lParam)
{
    auto* dc = reinterpret_cast<CDC*>(wParam);
    auto* info = reinterpret_cast<CPrintInfo*>(lParam);
    if (dc || info)
        OnPrint(dc, info);
    return 0;
}

void CKxBaseView::OnFilePrintPreview()
{
    // A view keeps one preview: while its window exists, the command shows it again instead of
    // opening another.
    if (m_pPreviewFrame && ::IsWindow(m_pPreviewFrame->GetSafeHwnd())) {
        m_pPreviewFrame->ShowWindow(SW_SHOWNORMAL);
        return;
    }
    m_pPreviewFrame = nullptr;
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* owner = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    // The information views print as they stand: no margins or title.
    const CRuntimeClass* infoView = CRuntimeClass::FromName("CViewInfo");
    // The class is looked up by name, so its header is not needed here. If no such class is
    // registered, the settings stay editable.
    const bool settingsEditable = !(infoView && IsKindOf(infoView));
    m_pPreviewFrame = CQuorPrintWnd::Open(owner, &m_pPreviewFrame, this, settingsEditable);
    if (!m_pPreviewFrame)
        hooks.messageBox("命令失败。");
}

BOOL CKxBaseView::WriteViewBitmap(const std::string& file, CWnd* window, int)
{
    // The window only supplies the DC that the bitmap is made compatible with; the size and the
    // drawing come from this view.
    CWnd* source = window ? window : this;
    if (!source->GetSafeHwnd())
        return FALSE;
    CRect area;
    GetClientArea(&area);
    if (area.IsRectEmpty())
        return FALSE;
    CClientDC target(source);
    CDC memory;
    CBitmap bitmap;
    // The bitmap is made from the window's DC because a new memory DC holds a monochrome bitmap,
    // and one compatible with it would lose the colours.
    if (!memory.CreateCompatibleDC(&target) || !bitmap.CreateCompatibleBitmap(&target, area.Width(), area.Height()))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    // Prepares the mapping before the clip box is read, because GetClipBox answers in logical
    // units.
    OnPrepareDC(&memory);
    {
        CChartDC chart(&memory);
        CRect clip;
        memory.GetClipBox(&clip);
        FillBackground(&chart, &clip);
        DrawPlaceholder(&chart);
        DrawObjects(&chart, &area);
    }
    // The bitmap must leave the DC before its bits are read, as GDI requires for GetDIBits, and
    // before its destructor deletes it.
    memory.SelectObject(old);
    HGLOBAL dib = CreateDIBFromBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()), 0, nullptr);
    if (!dib)
        return FALSE;
    // A file that cannot be written is a failed export, not a success.
    const bool saved = SaveDIBToFile(file, dib);
    // The DIB's memory belongs to this method and is freed whether or not the save succeeded.
    GlobalFree(dib);
    return saved ? TRUE : FALSE;
}
