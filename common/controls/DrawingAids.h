// Small drawing aids of the flat menus, tool bar and menu button: a buffered
// DC that paints off screen and copies back, scoped GDI selections, and a
// mouse-hover tracker.
#pragma once

#include <memory>

#include "kxplat/Dc.h"
#include "kxplat/GdiObjects.h"
#include "kxplat/ImageList.h"
#include "kxplat/Geometry.h"
#include "kxplat/Types.h"

// A memory DC over a rectangle of a target DC (its clip box when the
// rectangle is empty); the rectangle is copied back on destruction.
class CBufferDC : public CDC {
public:
    CBufferDC(CDC* target, const RECT& rect = CRect(0, 0, 0, 0));
    ~CBufferDC() override;
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    const CRect& Area() const { return m_rect; }

private:
    CDC* m_target;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
};

// Each selects its object on construction and restores the previous one
// (deleting its own) on destruction.
class CScopedPen {
public:
    CScopedPen(CDC* dc, COLORREF color, int width = 1);
    ~CScopedPen();
    CScopedPen(const CScopedPen&) = delete;
    CScopedPen& operator=(const CScopedPen&) = delete;
    void Color(COLORREF color);

private:
    CDC* m_dc;
    int m_width;
    CPen m_pen;
    CPen* m_old;
};

// A colour of -1 selects the null brush.
class CScopedBrush {
public:
    CScopedBrush(CDC* dc, COLORREF color);
    ~CScopedBrush();
    CScopedBrush(const CScopedBrush&) = delete;
    CScopedBrush& operator=(const CScopedBrush&) = delete;
    void Color(COLORREF color);

private:
    void Create(COLORREF color);

    CDC* m_dc;
    CBrush m_brush;
    HGDIOBJ m_old;
};

// A copy of the DC's font in the wanted weight (700 or 400), only when the
// current weight differs.
class CScopedBoldFont {
public:
    CScopedBoldFont(CDC* dc, bool bold);
    ~CScopedBoldFont();
    CScopedBoldFont(const CScopedBoldFont&) = delete;
    CScopedBoldFont& operator=(const CScopedBoldFont&) = delete;

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
};

// A stock font and, optionally, a text colour.
class CScopedStockFont {
public:
    CScopedStockFont(CDC* dc, int stockFont, COLORREF textColor = CLR_INVALID);
    ~CScopedStockFont();
    CScopedStockFont(const CScopedStockFont&) = delete;
    CScopedStockFont& operator=(const CScopedStockFont&) = delete;
    void Color(COLORREF color) { m_dc->SetTextColor(color); }

private:
    CDC* m_dc;
    HGDIOBJ m_oldFont;
    COLORREF m_oldColor;
};

// A command picture of the flat look: first, when wanted, its silhouette in
// one colour; then, when wanted, the picture itself. Offsets run from the
// origin down and right, so a lifted picture sits up-left of its shadow.
struct FlatPictureLook {
    bool silhouette = false;
    int silhouetteOffset = 3;
    COLORREF silhouetteColor = 0;
    bool picture = true;
    int pictureOffset = 3;
};
void DrawFlatPicture(CDC& dc, HIMAGELIST images, int image, CPoint origin, CSize size, const FlatPictureLook& look);

// Hover state of a window, asking for WM_MOUSELEAVE while hovering. Kept
// naturally aligned: it lives inside controls and is never stored.
class CMouseHoverTracker {
public:
    enum : WORD { InvalidateOnChange = 1, FrameChangedOnChange = 2 };

    void Attach(HWND hwnd, WORD options)
    {
        m_hwnd = hwnd;
        m_options = options;
    }
    // hwnd null: the attached window.
    void OnMouseMove(HWND hwnd = HWND());
    void OnMouseLeave(HWND hwnd = HWND());
    bool IsHovering() const { return m_hovering != 0; }

private:
    void Refresh(HWND hwnd) const;

    HWND m_hwnd;
    HWND m_tracked;
    WORD m_options = 0;
    BYTE m_hovering = 0;
};
