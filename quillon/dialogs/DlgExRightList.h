// The ex-rights and finance data window of a security ("财务/除权数据"):
// the ex-rights events the program adjusts its K-line records with. It runs
// modally, or as the one modeless "高级复权" window that follows the page's
// security.
#pragma once

#include <QuorBaseDialog.h>

#include <ExRights.h>
#include <MarketRecords.h>

#include <kxplat/ListCtrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StockCodeInfo;

class CDlgExRightList : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgExRightList)
public:
    enum : UINT { kTemplate = 229, kListId = 1001 };
    enum : uint8_t { kModeless = 0, kModal = 1 };

    CDlgExRightList(CWnd* owner, uint8_t mode);

    BOOL OnInitDialog() override;
    // Takes the security's events; a shown window lists them at once.
    void LoadStock(const StockCodeInfo* stock);
    const std::vector<ExRightRecord>& GetEvents() const { return m_events; }
    const StockCode& GetCode() const { return m_code; }
    CListCtrl& List() { return m_list; }
    uint8_t GetMode() const { return m_nMode; }

private:
    void FillList();

    uint8_t m_nMode;
    StockCode m_code{};
    std::string m_title;
    std::vector<ExRightRecord> m_events;
    CListCtrl m_list;
};

// The modal dialog for the security; its end code.
INT_PTR RunExRightsDialog(CWnd* owner, const StockCodeInfo* stock);
// The program-wide modeless window, made on first use over the main window,
// showing the security; null when it could not be made.
CDlgExRightList* ShowExRightsWindow(const StockCodeInfo* stock);
// The modeless window when it exists.
CDlgExRightList* FindExRightsWindow();
// Closes the modeless window (at exit and in tests).
void CloseExRightsWindow();
