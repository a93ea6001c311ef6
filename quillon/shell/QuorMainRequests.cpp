// CKxChildFrame::OnGetQuorMain: the program's internal request channel to
// the page frame.
#include "QuorMainRequests.h"

#include "FormixModule.h"
#include "FrameSeams.h"
#include "KeyboardWizard.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "PageRequests.h"
#include "PromptWnd.h"
#include "../session/ClosePromptDlg.h"
#include "../session/ServerSession.h"
#include "SessionServices.h"
#include "StatusAlarmFrame.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <DataInitThread.h>
#include <InfoHelpers.h>
#include <RegisteredMessages.h>
#include <SnapshotFile.h>
#include <StockManager.h>
#include <WriteReadStandardConfig.h>
#include <KxGridTable.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/MessageBox.h>
#include <kxplat/WinApp.h>

#include <cstring>
#include <set>
#include <utility>

namespace {

HWND g_formixHostWindow;

constexpr int32_t kReportPageType = 26201;
constexpr uint16_t kInfoIndexAnswerType = 0x0502;
constexpr int kUpdatePromptWaitMs = 1000000;
constexpr int kSendFlagStatusOnly = 1;
constexpr int kSendFlagFullRefresh = 2;

// Objects that asked to be forgotten with k 7 (nothing in the program adds one).
std::set<LPARAM>& ForgettableObjects()
{
    static std::set<LPARAM> objects;
    return objects;
}

template <class Record>
std::unique_ptr<Record> TakeRecord(LPARAM lParam)
{
    return std::unique_ptr<Record>(reinterpret_cast<Record*>(lParam));
}

const std::string* RecordText(const QuorTextRecord* record) { return record ? record->text.get() : nullptr; }

CTableBaseWnd* ReportTableOf(CWnd* cutPage)
{
    auto* page = dynamic_cast<CViewCutPage*>(cutPage);
    return page && page->HasTableWindow() ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
}

// The report grid sorts on the server by the field; 1 when the page has a report table.
int SetReportSortMode(CWnd* cutPage, LPARAM field)
{
    CTableBaseWnd* table = ReportTableOf(cutPage);
    if (!table)
        return 0;
    if (CKxGridTable* grid = table->GetGrid())
        grid->SetServerSortMode(int(field));
    return 1;
}

// The report table shows its block again, asking for it anew.
void ReshowReportBlock(CWnd* cutPage)
{
    CTableBaseWnd* table = ReportTableOf(cutPage);
    const PageItem* block = table ? table->GetBlockKey() : nullptr;
    if (!block)
        return;
    PageItem item = *block;
    table->ShowPageItem(&item, nullptr, TRUE);
}

}  // namespace

HWND FormixHostWindow() { return g_formixHostWindow; }

LRESULT CKxChildFrame::OnGetQuorMain(WPARAM wParam, LPARAM lParam)
{
    const LRESULT dataManager = reinterpret_cast<LRESULT>(static_cast<CMainDataManager*>(this));
    const FrameSeams& seams = CurrentFrameSeams();
    switch (static_cast<int>(static_cast<intptr_t>(wParam - g_msgGetQuorMain))) {
    case kQuorMainBindClient:
        BindFormulaLibrary();
        return 1;
    case kQuorMainRefreshAll:
        RefreshAllData(true);
        return dataManager;
    case kQuorMainReportSort: {
        CKxChildFrame* active = ActiveKxFrame(nullptr);
        return active ? SetReportSortMode(active->GetCurrentCutPage(), lParam) : 0;
    }
    case kQuorMainPromptText: {
        const auto record = TakeRecord<QuorTextRecord>(lParam);
        const std::string* text = RecordText(record.get());
        if (!text)
            return 0;
        if (!text->empty())
            ShowPromptText(0, *text);
        return 1;
    }
    case kQuorMainDropProgressDialog:
        DropFileDownloadProgress();
        return 0;
    case kQuorMainForgetObject:
        ForgettableObjects().erase(lParam);
        return 0;
    case kQuorMainWriteMarketData:
        if (!lParam)
            return 0;
        OpenMarketFenFile(reinterpret_cast<MarketRecord*>(lParam), 1);
        return dataManager;
    case kQuorMainStatusIndices: {
        PacketArray packets;
        LengthArray lengths;
        CodeArray codes;
        const int built = seams.buildStatusIndexRequests ? seams.buildStatusIndexRequests(packets, lengths) : 0;
        CollectPageCodes(*this, codes);
        if (built > 0)
            SendRequests(0, packets, lengths, codes, kSendFlagStatusOnly);
        return dataManager;
    }
    case kQuorMainPageMenu:
        ApplyPageMenu(1);
        LoadKeyboardOrder();
        // The markets of the session just logged in are known: its start page.
        if (std::exchange(StartPageAwaitsMarkets(), false)) {
            OpenStartPage();
            SendOutsidePageRequests();
        }
        return dataManager;
    case kQuorMainRefreshPage:
        RefreshAllData(false);
        return dataManager;
    case kQuorMainFileSync:
        StartInitialFileSync(this, 0, kQuoteCaller);
        return 0;
    case kQuorMainRefreshRequests:
        RefreshPageRequests();
        return dataManager;
    case kQuorMainSwitchServer:
        if (const auto record = TakeRecord<ServerSwitchRecord>(lParam); record && record->flag)
            SwitchServer(*record);
        return dataManager;
    case kQuorMainWarning:
        if (const auto record = TakeRecord<QuorTextRecord>(lParam); const std::string* text = RecordText(record.get()))
            MessageBox(KxSafeHwnd(AfxGetMainWnd()), text->c_str(), "", MB_OK | MB_ICONWARNING);
        return dataManager;
    case kQuorMainGradePrompt:
        ShowUserGradePrompt(1);
        return dataManager;
    case kQuorMainUpdatePrompt:
        PromptAutoUpdate(TakeRecord<QuorTextRecord>(lParam).get());
        return dataManager;
    case kQuorMainGradeData:
        if (const HWND window = seams.userGradeWindow ? seams.userGradeWindow() : HWND(); window && IsWindow(window)) {
            int32_t record[4];
            std::memcpy(record, kGradeDataRecord, sizeof record);
            ::SendMessage(window, g_msgVlmHqjyData, 2, reinterpret_cast<LPARAM>(record));
        }
        return dataManager;
    case kQuorMainStockReports:
        if (!lParam)
            return -1;
        if (seams.openStockReports)
            seams.openStockReports(lParam);
        return dataManager;
    case kQuorMainLoginJobDone:
        return CompleteLoginAnswerJob(reinterpret_cast<LoginAnswerJob*>(lParam));
    default:
        return dataManager;
    }
}

