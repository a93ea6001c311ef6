// The dialog in which formulas are picked for an export file, or picked from
// an export file to be taken into the library: a check-box formula tree, and
// the selected formula's description, notes and source beside it; when
// importing, a note when the library already has a formula of that name.
#pragma once

#include "FormulaFileImport.h"
#include "FormulaTree.h"

#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <cstdint>
#include <memory>
#include <string>

class CDlgFormulaMan;
class CExpressionMap;

class CFormulaSelectDlg : public CQuorBaseDialog {
public:
    enum {
        IDD = 307,
        kSource = 1053,
        kTree = 1557,
        kDescription = 1089,
        kNotes = 1004,
        kStatus = 1566,
    };
    enum Mode { kExportMode = 0, kImportMode = 1 };
    static constexpr char kSameNameNote[] = "系统存在同名公式,再次点击名称可以更名。";

    explicit CFormulaSelectDlg(CWnd* parent);
    ~CFormulaSelectDlg() override;

    // Imports without being shown (the window made hidden first).
    void ImportNow();
    CFormulaTree& GetTree() { return m_tree; }
    const std::string& GetStatusText() const { return m_status; }

    CDlgFormulaMan* m_pManager = nullptr;
    uint16_t m_importFlags = 0;
    std::string m_fileName;
    // Records of another program's file, offered instead of a file's tree.
    const ForeignFormulas* m_pForeign = nullptr;
    int m_mode = kImportMode;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // WM_USER+103 from the tree: lParam the selected item's record.
    LRESULT OnSelectItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // False when the user went back from the conflict prompt.
    bool ResolveConflicts(int findFlags);
    void HandOver(int extraFlags);
    void ShowStatus(const std::string& text, bool shown);

    CFormulaTree m_tree{""};
    CQuorEdit m_source;
    CQuorEdit m_notes;
    std::unique_ptr<CExpressionMap> m_pImportMap;
    std::string m_status;
};
