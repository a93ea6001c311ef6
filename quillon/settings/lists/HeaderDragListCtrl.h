// A report list with full-row selection whose columns the user reorders by
// dragging their headings (the united-analysis dialog).
#pragma once

#include <memory>

#include "kxplat/HeaderCtrl.h"
#include "kxplat/ImageList.h"
#include "kxplat/ListCtrl.h"

// The list's heading row as the dialog subclasses it; it adds no behaviour.
class CHeaderDragHeaderCtrl : public CHeaderCtrl {
public:
    explicit CHeaderDragHeaderCtrl(int nValue) : m_nValue(nValue) {}
    int GetValue() const { return m_nValue; }

private:
    int m_nValue;
};

class CHeaderDragListCtrl : public CListCtrl {
public:
    CHeaderDragListCtrl();
    ~CHeaderDragListCtrl() override;

    // The list with full-row selection, draggable headings and the settings'
    // list background.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Subclasses the heading row (child 0) when the list has one as a window.
    void SubclassHeader(int nValue);
    CHeaderDragHeaderCtrl* GetHeader() const { return m_pHeader.get(); }

    CImageList m_imageList;  // empty unless the owner fills it

protected:
    void PreSubclassWindow() override;
    void OnDestroy() override;

private:
    void ApplyLook();

    std::unique_ptr<CHeaderDragHeaderCtrl> m_pHeader;
};
