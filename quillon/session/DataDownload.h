// "数据下载": the data download dialog. It holds a connection manager of its
// own in host mode, so its connections never disturb the page frames'. The
// connections live on the dialog's own user-interface thread; the window,
// like every window with a face, lives on the GUI thread.
#pragma once

#include <CheckTreeCtrl.h>
#include <CommDataManager.h>
#include <QuorBaseDialog.h>
#include <UpdatePanHouData.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct KxDialogResource;

enum : UINT {
    IDD_DATA_DOWNLOAD = 30895,
    IDC_DOWNLOAD_MARKETS = 1001,
    IDC_DOWNLOAD_STATUS = 1002,
    IDC_DOWNLOAD_CORRECTION = 1003,
};

class CDataDownload : public CQuorBaseDialog, public CommNotifyReceiver, public DayRecordSubmitter {
    DECLARE_DYNAMIC(CDataDownload)
public:
    CDataDownload();
    ~CDataDownload() override;

    CCommDataManager& Connections() { return m_connections; }
    // On the download thread: the quote, futures, forex, Hong Kong and
    // foreign markets are opened for the owner window and connected.
    int OpenConnections(HWND owner);
    void CloseConnections();
    // The market's shown state: a notification kind (1 connecting, 2 refused,
    // 4 accepted, 8 closed), 0 before any connect.
    static std::string MarketStateText(int key, int kind);
    // The shown line of the market at the index of the tree; empty past its end.
    std::string GetMarketLine(size_t index) const;
    const CCheckTreeCtrl& GetMarketTree() const { return m_marketTree; }

    // The download thread hears of its connections here and tells the window.
    int OnQuoteNotify(WPARAM wParam, CommNotify* notify) override;
    int OnInfoNotify(WPARAM wParam, CommNotify* notify) override;

    // Day bars corrected by a maintainer (period kinds 109 to 111) go to the
    // quote server after a confirmation; without a connection the status
    // line says so.
    void SubmitDayRecords(int periodKind, const StockCode& code, const DayRecord* records, int count) override;
    // The packet of type 1027 that carries the records; empty for another period kind.
    static std::vector<uint8_t> BuildDayRecordPacket(int periodKind, const StockCode& code, const DayRecord* records,
                                                     int count);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The thread that owns the dialog; closing the dialog ends it.
    DWORD m_threadId = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowMarketState(int key, int kind);
    // The day-bar correction window, brought forward when it is open.
    void OpenCorrection();
    void Close();

    CCheckTreeCtrl m_marketTree;
    CCommDataManager m_connections;
    // The tree's markets in its order: key and first state, set before the window exists.
    std::vector<std::pair<int, int>> m_markets;
    std::vector<HTREEITEM> m_marketItems;
    // Open while its window lives; it sends through this dialog.
    CUpdatePanHouData* m_correction = nullptr;
};

// Runs the dialog on its own user-interface thread, which owns it from now
// on (also when the thread cannot start: the dialog is then deleted).
bool StartDataDownloadThread(CDataDownload* dialog);
// Download threads that have not ended yet.
int DataDownloadThreadsRunning();

KxDialogResource DataDownloadTemplate();
