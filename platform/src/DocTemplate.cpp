// Document templates and the document manager.
#include "kxplat/DocTemplate.h"

#include <algorithm>

#include "kxplat/Frame.h"

// Builds a document together with its frame and view from the runtime classes a template was
// given, and keeps each template's open documents in a list. OpenDocumentFile drives the sequence:
// create the document, create the frame with a context naming the view class, load or reset the
// data, then run the first update. The document and its template point at each other, so
// AddDocument and RemoveDocument change both sides together. The manager loads each template's
// resources as it is added and counts or closes documents across all templates.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

// Clearing the back pointers keeps a document that outlives the template from calling
// RemoveDocument on it in its own destructor.
CDocTemplate::~CDocTemplate()
{
    for (CDocument* doc : m_docList)
        doc->m_pDocTemplate = nullptr;
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

void CDocTemplate::LoadTemplate()
{
    // The handle tests make a second call harmless: a menu or table already loaded is kept, not
    // loaded over and leaked.
    if (!m_hMenuShared)
        m_hMenuShared = ::LoadMenu(m_nIDResource);
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAccelerators(m_nIDResource);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (!pDoc || pDoc->m_pDocTemplate == this)
        return;
    // A document sits in one template's list at a time, so it leaves the old list before joining
    // this one.
    if (pDoc->m_pDocTemplate)
        pDoc->m_pDocTemplate->RemoveDocument(pDoc);
    m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    const auto it = std::find(m_docList.begin(), m_docList.end(), pDoc);
    if (it == m_docList.end())
        return;
    m_docList.erase(it);
    pDoc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments()
{
    // The front is read afresh on each pass because closing erases from this very list, which
    // would upset an iterator.
    while (!m_docList.empty())
        m_docList.front()->OnCloseDocument();  // the document leaves the list when deleted
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* doc = DYNAMIC_DOWNCAST(CDocument, object);
    // An object of the wrong class is deleted here, since nobody else holds it yet.
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    if (!m_pFrameClass)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pCurrentFrame = pOther;
    context.m_pNewDocTemplate = this;
    // A frame whose window fails to come up deletes itself on the way out.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
    if (bMakeVisible)
        pFrame->ActivateFrame();
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate() = default;

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    // The frame may outlive a failed load only as long as it takes to close it.
    const BOOL autoDelete = doc->m_bAutoDelete;
    // While the frame is being made, a view that comes and goes must not delete the document
    // through RemoveView; the failure branch below deletes it itself.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    const BOOL loaded = lpszPathName ? doc->OnOpenDocument(lpszPathName) : doc->OnNewDocument();
    if (!loaded) {
        frame->DestroyWindow();  // its views go, and the last view deletes the document
        // The document may already be gone here, so its address is only compared with the list and
        // not followed.
        if (std::find(m_docList.begin(), m_docList.end(), doc) != m_docList.end())
            delete doc;  // a frame without views left it behind
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

CDocManager::CDocManager() = default;
CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (!pTemplate)
        return;
    pTemplate->LoadTemplate();
    m_templateList.emplace_back(pTemplate);
}

int CDocManager::GetOpenDocumentCount() const
{
    size_t count = 0;
    for (const auto& tmpl : m_templateList)
        count += tmpl->GetDocuments().size();
    return static_cast<int>(count);
}

void CDocManager::CloseAllDocuments()
{
    for (const auto& tmpl : m_templateList)
        tmpl->CloseAllDocuments();
}
