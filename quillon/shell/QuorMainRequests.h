// The sub-commands of "QUOR_GET_QUORMAIN" (wParam = the message id + k) and
// the records senders pass with them. Heap records come only from this
// process; the page frame frees them.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <string>

enum QuorMainCommand : int {
    kQuorMainDataManager = -1,
    kQuorMainBindClient = 0,
    kQuorMainRefreshAll = 2,
    kQuorMainNothing = 3,
    kQuorMainReportSort = 4,
    kQuorMainPromptText = 5,
    kQuorMainDropProgressDialog = 6,
    kQuorMainForgetObject = 7,
    kQuorMainWriteMarketData = 8,
    kQuorMainStatusIndices = 100,
    kQuorMainPageMenu = 101,
    kQuorMainRefreshPage = 102,
    kQuorMainFileSync = 103,
    kQuorMainRefreshRequests = 104,
    kQuorMainSwitchServer = 105,
    kQuorMainWarning = 107,
    kQuorMainGradePrompt = 108,
    kQuorMainUpdatePrompt = 109,
    kQuorMainGradeData = 110,
    kQuorMainStockReports = 111,
    kQuorMainLoginJobDone = 112,
};

// k 5, 107 and 109: a text (a record without text is answered and freed).
struct QuorTextRecord {
    std::unique_ptr<std::string> text;
};

#pragma pack(push, 1)
// k 105: moves the session of the handle to another server.
struct ServerSwitchRecord {
    uint8_t unread[20];
    char address[20];  // NUL-terminated within its 20 bytes, or cut there
    int16_t port;
    int16_t flag;      // 0: nothing is switched
    int32_t handle;
};
#pragma pack(pop)
static_assert(sizeof(ServerSwitchRecord) == 48);

// k 111: lParam is a std::vector<const StockCode*> of the securities whose
// research reports are searched, kept by the sender.

// k 110: what the user-grade window is sent with wParam 2.
inline constexpr int32_t kGradeDataRecord[4] = {16, 0, 39, 0};

// The main window the formula library was bound to (null before k 0).
HWND FormixHostWindow();
