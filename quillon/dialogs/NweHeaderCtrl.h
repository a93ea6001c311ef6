// The heading row of the options ladder. It paints its items itself (button
// face with highlight and shadow edges) and has fixed widths: it offers no
// divider to drag, so the user cannot resize the ladder's columns.
#pragma once

#include <kxplat/Window.h>

#include <string>
#include <vector>

struct NweHeaderItem {
    std::string text;
    int width = 0;
    int format = 0;  // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER
};

// The DrawText alignment of a column format.
UINT NweTextAlignment(int format);

// A plain window keeps no font of its own: the ladder's controls keep the
// one they are given (WM_SETFONT, WM_GETFONT).
class CNweFontWnd : public CWnd {
protected:
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM wParam, LPARAM lParam);
    virtual void OnFontChanged() {}
    DECLARE_MESSAGE_MAP()

private:
    HFONT m_hFont{};
};

class CNweHeaderCtrl : public CNweFontWnd {
public:
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetItems(std::vector<NweHeaderItem> items);
    const std::vector<NweHeaderItem>& Items() const { return m_items; }
    int GetItemCount() const { return int(m_items.size()); }
    // The item's rectangle in client coordinates (shifted by the scroll offset).
    CRect GetItemRect(int item) const;
    int TotalWidth() const;
    // The horizontal scroll position of the list under the heading.
    void SetScrollOffset(int offset);
    int ScrollOffset() const { return m_nOffset; }
    // Height of a heading row in the window's font.
    int PreferredHeight();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnFontChanged() override { Invalidate(); }

private:
    std::vector<NweHeaderItem> m_items;
    int m_nOffset = 0;
};
