// The page frame's part of the server session: "QUOR Comm Data" through the
// connection manager, login answers, initialisation and combined answers,
// storing and broadcasting answers, and sending requests.
#include "KxChildFrame.h"
#include "BlockDialogSeams.h"
#include "ChartToolWiring.h"
#include "ClientStartup.h"
#include "HistoryWindow.h"
#include "KxControlApp.h"
#include "PromptWnd.h"
#include "StatusAlarmFrame.h"
#include "TickerWiring.h"
#include "TrayIcons.h"

#include "../session/BlockAnalyseHost.h"
#include "../session/CalcRouting.h"
#include "../session/FormulaAlarmHost.h"
#include "../session/SelectionHostAnswers.h"
#include "../session/ServerSession.h"
#include "../session/SystemTestAnswers.h"
#include "../reports/GridReportAnalysisBase.h"

#include <CommConnection.h>
#include <CompressedPacket.h>
#include <DataInitThread.h>
#include <DlgBrokerList.h>
#include <HtmlLinks.h>
#include <InfoBrowserServices.h>
#include <InfoRightsText.h>
#include <KxDiskApi.h>
#include <MarketRecords.h>
#include <MyMsgPop.h>
#include <RegisteredMessages.h>
#include <SnapshotFile.h>
#include <TickerHostAnswers.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageBox.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kInitAnswerType = 0x0101;
constexpr uint16_t kCombinedType = 0x8FFE;
constexpr size_t kCombinedCountAt = 16;
constexpr uint16_t kQuoteLoginCaller = 258;
constexpr uint16_t kLoginOptionsNotStored = 0x20;
constexpr size_t kLoginTextLengthAt = 20;
constexpr size_t kLoginTextAt = 24;
constexpr UINT kHomePageCommand = 29004;

bool IsLocalSessionHandle(uint32_t handle) { return handle >= kFirstLocalHandle; }

std::string ParamText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// What the information side keeps of an accepted login: the quote account
// for the home pages, and the rights and account class the answer's text carries.
void TakeLoginForInformation(const CCommConnection& connection, const uint8_t* answer)
{
    const ConnectParams& params = connection.Params();
    if (&connection == GetCommDataManager().GetConnection(1))
        SetKeptLogin(ParamText(params.user, sizeof params.user), ParamText(params.password, sizeof params.password));
    const int32_t textLength = kx::ReadAt<int32_t>(answer, kLoginTextLengthAt);
    if (textLength <= 0)
        return;
    // The library ends its copy of the answer with a NUL.
    const char* text = reinterpret_cast<const char*>(answer + kLoginTextAt);
    InfoRightsAnswer rights;
    if (!ReadInfoRightsSection(std::string_view(text, strnlen(text, size_t(textLength))), rights))
        return;
    GetInfoUserRights() = std::move(rights.rights);
    SetAccountClassFromText(rights.accountType);
}

// The library's progress and error texts go to their connection's entry;
// after a connect the user asked for, the connections' state is shown once.
void KeepStatusText(const CommNotify& notify)
{
    CCommDataManager& manager = GetCommDataManager();
    const bool isText = notify.kind != kNotifyLoginAccepted && notify.size >= 24 && notify.text;
    CommThreadData* entry = nullptr;
    if (isText && manager.FindConnectionByHandle(notify.handle, nullptr, &entry) && entry)
        entry->statusText = static_cast<const char*>(notify.text);
    if (manager.StatusTipRequested() && (isText || notify.kind == kNotifyLoginAccepted)) {
        manager.SetStatusTipRequest(false);
        ShowPromptText(0, manager.GetStatusText());
    }
}

bool IsCompleteAnswer(const CommNotify* notify)
{
    return notify && notify->size == 36 && notify->kind == kNotifyReceived && notify->event == kEventComplete &&
           notify->data && notify->currentLength >= 2;
}

// Calls fn(bytes, length) for each sub-answer of a combined answer whose
// stated lengths fit in the bytes there; a damaged tail is dropped.
template <class Fn>
void ForEachSubAnswer(const uint8_t* answer, size_t length, Fn fn)
{
    if (length < kCombinedCountAt + 2)
        return;
    const size_t count = kx::ReadAt<uint16_t>(answer, kCombinedCountAt);
    const size_t lengthsEnd = kCombinedCountAt + 2 + 2 * count;
    if (lengthsEnd > length)
        return;
    size_t at = lengthsEnd;
    for (size_t i = 0; i < count; ++i) {
        const size_t size = kx::ReadAt<uint16_t>(answer, kCombinedCountAt + 2 + 2 * i);
        if (size > length - at)
            return;
        fn(answer + at, size);
        at += size;
    }
}

}  // namespace

