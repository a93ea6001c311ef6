// The header of a report list with a column menu. A right click first tells
// the list's dialog which column it hit ("Compile Data" 10, the column count
// when right of the last one), then shows the menu with that dialog as
// owner, so the menu's commands reach the dialog.
//   mode 0: menu 7014 (add, edit, delete a column), for columns 2 and up;
//   mode 1: the program's "联动分析" fields, grouped by market.
#pragma once

#include <kxplat/HeaderCtrl.h>
#include <kxplat/MessageMap.h>

#include <cstdint>
#include <string>

class CMenu;

class CReportHeaderCtrl : public CHeaderCtrl {
public:
    enum MenuMode : int32_t { kColumnMenuMode = 0, kLinkageMenuMode = 1 };
    static constexpr UINT kColumnMenu = 7014;
    static constexpr UINT kAddColumn = 32784, kEditColumn = 32785, kDeleteColumn = 32786;
    static constexpr WPARAM kClickedColumnCode = 10;
    // The linkage field shown first, above the market sub-menus.
    static constexpr uint16_t kLinkageLeadField = 11271;

    explicit CReportHeaderCtrl(int32_t menuMode) : m_menuMode(menuMode) {}

    int32_t Mode() const { return m_menuMode; }
    // The first column whose title holds the screen point, else the column count.
    int ColumnAt(CPoint screenPoint) const;

protected:
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) override;
    DECLARE_MESSAGE_MAP()

private:
    // The dialog the list sits in.
    CWnd* OwningDialog() const;
    // False when the mode shows nothing for the column.
    bool BuildMenu(int column, CMenu& holder, CMenu*& popup) const;

    int32_t m_menuMode;
};

// The pop-up of the "联动分析" fields: field 11271 first, then the fields
// 11223-11270 that have a text in sub-menus "A股", "B股", "H股", "其他".
// False (nothing made) when the program lent no such group or it is empty.
bool BuildLinkageFieldMenu(CMenu& popup);
// The text that pop-up shows for a field; empty when it shows none.
std::string LinkageFieldName(uint16_t id);
