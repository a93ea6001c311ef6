#include "StatusAlarmFrame.h"

#include "FrameSeams.h"
#include "FrameServices.h"
#include "KeyboardWizard.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "MainCommands.h"
#include "MainFrame.h"
#include "PageOpening.h"

#include <AlarmFlags.h>
#include <BarServices.h>
#include <CommDataManager.h>
#include <DlgHQAlarmList.h>
#include <DlgIndexUserDef.h>
#include <HQAlarmSetSheet.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StatusWnd.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>

#include <memory>

namespace {

constexpr uint16_t kStatusIndexPushType = 0x0A02;
constexpr size_t kFramePushCountAt = 16;
constexpr size_t kFramePushRecordsAt = 20;
// Sent at once: a page's next batch, within the batching delay, would
// otherwise replace them, and the status line would never get its quotes.
constexpr uint32_t kStatusIndexSendFlags = 0x101 | kRequestAtOnce;
constexpr int kFirstMarketKey = 1;
constexpr int kLastMarketKey = 6;

enum AlarmFrameCode : WPARAM {
    kCodeKeyboardWizard = 23,
    kCodeAlarmSwitch = 40,
    kCodeAlarmShow = 41,
    kCodeAlarmSettings = 42,
    kCodeAlarmChanged = 43,
};

// The frame whose destruction ends the alarm list.
const CKxChildFrame*& AlarmListOwner()
{
    static const CKxChildFrame* owner = nullptr;
    return owner;
}

CDlgHQAlarmList& EnsureAlarmList(CKxChildFrame& frame)
{
    if (!AlarmListPointer()) {
        // Owned by the frame that made it: ReleaseAlarmListOf deletes it.
        new CDlgHQAlarmList(&frame, &AlarmListPointer());
        AlarmListOwner() = &frame;
        if (AlarmListPointer()->m_hWnd)
            AlarmListPointer()->CenterWindow();
    }
    return *AlarmListPointer();
}

void TellStatusWindow(WPARAM code)
{
    if (CStatusWnd* status = StatusWndPointer(); status && status->m_hWnd)
        status->SendMessage(g_msgCompileData, code, 0);
}

void RouteStatusIndexAnswer(const uint8_t* answer, size_t length)
{
    CStatusWnd* status = StatusWndPointer();
    if (!status || length < kFramePushRecordsAt)
        return;
    const size_t fitting = (length - kFramePushRecordsAt) / sizeof(PushedIndexRecord);
    const size_t count = std::min<size_t>(kx::ReadAt<uint16_t>(answer, kFramePushCountAt), fitting);
    for (size_t i = 0; i < count; ++i) {
        const auto record = kx::ReadAt<PushedIndexRecord>(answer, kFramePushRecordsAt + i * sizeof(PushedIndexRecord));
        status->UpdateStatusIndexQuote(&record.code, &record.quote);
    }
    status->UpdateMarketBreadth(answer, length);
}

CWnd* OpenPageForIndexStock()
{
    return shellpages::OpenPageByType(-1, TRUE);
}

INT_PTR EditStatusIndexes(CWnd* parent, int* seconds, StatusIndexTable& table)
{
    CDlgIndexUserDef dialog(parent, &table);
    dialog.m_pSeconds = seconds;
    dialog.m_showThird = table.m_showThird;
    dialog.m_showFourth = table.m_showFourth;
    return dialog.DoModal();
}

CWnd* CreateStatusWindow(CWnd* bar, const CRect& rect, UINT id)
{
    auto status = std::make_unique<CStatusWnd>(1);
    if (!status->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, bar, id))
        return nullptr;
    StatusWndPointer() = status.get();
    return status.release();
}

}  // namespace

void SendOutsidePageRequests()
{
    PacketArray packets;
    LengthArray lengths;
    const int serial = AdvanceRequestSerial(1);
    BuildStatusIndexRequests(packets, lengths);
    CollectPushCodeRequests(packets, lengths);
    if (packets.empty())
        return;
    // The page's own requests go last, so its subscriptions stay in force.
    if (CKxChildFrame* frame = ActiveKxFrame(nullptr))
        frame->CollectPageRequests(packets, lengths, serial);
    SendRequests(serial, packets, lengths, CodeArray{}, kStatusIndexSendFlags);
}

