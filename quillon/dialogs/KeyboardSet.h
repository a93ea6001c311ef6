// The keyboard page "自定义键盘" of the settings sheet: the hot-key scheme in
// use (the files of Keyboard\), the table's page functions with their keys
// and keyboard-wizard texts, saving, copying and deleting schemes; and the
// dialog "定义键盘" in which one entry's key and wizard text are edited.
#pragma once

#include <KxPropertyPageBase.h>
#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <string>

struct HotKeyEntry;

class CKeySet : public CQuorBaseDialog {
public:
    explicit CKeySet(CWnd* pParent = nullptr);

    std::string m_strPageName;
    std::string m_strHotKey;
    std::string m_strWizardText;
    HotKeyEntry* m_pEntry = nullptr;  // not owned

    BOOL OnInitDialog() override;
    // A key pressed in the key field with Ctrl or Shift held shows as its
    // text ("Ctrl+Shift+A"); other keys are typed as usual.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CQuorEdit m_keyEdit;
    CQuorEdit m_wizardEdit;
};

class CKeyboardSet : public CKxPropertyPageBase {
public:
    CKeyboardSet();

    BOOL OnInitDialog() override;
    // The sheet's OK saves the scheme as "保存(&S)" does.
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSchemeChanged();
    void OnSave();
    void OnSaveAs();
    void OnDelete();
    void OnEditEntry();
    void OnListDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::string> SchemeNames() const;
    // Asks for a scheme name; empty when cancelled or refused.
    std::string AskSchemeName();
    // Adds the name to the combo box and selects it; false when it cannot.
    bool AddAndSelect(const std::string& name);
    void SaveAs(const std::string& name);
    void RefillList();

    CComboBox m_combo;
    CListCtrl m_list;
    CImageList m_images;
};

