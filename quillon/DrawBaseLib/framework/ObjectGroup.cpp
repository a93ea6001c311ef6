/*
 * Keeps an ordered list of object ids and looks each one up in the record's region when it is
 * needed, so an id that yields no object is skipped. Placement goes through SetRect, which stores
 * the group rectangle in the creator's record and hands it to the members; adding ends there, and
 * so does removing when a relayout is asked for. Style changes reach the members' painters by the
 * same lookup.
 */
#include "ObjectGroup.h"

#include "CutBase.h"
#include "FigurePainter.h"
#include "KxMinuteFigure.h"

#include <algorithm>

CObjectGroup::CObjectGroup(const RECT& rect, CKxView* view, ObjectGroupRecord* record) : CKxBase(rect)
{
    m_pData = record;
    if (record)
        record->view = view;
    m_style |= kStyleGroup;
}

CKxBase* CObjectGroup::FindMember(int32_t id) const
{
    const ObjectGroupRecord* record = Record();
    return record && record->region ? record->region->GetChildById(id) : nullptr;
}

void CObjectGroup::SetRect(RECT rect)
{
    ObjectGroupRecord* record = Record();
    if (!record)
        return;
    if (!IsRectEmpty(&rect))
        record->rect = rect;
    for (int32_t id : m_members)
        if (CKxBase* member = FindMember(id))
            member->SetRect(record->rect);
}

// Without unite the rectangle stays empty, so SetRect keeps the record's one and only places the
// members again. An id already listed is added a second time.
void CObjectGroup::AddMember(int32_t id, bool unite)
{
    CRect rect;
    if (unite) {
        // Looked up before the push, so in an empty group the union is the new member's rectangle
        // alone.
        const CKxBase* first = m_members.empty() ? nullptr : FindMember(m_members.front());
        const CKxBase* added = FindMember(id);
        const CRect firstRect = first ? first->Rect() : CRect();
        const CRect addedRect = added ? added->Rect() : CRect();
        rect.UnionRect(&firstRect, &addedRect);
    }
    m_members.push_back(id);
    SetRect(rect);
}

void CObjectGroup::RemoveMember(int32_t id, bool relayout)
{
    m_members.erase(std::remove(m_members.begin(), m_members.end(), id), m_members.end());
    if (relayout)
        SetRect(CRect());
}

bool CObjectGroup::Contains(int32_t id) const
{
    return std::find(m_members.begin(), m_members.end(), id) != m_members.end();
}

int CObjectGroup::IndexOf(int32_t id, int16_t* out) const
{
    const auto found = std::find(m_members.begin(), m_members.end(), id);
    const int index = found == m_members.end() ? -1 : int(found - m_members.begin());
    if (out)
        *out = int16_t(index);
    return index;
}

int32_t CObjectGroup::GetMemberAt(int16_t index) const
{
    return index >= 0 && size_t(index) < m_members.size() ? m_members[size_t(index)] : -1;
}

int32_t CObjectGroup::GetFirstMember() const
{
    return m_members.empty() ? -1 : m_members.front();
}

int32_t CObjectGroup::GetLastMember() const
{
    return m_members.empty() ? -1 : m_members.back();
}

// Members that are not minute figures, or have no painter, are passed over; a mode other than 1,
// -1 or 2 changes nothing.
void CObjectGroup::ChangePainterFlags(int mode, uint32_t mask)
{
    for (int32_t id : m_members) {
        auto* figure = dynamic_cast<CKxMinuteFigure*>(FindMember(id));
        CFigurePainter* painter = figure ? figure->GetPainter() : nullptr;
        if (!painter)
            continue;
        if (mode == 1)
            painter->m_dwStyle |= mask;
        else if (mode == -1)
            painter->m_dwStyle &= ~mask;
        else if (mode == 2)
            painter->m_dwStyle = mask;
    }
}

void CObjectGroup::SetFigureFlags(uint32_t mask)
{
    ChangePainterFlags(1, mask);
}

void CObjectGroup::ClearFigureFlags(uint32_t mask)
{
    ChangePainterFlags(-1, mask);
}
