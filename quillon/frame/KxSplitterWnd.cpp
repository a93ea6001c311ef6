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

BOOL CKxSplitterWnd::LayoutProportional()
{
    RecalcLayout();
    return TRUE;
}

void CKxSplitterWnd::RecordShare(const RECT*) {}

BOOL CKxSplitterWnd::ReplacePane(CWnd* oldPane, CWnd* newPane)
{
    int row = 0;
    int col = 0;
    if (!newPane || !IsChildPane(oldPane, &row, &col))
        return FALSE;
    const int id = IdFromRowCol(row, col);
    oldPane->SetDlgCtrlID(0);
    newPane->SetParent(this);
    newPane->SetDlgCtrlID(id);
    RecalcLayout();
    return TRUE;
}
