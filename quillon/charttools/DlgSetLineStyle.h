// "设置线条风格": the pen style and width of one colour item of the display
// settings, changed in place on OK.
#pragma once

#include <LineStyleComboBox.h>
#include <QuorBaseDialog.h>

class ColorItem;

class CDlgSetLineStyle : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgSetLineStyle)
public:
    CDlgSetLineStyle(ColorItem& item, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CLineStyleComboBox& PenStyles() { return m_penStyles; }
    CLineStyleComboBox& Widths() { return m_widths; }

private:
    ColorItem& m_item;
    CLineStyleComboBox m_penStyles;
    CLineStyleComboBox m_widths;
};
