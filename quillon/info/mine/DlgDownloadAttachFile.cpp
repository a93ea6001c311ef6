#include "DlgDownloadAttachFile.h"

#include "InfoAnswer.h"
#include "InfoBrowserResources.h"
#include "InfoBrowserServices.h"
#include "InfoItemFiles.h"

#include <IniProfile.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Dc.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cstring>

namespace infodownload {

constexpr COLORREF kPanel = RGB(247, 247, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr WPARAM kProgressMessage = 144;
constexpr int kSpecialInfoKind = 101;
constexpr uint16_t kConnectFlags = 0x1000;
constexpr int32_t kPumpNotice = 512;

enum ReceiveEvent : int32_t { kComplete = 4, kLengthKnown = 1, kPartial = 2, kFrameStart = 16 };

struct StatusText {
    int32_t kind;
    const char* text;
};
constexpr StatusText kStatusTexts[] = {
    {kNotifyConnectStarted, "建立链接..."},
    {kNotifyLoginRefused, "链接错误..."},
    {kNotifyLoginAccepted, "链接成功..."},
    {kNotifyClosed, "断开链接..."},
};

const char* StatusOf(int32_t kind)
{
    for (const StatusText& each : kStatusTexts)
        if (each.kind == kind)
            return each.text;
    return nullptr;
}

}  // namespace infodownload


int& DownloadProgressStarted()
{
    static int started = 0;
    return started;
}

void CDownloadProgress::SetStatusText(const std::string& text)
{
    m_text = text;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

BEGIN_MESSAGE_MAP(CDownloadProgress, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CDownloadProgress::PreSubclassWindow() { ShowOwnFace(); }

BOOL CDownloadProgress::OnEraseBkgnd(CDC*) { return TRUE; }

void CDownloadProgress::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBack);
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    const int span = upper - lower;
    const int filled = span > 0 ? int(int64_t(client.Width()) * (GetPos() - lower) / span) : 0;
    dc.FillSolidRect(0, 0, std::clamp(filled, 0, client.Width()), client.Height(), RGB(60, 120, 215));
    const std::string text = !m_text.empty() ? m_text : span > 0 ? kx::Format("%d%%", (GetPos() - lower) * 100 / span)
                                                                 : std::string();
    CFont* old = dc.SelectObject(GetParent() ? GetParent()->GetFont() : nullptr);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

BEGIN_MESSAGE_MAP(CDlgDownloadAttachFile, CQuorBaseDialog)
    ON_CONTROL(BN_CLICKED, IDC_DOWNLOAD_OPEN, &CDlgDownloadAttachFile::OnOpenKeptFile)
    ON_WM_CTLCOLOR()
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgDownloadAttachFile::OnCommData)
    ON_REGISTERED_MESSAGE(InfoClickUrlMessage(), &CDlgDownloadAttachFile::OnClickedAddress)
    ON_REGISTERED_MESSAGE(DownloadFileMessage(), &CDlgDownloadAttachFile::OnAnswerOne)
END_MESSAGE_MAP()

CDlgDownloadAttachFile::CDlgDownloadAttachFile(CWnd* parent, CDlgDownloadAttachFile** holder, UINT dialogId)
    : CQuorBaseDialog(dialogId, parent), m_nDialogId(dialogId)
{
    RegisterInfoBrowserResources();
    m_ppOwnerRef = reinterpret_cast<CQuorBaseDialog**>(holder);
    if (holder)
        *holder = this;
}

CDlgDownloadAttachFile::~CDlgDownloadAttachFile()
{
    // The password leaves memory with the dialog as well.
    std::memset(m_login.password, 0, sizeof m_login.password);
}

BOOL CDlgDownloadAttachFile::CreateAndShow()
{
    if (!Create(m_nDialogId, nullptr))
        return FALSE;
    CenterWindow();
    AnimateShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDlgDownloadAttachFile::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    EnableControl(IDOK, false);
    if (!m_strTitle.empty())
        SetWindowText(m_strTitle.c_str());
    m_nameCaption.SubclassDlgItem(IDC_DOWNLOAD_NAME_CAPTION, this);
    if (!m_strNameLabel.empty())
        m_nameCaption.SetWindowText(m_strNameLabel.c_str());
    m_name.SubclassDlgItem(IDC_DOWNLOAD_NAME, this);
    m_check.SubclassDlgItem(IDC_DOWNLOAD_CHECK, this);
    m_progress.SubclassDlgItem(IDC_DOWNLOAD_PROGRESS, this);
    m_autoOpen.SubclassDlgItem(IDC_DOWNLOAD_AUTO_OPEN, this);
    m_icon.SubclassDlgItem(IDC_DOWNLOAD_ICON, this);
    if (!m_bNoOwnConnection) {
        const int key = GetSiteSwitchCount();
        m_comm.OpenMarketConnections(GetSafeHwnd(), true, false, true, true, true, true, false, nullptr);
        const bool filled = FillSiteLoginRecord(m_login);
        m_comm.ConnectMarket(key, filled ? &m_login : nullptr, infodownload::kConnectFlags);
        // The connection holds its own copy now; the site password stays nowhere else.
        std::memset(m_login.password, 0, sizeof m_login.password);
    }
    m_name.SetTextColor(infodownload::kBlue);
    m_name.SetBkColor(infodownload::kPanel);
    m_name.SetWindowText(m_strFileName.c_str());
    if (m_nDialogId == IDD_DOWNLOAD_ATTACHMENT) {
        m_bReaderFound = IsOpenableAttachment(m_strFileName) ? 1 : 0;
        m_check.SetBkColor(infodownload::kPanel);
        if (m_bReaderFound) {
            m_check.SetTextColor(infodownload::kBlue);
            m_check.SetWindowText("已经检测到相应软件,您可以直接下载阅读此文件.");
        } else {
            m_check.SetTextColor(infodownload::kRed);
            m_check.SetWindowText("未安装相应的软件,请到相关网站下载并安装.");
            m_bSendOnConnect = 0;
        }
        if (const HICON icon = KxLoadIconResource(IDI_DOWNLOAD_FILE)) {
            m_icon.SetIcon(icon);
            SendMessage(WM_SETICON, 0, LPARAM(icon.id));  // the small icon
        }
        m_autoOpen.SetCheck(BST_CHECKED);
        EnableControl(IDC_DOWNLOAD_OPEN, false);
    }
    return TRUE;
}

void CDlgDownloadAttachFile::EnableControl(UINT id, bool enable)
{
    if (CWnd* control = GetDlgItem(int(id)))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgDownloadAttachFile::SetStatus(const char* text)
{
    if (m_progress.GetSafeHwnd())
        m_progress.SetStatusText(text);
}

void CDlgDownloadAttachFile::StartAnswerTimer(bool forced)
{
    if (TimerRunning()) {
        if (!forced)
            return;
        StopAnswerTimer();
    }
    m_nTimer = SetTimer(UINT_PTR(this), kAnswerTimeoutMs, nullptr);
}

void CDlgDownloadAttachFile::StopAnswerTimer()
{
    if (TimerRunning() && GetSafeHwnd())
        KillTimer(m_nTimer);
    m_nTimer = UINT_PTR(-1);
}

void CDlgDownloadAttachFile::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_nTimer)
        return CQuorBaseDialog::OnTimer(nIDEvent);
    StopAnswerTimer();
    Close();
}

