// The research-report dialog: fetches the report or announcement list of
// securities over HTTP in a worker, builds a page from Setting\Style_HTML.dat
// and has the page frame show it.
#pragma once

#include <QuorBaseDialog.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct StockCode;

class CVlmStockYjbg : public CQuorBaseDialog {
public:
    enum Kind : int32_t { kReports = 1, kAnnouncements = 2, kReportSearch = 3 };
    enum State : int32_t { kIdle = 0, kStarting = 1, kFetching = 2, kStopRequested = 3, kCloseWhenDone = 4 };

    // Creates the modeless window at once; the slot is cleared when it goes.
    CVlmStockYjbg(CWnd* parent, CVlmStockYjbg** ownerSlot);
    ~CVlmStockYjbg() override;

    // Codes of the securities (missing ones skipped, at most the kind's
    // limit); starts the fetch, or tells of none and closes.
    void StartForStocks(const std::vector<const StockCode*>& stocks);
    void OnOK() override;
    void OnCancel() override;
    // The worker's end: lParam 1 the prompt window, 0 the page.
    LRESULT OnFetchDone(WPARAM wParam, LPARAM lParam);

    // Heading row and data rows of the list text; empty when there is
    // nothing to show (the status line says why).
    std::string BuildReportTable(const std::string& listText, const std::string& itemUrl, const std::string& attachUrl);
    // Downloads the list of the codes (the dialog's when empty) and writes
    // the page; the page, or empty.
    std::string FetchReportPage(const std::string& pageFile, const std::string& codes);
    // Sets the state to stop, waits for the worker while serving messages.
    void StopWorker();

    std::string StatusText() const;
    std::string StartButtonText() const;
    bool IsWorkerRunning() const { return m_workerRunning.load(); }

    int32_t m_kind = kReports;
    std::string m_codes;
    std::string m_listText;
    std::string m_pageFile;
    int32_t m_zippedList = 0;  // nothing sets it: the zipped list is not offered
    std::atomic<int32_t> m_rowCount{1};
    std::atomic<int32_t> m_state{kIdle};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void BeforePostNcDestroy() override;
    LRESULT OnApplyTexts(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend void StockYjbgWorker(CVlmStockYjbg* dialog);
    bool IsStopping() const;
    // Texts the worker changes reach the controls on the GUI thread.
    void SetStatus(const std::string& text);
    void SetStartButton(const std::string& text);
    void SetCaption(const std::string& text);
    void QueueText(int which, const std::string& text);

    mutable std::mutex m_textLock;
    std::string m_texts[3];  // status line, button 1, caption
    std::atomic<bool> m_workerRunning{false};
    std::thread m_worker;
};

// The worker of one fetch.
void StockYjbgWorker(CVlmStockYjbg* dialog);

// Downloads a URL as text, also saved to the file when one is named; empty
// on failure. The shell sets it to its web fetch.
std::function<std::string(const std::string& url, const std::string& saveAs)>& ReportListDownloader();

// The open research-report dialogs, newest first; entries stay stable while
// others come and go, so a dialog clears its own.
class CStockYjbgList {
public:
    static CStockYjbgList& Instance();
    // With ten or more entries: stops and closes every open dialog, drops
    // the entries of the gone ones.
    void Purge();
    // A new dialog at the front, after marking the others idle.
    CVlmStockYjbg* AddDialog(CWnd* parent);
    CVlmStockYjbg* Front() const;
    size_t Size() const { return m_entries.size(); }
    // At program exit: closes the open dialogs, deletes the others.
    void CloseAll();

private:
    std::list<CVlmStockYjbg*> m_entries;
};

// Purges, with create makes a new dialog; the newest dialog, or null.
CVlmStockYjbg* OpenStockYjbgDialog(CWnd* parent, int create);
