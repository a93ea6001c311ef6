// The HTML engine's editing view: a view whose document is edited in place
// (design mode) or shown read-only (browse mode). The engine's windows are
// the children "Shell Embedding" (id 0xE900) > "Shell DocObject View" >
// "Internet Explorer_Server", the edit surface that takes the keyboard: it
// types, breaks paragraphs, deletes, cuts, copies and pastes through the
// document's DOM operations, so the program always sees the edited document.
//
// A window object may hook the surface (as a subclass would): it then sees
// the surface's messages first and passes what it leaves on with
// KxCallEditSurfaceProc.
#pragma once

#include <memory>

#include "kxplat/HtmlEditing.h"
#include "kxplat/HtmlView.h"

#pragma GCC visibility push(default)

namespace kx::html {
class EditSurface;
}

class KxEditSurfaceHook {
public:
    virtual ~KxEditSurfaceHook() = default;
    // Input on its way to the surface; TRUE swallows it.
    virtual BOOL PreTranslateSurfaceMessage(MSG* pMsg) = 0;
    virtual LRESULT SurfaceWindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The surface is going away.
    virtual void OnSurfaceDestroyed() {}
};

// FALSE when the window is not an edit surface or is hooked already; a null hook removes it.
BOOL KxHookEditSurface(HWND surface, KxEditSurfaceHook* hook);
// The surface's own handling of a message, past its hook.
LRESULT KxCallEditSurfaceProc(HWND surface, UINT message, WPARAM wParam, LPARAM lParam);

// The first child window after childAfter (null: from the first) with the
// class name and window text given (null matches any).
HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);

class CHtmlEditView : public CView {
    DECLARE_DYNAMIC(CHtmlEditView)
public:
    CHtmlEditView();
    ~CHtmlEditView() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;

    const std::shared_ptr<kx::html::EditDocument>& GetEditDocument() const { return m_document; }
    // Opens an empty document for "about:blank"; OnNavigateComplete2 follows
    // from the message loop. Other addresses are offered to OnBeforeNavigate2
    // and not loaded: the editor edits what the program gives it.
    void Navigate2(LPCSTR lpszURL);
    BOOL GetBusy() const { return m_busy ? TRUE : FALSE; }
    // Shows the document again after the program changed it.
    void RefreshLayout();
    // Renders the view (PNG), for tests and previews.
    BOOL SaveSnapshot(LPCSTR pngPath) const;

    virtual void OnBeforeNavigate2(LPCSTR lpszURL, BOOL* pbCancel);
    virtual void OnNavigateComplete2(LPCSTR lpszURL);
    // The engine asks the host to update its user interface (the selection or the content changed).
    virtual HRESULT OnUpdateUI();

    void OnDraw(CDC*) override {}

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    friend class kx::html::EditSurface;
    std::shared_ptr<kx::html::EditDocument> m_document;
    std::unique_ptr<CWnd> m_embedding;
    std::unique_ptr<CWnd> m_documentView;
    std::unique_ptr<kx::html::EditSurface> m_surface;
    bool m_busy = false;
};

#pragma GCC visibility pop
