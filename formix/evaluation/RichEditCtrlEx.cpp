/*
 * Implements the report's text control: AppendText adds coloured runs at the end, and ClearAll
 * empties it.
 */
#include "RichEditCtrlEx.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/WidgetWindow.h>

IMPLEMENT_DYNAMIC(CRichEditCtrlEx, CRichEditCtrl)

BOOL CRichEditCtrlEx::Create(CWnd* parent, UINT id)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | ES_READONLY | ES_MULTILINE;
    if (!CRichEditCtrl::Create(style, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    SetFont(CFont::FromHandle(HFONT(::GetStockObject(DEFAULT_GUI_FONT))), TRUE);
    return TRUE;
}

void CRichEditCtrlEx::ClearAll()
{
    SetReadOnly(FALSE);
    // The range 0 to -1 selects the whole text, so replacing it with an empty string deletes
    // everything.
    SetSel(0, -1);
    ReplaceSel("");
    SetReadOnly(TRUE);
}

void CRichEditCtrlEx::AppendText(const std::string& text, uint32_t colour)
{
    // The empty selection at the end takes the colour first, and the text inserted there then
    // picks it up.
    SetSel(-1, -1);
    CHARFORMAT format;
    format.dwMask = CFM_COLOR;
    format.dwEffects = 0;  // automatic colour off
    format.crTextColor = colour;
    SetSelectionCharFormat(format);
    ReplaceSel(text.c_str());
}
