// Routines the control library keeps for the program: the memo browser and
// the history window held process-wide, the message-centre packet unpacker
// and the guard of the multi-period dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CWnd;
class CQuorBaseDialog;
struct StockCode;

// The memo browser as the routines see it; the information side makes it.
class MemoBrowser {
public:
    virtual ~MemoBrowser() = default;
    virtual CQuorBaseDialog* Dialog() = 0;
    virtual void ShowStock(const StockCode* pCode, int nArg) = 0;
};
// Makes the browser over the parent (null: it cannot be made).
std::function<MemoBrowser*(CWnd* pParent)>& MemoBrowserFactory();
// The browser calls this when it goes.
void ForgetMemoBrowser();

// Makes the browser on first use, hands it the stock and shows it (hidden
// when asked, restored when minimised); null when it cannot be made.
MemoBrowser* OpenMemoBrowser(CWnd* pParent, const StockCode* pCode, int nArg, bool bHidden);

// The history window's process-wide slot; the history side fills it.
CWnd*& HistoryWindowSlot();
void DestroyHistoryWindow();

// A message-centre record: compressed length at byte 260, uncompressed at
// 264, the data from 268. The inflated data, or nothing when the lengths do
// not fit the record, pass 1 MiB or do not match what zlib gives.
std::optional<std::vector<uint8_t>> UnpackMsgCenterPacket(const uint8_t* pRecord, size_t nRecordSize);

// Clears the flag that lets the multi-period command ask for its period while
// it lives; sets it again at its end.
class MultiPeriodDialogGuard {
public:
    MultiPeriodDialogGuard();
    ~MultiPeriodDialogGuard();
    MultiPeriodDialogGuard(const MultiPeriodDialogGuard&) = delete;
    MultiPeriodDialogGuard& operator=(const MultiPeriodDialogGuard&) = delete;

    static bool IsDialogAllowed();
};
