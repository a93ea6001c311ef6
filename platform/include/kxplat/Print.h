// Printing a view: CView::OnFilePrint asks for a printer (the print dialog),
// then draws each page through OnPrepareDC and OnPrint into a page-sized
// picture at screen resolution that goes to the printer; OnFilePrintPreview
// shows the same pages in a preview window. Views set the page range in
// OnPreparePrinting and stop early by clearing m_bContinuePrinting.
#pragma once

#include <memory>
#include <string>

#include "kxplat/Geometry.h"
#include "kxplat/Types.h"

class CDC;

#pragma GCC visibility push(default)

class CPrintInfo {
public:
    CPrintInfo() = default;

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range chosen in the print dialog (the whole document by default).
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;  // print without asking
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw;          // the page's printable area, in the DC's pixels
    std::string m_strPageDesc;

    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;  // unknown: pages print until m_bContinuePrinting is cleared
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    // Where the pages go (set by DoPreparePrinting); empty: the printer.
    std::string m_strOutputFile;
};

// Printing for windows that lay out their own pages instead of a view's: the
// client draws each page into a printing DC (IsPrinting) the size of the
// page's printable area at screen resolution.
class KxPrintClient {
public:
    virtual ~KxPrintClient() = default;
    // Sets the page range (m_nMaxPage) once the DC is known.
    virtual void BeginPrinting(CDC* dc, CPrintInfo* info) = 0;
    // FALSE stops the job and aborts the document.
    virtual BOOL PrintPage(CDC* dc, CPrintInfo* info) = 0;
    virtual void EndPrinting(CDC* dc, CPrintInfo* info) = 0;
};

enum class KxPrintResult { Printed, Cancelled, NoPrinter, Aborted };

// Asks for a printer (the print dialog, or the common-dialog hook, which may
// answer with a PDF file), then prints the client's pages under the name.
KxPrintResult KxPrintDocument(HWND owner, const std::string& documentName, KxPrintClient& client);

#pragma GCC visibility pop