void CKxChildFrame::BindFormulaLibrary()
{
    if (CWnd* main = AfxGetMainWnd()) {
        if (g_formixModule) {
            g_formixModule->Load();
            g_formixModule->OpenCompile(main->m_hWnd, nullptr, 2);  // the formula manager, hidden, as a popup
        }
        g_formixHostWindow = main->m_hWnd;
    } else {
        AfxMessageBox("系统启动不正常,调入主窗口失败!", MB_OK);
    }
    GetPageSettingFile().PublishPageHotKeys(nullptr);
    LoadKeyboardOrder();
}

void CKxChildFrame::RefreshAllData(bool full)
{
    const FrameSeams& seams = CurrentFrameSeams();
    if (full)
        LoadKeyboardOrder();
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    if (CKxChildFrame* active = ActiveKxFrame(nullptr)) {
        active->NotifyViews();
        AppendViewRequest(GetCurrentCutPage(), serial, packets, lengths);
    }
    if (full)
        if (CKxChildFrame* report = shellpages::OpenPageByType(kReportPageType, FALSE))
            ReshowReportBlock(report->GetCurrentCutPage());
    if (full) {
        const std::vector<uint8_t> info = BuildInfoRequest(nullptr, static_cast<uint8_t>(serial), kInfoIndexAnswerType,
                                                           "%s报表资讯路径", 0, nullptr, "", "", "infopath.ini");
        if (!info.empty()) {
            PacketBuffer packet(new uint8_t[info.size()]);
            std::memcpy(packet.get(), info.data(), info.size());
            packets.push_back(std::move(packet));
            lengths.push_back(static_cast<int16_t>(info.size()));
        }
    }
    if (seams.buildStatusIndexRequests)
        seams.buildStatusIndexRequests(packets, lengths);
    CodeArray codes;
    CollectPageCodes(*this, codes);
    SendRequests(serial, packets, lengths, codes, kSendFlagFullRefresh);
}

void CKxChildFrame::SwitchServer(const ServerSwitchRecord& record)
{
    CCommDataManager& manager = GetCommDataManager();
    CCommConnection* connection = manager.FindConnectionByHandle(static_cast<uint32_t>(record.handle));
    if (!connection)
        return;
    ExplicitLogin login{};
    std::memcpy(login.address, record.address, strnlen(record.address, sizeof record.address));
    login.port = static_cast<uint16_t>(record.port);
    manager.ReconnectWithServer(connection, login);
}

void CKxChildFrame::PromptAutoUpdate(const QuorTextRecord* record)
{
    if (!record) {
        ShowUserGradePrompt(1);
        return;
    }
    const std::string settings = PromptSettingsFile();
    int setting = 0;
    ReadProfileInt(kUpdatePromptSection, kUpdatePromptKey, setting, settings.c_str());
    if (setting == 0) {
        CClosePromptDlg prompt(record->text ? *record->text : std::string(), kUpdatePromptWaitMs, setting,
                               AfxGetMainWnd());
        const INT_PTR answer = prompt.DoModal();
        setting = prompt.GetChecked();
        WriteProfileIntTo(kUpdatePromptSection, kUpdatePromptKey, setting, settings.c_str());
        if (answer == IDOK)
            ShowUserGradePrompt(1);
    }
    WriteProfileIntTo(kUpdatePromptSection, kUpdatePromptKey, setting, settings.c_str());
}
