// "浮动盈亏计算器": the user books buys and sells by security and sees the
// averages, the realised profit after the fee, the floating profit at the
// latest price and the cash left of the capital; the book is kept in .ykh
// history files. Modal.
#pragma once

#include "ProfitCalcItem.h"

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ListCtrl.h>

#include <functional>
#include <string>
#include <vector>

class CProfitCalcDlg : public CQuorBaseDialog {
public:
    static constexpr const char* kProfileSection = "浮动盈亏计算器";
    static constexpr const char* kRateKey = "税率";

    // The active page frame's request sender (connection kind 1, flags 0);
    // installed by the shell, nothing is sent while it is empty.
    static std::function<int(const void* packet, int length)>& QuoteRequestSender();

    explicit CProfitCalcDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter: a click on the focused button, else a booking.
    void OnOK() override;

    // The booking routine of every button: books a fill (add) or a removal
    // from the fields, or with recompute only works the item at the index
    // out again; true when it booked.
    bool ApplyTrade(bool add, bool recompute, int index);
    // Puts the security into the combo box (once) and selects it.
    void AddSecurity(StockCodeInfo* stock);
    // One real-time request for the codes; nothing for a count below 1.
    void RequestQuotes(const StockCode* codes, int count);

    // The full path of the current history file; empty before a load or save.
    const std::string& HistoryPath() const { return m_historyPath; }

    CComboBox m_securityCombo;
    CListCtrl m_bookList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy() override;
    void OnLoad();
    void OnSave();
    void OnSaveAs();
    void OnAppend();
    void OnRate();
    void OnTotal();
    void OnBook();
    void OnRemove();
    void OnClear();
    void OnChoose();
    void OnSecurityChanged();
    void OnBookRowChanged(NMHDR* pNotify, LRESULT* pResult);
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Security {
        StockCodeInfo* stock;
        StockCode code;
    };

    void ShowFields();
    void ShowRate();
    void ShowResult();
    void FillBookList();
    void WriteRow(int row);
    void SetCaptionFor(const std::string& line);
    bool OfferToKeyboardWizard(MSG* message);
    // Asks for a history file; empty when cancelled.
    std::string AskHistoryPath(bool open);
    // Reads or writes a history file; false (with a message) when that fails.
    bool LoadHistory(const std::string& path);
    bool SaveHistory(const std::string& path);

    std::vector<Security> m_securities;
    ProfitBook m_book;
    std::string m_appendText;
    float m_price = 0;
    int32_t m_quantity = 0;
    int m_side = kProfitBuy;
    std::string m_rateText;
    std::string m_resultText;
    std::string m_historyPath;
    StockCode m_currentCode{};
};

void RegisterProfitCalcResources();
