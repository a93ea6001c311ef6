// CDocument: its views and its file.
#include "kxplat/Document.h"

#include <algorithm>

#include "kxplat/DocTemplate.h"
#include "kxplat/File.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Text.h"
#include "kxplat/View.h"

// Ties a document's lifetime to its views and moves its data between memory and file through
// Serialize. AddView and RemoveView keep the list and each view's back pointer in step, and
// removing the last view deletes the document when m_bAutoDelete is set. Opening and saving both
// finish by setting the path, which also sets the title, and clearing the modified flag.
IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Both sides are unhooked, so neither the template nor a surviving view keeps a pointer to the
    // dead document.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFile file;
    // The file is opened before the contents are cleared, so a path that cannot be opened leaves
    // the current data alone.
    if (!lpszPathName || !file.Open(lpszPathName, CFile::modeRead))
        return FALSE;
    DeleteContents();
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
    } catch (const CArchiveException&) {
        DeleteContents();  // a damaged file leaves no half-read data behind
        return FALSE;
    }
    SetPathName(lpszPathName);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    if (!lpszPathName)
        return FALSE;
    // Serializing into memory first means an archive error returns before the file on disk is
    // touched.
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        Serialize(ar);
        ar.Close();
    } catch (const CArchiveException&) {
        return FALSE;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
    if (!kx::ReplaceFileAtomically(lpszPathName, bytes))
        return FALSE;
    SetPathName(lpszPathName);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Closing a view's frame removes the view, and the last view deletes us.
    const BOOL autoDelete = m_bAutoDelete;
    // Without this, removing the last view would delete the document while the loop still uses its
    // members.
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame)
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // If the view already removed itself, RemoveView finds no match and returns without
        // following the pointer.
        RemoveView(view);  // a view without a window is still listed
    }
    DeleteContents();
    if (autoDelete)
        delete this;
}

void CDocument::SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }

void CDocument::SetPathName(LPCSTR lpszPathName)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    const size_t slash = kx::ReverseFindSeparator(m_strPathName);
    // With the last separator at index 4 the title starts at index 5; without a separator the
    // whole path is the title.
    SetTitle(slash == std::string::npos ? m_strPathName.c_str() : m_strPathName.c_str() + slash + 1);
}

void CDocument::AddView(CView* pView)
{
    if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    const auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // Callers must not touch the document after removing a view unless they have switched
    // m_bAutoDelete off.
    if (m_viewList.empty() && m_bAutoDelete)
        delete this;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    const std::vector<CView*> views = m_viewList;  // a view may change the list
    for (CView* view : views)
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}
