// The two pages of a drawn line's "属性" sheet: "线条风格" (width, colour
// and pen style, the extension to either side and an optional text) and
// "直线状态" (up to twelve positive values). They hold what the sheet copies
// in and read back; their controls edit these fields.
#pragma once

#include <LineStyleComboBox.h>
#include <LineToolDefaults.h>
#include <QuorPropertyPage.h>

#include <array>
#include <string>

inline constexpr UINT kLineStylePageTemplate = 203;
inline constexpr UINT kLineStatPageTemplate = 205;

class CLineStylePage : public CQuorPropertyPage {
    DECLARE_DYNCREATE(CLineStylePage)
public:
    CLineStylePage();

    // Pen style, width, reserved and colour: what the sheet copies back.
    LineStyleRecord m_style{0, 1, 0, 255};
    int32_t m_bExtendLeft = 0;
    int32_t m_bExtendRight = 0;
    int32_t m_bExtensionEnabled = 1;
    int32_t m_bTextEnabled = 0;
    std::string m_strText;

    BOOL OnInitDialog() override;
    // False (the sheet stays open) when a box has no selection.
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLineStyleComboBox m_widths;
    CLineStyleComboBox m_colours;
    CLineStyleComboBox m_penStyles;
};

class CLineStatPage : public CQuorPropertyPage {
    DECLARE_DYNCREATE(CLineStatPage)
public:
    CLineStatPage();
    // Two rows of six; a value counts when it is above 0.
    std::array<double, kLineValueCount> m_values{};

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnValueChecked(UINT id);
    DECLARE_MESSAGE_MAP()
};
