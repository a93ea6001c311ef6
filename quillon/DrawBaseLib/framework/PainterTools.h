// Pens, brushes and fonts of one painter call: made from settings items,
// selected through the chart device context when the paint has one (so
// printing swaps them), and the previous ones selected again on every way out.
#pragma once

#include "ChartDC.h"

#include <SharedRecords.h>

#include <kxplat/Dc.h>

namespace kxpaint {

// A colour item's pen style: an item that is not a line draws solid.
inline int ItemPenStyle(const ColorItem& item)
{
    return item.m_value1 < 0 ? int(PS_SOLID) : item.m_value1;
}

class ScopedPen {
public:
    ScopedPen(CDC* dc, CPen* pen) : m_dc(dc)
    {
        auto* chart = dynamic_cast<CChartDC*>(dc);
        m_old = chart ? chart->SelectPen(pen) : dc->SelectObject(pen);
    }
    ~ScopedPen()
    {
        if (m_old)
            m_dc->SelectObject(m_old);
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    CDC* m_dc;
    CPen* m_old = nullptr;
};

class ScopedBrush {
public:
    ScopedBrush(CDC* dc, CBrush* brush) : m_dc(dc)
    {
        auto* chart = dynamic_cast<CChartDC*>(dc);
        m_old = chart ? chart->SelectBrush(brush) : dc->SelectObject(brush);
    }
    ~ScopedBrush()
    {
        if (m_old)
            m_dc->SelectObject(m_old);
    }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
    CDC* m_dc;
    CBrush* m_old = nullptr;
};

// A pen made for the scope and selected in it.
class ScopedNewPen {
public:
    ScopedNewPen(CDC* dc, int style, int width, COLORREF colour) : m_pen(style, width, colour), m_select(dc, &m_pen) {}
    // The colour item's style, width and colour.
    ScopedNewPen(CDC* dc, const ColorItem& item) : ScopedNewPen(dc, ItemPenStyle(item), item.m_value2, item.m_color) {}

private:
    CPen m_pen;
    ScopedPen m_select;
};

class ScopedFont {
public:
    ScopedFont(CDC* dc, CFont* font) : m_dc(dc), m_old(font ? dc->SelectObject(font) : nullptr) {}
    ~ScopedFont()
    {
        if (m_old)
            m_dc->SelectObject(m_old);
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    CDC* m_dc;
    CFont* m_old;
};

}  // namespace kxpaint
