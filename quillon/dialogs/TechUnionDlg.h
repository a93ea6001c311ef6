// The settings page of indicator combinations: named, ordered lists of
// technical indicators kept as favourite groups; "缺省" always exists and
// is never changed.
#pragma once

#include <FavoriteStore.h>
#include <KxPropertyPageBase.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ListBox.h>

#include <string>
#include <vector>

class CExpression;

enum : UINT {
    IDD_INDICATOR_COMBINATIONS = 10091,
    IDC_COMBINATION_NAME = 10219,
    IDC_COMBINATION_LIST = 10211,
    IDC_COMBINATION_SAVE = 10060,
    IDC_COMBINATION_DELETE = 10057,
    IDC_COMBINATION_SAVE_AS = 10213,
    IDC_COMBINATION_ADD = 10207,
    IDC_COMBINATION_REMOVE = 10212,
    IDC_COMBINATION_REMOVE_ALL = 10210,
    IDC_COMBINATION_UP = 10208,
    IDC_COMBINATION_DOWN = 10209,
};

class CTechUnionDlg : public CKxPropertyPageBase {
    DECLARE_DYNAMIC(CTechUnionDlg)
public:
    static constexpr const char* kDefaultName = "缺省";
    static constexpr const char* kDefaultValue = "VOL;MACD";

    explicit CTechUnionDlg(CWnd* pParent = nullptr);
    ~CTechUnionDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The selected combination into the list.
    void ShowCombination();
    // The list under the combination's name.
    void SaveCombination();

    CComboBox m_names;
    CListBox m_indicators;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSave() { SaveCombination(); }
    void OnDeleteCombination();
    void OnSaveAs();
    void OnAdd();
    void OnRemove();
    void OnRemoveAll();
    void OnMoveUp() { SwapLines(-1); }
    void OnMoveDown() { SwapLines(1); }
    void UpdateListButtons();
    DECLARE_MESSAGE_MAP()

private:
    std::string CurrentName() const;
    bool IsDefaultCombination() const;
    void AppendIndicator(CExpression* formula);
    void SwapLines(int offset);
    void EnableButton(UINT id, bool enable);
    // The name asked for; empty when cancelled or when "缺省" was given and
    // not given up (loop: ask again after a Yes).
    std::string AskName(const char* title, bool loop);
    void AddAndSelectName(const std::string& name);

    std::vector<FavoriteGroup> m_groups;  // while saving
};

void RegisterTechUnionResources();
