// Objects of one region grouped by id and laid out together.
#pragma once

#include "KxBase.h"

class CCutBase;

// Owned by the creator: the region holding the members, the view and the
// group's rectangle.
struct ObjectGroupRecord {
    CCutBase* region = nullptr;
    CKxView* view = nullptr;
    CRect rect;
};

class CObjectGroup : public CKxBase {
public:
    CObjectGroup(const RECT& rect, CKxView* view, ObjectGroupRecord* record);

    // Members found in the region get the record's rectangle (a non-empty
    // rectangle given replaces it).
    void SetRect(RECT rect) override;

    // With unite, the group rectangle becomes the union of the first
    // member's and the new member's.
    void AddMember(int32_t id, bool unite);
    // Every occurrence; with relayout the members are placed again.
    void RemoveMember(int32_t id, bool relayout);
    bool Contains(int32_t id) const;
    // The position of the id (also through out), or -1.
    int IndexOf(int32_t id, int16_t* out) const;
    int32_t GetMemberAt(int16_t index) const;
    int32_t GetFirstMember() const;
    int32_t GetLastMember() const;
    const std::vector<int32_t>& Members() const { return m_members; }

    // The painter style word of every member that is a figure.
    void SetFigureFlags(uint32_t mask);
    void ClearFigureFlags(uint32_t mask);
    // Mode 1 adds the mask, -1 removes it, 2 makes it the style word.
    void ChangePainterFlags(int mode, uint32_t mask);

private:
    ObjectGroupRecord* Record() const { return static_cast<ObjectGroupRecord*>(m_pData); }
    CKxBase* FindMember(int32_t id) const;

    std::vector<int32_t> m_members;
};
