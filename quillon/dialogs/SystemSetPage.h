// The two system parameter pages "基本参数设置" (template 294) and
// "高级参数设置" (10102): every control edits the parameter option item
// whose value is the control's id, shown and read back by the control's id
// range; OK stores them into the items and the current colour scheme.
#pragma once

#include <KxPropertyPageBase.h>

#include <string>

struct OptionItem;

class CSystemSetPage : public CKxPropertyPageBase {
public:
    explicit CSystemSetPage(UINT nIDTemplate = 294, CWnd* pParent = nullptr);

    // Fills the controls from the option items (also command 1221).
    void LoadControls();
    // Puts the default text back into a validated edit whose number is out of range.
    void ValidateEdits();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The item whose control takes the focus once the page is filled.
    OptionItem* m_pFocusItem = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillChoices();
    void ShowItem(const OptionItem& item);
    std::string ReadItem(const OptionItem& item) const;
    void StoreExtras(int controlId, std::string& text) const;
};
