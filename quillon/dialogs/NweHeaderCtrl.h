// The heading row of the options ladder. It paints its items itself (button
// face with highlight and shadow edges, an optional picture from its image
// list two pixels before the title) and has fixed widths: it offers no
// divider to drag, so the user cannot resize the ladder's columns.
#pragma once

#include <kxplat/Window.h>

#include <string>
#include <vector>

class CImageList;

struct NweHeaderItem {
    std::string text;
    int width = 0;
    int format = 0;  // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER
    int image = -1;  // -1: none
};

class CNweHeaderCtrl : public CWnd {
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
    void SetImageList(CImageList* images) { m_pImages = images; }
    // Height of a heading row in the window's font.
    int PreferredHeight();

    // Paints the row into a DC whose origin is the control's top left.
    void Paint(CDC& dc, const CRect& client);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // A plain window keeps no font of its own: these keep the one it is given.
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    HFONT m_hFont{};
    std::vector<NweHeaderItem> m_items;
    int m_nOffset = 0;
    CImageList* m_pImages = nullptr;
};
