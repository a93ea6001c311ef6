// Table windows of pages that show one kind of table at a time: the detail
// tables of one security and the multi-stock analysis reports. Both make a
// new grid by page kind and report their title to the page's title strip.
// Also the interval parameter dialog of the strength report.
#pragma once

#include "TableBaseWnd.h"

#include <QuorBaseDialog.h>

#include <array>
#include <cstdint>
#include <vector>

// Sets the item's detail kind for a hot key (112 F1, 113 F2, others); 0 for
// a null item and for kind 144, else 1.
int DetailKindForKey(PageItem* item, UINT key);

class CTableBaseWndDetail : public CTableBaseWnd {
    DECLARE_DYNCREATE(CTableBaseWndDetail)
public:
    void OnTabRightButtonUp(int index, CoolTabNotice* notice) override;
    CKxGridTable* CreateTableForTab(const std::string& title, PageItem* item, TableTabItem* tabItem, int id, int a,
                                    int b, const std::string& text) override;
    std::string GetPageItemTitle(const PageItem* item, std::string* marketName, int flags) override;
    int ShowDetailItem(PageItem* item, int a, int b, int c, BOOL show) override;
    virtual TableTabItem* ShowSingleTab(const std::string& name, PageItem* item, int* index);

protected:
    int OnCreate(LPCREATESTRUCT create) override;
};

class CTableBaseWndReportAnalysis : public CTableBaseWnd {
    DECLARE_DYNCREATE(CTableBaseWndReportAnalysis)
public:
    CTableBaseWndReportAnalysis();
    uint32_t ApplyStyleFlags(int a, int b) override;
    CKxGridTable* CreateTableForTab(const std::string& title, PageItem* item, TableTabItem* tabItem, int id, int a,
                                    int b, const std::string& text) override;
    std::string GetPageItemTitle(const PageItem* item, std::string* marketName, int flags) override;
    void OnTabShown(const PageItem* item, int flag) override;
    virtual TableTabItem* ShowSingleTab(const std::string& name, PageItem* item, int* index);

protected:
    LRESULT OnTableMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnHistoryNotice(WPARAM kind, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// The page frame's guard around page creation and switching: the window
// tabs of the main frame are not rebuilt meanwhile.
void SetTableWndActive();
void ClearTableWndActive();

inline constexpr UINT kParamDialogTemplate = 10101;
inline constexpr int kIntervalCount = 5;

// "参数设置": the strength report's five interval lengths.
class CTableParamSetting : public CQuorBaseDialog {
public:
    CTableParamSetting(CWnd* reportGrid, std::vector<int32_t>* intervals);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDefaults();
    std::array<int32_t, kIntervalCount> Values() const { return m_values; }

protected:
    DECLARE_MESSAGE_MAP()

    std::vector<int32_t>* m_pCallerValues;
    std::array<int32_t, kIntervalCount> m_values{3, 5, 10, 20, 60};
};

// The view resources of the table windows: the parameter dialog and the
// two title-strip templates. Registered once.
void RegisterTableWindowResources();
