#include "DataDownload.h"

#include <RegisteredMessages.h>

#include <CommConnection.h>

#include <commlet/Commlet.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Thread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>

IMPLEMENT_DYNAMIC(CDataDownload, CQuorBaseDialog)

namespace datadownload {

// Posted by the download thread: wParam the market key, lParam the notification kind.
constexpr UINT kMarketStateMessage = WM_USER + 0x120;
// Sent to the GUI thread's host window: lParam the dialog.
constexpr UINT kShowDialogMessage = WM_USER + 0x121;
constexpr UINT kDeleteDialogMessage = WM_USER + 0x122;

std::atomic<int> g_threadsRunning{0};

// A maintainer's corrected day bars for the quote server.
constexpr uint16_t kDayRecordPacketType = 1027;
// The correction window edits one day's bar: the first of the day-record kinds.
constexpr int kDayBarPeriodKind = 109;

const char* MarketName(int key)
{
    static const char* const names[] = {"沪深行情", "期货", "资讯", "外汇", "港股", "外盘"};
    return key >= 1 && key <= int(std::size(names)) ? names[key - 1] : "";
}

// Lives on the GUI thread: makes and frees the dialog windows for the threads.
class CDownloadHostWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        auto* dialog = reinterpret_cast<CDataDownload*>(lParam);
        switch (message) {
        case kShowDialogMessage:
            if (!dialog->Create(IDD_DATA_DOWNLOAD, nullptr))
                return 0;
            dialog->CenterWindow();
            dialog->ShowWindow(SW_SHOW);
            return 1;
        case kDeleteDialogMessage:
            if (dialog->m_hWnd)
                dialog->DestroyWindow();
            delete dialog;
            return 1;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

CDownloadHostWindow* HostWindow()
{
    static CDownloadHostWindow* host = [] {
        auto window = std::make_unique<CDownloadHostWindow>();
        return window->CreateMessageWindow("数据下载") ? window.release() : nullptr;
    }();
    return host;
}

// The window that the dialog's connections report to, on the download thread.
class CDownloadSessionWindow : public CWnd {
public:
    explicit CDownloadSessionWindow(CDataDownload& dialog) : m_dialog(dialog) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgQuorCommData)
            return m_dialog.Connections().OnCommData(&m_dialog, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CDataDownload& m_dialog;
};

class CDataDownloadThread : public CWinThread {
public:
    explicit CDataDownloadThread(CDataDownload* dialog) : m_dialog(dialog), m_session(*dialog) {}

    BOOL InitInstance() override
    {
        m_dialog->m_threadId = m_nThreadID;
        if (!m_session.CreateMessageWindow("数据下载"))
            return FALSE;
        m_dialog->OpenConnections(m_session.m_hWnd);
        return HostWindow() &&
               ::SendMessage(HostWindow()->m_hWnd, kShowDialogMessage, 0, reinterpret_cast<LPARAM>(m_dialog)) != 0;
    }

    int ExitInstance() override
    {
        m_dialog->CloseConnections();
        if (m_session.m_hWnd)
            m_session.DestroyWindow();
        if (CDownloadHostWindow* host = HostWindow())
            ::SendMessage(host->m_hWnd, kDeleteDialogMessage, 0, reinterpret_cast<LPARAM>(m_dialog));
        --g_threadsRunning;
        return CWinThread::ExitInstance();
    }

private:
    CDataDownload* m_dialog;
    CDownloadSessionWindow m_session;
};

}  // namespace datadownload

KxDialogResource DataDownloadTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_DATA_DOWNLOAD;
    dialog.caption = "数据下载";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 200;
    dialog.cy = 136;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    dialog.items = {
        {"Static", 0xFFFF, "下载连接：", 8, 8, 120, 10, child | SS_LEFT, 0},
        {"SysTreeView32", IDC_DOWNLOAD_MARKETS, "", 8, 20, 184, 74,
         child | WS_BORDER | WS_TABSTOP | TVS_CHECKBOXES | TVS_SHOWSELALWAYS, 0},
        {"Static", IDC_DOWNLOAD_STATUS, "", 8, 100, 184, 10, child | SS_LEFT, 0},
        {"Button", IDC_DOWNLOAD_CORRECTION, "修改服务器数据...", 8, 115, 80, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Button", IDCANCEL, "关闭", 142, 115, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

CDataDownload::CDataDownload() : CQuorBaseDialog(IDD_DATA_DOWNLOAD, nullptr) {}

CDataDownload::~CDataDownload()
{
    if (m_correction)
        m_correction->DestroyWindow();
}

int CDataDownload::OpenConnections(HWND owner)
{
    const int count = m_connections.OpenMarketConnections(owner, true, false, true, true, true, true, true, nullptr);
    for (int key = 1; key <= 6; ++key) {
        CCommConnection* connection = m_connections.GetConnection(key);
        if (!connection)
            continue;
        m_connections.ConnectMarket(key, nullptr, 0);
        // A market without a configured server never starts connecting.
        m_markets.push_back({key, connection->HasHandle() ? int(kNotifyConnectStarted) : 0});
    }
    return count;
}

void CDataDownload::CloseConnections() { m_connections.CloseAll(); }

std::string CDataDownload::MarketStateText(int key, int kind)
{
    const char* state = "未连接";
    switch (kind) {
    case kNotifyConnectStarted: state = "正在连接..."; break;
    case kNotifyLoginRefused: state = "连接失败"; break;
    case kNotifyLoginAccepted: state = "已连接"; break;
    case kNotifyClosed: state = "已断开"; break;
    default: break;
    }
    return std::string(datadownload::MarketName(key)) + "：" + state;
}

int CDataDownload::OnQuoteNotify(WPARAM, CommNotify* notify)
{
    uint16_t key = 0;
    if (!notify || !m_connections.FindConnectionByHandle(notify->handle, &key))
        return 0;
    if (notify->kind == kNotifyLoginRefused || notify->kind == kNotifyLoginAccepted || notify->kind == kNotifyClosed)
        ::PostMessage(m_hWnd, datadownload::kMarketStateMessage, key, notify->kind);
    return 1;
}

int CDataDownload::OnInfoNotify(WPARAM wParam, CommNotify* notify) { return OnQuoteNotify(wParam, notify); }

BOOL CDataDownload::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_marketTree.SubclassDlgItem(IDC_DOWNLOAD_MARKETS, this);
    for (const auto& [key, kind] : m_markets) {
        const HTREEITEM item = m_marketTree.InsertItem(MarketStateText(key, kind).c_str());
        m_marketTree.SetTicked(item, TRUE);
        m_marketItems.push_back(item);
    }
    return TRUE;
}

std::string CDataDownload::GetMarketLine(size_t index) const
{
    return index < m_marketItems.size() ? m_marketTree.GetItemText(m_marketItems[index]) : std::string();
}

void CDataDownload::ShowMarketState(int key, int kind)
{
    const auto found =
        std::find_if(m_markets.begin(), m_markets.end(), [key](const auto& market) { return market.first == key; });
    if (found == m_markets.end())
        return;
    const size_t index = size_t(found - m_markets.begin());
    if (index < m_marketItems.size())
        m_marketTree.SetItemText(m_marketItems[index], MarketStateText(key, kind).c_str());
}

LRESULT CDataDownload::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == datadownload::kMarketStateMessage) {
        ShowMarketState(int(wParam), int(lParam));
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_DOWNLOAD_CORRECTION && HIWORD(wParam) == BN_CLICKED) {
        OpenCorrection();
        return 0;
    }
    return CQuorBaseDialog::WindowProc(message, wParam, lParam);
}

