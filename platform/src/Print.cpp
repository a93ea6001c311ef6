// Printing and preview of a view: each page is drawn by the view into a
// page-sized memory bitmap at screen resolution, which then goes to the
// printer (or a PDF file) or into the preview window.
#include <QDialogButtonBox>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>

#include "PrinterChoice.h"
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "CommonDialogRun.h"
#include "DcState.h"
#include "GdiTable.h"
#include "kxplat/Print.h"
#include "kxplat/PreviewView.h"
#include "kxplat/Text.h"
#include "kxplat/View.h"

namespace {

// Turns a page layout into bitmap pixels: a paint area 8 inches wide gives a bitmap 768 pixels
// wide.
constexpr int kScreenDpi = 96;
// A view that never ends its document stops here.
constexpr UINT kMaxPages = 10000;

// The printer the last print dialog chose, used by the print run that follows it.
std::unique_ptr<QPrinter>& ChosenPrinter()
{
    // Empty until DoPreparePrinting stores a printer, and empty again once OnFilePrint has moved
    // it out, so one choice serves one run.
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// A memory DC over a page-sized bitmap, for the life of one print run.
class PageCanvas {
public:
    // The initialisers run in the order the members are declared, and each needs the one before:
    // the bitmap is made from dc_, and old_ keeps what the bitmap replaced.
    explicit PageCanvas(QSize size)
        : size_(size), dc_(CreateCompatibleDC(HDC())), bitmap_(CreateCompatibleBitmap(dc_, size.width(), size.height())),
          old_(SelectObject(dc_, HGDIOBJ(bitmap_.id)))
    {
        kxdraw::MarkPrinterPage(dc_, size);
    }
    ~PageCanvas()
    {
        // By the rules of GDI a bitmap still selected into a DC cannot be deleted, so the old one
        // goes back first.
        SelectObject(dc_, old_);
        DeleteObject(HGDIOBJ(bitmap_.id));
        DeleteDC(dc_);
    }
    // A copy would delete the same DC and bitmap a second time.
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    CDC* Dc() const { return CDC::FromHandle(dc_); }
    void Clear() { Dc()->FillSolidRect(0, 0, size_.width(), size_.height(), RGB(255, 255, 255)); }
    QImage Picture() const
    {
        const auto pixels = kxdraw::FindAs<kxdraw::BitmapObject>(HGDIOBJ(bitmap_.id));
        // A deep copy, because the next page is drawn over the same bitmap and the preview keeps
        // its pictures after the canvas is gone.
        return pixels ? pixels->image.copy() : QImage();
    }

private:
    QSize size_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

QSize PageSizeOf(const QPrinter& printer) { return printer.pageLayout().paintRectPixels(kScreenDpi).size(); }

// Runs the view's printing steps and hands each page's picture to take.
template <class Take>
void DrawPages(CView& view, CPrintInfo& info, QSize pageSize, Take take)
{
    PageCanvas canvas(pageSize);
    view.OnBeginPrinting(canvas.Dc(), &info);
    // Read only after OnBeginPrinting, so a view can still set its page range there. Starting at
    // page 3, the run ends at page 10002 or at the last page of info, whichever comes first.
    const UINT last = std::min(info.GetToPage(), info.GetFromPage() + kMaxPages - 1);
    for (UINT page = info.GetFromPage(); page <= last; ++page) {
        info.m_nCurPage = page;
        // Set again for each page, since the view gets info by pointer and may have changed the
        // rectangle.
        info.m_rectDraw = CRect(0, 0, pageSize.width(), pageSize.height());
        canvas.Clear();
        view.OnPrepareDC(canvas.Dc(), &info);
        // A view that finds its end only while printing clears this flag in OnPrepareDC. That page
        // is neither drawn nor handed to take, but OnEndPrinting still runs to match
        // OnBeginPrinting.
        if (!info.m_bContinuePrinting)
            break;
        view.OnPrint(canvas.Dc(), &info);
        take(page, canvas.Picture());
    }
    view.OnEndPrinting(canvas.Dc(), &info);
}

// The preview window: the pages one below the other.
int ShowPreview(const std::vector<QImage>& pages, HWND owner)
{
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8(u8"打印预览"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* scroll = new QScrollArea;
    auto* sheet = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheet);
    for (const QImage& page : pages) {
        auto* label = new QLabel;
        label->setPixmap(QPixmap::fromImage(page));
        label->setFrameShape(QFrame::Box);
        sheetLayout->addWidget(label);
    }
    // The sheet goes in only after its labels are laid out, because the scroll area sizes the
    // widget when it takes it.
    scroll->setWidget(sheet);
    layout->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so the box reports it through rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(900, 700);
    return kx::dialogs::RunModal(dialog, owner);
}

}  // namespace

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
// Without an override each page gets the same OnDraw output, as the page number in CPrintInfo is
// not passed on.
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

namespace kx::printing {

// The printer the user chose, or null when the choice was cancelled.
std::unique_ptr<QPrinter> AskForPrinter(HWND owner, CPrintInfo* pInfo)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    KxCommonDialogRequest request;
    request.kind = KxCommonDialogKind::Print;
    request.owner = owner;
    // A last page of 0xFFFF is treated as unknown and reported as 0. Pages 2 to 5 give 5 - 2 + 1 =
    // 4.
    request.pageCount = pInfo->GetMaxPage() == 0xFFFF ? 0 : int(pInfo->GetMaxPage() - pInfo->GetMinPage() + 1);
    int answer = IDCANCEL;
    // The hook is asked before m_bDirect is looked at, so it answers for direct printing too. With
    // no hook and m_bDirect set, the printer is returned with its defaults.
    if (kx::dialogs::AskHook(request, &answer)) {
        if (answer != IDOK)
            return nullptr;
        pInfo->m_strOutputFile = request.outputFile;
        if (!request.outputFile.empty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(kx::dialogs::PathToQt(request.outputFile));
        }
    } else if (!pInfo->m_bDirect) {
        // The dialog writes the user's settings into this printer, which is why the range and
        // output file are read back from it below.
        QPrintDialog dialog(printer.get());
        if (pInfo->GetMaxPage() != 0xFFFF)
            dialog.setMinMax(int(pInfo->GetMinPage()), int(pInfo->GetMaxPage()));
        if (kx::dialogs::RunModal(dialog, owner) != QDialog::Accepted)
            return nullptr;
        // With another choice, such as all pages, the range already in pInfo stays.
        if (printer->printRange() == QPrinter::PageRange) {
            pInfo->m_nFromPage = UINT(printer->fromPage());
            pInfo->m_nToPage = UINT(printer->toPage());
        }
        pInfo->m_strOutputFile = kx::dialogs::PathFromQt(printer->outputFileName());
    }
    return printer;
}

}  // namespace kx::printing

using kx::printing::AskForPrinter;

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    if (pInfo->m_bPreview)
        return TRUE;  // the preview needs no printer
    std::unique_ptr<QPrinter> printer = AskForPrinter(m_hWnd, pInfo);
    if (!printer)
        return FALSE;
    // The BOOL result cannot carry the printer, so it waits here for OnFilePrint.
    ChosenPrinter() = std::move(printer);
    return TRUE;
}

