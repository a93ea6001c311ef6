// "套利分析": two instruments, a price field, an operator and two data
// expressions become the source text of the host formula "TLFX"; the
// formula library compiles it, and the saved page "套利分析" opens laid out
// from its favourite groups, showing the first instrument.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <functional>
#include <string>

class StockCodeInfo;
struct StockCode;

class CTLFXdlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CTLFXdlg)
public:
    explicit CTLFXdlg(CWnd* pParent = nullptr);

    // The stock selection (mode 0x800, futures filter): true and the code
    // when the user chose one.
    static std::function<bool(CWnd* parent, StockCode& chosen)>& StockChooser();

    StockCodeInfo* m_pStock1 = nullptr;
    StockCodeInfo* m_pStock2 = nullptr;
    int m_nField = 1;   // 0 open, 1 close, 2 high, 3 low
    int m_nMethod = 0;  // 0 "套利分析", 1 "叠加显示"
    // The slot the next choice fills: 0 instrument 1, 1 instrument 2.
    int m_nTarget = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Fills the target slot as a keyboard-wizard choice does.
    void SetTargetStock(StockCodeInfo* stock);
    // The text OK built last (empty until one was built).
    const std::string& FormulaText() const { return m_formulaText; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChooseFirst();
    void OnChooseSecond();
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Choose(int target);
    // Every failure shows its message; false keeps the dialog open.
    bool BuildAndCompile();
    void Warn(const char* text);

    CComboBox m_operator;
    std::string m_formulaText;
};
