#include "DrawSplitter.h"

#include "ChartDC.h"
#include "CutBase.h"
#include "KxView.h"

#include <kxplat/Input.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

#include <algorithm>

namespace drawsplitter {

HCURSOR SizingCursor(bool vertical)
{
    static const HCURSOR vertCursor = KxLoadCursorResource(kIdcCursorSplitVertical);
    static const HCURSOR horzCursor = KxLoadCursorResource(kIdcCursorSplitHorizontal);
    const HCURSOR loaded = vertical ? vertCursor : horzCursor;
    return loaded ? loaded : KxLoadStandardCursor(vertical ? IDC_SIZEWE : IDC_SIZENS);
}

// The two edges a neighbour's side keeps apart, ordered.
void SetOrdered(LONG& low, LONG& high, LONG a, LONG b)
{
    low = std::min(a, b);
    high = std::max(a, b);
}

}  // namespace drawsplitter

CDrawSplitter::CDrawSplitter(const RECT& rect, CKxView* view, CCutBase* region, bool vertical)
    : CKxDrawObj(rect), m_vertical(vertical)
{
    m_pView = view;
    m_pData = region;
    m_dragDirection = vertical ? kDragHorizontal : kDragVertical;
}

CCutBase* CDrawSplitter::Region() const
{
    return static_cast<CCutBase*>(m_pData);
}

void CDrawSplitter::ClearSplitObjects()
{
    m_first.clear();
    m_second.clear();
    m_rect.SetRectEmpty();
}

void CDrawSplitter::DeleteContents()
{
    m_first.clear();
    m_second.clear();
    CKxDrawObj::DeleteContents();
}

BOOL CDrawSplitter::OnSetCursor(UINT flags, int, int)
{
    if (GetState() == 0 || flags != 0)
        return FALSE;
    SetCursor(drawsplitter::SizingCursor(m_vertical));
    return TRUE;
}

void CDrawSplitter::EraseBackground(CChartDC* dc)
{
    if (!dc)
        return;
    CBrush white(RGB(255, 255, 255));
    dc->FillRect(&m_rect, &white);
}

BOOL CDrawSplitter::IsNeighbour(int32_t id, BOOL firstSide) const
{
    const auto& side = firstSide ? m_first : m_second;
    return std::find(side.begin(), side.end(), id) != side.end();
}

int32_t CDrawSplitter::GetFirstNeighbour(bool firstSide) const
{
    const auto& side = firstSide ? m_first : m_second;
    return side.empty() ? -1 : side.front();
}

BOOL CDrawSplitter::GetDragClipRect(RECT* out, int, int)
{
    CCutBase* region = Region();
    CRect clip = m_rect;
    // The clip's low and high edges along the bar's direction of movement.
    LONG& low = m_vertical ? clip.left : clip.top;
    LONG& high = m_vertical ? clip.right : clip.bottom;
    for (int32_t id : m_first)
        if (CKxBase* neighbour = region ? region->GetChildById(id) : nullptr) {
            const LONG edge = (m_vertical ? neighbour->Rect().left : neighbour->Rect().top) + kSplitterMinExtent;
            low = std::min(low, edge);
        }
    for (int32_t id : m_second)
        if (CKxBase* neighbour = region ? region->GetChildById(id) : nullptr) {
            const LONG edge = (m_vertical ? neighbour->Rect().right : neighbour->Rect().bottom) - kSplitterMinExtent;
            high = std::max(high, edge);
        }
    if (low >= high)
        return FALSE;
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    if (!window)
        return FALSE;
    m_pView->LPtoDPRect(&clip);
    window->ClientToScreen(&clip);
    *out = clip;
    return TRUE;
}

void CDrawSplitter::RecalcLayout()
{
    CCutBase* region = Region();
    if (!region)
        return;
    CRect bar = m_rect;
    bar.NormalizeRect();
    for (int32_t id : m_first)
        if (CKxBase* neighbour = region->GetChildById(id)) {
            CRect rect = neighbour->Rect();
            rect.NormalizeRect();
            if (m_vertical)
                drawsplitter::SetOrdered(rect.left, rect.right, rect.left, bar.left - 1);
            else
                drawsplitter::SetOrdered(rect.top, rect.bottom, rect.top, bar.top - 1);
            neighbour->SetRect(rect);
        }
    for (int32_t id : m_second)
        if (CKxBase* neighbour = region->GetChildById(id)) {
            CRect rect = neighbour->Rect();
            rect.NormalizeRect();
            if (m_vertical)
                drawsplitter::SetOrdered(rect.left, rect.right, bar.right + 1, rect.right);
            else
                drawsplitter::SetOrdered(rect.top, rect.bottom, bar.bottom + 1, rect.bottom);
            neighbour->SetRect(rect);
        }
}

CDrawVertSplitter::CDrawVertSplitter(const RECT& rect, CKxView* view, CCutBase* region)
    : CDrawSplitter(rect, view, region, true)
{
}

int CDrawVertSplitter::AddLeftObject(CKxBase* object)
{
    if (!object)
        return 0;
    m_first.push_back(object->GetId());
    return 1;
}

int CDrawVertSplitter::AddRightObject(CKxBase* object)
{
    if (!object)
        return 0;
    m_second.push_back(object->GetId());
    return 1;
}

CDrawHorzSplitter::CDrawHorzSplitter(const RECT& rect, CKxView* view, CCutBase* region)
    : CDrawSplitter(rect, view, region, false)
{
}

int CDrawHorzSplitter::AddTopObject(CKxBase* object)
{
    if (!object)
        return 0;
    m_first.push_back(object->GetId());
    return 1;
}

int CDrawHorzSplitter::AddBottomObject(CKxBase* object)
{
    if (!object)
        return 0;
    m_second.push_back(object->GetId());
    return 1;
}