// Does for a client what OnFilePrint does for a view, but keeps its printer local instead of going
// through ChosenPrinter.
KxPrintResult KxPrintDocument(HWND owner, const std::string& documentName, KxPrintClient& client)
{
    CPrintInfo info;
    const std::unique_ptr<QPrinter> printer = AskForPrinter(owner, &info);
    if (!printer)
        return KxPrintResult::Cancelled;
    printer->setDocName(QString::fromStdString(kx::GbkToUtf8(documentName)));
    // Declared after the printer so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    QPainter painter;
    if (!painter.begin(printer.get()))
        return KxPrintResult::NoPrinter;
    const QSize pageSize = PageSizeOf(*printer);
    // The same area as pageSize, but in printer pixels; drawImage stretches the bitmap to it. At
    // 600 dpi, 768 bitmap pixels cover 4800 printer pixels.
    const QRect target = printer->pageLayout().paintRectPixels(printer->resolution());
    PageCanvas canvas(pageSize);
    CDC* dc = canvas.Dc();
    dc->m_bPrinting = TRUE;
    info.m_rectDraw = CRect(0, 0, pageSize.width(), pageSize.height());
    client.BeginPrinting(dc, &info);
    bool aborted = false;
    const UINT last = std::min(info.GetToPage(), info.GetFromPage() + kMaxPages - 1);
    for (UINT page = info.GetFromPage(); page <= last; ++page) {
        info.m_nCurPage = page;
        info.m_rectDraw = CRect(0, 0, pageSize.width(), pageSize.height());
        canvas.Clear();
        if (!client.PrintPage(dc, &info)) {
            aborted = true;
            break;
        }
        // painter.begin has already opened the first page. Later pages are opened only after
        // PrintPage succeeds, so a refused page leaves no blank sheet.
        if (page != info.GetFromPage())
            printer->newPage();
        painter.drawImage(QRect(QPoint(0, 0), target.size()), canvas.Picture());
    }
    client.EndPrinting(dc, &info);
    dc->m_bPrinting = FALSE;
    if (aborted) {
        printer->abort();
        return KxPrintResult::Aborted;
    }
    painter.end();
    return KxPrintResult::Printed;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    // An override of OnPreparePrinting can return TRUE without calling DoPreparePrinting, and then
    // there is no printer to use.
    if (!OnPreparePrinting(&info) || !ChosenPrinter())
        return;
    const std::unique_ptr<QPrinter> printer = std::move(ChosenPrinter());
    QPainter painter;
    if (!painter.begin(printer.get()))
        return;
    const QRect target = printer->pageLayout().paintRectPixels(printer->resolution());
    bool first = true;
    DrawPages(*this, info, PageSizeOf(*printer), [&](UINT, const QImage& page) {
        if (!first)
            printer->newPage();
        first = false;
        painter.drawImage(QRect(QPoint(0, 0), target.size()), page);
    });
    painter.end();
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    // Must be set before OnPreparePrinting, where it makes DoPreparePrinting succeed without
    // asking for a printer.
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    // Nothing is printed on this one; it only supplies the default page layout.
    QPrinter layout(QPrinter::ScreenResolution);
    std::vector<QImage> pages;
    DrawPages(*this, info, PageSizeOf(layout), [&pages](UINT, const QImage& page) { pages.push_back(page); });
    KxCommonDialogRequest request;
    request.kind = KxCommonDialogKind::PrintPreview;
    request.owner = m_hWnd;
    request.pageCount = static_cast<int>(pages.size());
    int answer = IDCANCEL;
    // The window opens only when no hook took the request.
    if (!kx::dialogs::AskHook(request, &answer))
        ShowPreview(pages, m_hWnd);
}

CSize CPreviewView::PageSize()
{
    const QSize size = PageSizeOf(QPrinter(QPrinter::ScreenResolution));
    return CSize(size.width(), size.height());
}