void CDataDownload::OpenCorrection()
{
    if (m_correction) {
        m_correction->ShowWindow(SW_SHOW);
        m_correction->SetActiveWindow();
        return;
    }
    // It frees itself with its window; one that got no window is freed here.
    auto* correction = new CUpdatePanHouData(this, &m_correction, datadownload::kDayBarPeriodKind, this);
    if (!correction->GetSafeHwnd()) {
        m_correction = nullptr;
        delete correction;
    }
}

std::vector<uint8_t> CDataDownload::BuildDayRecordPacket(int periodKind, const StockCode& code,
                                                         const DayRecord* records, int count)
{
    if (periodKind < 109 || periodKind > 111 || !records || count <= 0 || count > 0xFFFF)
        return {};
    constexpr size_t kHead = sizeof(PacketHeader) + 4;
    std::vector<uint8_t> packet(kHead + sizeof(DayRecord) * size_t(count), 0);
    PacketHeader header{};
    header.type = datadownload::kDayRecordPacketType;
    header.code = code;
    const auto recordCount = uint16_t(count), period = uint16_t(periodKind);
    std::memcpy(packet.data(), &header, sizeof header);
    std::memcpy(packet.data() + sizeof header, &recordCount, 2);
    std::memcpy(packet.data() + sizeof header + 2, &period, 2);
    std::memcpy(packet.data() + kHead, records, sizeof(DayRecord) * size_t(count));
    return packet;
}

void CDataDownload::SubmitDayRecords(int periodKind, const StockCode& code, const DayRecord* records, int count)
{
    CCommConnection* connection = m_connections.FindLiveConnection(QuoteMarketKey);
    if (!connection) {
        SetDlgItemText(IDC_DOWNLOAD_STATUS, "没有连接服务器，请关闭重新打开!");
        return;
    }
    if (AfxMessageBox("您执行了修改服务器数据的操作，确认是否继续?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    const std::vector<uint8_t> packet = BuildDayRecordPacket(periodKind, code, records, count);
    if (!packet.empty())
        connection->SendData(packet.data(), int(packet.size()));
}

void CDataDownload::OnOK() { Close(); }

void CDataDownload::OnCancel() { Close(); }

// The window goes; the thread ends and frees the dialog through the host.
void CDataDownload::Close()
{
    if (m_correction)
        m_correction->DestroyWindow();
    ShowWindow(SW_HIDE);
    if (m_threadId)
        ::PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
}

bool StartDataDownloadThread(CDataDownload* dialog)
{
    using namespace datadownload;
    if (!dialog)
        return false;
    if (!HostWindow()) {
        delete dialog;
        return false;
    }
    auto* thread = new CDataDownloadThread(dialog);
    ++g_threadsRunning;
    if (!thread->CreateThread()) {
        --g_threadsRunning;
        delete thread;
        delete dialog;
        return false;
    }
    return true;
}

int DataDownloadThreadsRunning() { return datadownload::g_threadsRunning.load(); }
