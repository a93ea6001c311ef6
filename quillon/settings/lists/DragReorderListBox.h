// A list whose lines the user reorders by dragging (the display-field and
// column-format dialogs, the common-indicators page).
#pragma once

#include <cstdint>
#include <string>

#include "kxplat/ListBox.h"

class CDragReorderListBox;

// The owner's record a line's item data points at.
struct ReorderLineRecord {
    int32_t nValue = 0;
    std::string strLabel;
};

// What the owning dialog does for the list's modes; the list finds it as its
// parent window.
class DragReorderOwner {
public:
    virtual ~DragReorderOwner() = default;
    // Mode 2: the line being left keeps its settings.
    virtual void StoreLineSettings(CDragReorderListBox* pList) { (void)pList; }
    // Mode 1: a double click moves the line to the other list.
    virtual void MoveLine(CDragReorderListBox* pList, const std::string& strText) { (void)pList, (void)strText; }
    // Mode 3: a double click picks the line.
    virtual void OnLineDoubleClick(CDragReorderListBox* pList, const std::string& strText) { (void)pList, (void)strText; }
};

class CDragReorderListBox : public CDragListBox {
public:
    enum Mode : uint8_t { kMoveLines = 1, kColumnFormat = 2, kIndicators = 3 };

    void SetMode(uint8_t nMode) { m_nMode = nMode; }
    uint8_t GetMode() const { return m_nMode; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

private:
    DragReorderOwner* Owner() const;

    uint8_t m_nMode = kMoveLines;
};
