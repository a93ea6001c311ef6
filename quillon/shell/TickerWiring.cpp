#include "TickerWiring.h"

#include "ClientStartup.h"
#include "KxChildFrame.h"
#include "SettingsCommands.h"
#include "../session/ServerSession.h"

#include <DynNewsWnd.h>
#include <ExchangeRecords.h>
#include <KxFloatWnd.h>
#include <LocalDataFile.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <StatusWnd.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>

namespace {

constexpr UINT_PTR kTickerRefreshTimer = 0x900;
constexpr UINT kTickerRefreshMs = 600000;
constexpr WPARAM kDragOpenStock = 0x1000;
constexpr WPARAM kDragOpenText = 0x1009;
constexpr int kCommentarySettingsPage = 10161;
constexpr UINT kCommentaryArchiveCommand = 28512;

void CALLBACK RefreshTickersOnTimer(HWND, UINT, UINT_PTR, DWORD) { RefreshDynNewsWnds(); }

void SendDragData(WPARAM code, DragDataRecord& record)
{
    if (CWnd* main = GetDynNewsMainWnd())
        main->SendMessage(g_msgCompileDragData, code, reinterpret_cast<LPARAM>(&record));
}

void WireTickerServices()
{
    TickerServices& services = GetTickerServices();
    services.openLink = [](const std::string& link) {
        DragDataRecord record;
        record.Clear();
        record.SetText(link);
        SendDragData(kDragOpenText, record);
    };
    services.openStock = [](const void* stock) {
        DragDataRecord record;
        record.Clear();
        record.stock = static_cast<const StockCodeInfo*>(stock)->code;
        SendDragData(kDragOpenStock, record);
    };
    services.windowMade = [](HWND window) { RegisterCommDataWindow(window); };
    services.windowGone = [](HWND window) { UnregisterCommDataWindow(window); };
    // The floating ticker's title strip shows the status window's index line.
    services.paintTitle = [](CDC* dc, RECT* rect) { DrawStatusIndexTexts(dc, rect, 1); };
}

// The commentary window's caption zones reach the active page frame.
void WireCommentaryServices()
{
    CommentaryServices& services = GetCommentaryServices();
    services.openSettings = [] { ShowSystemSettings(GetActiveChildFrame(nullptr), kCommentarySettingsPage); };
    services.openArchive = [] {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        if (!frame || !frame->m_hWnd)
            return false;
        frame->SendMessage(WM_COMMAND, kCommentaryArchiveCommand, 0);
        return true;
    };
}

}  // namespace

void CreateStartupTicker()
{
    CStatusWnd* status = StatusWndPointer();
    if (!status || !status->m_hWnd)
        return;
    WireTickerServices();
    WireCommentaryServices();
    CWnd* main = CWnd::FromHandle(StartupMainWindow());
    CDynNewsWnd* ticker = CreateDynNewsWnd(status, main);
    if (!ticker)
        return;
    status->m_pTicker = ticker;
    status->Layout(1);  // into the ticker's place, clear of the icon strip and the clock
    if (main && main->m_hWnd)
        main->SetTimer(kTickerRefreshTimer, kTickerRefreshMs, RefreshTickersOnTimer);
}

void DestroyStartupTickers()
{
    if (CStatusWnd* status = StatusWndPointer())
        status->m_pTicker = nullptr;
    DestroyDynNewsWnds();
}

void RouteCommentaryAnswer(CWnd* pageFrame, const CommNotify* notify)
{
    if (!notify || !notify->data || notify->currentLength < 2)
        return;
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    if (kx::ReadAt<uint16_t>(answer, 0) == kCommentaryPushType)
        HandOverCommentaryPush(pageFrame, answer, size_t(notify->currentLength));
}