int BuildStatusIndexRequests(PacketArray& packets, LengthArray& lengths)
{
    StatusIndexTable* table = StatusIndexTablePointer();
    if (!table)
        return 0;
    std::vector<StatusIndexEntry*> entries;
    table->CollectEntries(entries);
    int built = 0;
    for (int key = kFirstMarketKey; key <= kLastMarketKey; ++key) {
        if (key != kFirstMarketKey && !CCommDataManager::GetMarketSwitch(key))
            continue;
        CodeArray codes;
        for (StatusIndexEntry* entry : entries)
            if (GetMarketKeyOfCode(&entry->stock.code) == key)
                codes.push_back(&entry->stock);
        if (codes.empty())
            continue;
        int16_t length = 0;
        PacketBuffer request = BuildCodeListRequest(codes, 0, &length, key);
        if (!request || length < int16_t(sizeof(PacketHeader)))
            continue;
        auto& header = *reinterpret_cast<PacketHeader*>(request.get());
        header.type = kStatusIndexPushType;
        header.op = uint8_t((header.op & 3) | (key << 2));
        packets.push_back(std::move(request));
        lengths.push_back(length);
        ++built;
    }
    return built;
}

void RouteStatusAndAlarmAnswer(WPARAM wParam, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (!notify || !notify->data || notify->currentLength < 2)
        return;
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    if (kx::ReadAt<uint16_t>(answer, 0) == kStatusIndexPushType)
        RouteStatusIndexAnswer(answer, size_t(notify->currentLength));
    (void)wParam;
    if (IsPriceAlarmListActive())
        AlarmListPointer()->SendMessage(g_msgQuorCommData, 0, lParam);
}

LRESULT HandleAlarmCompileData(CKxChildFrame& frame, WPARAM code, LPARAM argument, bool& handled)
{
    handled = true;
    switch (code) {
    case kCodeKeyboardWizard: {
        const auto* request = reinterpret_cast<const KeyboardWizardRequest*>(argument);
        return request ? OpenKeyboardWizardAt(request->window, request->message) : 0;
    }
    case kCodeAlarmSwitch: {
        CDlgHQAlarmList& list = EnsureAlarmList(frame);
        if (argument == 1) {
            list.SendMessage(g_msgCompileData, CDlgHQAlarmList::kCodeSwitchOn, 0);
            TellStatusWindow(0);
            SendOutsidePageRequests();  // the watched securities get their quotes
        } else if (argument == 0) {
            list.SendMessage(g_msgCompileData, CDlgHQAlarmList::kCodeSwitchOff, 0);
        }
        return 0;
    }
    case kCodeAlarmShow: {
        CDlgHQAlarmList& list = EnsureAlarmList(frame);
        if (argument == 1 || AlarmPopUpFlag())
            list.ShowWindow(SW_SHOW);
        else
            TellStatusWindow(0);
        return 0;
    }
    case kCodeAlarmSettings: {
        CDlgHQAlarmList& list = EnsureAlarmList(frame);
        CWnd* parent = argument ? reinterpret_cast<CWnd*>(argument) : &frame;
        CHQAlarmSetSheet sheet("预警设置", parent, 0, &list.Engine());
        // Saved: a security added there gets its quotes.
        if (sheet.DoModal() == IDOK)
            SendOutsidePageRequests();
        return 0;
    }
    case kCodeAlarmChanged:
        return 1;
    default:
        handled = false;
        return 0;
    }
}

void ReleaseAlarmListOf(const CKxChildFrame* frame)
{
    if (AlarmListOwner() != frame)
        return;
    AlarmListOwner() = nullptr;
    delete AlarmListPointer();  // the window clears the pointer
}

void ConnectStatusAndAlarmServices()
{
    BarServices& bars = GetBarServices();
    bars.createStatusWnd = &CreateStatusWindow;
    bars.activePageFrame = [] { return static_cast<CWnd*>(GetActiveChildFrame(nullptr)); };
    bars.openPageForStock = &OpenPageForIndexStock;
    bars.currentMarketType = [] { return shellpages::ResolveMarketType(-1); };
    bars.refreshPageMenu = [] {
        if (CKxChildFrame* frame = ActiveKxFrame(nullptr))
            frame->ApplyPageMenu(0);
    };
    bars.connectServer = [] {
        if (CKxChildFrame* frame = ActiveKxFrame(nullptr))
            frame->ConnectServer();
    };
    bars.editStatusIndexes = &EditStatusIndexes;
    bars.showPromptList = [] {
        if (const auto& show = CurrentFrameSeams().showPromptList)
            show(0);
    };
    bars.sendStatusIndexRequests = &SendOutsidePageRequests;
    bars.isShuttingDown = [] { return CMainFrame::IsClosing(); };

    // Command 30202: the index bar dialog with the table's show flags only.
    CurrentMainCommandSeams().dialogs[30202] = [](CKxChildFrame& frame) -> int {
        StatusIndexTable* table = StatusIndexTablePointer();
        return table ? int(EditStatusIndexes(&frame, nullptr, *table)) : 0;
    };

    FrameSeams& seams = CurrentFrameSeams();
    seams.buildStatusIndexRequests = &BuildStatusIndexRequests;
    seams.alarmListWindow = [] { return AlarmListPointer() ? AlarmListPointer()->GetSafeHwnd() : HWND(); };
    GetAlarmServices().showErrorNotice = &ShowErrorNotice;
}
