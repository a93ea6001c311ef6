/*
 * Sends requests to a live server connection, to the local data session, or to both, and hands
 * chosen answers to that same session for storing. It also keeps the windows that get the answer
 * broadcasts and the function that asks for the login window. The switches and lists are plain
 * globals without a lock, and the sender refuses calls from outside the main thread. The local
 * store option affects both directions: it sets a field of local requests and widens what is
 * saved.
 */
#include "ServerSession.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <KxDiskApi.h>
#include <LocalSessionHandle.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <SnapshotFile.h>
#include <StockManager.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Thread.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <vector>

namespace {

bool g_requestsEnabled = true;
bool g_localStoreOption = false;
uint16_t g_quoteLoginOptions = 0;
std::vector<HWND> g_commDataWindows;

constexpr int kSendLocalOnly = 0x8;
constexpr int kSendLocalToo = 0x1;
constexpr uint16_t kLoginWindowOption = 0x01;

void RequestLibraryLoginWindow(CCommConnection& connection, HWND owner)
{
    connection.SetCommOptions(kLoginWindowOption, owner);
}
LoginWindowRequester g_loginWindowRequester = &RequestLibraryLoginWindow;

// Information answers and commentary pushes are always kept, and so are the
// quote records: the formula calculations read a security's current quote
// from the snapshot file, which must follow the pushes during the day.
bool IsAlwaysStoredAnswer(uint16_t type)
{
    return (type >= 0x0501 && type <= 0x0505) || type == 0x0A08 || IsQuoteRecordAnswer(type);
}

// The trading date the Shanghai and Shenzhen markets share, else 0.
int32_t SharedTradingDate()
{
    const MarketRecord* shanghai = GetMarketInfo(0x1100);
    const MarketRecord* shenzhen = GetMarketInfo(0x1200);
    return shanghai && shenzhen && shanghai->date == shenzhen->date ? shanghai->date : 0;
}

}  // namespace

void EnableRequests(bool on) { g_requestsEnabled = on; }
bool RequestsEnabled() { return g_requestsEnabled; }
void SetLocalStoreOption(bool on) { g_localStoreOption = on; }
bool LocalStoreOption() { return g_localStoreOption; }
bool& StartPageAwaitsMarkets()
{
    static bool awaiting = false;  // GUI thread only
    return awaiting;
}

uint16_t QuoteLoginOptionWord() { return g_quoteLoginOptions; }
void SetQuoteLoginOptionWord(uint16_t word) { g_quoteLoginOptions = word; }

// The result speaks of the server alone: a request that only the local session got still gives 0.
// Flags 0 use the local session as a fallback, 1 adds it after a successful send, and 8 skips the
// server, which leaves sent false and so leads to the local branch.
int SendServerRequest(const void* packet, int length, int flags, int connectionClass)
{
    if (!KxIsMainThread() || !g_requestsEnabled || !packet || length <= 0)
        return 0;
    CCommDataManager& manager = GetCommDataManager();
    bool sent = false;
    if (!(flags & kSendLocalOnly)) {
        // A class whose market switch is off shares the connection of class 1.
        const int key = CCommDataManager::GetMarketSwitch(connectionClass) ? connectionClass : 1;
        if (CCommConnection* connection = manager.FindLiveConnection(key))
            sent = connection->SendData(packet, length) > 0;
    }
    const uint32_t local = LocalSessionHandle();
    if (local && (!sent || (flags & kSendLocalToo))) {
        LocalDataRequest request;
        request.code = kLocalAnswerRequest;
        request.length = length;
        request.data = packet;
        // The field is 1 with the store option on, or when class 1 has no live connection,
        // whatever class was asked for.
        request.check = g_localStoreOption || !manager.FindLiveConnection(1) ? 1 : 0;
        KxDiskApiInstance()->SendData(local, &request, 0);
    }
    return sent ? 1 : 0;
}

int SaveAnswerToLocalStore(const void* answer, int length, int checkLength)
{
    // The type is read from the first two bytes, so a shorter answer cannot be judged.
    if (!answer || length < 2)
        return 0;
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    const uint32_t local = LocalSessionHandle();
    if ((!IsAlwaysStoredAnswer(type) && !g_localStoreOption) || !local)
        return 0;
    LocalDataRequest request;
    request.code = kLocalSaveAnswer;
    // The stamp is 0 when either market is missing or their dates differ.
    request.stamp = SharedTradingDate();
    request.length = length;
    request.data = answer;
    request.check = checkLength;
    return KxDiskApiInstance()->SendData(local, &request, 0);
}

// Null and repeated windows are ignored, so a window gets a broadcast once however often it
// registers.
void RegisterCommDataWindow(HWND window)
{
    if (window && std::find(g_commDataWindows.begin(), g_commDataWindows.end(), window) == g_commDataWindows.end())
        g_commDataWindows.push_back(window);
}

void UnregisterCommDataWindow(HWND window)
{
    g_commDataWindows.erase(std::remove(g_commDataWindows.begin(), g_commDataWindows.end(), window),
                            g_commDataWindows.end());
}

void BroadcastToCommDataWindows(WPARAM wParam, LPARAM lParam)
{
    const std::vector<HWND> windows = g_commDataWindows;  // a receiver may leave the list
    // Each window is tested just before its send, since an earlier receiver may have destroyed it.
    // One that unregisters during the broadcast still gets this message from the copied list.
    for (HWND window : windows)
        if (IsWindow(window))
            SendMessage(window, g_msgQuorCommData, wParam, lParam);
}

// Null puts the library's own requester back, so the pointer can be called without a test. The
// previous one is returned for the caller to restore.
LoginWindowRequester SetLoginWindowRequester(LoginWindowRequester requester)
{
    const LoginWindowRequester previous = g_loginWindowRequester;
    g_loginWindowRequester = requester ? requester : &RequestLibraryLoginWindow;
    return previous;
}

void RequestLoginWindow(CCommConnection& connection, HWND owner) { g_loginWindowRequester(connection, owner); }
