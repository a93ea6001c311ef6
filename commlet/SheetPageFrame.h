// The frame right of the setup sheet's tree: a caption strip with the page's
// icon and title over a gradient, and a message area that says why no page
// shows.
#pragma once

#include <kxplat/Dc.h>
#include <kxplat/ImageList.h>
#include <kxplat/Window.h>

#include <string>

namespace commlet {

class CSheetPageFrame {
public:
    virtual ~CSheetPageFrame() = default;

    virtual BOOL CreateFrame(DWORD style, const RECT& rect, CWnd* parent, UINT id) = 0;
    virtual CWnd* FrameWindow() = 0;
    virtual void ShowTitle(bool show);
    virtual void SetTitleHeight(int height);
    virtual void SetTitle(const std::string& text, HICON icon);
    virtual void SetNoteText(const std::string& text);
    virtual void SetNoteFormat(UINT format);
    virtual void PaintFrame(CDC& dc);
    virtual CRect NoteRect();
    virtual void PaintNote(CDC& dc, const CRect& rect, const std::string& text, UINT format);
    virtual CRect TitleRect();
    virtual void PaintTitle(CDC& dc, const CRect& rect, const std::string& text, HICON icon);

    bool TitleShown() const { return m_showTitle; }
    int TitleHeight() const { return m_titleHeight; }
    const std::string& Title() const { return m_title; }
    const std::string& NoteText() const { return m_noteText; }

protected:
    // The area the title strip and the note share, and whether a theme
    // narrowed it to the tab pane's content.
    CRect ContentRect(bool& themed);
    // Repaints the title strip or the note area once the window exists.
    void InvalidateArea(const CRect& area);
    // Draws the caption's icon at the left of the strip; its width, 0 without one.
    virtual int DrawTitleIcon(CDC&, const CRect&) { return 0; }

    bool m_showTitle = false;
    int m_titleHeight = 0;
    std::string m_title;
    HICON m_titleIcon;
    std::string m_noteText;
    UINT m_noteFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
};

class CSheetPageFrameWnd : public CWnd, public CSheetPageFrame {
public:
    BOOL CreateFrame(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    CWnd* FrameWindow() override { return this; }
    void SetTitle(const std::string& text, HICON icon) override;
    // The caption's icon, when one could be kept.
    bool HasTitleIcon() const { return m_iconList.GetSafeHandle() && m_iconList.GetImageCount() == 1; }

protected:
    int DrawTitleIcon(CDC& dc, const CRect& rect) override;
    afx_msg void OnPaint() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) override;
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_iconList;
};

// Fills the rectangle column by column, each channel running linearly from
// the left colour to the right one.
void FillColumnGradient(CDC& dc, const CRect& rect, COLORREF left, COLORREF right);

} // namespace commlet
