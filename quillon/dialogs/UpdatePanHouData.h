// "修改服务器数据": a maintainer types one day's bar of one security and
// sends it to the quote server as a correction, through the data download
// dialog that opened it.
#pragma once

#include <DayRecord.h>
#include <MarketRecords.h>
#include <QuorBaseDialog.h>

#include <QuorControls.h>

#include <string>

// What the sending side offers: it confirms with the user and sends when a
// connection exists.
class DayRecordSubmitter {
public:
    virtual ~DayRecordSubmitter() = default;
    virtual void SubmitDayRecords(int periodKind, const StockCode& code, const DayRecord* records, int count) = 0;
};

// The typed texts of one bar.
struct DayBarTexts {
    std::string date, open, high, low, close, volume, amount;
};

// Prices times the price unit and the volume are truncated; the amount goes
// in thousands, truncated; text that is no number counts as 0.
DayRecord BuildCorrectionDayRecord(const DayBarTexts& texts, int priceUnit);

class CUpdatePanHouData : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CUpdatePanHouData)
public:
    // Created and shown at once, modeless; the slot holds the dialog while
    // its window lives.
    CUpdatePanHouData(DayRecordSubmitter* submitter, CUpdatePanHouData** ownerSlot, int periodKind,
                      CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;

    CQuorEdit m_codeEdit;
    StockCodeInfo m_stock;
    CQuorEdit m_fields[7];

protected:
    void PostNcDestroy() override;
    void OnSubmit();
    void OnClearFields();
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    DayRecordSubmitter* m_submitter;
    CUpdatePanHouData** m_ppOwnerSlot;
    int m_periodKind;
};

// "后台系统管理/操作": the back-office menu; its buttons do nothing yet and
// only Cancel closes it.
class CSrvManager : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CSrvManager)
public:
    explicit CSrvManager(CWnd* parent);
    void OnOK() override {}
    std::string m_text;

protected:
    void OnInertButton(UINT id);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

void RegisterServerDataResources();
