#include "DrawTitle.h"

#include "ChartDC.h"
#include "KxView.h"

#include <PublicData.h>

namespace drawtitle {

CFont* TitleFont(int16_t id)
{
    CPublicData* settings = GetPublicData();
    FontItem* item = settings ? settings->GetFontItem(id) : nullptr;
    return item ? item->m_font.get() : nullptr;
}

}  // namespace drawtitle

IMPLEMENT_SERIAL(CDrawTitle, CKxDrawObj, 0)

CDrawTitle::CDrawTitle(const RECT& rect, const char* text, const COLORREF* color, UINT format)
    : CKxDrawObj(rect), m_text(text ? text : ""), m_color(color), m_format(format)
{
}

CDrawTitle::CDrawTitle() = default;

BOOL CDrawTitle::IsKindOfOwnClass() const
{
    return IsKindOf(RUNTIME_CLASS(CDrawTitle));
}

void CDrawTitle::Draw(CChartDC* dc, const RECT*)
{
    if (!dc)
        return;
    CFont* oldFont = nullptr;
    if (CFont* font = drawtitle::TitleFont(m_fontId))
        oldFont = dc->SelectObject(font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(m_color ? *m_color : 0xFFFFFF);
    CRect rect = m_rect;
    dc->DrawText(m_text, &rect, m_format);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CDrawTitle::SetText(const char* text, CKxView* view)
{
    m_text = text ? text : "";
    m_invalidRect = m_rect;
    if (view)
        view->RedrawObject(this);
}
