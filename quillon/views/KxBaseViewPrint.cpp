// Printing, print preview and picture export of the base page view: one
// page with a header and a footer band.
#include "KxBaseView.h"

#include "QuorPrintWnd.h"

#include <ChartDC.h>
#include <DibFile.h>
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
constexpr UINT kPreviewCaptionString = 57344;
constexpr UINT kPreviewResource = 426;

CFont* PrintFontItem(int16_t id)
{
    CPublicData* data = GetPublicData();
    FontItem* item = data ? data->FontMember(id) : nullptr;
    return item ? item->m_font.get() : nullptr;
}

// A copy of a settings font, bold when asked; the default font without one.
void MakePrintFont(int16_t id, bool bold, CFont& out)
{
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
    dc->SelectObject(old);
}

}  // namespace

std::string FormatPrintPageFooter(int page, int pageCount)
{
    char text[64];
    std::snprintf(text, sizeof text, "第 %d 页,共 %d 页", page, pageCount);
    return text;
}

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
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CKxBaseView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    CFont* old = nullptr;
    if (CFont* font = PrintFontItem(kPrintFontId))
        old = pDC->SelectObject(font);
    const CSize measured = pDC->GetTextExtent(kPrintMeasureText, kPrintMeasureLength);
    m_nCharHeight = measured.cy;
    m_nCharWidth = std::max<int>(measured.cx / kPrintMeasureLength, 1);
    m_nPrinterWidth = std::max(pDC->GetDeviceCaps(HORZRES), 1);
    m_nPrinterHeight = std::max(pDC->GetDeviceCaps(VERTRES), 1);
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
    CRect kept = pInfo->m_rectDraw;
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
    pDC->SetWindowOrg(-settings.leftMargin - 4 * m_nCharWidth, -header.bottom);
    kept.right -= 2 * settings.leftMargin;
    kept.bottom -= 2 * settings.topMargin + 2 * m_nCharHeight;
    {
        CChartDC chart(pDC);
        DrawPlaceholder(&chart);
        DrawObjects(&chart, &kept);
    }
    setMapping();
    const CRect footer(0, 0, m_nPageWidth - 4 * m_nCharWidth, 2 * m_nCharHeight);
    pDC->SetWindowOrg(-settings.leftMargin - 4 * m_nCharWidth, 2 * m_nCharHeight - m_nPageHeight);
    PrintPageFooter(pDC, pInfo, footer);
    pDC->SetWindowOrg(0, 0);
    if (old)
        pDC->SelectObject(old);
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
    pDC->DrawText(header.empty() ? GetPageTitle() : header, &centre, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    CFont bold;
    MakePrintFont(kPrintFontId, true, bold);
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
    band.OffsetRect(0, m_nCharHeight / 2);
    RECT left = band;
    pDC->DrawText(FormatPrintPageFooter(static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage())),
                  &left, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04i/%02i/%02i-%02i:%02i:%02i", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    RECT right = band;
    pDC->DrawText(stamp, &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(old);
}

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
    if (m_pPreviewFrame && ::IsWindow(m_pPreviewFrame->GetSafeHwnd())) {
        m_pPreviewFrame->ShowWindow(SW_SHOWNORMAL);
        return;
    }
    m_pPreviewFrame = nullptr;
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* owner = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    auto* frame = new CQuorPrintWnd(owner, &m_pPreviewFrame, this);
    if (!frame->LoadPreview()) {
        delete frame;
        hooks.messageBox("命令失败。");
        return;
    }
    m_pPreviewFrame = frame;
}

BOOL CKxBaseView::WriteViewBitmap(const std::string& file, CWnd* window, int)
{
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
    if (!memory.CreateCompatibleDC(&target) || !bitmap.CreateCompatibleBitmap(&target, area.Width(), area.Height()))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    OnPrepareDC(&memory);
    {
        CChartDC chart(&memory);
        CRect clip;
        memory.GetClipBox(&clip);
        FillBackground(&chart, &clip);
        DrawPlaceholder(&chart);
        DrawObjects(&chart, &area);
    }
    memory.SelectObject(old);
    HGLOBAL dib = CreateDIBFromBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()), 0, nullptr);
    if (!dib)
        return FALSE;
    // A file that cannot be written is a failed export, not a success.
    const bool saved = SaveDIBToFile(file, dib);
    GlobalFree(dib);
    return saved ? TRUE : FALSE;
}

// ---------------------------------------------------------------- preview frame

const UINT CQuorPrintWnd::kMenuCommands[6] = {58116, 58114, 58115, 58117, 58118, 58112};

CQuorPrintWnd::CQuorPrintWnd(CWnd* owner, CQuorPrintWnd** slot, CKxBaseView* view)
    : m_owner(owner), m_slot(slot), m_view(view)
{
}

CQuorPrintWnd::~CQuorPrintWnd()
{
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
}

BOOL CQuorPrintWnd::LoadPreview()
{
    std::string caption;
    if (!KxLoadString(kPreviewCaptionString, caption))
        caption = "打印预览";
    if (!Create(nullptr, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE, CRect(60, 60, 700, 820),
                m_owner, 0))
        return FALSE;
    static const char* const labels[6] = {"打印", "下一页", "前一页", "放大", "缩小", "关闭"};
    CMenu popup;
    popup.CreatePopupMenu();
    for (size_t i = 0; i < 6; ++i)
        popup.AppendMenu(MF_STRING, kMenuCommands[i], labels[i]);
    m_menu.CreateMenu();
    m_menu.AppendMenu(MF_POPUP, popup.Detach().id, "操作");
    SetMenu(&m_menu);
    (void)kPreviewResource;
    return TRUE;
}

void CQuorPrintWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(128, 128, 128));
    if (!m_view)
        return;
    // The page as the printer gets it, on white paper.
    CRect paper = client;
    paper.DeflateRect(16, 16);
    dc.FillSolidRect(&paper, RGB(255, 255, 255));
    CPrintInfo info;
    info.m_bPreview = TRUE;
    info.m_rectDraw = CRect(0, 0, paper.Width(), paper.Height());
    dc.SetViewportOrg(paper.left, paper.top);
    m_view->OnPrint(&dc, &info);
    dc.SetViewportOrg(0, 0);
}

BOOL CQuorPrintWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case 58112:
        DestroyWindow();
        return TRUE;
    case 58116:
        if (m_view)
            m_view->OnFilePrint();
        return TRUE;
    case 58114:
    case 58115:
    case 58117:
    case 58118:
        return TRUE;  // the page view prints one page at one scale
    default:
        return CFrameWnd::OnCommand(wParam, lParam);
    }
}

void CQuorPrintWnd::PostNcDestroy()
{
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
    delete this;
}
