// "未来预测：": a made-up next bar (open, close, high, low, volume, amount)
// at the end of a K-line pane's data, with the indicators recomputed; each
// "下一天" appends one more bar, flat at the previous close.
#pragma once

#include <QuorBaseDialog.h>

#include <DayRecord.h>
#include <MarketRecords.h>

#include <kxplat/ComboBox.h>

#include <memory>
#include <string>
#include <vector>

class CKxView;

// The data series of one K-line pane as the dialog edits it.
class IFutureSeries {
public:
    virtual ~IFutureSeries() = default;
    virtual StockCode Code() const = 0;
    virtual int Period() const = 0;
    virtual int Count() const = 0;
    virtual const DayRecord* Records() const = 0;
    // Replaces the last record when the dates are equal, else appends; the
    // indicators are then recalculated and the page redrawn.
    virtual void SetFutureBar(const DayRecord& bar) = 0;
};

class CFutureDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CFutureDlg)
public:
    enum Row { kOpen, kClose, kHigh, kLow, kVolume, kAmount, kRows };

    // The series of the page's K-line panes.
    CFutureDlg(CKxView* page, CWnd* pParent = nullptr);
    // Series given by the caller (not owned).
    CFutureDlg(std::vector<IFutureSeries*> series, CWnd* pParent = nullptr);
    ~CFutureDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    int32_t CurrentDate() const { return m_currentDate; }
    const DayRecord& ShownBar() const { return m_shown; }
    const DayRecord& PreviousBar() const { return m_previous; }
    static UINT ValueEditId(Row row);
    static UINT PercentEditId(Row row);
    static UINT SpinId(Row row);

    void OnPreviousDay();
    void OnNextDay();
    void OnApply();

protected:
    void OnPaneSelected();
    void OnEditChange(UINT id);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    void SelectSeries(IFutureSeries* series);
    void Display();
    void ApplyShownBar();
    void ReadEdits();
    void LinkPartner(UINT id);
    void SpinRow(Row row, int delta);
    int NearestIndex() const;
    int PriceUnit() const;
    int Decimals() const;
    bool IsFuturesMarket() const;
    double RowValue(const DayRecord& bar, Row row) const;
    // The edit's number in the bar's units (prices raw, amount in thousands).
    double EditToRaw(Row row, const std::string& text) const;
    std::string RawToEdit(Row row, double raw) const;
    std::string PercentText(double value, double previous) const;
    void SetEdit(UINT id, const std::string& text);

    std::vector<std::unique_ptr<IFutureSeries>> m_ownSeries;
    std::vector<IFutureSeries*> m_series;
    IFutureSeries* m_pSeries = nullptr;
    int32_t m_currentDate = -1;
    DayRecord m_shown{};
    DayRecord m_previous{};
    bool m_bChanged = false;
    int m_nGuard = -1;
    bool m_bDisplaying = false;
    double m_amountFactor = 1;  // of the amount edit's unit label
    CComboBox m_panes;
};