void CDlgDownloadAttachFile::OnOK() { SendRequest(); }
void CDlgDownloadAttachFile::OnCancel() { Close(); }

void CDlgDownloadAttachFile::SendRequest()
{
    if (m_request.empty())
        return;
    if (CCommConnection* connection = m_comm.GetConnection(GetSiteSwitchCount()))
        connection->SendData(m_request.data(), int(m_request.size()));
    m_request.clear();
    StartAnswerTimer(true);
    EnableControl(IDOK, false);
}

void CDlgDownloadAttachFile::Close()
{
    if (!GetSafeHwnd())
        return;
    // The connection manager is still inside this dialog's notification.
    if (m_nNotifyDepth > 0) {
        m_bClosePending = true;
        return;
    }
    StopAnswerTimer();
    if (!m_bNoOwnConnection)
        m_comm.ChangeServer(-1, nullptr);
    DownloadProgressStarted() = 0;
    DestroyWindow();
}

LRESULT CDlgDownloadAttachFile::OnAnswerOne(WPARAM, LPARAM) { return 1; }

LRESULT CDlgDownloadAttachFile::OnClickedAddress(WPARAM, LPARAM lParam)
{
    if (lParam)
        m_strClickedAddress = reinterpret_cast<const char*>(lParam);
    return 1;
}

