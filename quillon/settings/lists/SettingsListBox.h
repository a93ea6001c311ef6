// The list of colour, font and option settings of the settings pages: each
// line names a setting of the display-settings object and carries an in-place
// control at its left (a colour swatch opening the palette, a font button, an
// option button or check box). It also serves as a small popup pick list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kxplat/ImageList.h"
#include "kxplat/ListBox.h"

class ColorItem;
struct OptionItem;
class CFODropColorPalettePopupWnd;

// One line of a CSettingsListBox (the line's item data).
struct SettingsItem {
    enum Kind : uint8_t {
        kColor = 1,
        kFont = 2,
        kOption = 8,
        kText = 16,         // Enter passes its id on
        kCommandText = 32,  // runs the current view's command
        kInert = 64,
    };
    uint8_t nKind = 0;   // other values are colour lines
    uint8_t nStyle = 0;  // fonts and options: 1 narrow button or check box; options: 2 opened in a dialog
    int32_t nId = 0;     // the settings item id in the low 16 bits; kind 16: the value Enter passes on
    int32_t nValue = 0;  // colour lines: the colour; option check boxes: the mask when set, else 0
    std::string strText;
};

// Private messages between the list and its owner.
enum : UINT {
    WM_SETTINGS_SELECTED = WM_USER + 1001,  // to the owner: wParam the selected SettingsItem*
                                           // from the owner: wParam a colour for the selected line
    WM_SETTINGS_SET_COLOR_2 = WM_USER + 1004,
    WM_SETTINGS_SET_COLOR_3 = WM_USER + 1005,
    WM_SETTINGS_CLEAR = WM_USER + 1006,
};

// What the lists need of the page frames and the settings dialogs, set by the
// side that owns them; an unset service does nothing.
struct SettingsListServices {
    // Redraws the pages of the active page frame with the changed settings.
    std::function<void()> refreshPages;
    // The active page frame (null: none).
    std::function<CWnd*()> activePageFrame;
    // Runs the line-style dialog for the colour; nonzero on OK.
    std::function<int(ColorItem* item, CWnd* parent)> runLineStyleDialog;
    // Runs the general settings page as a dialog for the option; its result.
    std::function<int(OptionItem* item, CWnd* parent)> runOptionDialog;
    // Runs command 30229 on the active frame's current view.
    std::function<void()> runViewCommand;
    // Activates the current chart page of the active frame and gives it the key.
    std::function<void(UINT nChar)> passKeyToChartPage;

    static SettingsListServices& Get();
};

class CSettingsListBox : public CListBox {
    DECLARE_MESSAGE_MAP()
public:
    // Controls whose empty list shows the information background.
    static constexpr int kInfoListIds[] = {10136, 10214};

    CSettingsListBox();
    ~CSettingsListBox() override;

    // Copies the record (null: an empty one) and inserts it at the index.
    int InsertItem(int nIndex, const SettingsItem* pItem);
    void DeleteItem(int nIndex);
    void RemoveAll();
    // A popup pick list over the owner; *pOpenFlag tells the owner whether it
    // is open. 1 when made.
    int CreatePopupList(int* pOpenFlag, DWORD dwStyle, const RECT* pRect, CWnd* pOwner);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // The selected line takes the colour, and so does its colour setting.
    void SetSelectedValue(COLORREF crValue);
    SettingsItem* GetSelectedItem() const;
    CFODropColorPalettePopupWnd* GetPalette() const { return m_pPalette.get(); }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void PostNcDestroy() override;
    void OnSelChange();
    void OnDblClk();
    LRESULT OnSetSelectedValue(WPARAM wParam, LPARAM lParam);
    LRESULT OnClear(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaletteSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaletteCancel(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaletteMoreColors(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaletteLineStyle(WPARAM wParam, LPARAM lParam);

private:
    bool IsPopup() const { return m_pOpenFlag != nullptr; }
    bool IsInfoList() const;
    // The width of the line's control (drawing) and of its hot area (clicks).
    int ControlWidth(const SettingsItem& item, CDC& dc) const;
    int HotWidth(const SettingsItem& item) const;
    int WidthOfA(CDC& dc) const;
    void RedrawSelected();
    void RefreshPages() const;
    void OpenFontDialog(SettingsItem& item);
    void ToggleOption(SettingsItem& item);
    void OpenPalette(SettingsItem& item, const CRect& hotArea);
    // The selected line when it is a colour line with its colour setting.
    SettingsItem* SelectedColorLine(ColorItem** ppColor) const;

    std::vector<std::unique_ptr<SettingsItem>> m_items;
    CImageList m_images;  // 0 clear box, 1 checked box
    int* m_pOpenFlag = nullptr;
    std::unique_ptr<CFODropColorPalettePopupWnd> m_pPalette;
};
