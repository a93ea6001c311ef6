#include "KxSplitterWnd.h"

IMPLEMENT_DYNAMIC(CKxSplitterWnd, CSplitterWnd)

void CKxSplitterWnd::SetBorderStyle(int style, COLORREF colour, COLORREF secondColour)
{
    m_borderStyle = style;
    m_borderColour = colour;
    m_secondBorderColour = secondColour;
    if (m_hWnd)
        Invalidate();
}