HBRUSH CDlgDownloadAttachFile::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The name and the check result keep their own colours.
    for (CLinkStatic* link : {&m_name, &m_check})
        if (pWnd && link->GetSafeHwnd() && pWnd->GetSafeHwnd() == link->GetSafeHwnd())
            return link->CtlColor(pDC, nCtlColor);
    return CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

LRESULT CDlgDownloadAttachFile::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (wParam == infodownload::kProgressMessage)
        return lParam ? OnProgress(reinterpret_cast<const int32_t*>(lParam)) : 1;
    ++m_nNotifyDepth;
    const LRESULT result = m_comm.OnCommData(this, wParam, lParam);
    if (--m_nNotifyDepth == 0 && m_bClosePending) {
        m_bClosePending = false;
        Close();  // the dialog is gone afterwards
    }
    return result;
}

int CDlgDownloadAttachFile::OnInfoNotify(WPARAM, CommNotify*) { return 0; }

int CDlgDownloadAttachFile::OnQuoteNotify(WPARAM, CommNotify* notify)
{
    if (!notify)
        return 0;
    switch (notify->kind) {
    case kNotifyConnectStarted:
        StartAnswerTimer(true);
        break;
    case kNotifyLoginAccepted:
        break;
    case kNotifyLoginRefused:
    case kNotifyClosed:
        StopAnswerTimer();
        break;
    case kNotifyReceived:
        return OnReceived(*notify);
    case 16:
    case 256:
    case 1024:
        return 1;
    case infodownload::kPumpNotice:
        PumpMessages();
        return 1;
    default:
        return 0;
    }
    SetStatus(infodownload::StatusOf(notify->kind));
    EnableControl(IDOK, notify->kind == kNotifyLoginAccepted);
    if (notify->kind == kNotifyLoginAccepted && m_bSendOnConnect == 1)
        SendRequest();
    return 1;
}

void CDlgDownloadAttachFile::PumpMessages()
{
    LONG count = 0;
    while (CWinApp* app = AfxGetApp()) {
        if (!app->OnIdle(count++))
            break;
    }
    KxPumpPendingMessages();
}

int CDlgDownloadAttachFile::OnReceived(const CommNotify& notify)
{
    switch (notify.event) {
    case infodownload::kFrameStart:
        m_progress.SetStatusText("");
        m_progress.m_crBack = infodownload::kPanel;
        m_progress.SetRange32(0, 100);
        m_progress.SetPos(0);
        break;
    case infodownload::kLengthKnown:
        StopAnswerTimer();
        m_progress.SetStatusText("");
        m_progress.m_crBack = infodownload::kPanel;
        m_progress.SetRange32(0, notify.totalLength);
        break;
    case infodownload::kPartial:
        m_progress.SetPos(notify.currentLength);
        break;
    case infodownload::kComplete:
        OnCompleteAnswer(notify);
        break;
    default:
        SetStatus("接收数据(出错)...");
        break;
    }
    return 1;
}

