// The page "定义常用指标": every technical indicator on the left ("*" marks
// the common ones), the chosen common indicators in order on the right. OK
// makes the chosen ones the common-indicator list and the formulas' common flag.
#pragma once

#include <DragReorderListBox.h>
#include <KxPropertyPageBase.h>

#include <memory>
#include <string>
#include <vector>

class CExpression;
class CValue;

class CCommonTechSetDlg : public CKxPropertyPageBase, public DragReorderOwner {
public:
    explicit CCommonTechSetDlg(CWnd* pParent = nullptr);
    ~CCommonTechSetDlg() override;

    void FillLists();
    // Moves the current line of the source list to the other list.
    void MoveEntry(CDragReorderListBox& source, const std::string& text);
    void MoveUpDown(CDragReorderListBox& list, bool up);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void MoveLine(CDragReorderListBox* pList, const std::string& strText) override;

    CDragReorderListBox m_allList;
    CDragReorderListBox m_selectedList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd() { MoveEntry(m_allList, ""); }
    void OnAddAll();
    void OnRemove() { MoveEntry(m_selectedList, ""); }
    void OnRemoveAll();
    void OnUp() { MoveUpDown(m_selectedList, true); }
    void OnDown() { MoveUpDown(m_selectedList, false); }
    void UpdateButtons();
    DECLARE_MESSAGE_MAP()

private:
    // A line's item data: the formula's map entry and the line's text.
    struct EntryRecord {
        CValue* entry;
        std::string text;
    };
    EntryRecord* NewRecord(CValue* entry, const std::string& text);
    EntryRecord* RecordOf(CDragReorderListBox& list, int line) const;
    int AddLine(CDragReorderListBox& list, EntryRecord* record);
    void ReplaceLine(CDragReorderListBox& list, int line, EntryRecord* record);
    // Takes the "*" off the line of "all" showing the text; its new record.
    void UnmarkInAll(const std::string& text, EntryRecord* record);

    std::vector<std::unique_ptr<EntryRecord>> m_records;
};

// "name-description", or the name alone without a description.
std::string IndicatorDisplayText(const CExpression& formula);
