// The browser association strings: named address templates in the
// application profile section "浏览器关联打开" ("%s" stands for the code).
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <string>

struct AssociationPair {
    std::string name;
    std::string text;
};

class CKxIERelationStrSetDlg : public CQuorBaseDialog {
public:
    static constexpr char kSection[] = "浏览器关联打开";

    explicit CKxIERelationStrSetDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Not owned, may be null: fills the fields and takes the result on OK.
    AssociationPair* m_pAssociation = nullptr;

protected:
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnNameSelected();
    DECLARE_MESSAGE_MAP()

private:
    std::string NameText() const;
    std::string StringText() const;
    void ClearFields();

    CComboBox m_names;
};
