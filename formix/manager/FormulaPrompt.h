// The library's two small prompts: one line of text (a group name, or a
// formula password it checks itself), and the choice what to do with
// imported formulas whose names are taken.
#pragma once

#include <QuorBaseDialog.h>

#include <cstdint>
#include <string>

class CExpression;

class CDlgFormulaPrompt : public CQuorBaseDialog {
public:
    enum { IDD = 143, kEdit = 1000, kPrompt = 1002 };
    enum Mode : uint8_t { kPasswordMode = 0, kNameMode = 1 };

    CDlgFormulaPrompt(CWnd* pParent, const std::string& title, const std::string& prompt, uint8_t mode);

    std::string m_text;
    std::string m_title;
    std::string m_prompt;
    uint8_t m_mode;
    // Password mode: the formula whose password must be typed, or, when the
    // confirmation is set, the text a new password must repeat.
    const CExpression* m_pFormula = nullptr;
    std::string m_confirmation;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Refuse(const char* message);
};

class CDlgImportConflict : public CQuorBaseDialog {
public:
    enum { IDD = 7002, kFirstRadio = 7008 };
    enum Option : int { kOverwrite = 0, kRename = 1, kGoBack = 2 };
    // The owner's import options: the three lowest bits are this dialog's.
    enum OptionBits : uint16_t { kBitOverwrite = 1, kBitRename = 2, kBitGoBack = 4 };

    CDlgImportConflict(CWnd* pParent, uint16_t* ownerOptions);

    int m_option = kRename;

protected:
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    uint16_t* m_pOwnerOptions;
};
