// The bars between the figures of a region: dragging a vertical bar moves
// the boundary between the objects on its left and right, a horizontal bar
// the one between the objects above and below. Neighbours are named by
// object id and looked up in the owning region.
#pragma once

#include "KxDrawObj.h"

#include <SettingsResources.h>

class CCutBase;

// A neighbour keeps at least this much of its width (or height).
constexpr int kSplitterMinExtent = 10;

class CDrawSplitter : public CKxDrawObj {
public:
    void ClearSplitObjects() override;
    void DeleteContents() override;
    BOOL OnSetCursor(UINT flags, int x, int y) override;
    void EraseBackground(CChartDC* dc) override;
    BOOL GetDragClipRect(RECT* out, int x, int y) override;
    void RecalcLayout() override;

    virtual BOOL HasNeighbours() const { return !m_first.empty() || !m_second.empty(); }
    // Whether the id is on the first side (left, above) or the second.
    virtual BOOL IsNeighbour(int32_t id, BOOL firstSide) const;
    // The first id of the side, or -1.
    int32_t GetFirstNeighbour(bool firstSide) const;

protected:
    // vertical: the bar moves left and right.
    CDrawSplitter(const RECT& rect, CKxView* view, CCutBase* region, bool vertical);

    CCutBase* Region() const;

    std::vector<int32_t> m_first;   // left of a vertical bar, above a horizontal one
    std::vector<int32_t> m_second;  // right of it, below it
    bool m_vertical;
};

class CDrawVertSplitter : public CDrawSplitter {
public:
    CDrawVertSplitter(const RECT& rect, CKxView* view, CCutBase* region);
    int AddLeftObject(CKxBase* object) override;
    int AddRightObject(CKxBase* object) override;
};

class CDrawHorzSplitter : public CDrawSplitter {
public:
    CDrawHorzSplitter(const RECT& rect, CKxView* view, CCutBase* region);
    int AddTopObject(CKxBase* object) override;
    int AddBottomObject(CKxBase* object) override;
};
