#include "ChartDC.h"

#include <memory>

namespace chartdc {

std::unique_ptr<CBrush>& PrintBrush()
{
    static std::unique_ptr<CBrush> brush;
    return brush;
}

std::unique_ptr<CPen>& PrintPen()
{
    static std::unique_ptr<CPen> pen;
    return pen;
}

COLORREF PenColor(CPen* pen)
{
    LOGPEN log{};
    return pen && pen->GetLogPen(&log) ? log.lopnColor : CLR_INVALID;
}

COLORREF BrushColor(CBrush* brush)
{
    LOGBRUSH log{};
    return brush && brush->GetLogBrush(&log) ? log.lbColor : CLR_INVALID;
}

}  // namespace chartdc

void CreatePrintObjects()
{
    if (!chartdc::PrintBrush())
        chartdc::PrintBrush() = std::make_unique<CBrush>(kPrintBackColor);
    if (!chartdc::PrintPen())
        chartdc::PrintPen() = std::make_unique<CPen>(PS_SOLID, 1, kPrintForeColor);
}

CBrush* GetPrintBrush()
{
    return chartdc::PrintBrush().get();
}

CPen* GetPrintPen()
{
    return chartdc::PrintPen().get();
}

CChartDC::CChartDC(CDC* other) : m_ownsHandle(0)
{
    if (other) {
        m_hDC = other->m_hDC;
        m_hAttribDC = other->m_hAttribDC;
        m_bPrinting = other->m_bPrinting;
    }
}

CChartDC::~CChartDC()
{
    // Dropped without deleting: the handles are the other device context's.
    if (!m_ownsHandle)
        m_hDC = m_hAttribDC = nullptr;
}

COLORREF CChartDC::SetBkColor(COLORREF color)
{
    if (m_bPrinting && !m_color)
        color = kPrintBackColor;
    return CDC::SetBkColor(color);
}

COLORREF CChartDC::SetTextColor(COLORREF color)
{
    if (m_bPrinting && (!m_color || color == 0xFFFFFF))
        color = kPrintForeColor;
    return CDC::SetTextColor(color);
}

bool CChartDC::SwapsPen(CPen* pen) const
{
    return m_bPrinting && GetPrintPen() && (!m_color || chartdc::PenColor(pen) == 0xFFFFFF);
}

bool CChartDC::SwapsBrush(CBrush* brush) const
{
    return m_bPrinting && GetPrintBrush() && (!m_color || chartdc::BrushColor(brush) == 0);
}

CPen* CChartDC::SelectPen(CPen* pen)
{
    return CDC::SelectObject(SwapsPen(pen) ? GetPrintPen() : pen);
}

CBrush* CChartDC::SelectBrush(CBrush* brush)
{
    return CDC::SelectObject(SwapsBrush(brush) ? GetPrintBrush() : brush);
}

HGDIOBJ CChartDC::SelectHandle(CGdiObject* object)
{
    return ::SelectObject(m_hDC, object ? object->m_hObject : HGDIOBJ());
}

void CChartDC::FillRect(const RECT* rect, CBrush* brush)
{
    CDC::FillRect(rect, SwapsBrush(brush) ? GetPrintBrush() : brush);
}

void CChartDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    if (m_bPrinting && (!m_color || color == 0))
        color = kPrintBackColor;
    CDC::FillSolidRect(rect, color);
}

void CChartDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
}

BOOL CChartDC::FillRgn(CRgn* region, CBrush* brush)
{
    return CDC::FillRgn(region, m_bPrinting && !m_color && GetPrintBrush() ? GetPrintBrush() : brush);
}