// ---------------------------------------------------------------- messages
LRESULT CKxChildFrame::OnCommData(WPARAM wParam, LPARAM lParam)
{
    return GetCommDataManager().OnCommData(this, wParam, lParam);
}

int CKxChildFrame::OnQuoteNotify(WPARAM wParam, CommNotify* notify)
{
    if (!notify)
        return 0;
    if (notify->kind != kNotifyReceived && notify->kind != kNotifySent)
        KeepStatusText(*notify);
    switch (notify->kind) {
    case kNotifyConnectStarted:
        // Each connect of a server the manager keeps alive restarts the
        // message centre's session through the home-page command.
        if (GetCommDataManager().FindConnectionByHandle(notify->handle))
            OnAnalysisCommand(kHomePageCommand);
        return 0;
    case kNotifyLoginAccepted:
        HandleLoginAnswer(notify);
        return 0;
    case kNotifyLoginRefused:
        HandleLoginRefused(notify);
        return 0;
    default:
        break;
    }
    if (!IsCompleteAnswer(notify))
        return 0;
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    const auto length = static_cast<size_t>(notify->currentLength);
    if (kx::ReadAt<uint16_t>(answer, 0) != kCompressedPacketType) {
        DispatchQuoteAnswer(wParam, notify);
        return 0;
    }
    // Sessions deliver compressed answers as they came. What does not expand
    // is dropped, and an expanded answer is never expanded again.
    std::vector<uint8_t> expanded;
    if (ExpandCompressedPacket(answer, length, expanded) && expanded.size() >= 2) {
        CommNotify whole = *notify;
        whole.data = expanded.data();
        whole.totalLength = whole.currentLength = static_cast<int32_t>(expanded.size());
        DispatchQuoteAnswer(wParam, &whole);
    }
    return 0;
}

void CKxChildFrame::DispatchQuoteAnswer(WPARAM wParam, CommNotify* notify)
{
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    const auto length = static_cast<size_t>(notify->currentLength);
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    if (type == kCompressedPacketType)
        return;
    if (type == kCombinedType) {
        ForEachSubAnswer(answer, length, [&](const uint8_t* part, size_t size) {
            CommNotify sub = *notify;
            sub.data = part;
            sub.totalLength = sub.currentLength = static_cast<int32_t>(size);
            if (size >= 2)
                DispatchQuoteAnswer(wParam, &sub);
        });
        return;
    }
    if (type == kInitAnswerType)
        PostInitPacket(InitJob::FromAnswer(answer, length));
    if (!IsLocalSessionHandle(notify->handle))
        SaveAnswerToLocalStore(answer, static_cast<int>(length), static_cast<int>(length));
    BroadcastAnswer(wParam, notify, true);
}

int CKxChildFrame::OnInfoNotify(WPARAM wParam, CommNotify* notify)
{
    // The local session's answers reach both slots; the quote slot takes them.
    if (IsCompleteAnswer(notify) && !IsLocalSessionHandle(notify->handle))
        BroadcastAnswer(wParam, notify, false);
    return 0;
}

void CKxChildFrame::BroadcastAnswer(WPARAM wParam, CommNotify* notify, bool fromQuoteConnection)
{
    const LPARAM lParam = reinterpret_cast<LPARAM>(notify);
    RouteCommentaryAnswer(this, notify);
    RouteStatusAndAlarmAnswer(wParam, lParam);
    for (CKxChildFrame* frame : AllKxFrames())
        for (CWnd* view : frame->GetPageViews())
            view->SendMessage(g_msgQuorCommData, wParam, lParam);
    if (CHisFrameWnd* history = GetHistoryFrame(FALSE))
        history->OnCommData(wParam, lParam);
    BroadcastToCommDataWindows(wParam, lParam);
    // The broker seat dialog takes its seats' answers from the page frame.
    if (CDlgBrokerList* brokers = CDlgBrokerList::Instance(); brokers && ::IsWindow(brokers->GetSafeHwnd()))
        brokers->SendMessage(g_msgQuorCommData, wParam, lParam);
    // The pop-up browser keeps out of the receiver list, so that it sees each
    // answer once, whichever frame is current.
    ForwardCommData(lParam, fromQuoteConnection);
}

