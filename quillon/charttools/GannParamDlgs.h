// The parameter dialogs of the Gann figures: "江恩正方参数设置" for the
// square and "江恩六角参数设置" for the hexagon. Each edits its record in
// place and only when OK succeeds.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>
#include <kxplat/DateTime.h>

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct GannSquareParam {
    double startPrice = 0;
    double step = 0;
    int32_t cellCount = 0;
    int32_t arrangement = 0;  // 0 "逆时针排列 *", 1 "普通排列"
    int32_t algorithm = 0;    // 0 "阻力位", 1 "支撑位"
    int32_t showNumbers = 0;
};
struct GannHexagonParam {
    double startPrice = 0;
    double coefficient = 0;
    int32_t date = 0;  // yyyymmdd
};
#pragma pack(pop)
static_assert(sizeof(GannSquareParam) == 32);
static_assert(sizeof(GannHexagonParam) == 20);

// The numeric check of both dialogs: after trimming blanks every character
// is a digit, "-", "+" or (with decimals) "."; an empty text passes and
// reads as 0.
bool IsNumericText(const std::string& text, bool allowDecimals);

class CDlgGannSquareParam : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgGannSquareParam)
public:
    CDlgGannSquareParam(GannSquareParam& param, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    GannSquareParam& m_param;
    CComboBox m_step;
    CComboBox m_cellCount;
    CComboBox m_algorithm;
    CComboBox m_arrangement;
};

class CDlgGannHexagon : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgGannHexagon)
public:
    CDlgGannHexagon(GannHexagonParam& param, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    GannHexagonParam& m_param;
    CComboBox m_coefficient;
    CDateTimeCtrl m_date;
};
