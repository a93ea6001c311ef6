// The print preview window of a page view: a frame of its own holding the
// program's preview view. The frame clears its owner's pointer to it when it
// goes, so the next preview command builds a new one.
#pragma once

#include <kxplat/Frame.h>

class CQuorNewsPreView;

class CQuorPrintWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CQuorPrintWnd)
public:
    CQuorPrintWnd() = default;
    // pageFrame: gets the focus back on close; slot: where the view keeps
    // this window; view: the view being previewed.
    CQuorPrintWnd(CWnd* pageFrame, CQuorPrintWnd** slot, CView* view);
    ~CQuorPrintWnd() override;

    // Opens a preview window showing the view's pages; the margins and the
    // title are editable when asked. Null when the window cannot be made.
    static CQuorPrintWnd* Open(CWnd* pageFrame, CQuorPrintWnd** slot, CView* view, bool settingsEditable);
    CQuorNewsPreView* GetPreviewView() const;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    BOOL CreateFrame();
    BOOL CreatePreviewView(bool settingsEditable);

    CWnd* m_pageFrame = nullptr;
    CQuorPrintWnd** m_slot = nullptr;
    CView* m_view = nullptr;
};
