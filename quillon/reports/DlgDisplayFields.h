// The display-fields dialog: an ordered list of report fields (or page
// views) edited against the available ones. The template picks the use:
// the column sets of the quote tables (10002), the ranking menu items
// (30842), the star-field axes (10138) or the related pages of a split
// view's unit (30850).
#pragma once

#include <DragReorderListBox.h>
#include <QuorBaseDialog.h>
#include <RankMenuItem.h>

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>
#include <kxplat/Edit.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ReportColumn;

// What the dialog needs of the page frames and page views.
struct DisplayFieldsHooks {
    struct PageView {
        int32_t id;
        std::string title;
        CWnd* view;
    };
    // The column set of the active page frame's current page view's table;
    // empty when that view is no cut page.
    std::function<std::string()> currentColumnSet;
    // Whether the owner is a split view, its title, the active page frame's
    // views in order, and the related pages stored for the owner.
    std::function<bool(CWnd* owner)> isSplitView;
    std::function<std::string(CWnd* owner)> ownerTitle;
    std::function<std::vector<PageView>(CWnd* owner)> pageViews;
    std::function<std::vector<int32_t>(CWnd* owner)> relatedPages;
    std::function<void(CWnd* owner, const std::string& ids)> setRelatedPages;
};
DisplayFieldsHooks& GetDisplayFieldsHooks();

// The template of the dialog constructed last (10002 before any).
UINT& CurrentFieldsTemplate();
// The ranking items while the 30842 dialog edits them, by field.
std::map<int32_t, RankMenuItem>& RankItemEdits();

class CDlgDisplayFields : public CQuorBaseDialog, public DragReorderOwner {
public:
    static constexpr int kMaxAxisFields = 20;
    static constexpr int kMaxRankItems = 59;

    CDlgDisplayFields(CWnd* owner, UINT templateId);

    // Fills a list (kinds: 1 a column set, 2 a field group, 4 the ranking
    // items, 5 the active page frame's views), marking with "*" the names
    // the marks list holds, and selects the named item or the first.
    static int FillFieldList(int kind, CListBox& list, const std::string& name, CListBox* marks,
                             const std::string& select, CWnd* owner);
    // Kind 3: the columns of a table.
    static int FillColumnList(CListBox& list, const std::vector<ReportColumn*>& columns, const std::string& select);
    // The groups offered: every group of the dictionary but the detail
    // group (unless wanted) and the internal ones; four in 10138.
    static void FillGroupList(CComboBox& groups, bool withDetail);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The buttons, also reached by double clicks.
    bool AddSelected();
    void AddAll();
    void RemoveSelected();
    void RemoveAll();
    void MoveSelected(int step);
    void ShowFieldProperties();
    void SaveSet();
    void SaveSetAs();
    void DeleteSet();
    void OnGroupChange();
    void OnSetChange();
    void OnShownSelectionChange();
    void OnAxisChange();
    void OnAdd();
    void OnUp() { MoveSelected(-1); }
    void OnDown() { MoveSelected(1); }

    CDragReorderListBox m_available;
    CDragReorderListBox m_shown;
    CComboBox m_groups;
    CComboBox m_sets;
    int m_nEditItem = -1;
    int m_nAxis = -1;
    int32_t m_xFields[kMaxAxisFields] = {};
    int32_t m_yFields[kMaxAxisFields] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void MoveLine(CDragReorderListBox* list, const std::string& text) override;
    DECLARE_MESSAGE_MAP()

private:
    UINT Template() const { return m_nTemplate; }
    std::string CurrentGroup() const;
    std::string CurrentSet() const;
    void RefillAvailable();
    void StoreEditTexts();
    void ShowEditTexts();
    void SelectShown(int index);
    // The shown fields as template entries.
    std::vector<int32_t> ShownFields() const;
    void WriteRankItems();
    void AxisStep(bool saving);
    void WriteAxes();
    bool PutKeyFieldsFirst();

    UINT m_nTemplate;
    CWnd* m_pOwner;
};

// Whether a set is one of the system sets "股票", "期货" and "财务".
bool IsSystemColumnSet(const std::string& name);
