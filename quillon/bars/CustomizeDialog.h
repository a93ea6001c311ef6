// Extends the tool bar's customise dialog while it runs: a text-option combo
// box under the dialog's controls, the two button lists drawn with the bar's
// own pictures and texts, and the bar's name in the caption.
#pragma once

#include <kxplat/ToolBarCustomize.h>
#include <kxplat/Window.h>

#include <kxplat/ComboBox.h>
#include <kxplat/Static.h>

#include <cstdint>
#include <memory>

class CToolBarEx;

inline constexpr UINT IDC_CUSTOMIZE_TEXT_OPTIONS = 1000;
inline constexpr UINT IDC_CUSTOMIZE_ICON_OPTIONS = 1001;

class CCustomizeDialog : public CWnd, public KxDialogExtension {
    DECLARE_DYNAMIC(CCustomizeDialog)
public:
    CCustomizeDialog(CToolBarEx* toolBar, int32_t textOption, int32_t iconOption);
    ~CCustomizeDialog() override;

    void SetTextOption(int32_t option);
    void SetIconOption(int32_t option) { m_iconOption = option; }
    int32_t TextOption() const { return m_textOption; }

    bool ExtendMessage(CDialog& dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct SystemColours {
        COLORREF highlightText, buttonText, highlight, grayText, buttonFace, buttonShadow, buttonHighlight;
    };
    static SystemColours ReadSystemColours();

    void AddTextOptionControls(CDialog& dialog);
    void OnTextOptionChosen();
    void MeasureButtonItem(MEASUREITEMSTRUCT& measure) const;
    void DrawButtonItem(const DRAWITEMSTRUCT& draw) const;

    CToolBarEx* m_toolBar;
    std::unique_ptr<CStatic> m_textLabel;
    std::unique_ptr<CComboBox> m_textCombo;
    std::unique_ptr<CComboBox> m_iconCombo;  // never created: nothing offers the picture size here
    int32_t m_textOption;
    int32_t m_iconOption;
    SystemColours m_colours;
};
