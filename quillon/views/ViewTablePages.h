// The page types whose page is a table window: the quote report, the
// detail and analysis tables and the data-search page. They route keys the
// keyboard wizard forwards to the table's grid and take their caption and
// title strip from the table.
#pragma once

#include "ViewCutPage.h"

#include <string>

class CSuperTitle;

// A key that another page forwarded: repeat count 4096, no flags.
inline constexpr LPARAM kForwardedKeyMarker = 4096;
inline bool IsForwardedKey(UINT repeatCount, UINT flags) { return repeatCount == 4096 && flags == 0; }

// The keyboard wizard's text that came with a forwarded key.
std::string ForwardedWizardText();
// The security the wizard chose, else the one its text names by pinyin
// initials or by name; null when it names none.
StockCodeInfo* ForwardedWizardStock();

class CViewReport : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReport)
public:
    void OnInitialUpdate() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int HandleDragData(int kind, void* data) override;
    // The table window's title, one blank without a table.
    void GetCaptionText(std::string& text) override;
    void FocusMainChild() override;
};

class CViewDetail : public CViewCutPage {
    DECLARE_DYNCREATE(CViewDetail)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int HandleDragData(int kind, void* data) override;
    // The table window shows its item with the security; the low 16 bits of
    // the flags ask for its data.
    BOOL ShowStock(const StockCodeInfo* stock, int flags, PageItem* record,
                   const std::vector<StockCodeInfo*>* codeList) override;
    void SetPageItem(const PageItem* item) override;
    // The title strip above the table, made on first use.
    CSuperTitle* GetSuperTitle();

private:
    BOOL ShowSecurityInTable(const StockCodeInfo& stock, bool request);
};

class CViewReportAnalysis : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReportAnalysis)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CSuperTitle* GetSuperTitle();

protected:
    // WM_USER+10 belongs to the table window.
    LRESULT OnTableMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CViewSearch : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSearch)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
};
