// The editor's formatting tool bar: font face and size boxes, formatting and
// paragraph buttons, colour palettes, the table, rule, function and
// paragraph menus and the property dialogs. Every command acts on the
// editor through ExecCommand; the host forwards the editor's state
// notifications to UpdateState.
#pragma once

#include <kxplat/ComboBox.h>
#include <kxplat/ToolBar.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CHtmlEditor;
class CDialog;
class CFODropColorPaletteWnd;

struct ToolBarButtonInfo {
    int position;
    int commandId;  // 0 for a separator
    int style;      // 0 button, 1 separator, 2 check box
    int imageOrWidth;
};

inline constexpr UINT kHyperToolBarResource = 468;
inline constexpr UINT kFontFaceComboId = 33372;
inline constexpr UINT kFontSizeComboId = 33373;
inline constexpr UINT kFirstToolCommand = 33372;
inline constexpr UINT kLastToolCommand = 33402;

class CHyperToolBar : public CToolBar {
public:
    CHyperToolBar();
    ~CHyperToolBar() override;

    using CToolBar::Create;  // the bar window itself, made by the host first
    int Create(int resourceId, CHtmlEditor* editor, CWnd* host, int flag);
    void SetFont(CFont* font, BOOL redraw);
    void UpdateState(int code);
    void OnToolCommand(UINT id);
    void ExecCommand(int code);
    void EnableButton(UINT id, BOOL enable);
    void ApplyColor(COLORREF color);

    int lastButtonIndex = -1;
    CComboBox& FontFaceCombo() { return m_faceCombo; }
    CComboBox& FontSizeCombo() { return m_sizeCombo; }
    bool IsButtonEnabled(UINT id) const;
    bool IsButtonChecked(UINT id) const;
    const std::string& ColorText(int target) const;

protected:
    // Runs a property dialog modally; the answer of DoModal.
    virtual INT_PTR RunDialog(CDialog& dialog);
    // A chosen menu command, 0 when the menu closed without a choice.
    virtual UINT TrackMenu(const std::vector<std::pair<UINT, const char*>>& items);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateCombos();
    void OnFontFaceChange();
    void OnFontSizeChange();
    void ApplyFontSize();
    void ShowColorPalette(int target, int position, COLORREF color);
    void OnMoreColors(COLORREF color);
    void RunEngineCommand(int command);
    void RunColorCommand(int command, const std::string& color);
    void RunTableCommand(int code);
    void InsertTable();
    void ShowHrProperties();
    void ShowTableProperties();
    void ShowParagraphProperties();
    void ShowError(const char* text);
    bool Checked(UINT id) const { return IsButtonChecked(id); }

    std::map<unsigned, int> m_available;
    int m_resourceId = 0;
    CWnd* m_host = nullptr;
    CHtmlEditor* m_editor = nullptr;
    int m_cachedMode = 0;
    CComboBox m_faceCombo;
    CComboBox m_sizeCombo;
    int m_created = 0;
    CFont* m_font = nullptr;
    std::vector<ToolBarButtonInfo> m_buttons;
    std::string m_foreColorText = "red";
    std::string m_backColorText = "#AAFFBB";
    std::string m_pageColorText = "#FFDDAA";
    std::string m_cellColorText = "#CC8855";
    COLORREF m_foreColor = 0x0000FF;
    COLORREF m_backColor = 0xAAFFBB;
    COLORREF m_pageColor = 0xFFDDAA;
    COLORREF m_cellColor = 0xCC8855;
    int m_colorTarget = 0xFFFF;
    std::unique_ptr<CFODropColorPaletteWnd> m_palette;
    std::vector<int> m_latched;
    std::string m_lastFace;
    std::string m_lastSize;
};

// "#RRGGBB" of a colour, upper-case digits.
std::string ColorToHtml(COLORREF color);
// Whether the face is one the bar offers and the system has.
bool IsListedFontFace(const char* face);
