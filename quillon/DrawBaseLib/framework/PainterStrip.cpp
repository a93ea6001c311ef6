// The title strip's icon buttons, the highlighted title cell and the lookups
// of a figure's group and of its neighbours there.
#include "FigurePainter.h"

#include "KxMinuteFigure.h"
#include "ObjectGroup.h"

#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/ImageList.h>

#include <algorithm>

namespace kxstrip {

constexpr int kButtonWidth = 16;
constexpr uint32_t kStripFramed = 0x800;
constexpr uint32_t kOptionAltIcon = 0x80;
// The title bar's highlight cell has no width of its own.
constexpr int kTitleHighlightWidth = 0;

struct StripButton {
    int answer;
    int icon;
};

// The buttons the flags ask for, in their order from the strip's start.
std::vector<StripButton> ButtonsOf(uint32_t flags)
{
    std::vector<StripButton> buttons;
    if (flags & 0x20)
        buttons.push_back({0x20, 12});
    if (flags & 0x100)
        buttons.push_back({0x100, 9});
    else if (flags & 0x200)
        buttons.push_back({0x200, 70});
    if (flags & 0x80)
        buttons.push_back({0x80, (GetPublicData()->m_dwOptions & kOptionAltIcon) ? 66 : 67});
    else if (flags & 0x40)
        buttons.push_back({0x40, 49});
    return buttons;
}

bool IsAllZero(const RECT& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

}  // namespace kxstrip

RECT CFigurePainter::GetStripRect(int kind) const
{
    const int top = m_rcOuter.top;
    const int bottom = m_rcOuter.top + m_margins[1];
    if (m_dwStyle & kPainterRightStrip)
        return RECT{m_plot.right, top, m_plot.right, bottom};
    if (!(m_dwStyle & kPainterLeftStrip))
        return RECT{};
    if (kind == 2)
        return RECT{m_rcOuter.left + 1, top, m_rcOuter.left + 1, bottom};
    if (kind == 1)
        return RECT{0, top, m_plot.left, bottom};
    return RECT{m_rcOuter.left, top, m_plot.left, bottom};
}

int CFigurePainter::HitTestStripButton(int x, int y, uint32_t flags) const
{
    using namespace kxstrip;
    const RECT strip = GetStripRect(2);
    if (IsAllZero(strip))
        return -1;
    // The cells where DrawStripButtons puts the icons: from one row above the
    // strip's top, 16 pixels square, also over a strip without rows.
    CRect button(strip.left, strip.top - 1, strip.left + kButtonWidth, strip.top - 1 + kButtonWidth);
    for (const StripButton& b : ButtonsOf(flags)) {
        if (button.PtInRect(POINT{x, y}))
            return b.answer;
        button.OffsetRect(kButtonWidth, 0);
    }
    return -1;
}

void CFigurePainter::DrawStripButtons(uint32_t flags)
{
    using namespace kxstrip;
    CImageList* images = GetPublicData()->m_pImageList.get();
    const RECT strip = GetStripRect(1);
    if (!m_pDC || !images || !images->GetSafeHandle() || IsAllZero(strip))
        return;
    if (flags & kStripFramed) {
        const COLORREF frame = GetChartColorItem(4)->GetInverseColor();
        m_pDC->Draw3dRect(&strip, frame, frame);
    }
    int x = strip.left;
    for (const StripButton& b : ButtonsOf(flags)) {
        images->Draw(m_pDC, b.icon, POINT{x, strip.top - 1}, ILD_TRANSPARENT);
        x += kButtonWidth;
    }
}

void CFigurePainter::SetHighlight(int left, int top, int right, int bottom, const CKxBase* figure, int mode)
{
    const CRect rect(left, top, right, bottom);
    switch (mode) {
    case 0:
        m_rcHighlight = rect;
        if (rect.IsRectEmpty())
            m_dwStyle &= ~kPainterHighlight;
        else
            m_dwStyle |= kPainterHighlight;
        if (!m_pContext)
            return;
        for (CKxBase* object : *m_pContext) {
            auto* other = dynamic_cast<CKxMinuteFigure*>(object);
            if (other && other != figure && other != m_pOwner && other->GetPainter() && other->GetPainter() != this)
                other->GetPainter()->ClearHighlight();
        }
        return;
    case 1:
        if (m_dwStyle & kPainterHighlight)
            m_rcHighlight = rect;
        return;
    case 3: m_rcHighlight = rect; return;
    default: return;
    }
}

void CFigurePainter::ClearHighlight()
{
    if (!(m_dwStyle & kPainterHighlight))
        return;
    m_dwStyle &= ~kPainterHighlight;
    m_rcHighlight = RECT{};
}

RECT CFigurePainter::GetHighlightRect() const
{
    if (!(m_dwStyle & kPainterHighlight))
        return RECT{};
    return RECT{m_rcHighlight.left, m_rcHighlight.top, m_rcHighlight.left + kxstrip::kTitleHighlightWidth,
                m_rcHighlight.bottom};
}

CKxBase* CFigurePainter::FindContextObject(int32_t id) const
{
    if (!m_pContext)
        return nullptr;
    const auto found = std::find_if(m_pContext->begin(), m_pContext->end(),
                                    [id](const CKxBase* object) { return object && object->GetId() == id; });
    return found == m_pContext->end() ? nullptr : *found;
}

CObjectGroup* CFigurePainter::FindGroupOf(const CKxBase* figure) const
{
    if (!figure)
        figure = m_pOwner;
    if (!m_pGroups || !figure)
        return nullptr;
    for (CObjectGroup* group : *m_pGroups)
        if (group && group->Contains(figure->GetId()))
            return group;
    return nullptr;
}

CKxBase* CFigurePainter::FindAdjacentFigure(const CKxBase* figure, bool forward) const
{
    const CObjectGroup* group = FindGroupOf(figure);
    if (!group)
        return nullptr;
    const std::vector<int32_t>& members = group->Members();
    const int start = group->IndexOf((figure ? figure : m_pOwner)->GetId(), nullptr);
    const int step = forward ? 1 : -1;
    for (int i = start + step; i >= 0 && i < int(members.size()); i += step) {
        CKxBase* member = FindContextObject(members[size_t(i)]);
        if (member && member->GetState() != 0)
            return member;
    }
    return nullptr;
}