void CKxChildFrame::HandleLoginAnswer(CommNotify* notify)
{
    const auto* answer = static_cast<const uint8_t*>(notify->text);
    if (!answer)
        return;
    UpdateTrayIcon(0.0f);
    CCommConnection* connection = GetCommDataManager().FindConnectionByHandle(notify->handle);
    if (connection)
        connection->Params().statusNumber = kx::ReadAt<uint16_t>(answer, 4);
    if (connection)
        TakeLoginForInformation(*connection, answer);
    // The start page opens once the first login's markets are known; a
    // reconnect leaves the user's pages as they are.
    if (connection && connection == GetCommDataManager().GetConnection(1) && TakeFirstQuoteLogin())
        StartPageAwaitsMarkets() = true;
    if (kx::ReadAt<uint16_t>(answer, 8) == kQuoteLoginCaller) {
        const uint16_t options = kx::ReadAt<uint16_t>(answer, 10);
        if (options & kLoginOptionsNotStored)
            return;
        SetQuoteLoginOptionWord(options);
    }
    const int32_t textLength = kx::ReadAt<int32_t>(answer, kLoginTextLengthAt);
    if (textLength <= 0)
        return;
    // The library ends its copy of the answer with a NUL: the text is read no
    // further than that, whatever length the answer states.
    const size_t textThere = strnlen(reinterpret_cast<const char*>(answer + kLoginTextAt), size_t(textLength));
    auto* job = new LoginAnswerJob;
    job->answer = answer;
    job->answerLength = kLoginTextAt + textThere + 1;
    std::memcpy(job->head, notify, std::min(sizeof job->head, sizeof *notify));
    job->window = m_hWnd;
    job->message = g_msgGetQuorMain;
    job->loginAccepted = true;
    if (!StartLoginAnswerWorker(job))
        delete job;
}

void CKxChildFrame::HandleLoginRefused(CommNotify* notify)
{
    if (notify->event == 0)
        return;  // the connection failed: the keep-alive timer tries again
    UpdateTrayIcon(-1.0f);
    MessageBox(m_hWnd, "请重新登录", nullptr, MB_OK | MB_ICONWARNING);
    if (CCommConnection* connection = GetCommDataManager().FindConnectionByHandle(notify->handle))
        RequestLoginWindow(*connection, m_hWnd);
    else if (CCommConnection* quote = GetCommDataManager().GetConnection(1))
        RequestLoginWindow(*quote, m_hWnd);
}

LRESULT CKxChildFrame::OnCompileData(WPARAM code, LPARAM argument)
{
    bool handled = false;
    if (const LRESULT alarm = HandleAlarmCompileData(*this, code, argument, handled); handled)
        return alarm;
    LRESULT answer = 0;
    if (PageFormulaAlarms().Answer(code, argument, answer, {this, [this] { return GetCurrentStock(); }}) ||
        PageBlockAnalyse().Answer(code, argument, answer, this) || AnswerBlockDialogRequest(code, argument, answer) ||
        AnswerTickerHostRequest(code, argument, answer) || AnswerPeriodRankingRequest(*this, code, argument) ||
        RouteCalcRequest(*this, code, argument, answer))
        return answer;
    const CWnd* selection = OpenSelectionDialog();
    const SelectionHostServices services{
        .sendQuoteRequest = [](const void* packet, int length) { return SendServerRequest(packet, length, 0, 1); },
        .receiveAnswers = &RegisterCommDataWindow,
        .stopAnswers = &UnregisterCommDataWindow};
    if (AnswerSelectionRequest(code, argument, selection ? selection->m_hWnd : HWND(), services, answer))
        return answer;
    AnswerSystemTestRequest(code, argument, answer, [this] { return GetCurrentStock(); });
    return answer;
}
LRESULT CKxChildFrame::OnWindowDataExchange(WPARAM, LPARAM) { return 0; }

// ---------------------------------------------------------------- commands
void CKxChildFrame::ConnectServer()
{
    CCommDataManager& manager = GetCommDataManager();
    manager.SetStatusTipRequest(true);
    manager.EnableTimers(true, -1, false);  // a disconnect stopped them
    manager.ConnectMarket(1, nullptr, 0);
    ::OpenStartPage();
}

void CKxChildFrame::DisconnectServer()
{
    // The entries' keep-alive timers would connect again two seconds later:
    // the connections stay off until the user connects.
    CCommDataManager& manager = GetCommDataManager();
    manager.EnableTimers(false, -1, false);
    manager.ChangeServer(-1, nullptr);
}

void CKxChildFrame::OnLoginCommand()
{
    if (CCommConnection* quote = GetCommDataManager().GetConnection(1))
        RequestLoginWindow(*quote, m_hWnd);
}

int CKxChildFrame::WriteData(const void* buffer, int length, int kind) { return SendDataRequest(buffer, length, kind, 0); }

int CKxChildFrame::SendDataRequest(const void* buffer, int length, int kind, int flags)
{
    return SendServerRequest(buffer, length, flags, kind);
}