void CDlgDownloadAttachFile::OnCompleteAnswer(const CommNotify& notify)
{
    StopAnswerTimer();
    m_progress.SetPos(notify.currentLength);
    CommNotify unpacked = notify;
    std::vector<uint8_t> buffer;
    const uint8_t* answer =
        UnpackCompressedPacket(static_cast<const uint8_t*>(notify.data), unpacked, buffer);
    if (!answer || unpacked.currentLength < int32_t(infoanswer::kData))
        return;
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    if (m_nDialogId == IDD_DOWNLOAD_ATTACHMENT) {
        if (kx::ReadAt<uint32_t>(answer, 4) != RequesterKey())
            return;
        if (type != infoanswer::kAttachmentType) {
            Close();
            return;
        }
        const int32_t length = kx::ReadAt<int32_t>(answer, infoanswer::kDataLength);
        if (length < 0 || int64_t(length) > int64_t(unpacked.currentLength) - int64_t(infoanswer::kData)) {
            Close();
            return;
        }
        OnAttachmentAnswer(answer + infoanswer::kData, length);
    } else if (m_nDialogId == IDD_DOWNLOAD_COLUMN) {
        OnColumnAnswer(unpacked);
    }
}

void CDlgDownloadAttachFile::OnAttachmentAnswer(const uint8_t* data, int32_t length)
{
    EnableControl(IDC_DOWNLOAD_AUTO_OPEN, true);
    if (m_autoOpen.GetCheck() == BST_CHECKED) {
        const std::string path = OpenDataAsTempFile(data, size_t(length), m_strFileName);
        if (!path.empty() && !IsOpenableAttachment(m_strFileName))
            SetStatus(path.c_str());  // written, not opened: the user finds it there
        if (IsOpenableAttachment(m_strFileName))
            Close();
        return;
    }
    m_keptFile.assign(data, data + length);
    EnableControl(IDC_DOWNLOAD_OPEN, true);
}

void CDlgDownloadAttachFile::OnColumnAnswer(const CommNotify& notify)
{
    const auto* answer = static_cast<const uint8_t*>(notify.data);
    if (kx::ReadAt<uint16_t>(answer, 0) != infoanswer::kColumnIndexType ||
        answer[2] != uint8_t(AdvanceRequestSerial(0))) {
        Close();
        return;
    }
    InfoRecordList records;
    const std::string pathText(reinterpret_cast<const char*>(answer + infoanswer::kPathText),
                               strnlen(reinterpret_cast<const char*>(answer + infoanswer::kPathText),
                                       infoanswer::kDataLength - infoanswer::kPathText));
    const InfoKey key = ParseInfoPath(pathText);
    if (!kx::EqualsNoCase(key.format, kSpecialKeyFormat) ||
        !OnInfoPathAnswer(infodownload::kSpecialInfoKind, &notify, &records, nullptr) || records.empty()) {
        Close();
        return;
    }
    const StockCode code = kx::ReadAt<StockCode>(answer, 8);
    if ((code.marketType & 0xF000) == 0x1000) {
        const std::string text = code.GetCodeString();
        std::erase_if(records, [&text](const std::unique_ptr<InfoRecord>& record) {
            return FindText(record->Title(), text) == std::string::npos;
        });
    }
    if (!records.empty() && GetInfoBrowserHooks().showInfoTreePage) {
        std::vector<uint8_t> entries;
        for (const auto& record : records)
            entries.insert(entries.end(), record->bytes, record->bytes + sizeof(InfoRecord));
        GetInfoBrowserHooks().showInfoTreePage(key.format, entries, key.keyName + "-" + key.vendor, key.keyName,
                                               key.vendor, key.iniFile);
    }
    Close();
}

void CDlgDownloadAttachFile::OnOpenKeptFile()
{
    EnableControl(IDC_DOWNLOAD_OPEN, false);
    if (!m_keptFile.empty())
        OpenDataAsTempFile(m_keptFile.data(), m_keptFile.size(), m_strFileName);
    m_keptFile.clear();
    Close();
}

LRESULT CDlgDownloadAttachFile::OnProgress(const int32_t* values)
{
    const int32_t total = values[0];
    const int32_t done = values[1];
    if (!DownloadProgressStarted()) {
        m_progress.SetStatusText("");
        m_progress.m_crBack = infodownload::kPanel;
        m_progress.SetRange32(0, total);
        DownloadProgressStarted() = 1;
    } else if (total == done) {
        DownloadProgressStarted() = 0;
    }
    m_progress.SetPos(done);
    return 1;
}
