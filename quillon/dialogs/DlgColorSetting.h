// The colour page "色彩设置" and the font page "字体设置" of the settings
// sheet: a scheme drop-down over the schemes of the page's template file and
// the settings list of the colours, option switches or fonts. A chosen
// scheme applies at once; OK stores the list under it and Cancel applies
// the stored scheme again.
#pragma once

#include <KxPropertyPageBase.h>
#include <SettingsListBox.h>

#include <kxplat/ComboBox.h>

#include <string>
#include <vector>

class CDlgColorSetting : public CKxPropertyPageBase {
    DECLARE_DYNAMIC(CDlgColorSetting)
public:
    // kind 9 (colours and option switches) on template 130, 2 (fonts) on 30853.
    CDlgColorSetting(UINT nIDTemplate, CWnd* pParent, int kind);

    // With a name: applies that scheme of the page's kind (and refreshes the
    // frames when asked), then refills. Without: refills the list from the
    // display settings.
    void FillList(const std::string& name, bool refresh);
    // The list's lines, top to bottom.
    std::vector<SettingsItem> ListEntries() const;
    const std::string& CurrentName() const { return m_currentName; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSchemeChanged();
    void OnSaveScheme();
    void OnSaveSchemeAs();
    void OnDeleteScheme();
    void OnRestoreDefaults();
    LRESULT OnColourChosen(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool IsFontPage() const;
    std::string ComboText() const;
    // Records the name as the current template of the page's own kind.
    void RecordCurrentName(const std::string& name) const;
    void AddColourLines();
    void AddFontLines();
    void AddOptionLines();

    CSettingsListBox m_list;
    CComboBox m_combo;
    int m_kind;
    std::string m_currentName;
};
