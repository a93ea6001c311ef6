// The two one-line input dialogs: the general one with its digit, empty and
// duplicate checks, and the bare name prompt.
#pragma once

#include <QuorBaseDialog.h>

#include <string>
#include <vector>

class CDlgPublicInput : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgPublicInput)
public:
    explicit CDlgPublicInput(CWnd* pParent = nullptr);

    // A null text keeps the member as it is; the list is not owned and may
    // be null. styleFlags are added to the edit (ES_NUMBER also asks for
    // digits only, ES_PASSWORD masks the field). Returns IDOK or IDCANCEL.
    INT_PTR DoModalInput(const char* caption, const char* prompt, const char* text,
                         const std::vector<std::string>* namesInUse, DWORD styleFlags);

    std::string m_strCaption;
    std::string m_strPrompt;
    DWORD m_dwStyleFlags = 0;
    std::string m_strText;
    const std::vector<std::string>* m_pNamesInUse = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The refusal of the text, or empty when it may be taken.
    std::string RefusalOf(const std::string& text) const;
};

class CDlgInputName : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgInputName)
public:
    explicit CDlgInputName(CWnd* pParent = nullptr);

    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
