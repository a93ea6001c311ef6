#include "MyMsgPop.h"

#include "MsgCenterResources.h"

#include <CommDataManager.h>
#include <CommRecords.h>
#include <HtmlCtrl.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Static.h>
#include <kxplat/WinApp.h>

#include <array>
#include <cctype>
#include <cstring>

namespace msgcenterwindow {

constexpr COLORREF kBackground = RGB(204, 206, 205);
constexpr COLORREF kNoteColour = RGB(175, 1, 5);
constexpr UINT kOpenFailedMessage = WM_USER + 3;

struct TargetButton {
    UINT id;
    int32_t target;
};
constexpr TargetButton kTargets[] = {{IDC_TARGET_CUSTOMER_SERVICE, 1},
                                     {IDC_TARGET_ADVISER, 2},
                                     {IDC_TARGET_ANALYST_ON_DUTY, 3},
                                     {IDC_TARGET_CHIEF_ANALYST, 4}};

struct PageEntry {
    const char* tab;
    UINT command;     // 0: the tab alone opens it
    const char* path;  // after "http://" + host
};
constexpr PageEntry kPages[] = {
    {"待解答", 0, ":8080/msg/history_ask.jsp"},
    {"已解答", IDC_PAGE_ANSWERED, ":8080/msg/history_answer.jsp"},
    {"常见问题", IDC_PAGE_QUESTIONS, "/question/list"},
    {"消息", IDC_PAGE_MESSAGES, ":8080/msg/history_private_msg.jsp"},
    {"公告", IDC_PAGE_ANNOUNCEMENTS, ":8080/msg/history_public_msg.jsp"},
};

// Which target buttons an account class shows: customer service, adviser,
// analyst on duty, chief analyst.
std::array<bool, 4> TargetsShown(int32_t accountClass)
{
    switch (accountClass) {
    case 1: return {false, true, false, false};
    case 2:
    case 3: return {true, true, false, false};
    default: return {true, true, false, true};
    }
}

std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace msgcenterwindow

using namespace msgcenterwindow;

int32_t& AccountClass()
{
    static int32_t accountClass = 0;
    return accountClass;
}

void SetAccountClassFromText(const std::string& accountType)
{
    static const std::pair<const char*, int32_t> kPrefixes[] = {{"ZC", 1}, {"JH", 2}, {"ZX", 3}, {"VIP", 4}};
    for (const auto& [prefix, value] : kPrefixes)
        if (accountType.rfind(prefix, 0) == 0) {
            AccountClass() = value;
            return;
        }
}

std::string PercentEncodeQueryValue(const std::string& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : value) {
        if (std::isalnum(c) && c < 0x80)
            encoded += char(c);
        else if (c == '-' || c == '_' || c == '.' || c == '~')
            encoded += char(c);
        else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

std::string MsgCenterPageAddress(MsgCenterPage page, const std::string& webHost, const MsgCenterLogin& login)
{
    std::string address = "http://" + webHost + kPages[page].path;
    if (page != kPageQuestions)
        address += "?username=" + PercentEncodeQueryValue(login.userName) +
                   "&password=" + PercentEncodeQueryValue(login.passwordDigest);
    return address;
}

// ------------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(CMyMsgPop, CQuorBaseDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(kMsgCenterReceivedMessage, &CMyMsgPop::OnReceived)
    ON_MESSAGE(kOpenFailedMessage, &CMyMsgPop::OnOpenFailed)
    ON_COMMAND_RANGE(IDC_TARGET_CUSTOMER_SERVICE, IDC_TARGET_ANALYST_ON_DUTY, &CMyMsgPop::OnTarget)
    ON_COMMAND_RANGE(IDC_TARGET_ADVISER, IDC_TARGET_CHIEF_ANALYST, &CMyMsgPop::OnTarget)
    ON_COMMAND(IDC_SUBMIT_QUESTION, &CMyMsgPop::OnSubmitQuestion)
    ON_COMMAND_RANGE(IDC_PAGE_ANSWERED, IDC_PAGE_ANNOUNCEMENTS, &CMyMsgPop::OnPageCommand)
    ON_NOTIFY(TCN_SELCHANGE, IDC_PAGE_TABS, &CMyMsgPop::OnTabNotify)
    ON_NOTIFY(NM_CLICK, IDC_PAGE_TABS, &CMyMsgPop::OnTabNotify)
END_MESSAGE_MAP()

CMyMsgPop::CMyMsgPop()
    : CQuorBaseDialog(IDD_MSG_CENTER, nullptr),
      m_session([this](const MsgCenterBuffer& datagram,
                       const std::string& address) { m_socket.SendTo(datagram, address, MsgCenterPortsInUse().server); },
                [this](uint16_t type, const std::vector<uint8_t>& packet) { SendNotice(type, packet); })
{
    RegisterMsgCenterResources();
    m_background.CreateSolidBrush(kBackground);
}

CMyMsgPop::~CMyMsgPop()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CMyMsgPop::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_bCaption = TRUE;
    auto* title = static_cast<CStatic*>(GetDlgItem(IDC_TITLE_PICTURE));
    if (title && m_titlePicture.LoadBitmap(IDB_MSG_CENTER_TITLE))
        title->SetBitmap(HBITMAP(m_titlePicture));
    m_question.SubclassDlgItem(IDC_QUESTION_TEXT, this);
    m_browser = std::make_unique<CHtmlCtrl>();
    if (!m_browser->CreateFromStatic(IDC_MSG_BROWSER, this))
        m_browser.reset();
    m_socketOpen = m_socket.Open(MsgCenterPortsInUse().local, m_hWnd, kMsgCenterReceivedMessage);
    if (!m_socketOpen) {
        // Shown once the start-up has finished: the box's modal loop would
        // otherwise hold the login and the first page behind it.
        PostMessage(kOpenFailedMessage);
        return TRUE;
    }
    m_tabs.SubclassDlgItem(IDC_PAGE_TABS, this);
    for (size_t i = 0; i < std::size(kPages); ++i)
        m_tabs.InsertItem(int(i), kPages[i].tab);
    CheckRadioButton(IDC_TARGET_CUSTOMER_SERVICE, IDC_TARGET_CHIEF_ANALYST, IDC_TARGET_ADVISER);
    CenterWindow();
    return TRUE;
}

void CMyMsgPop::Start()
{
    const SiteCommonRecord& site = ProgramSiteRecord();
    const std::string password = FieldText(site.commonPassword, sizeof site.commonPassword);
    Start({FieldText(site.commonUser, sizeof site.commonUser),
           MsgCenterPasswordDigest(password, ReadMsgCenterSettings().salt),
           FieldText(site.currentServer[0], kMsgCenterFieldBytes)});
}

void CMyMsgPop::Start(const MsgCenterLogin& login)
{
    m_session.Start(login);
    KillTimer(kMsgCenterTimerId);
    SetTimer(kMsgCenterTimerId, kMsgCenterTickMs);
}

void CMyMsgPop::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kMsgCenterTimerId)
        m_session.OnTick();
    else
        CQuorBaseDialog::OnTimer(nIDEvent);
}

LRESULT CMyMsgPop::OnOpenFailed(WPARAM, LPARAM)
{
    MessageBox(m_hWnd, "创建失败!", nullptr, MB_OK);
    return 0;
}

LRESULT CMyMsgPop::OnReceived(WPARAM, LPARAM lParam)
{
    if (const auto* datagram = reinterpret_cast<const MsgCenterReceived*>(lParam))
        m_session.OnDatagram(*datagram);
    return 0;
}

void CMyMsgPop::SendNotice(uint16_t type, const std::vector<uint8_t>& packet)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(kMsgCenterNoticeMessage, type, reinterpret_cast<LPARAM>(&packet));
}

void CMyMsgPop::OnTarget(UINT id)
{
    for (const TargetButton& button : kTargets)
        if (button.id == id)
            m_target = button.target;
}

void CMyMsgPop::OnSubmitQuestion()
{
    if (m_target < 0) {
        MessageBox(m_hWnd, "请选择提问类型!", nullptr, MB_OK);
        return;
    }
    std::string text;
    m_question.GetWindowText(text);
    if (text.empty()) {
        MessageBox(m_hWnd, "发送内容不能为空!", nullptr, MB_OK);
        return;
    }
    if (text.size() > kMsgCenterQuestionLimit) {
        MessageBox(m_hWnd, "发送内容超过最大阀值!", nullptr, MB_OK);
        return;
    }
    // A question that cannot be packed is not reported sent.
    if (!m_session.LoggedIn() || !m_session.QueueQuestion(m_target, text)) {
        MessageBox(m_hWnd, "发送失败!", nullptr, MB_OK);
        return;
    }
    MessageBox(m_hWnd, "发送成功!", nullptr, MB_OK);
    m_question.SetWindowText("");
}

void CMyMsgPop::OpenPage(MsgCenterPage page)
{
    if (m_browser)
        m_browser->Navigate(MsgCenterPageAddress(page, CurrentMsgCenterSettings().webHost, m_session.Login()).c_str());
    if (m_tabs.m_hWnd)
        m_tabs.SetCurSel(int(page));
}

void CMyMsgPop::OnPageCommand(UINT id)
{
    for (size_t i = 0; i < std::size(kPages); ++i)
        if (kPages[i].command == id)
            OpenPage(MsgCenterPage(i));
}

void CMyMsgPop::OnTabNotify(NMHDR*, LRESULT* result)
{
    const int current = m_tabs.GetCurSel();
    if (current >= 0 && size_t(current) < std::size(kPages))
        OpenPage(MsgCenterPage(current));
    *result = 0;
}

void CMyMsgPop::ShowTargetsForAccount()
{
    const std::array<bool, 4> shown = TargetsShown(AccountClass());
    for (size_t i = 0; i < std::size(kTargets); ++i)
        if (CWnd* button = GetDlgItem(kTargets[i].id))
            button->ShowWindow(shown[i] ? SW_SHOW : SW_HIDE);
}

void CMyMsgPop::OnPaint()
{
    ShowTargetsForAccount();
    CQuorBaseDialog::OnPaint();
}

BOOL CMyMsgPop::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kBackground);
    return TRUE;
}

HBRUSH CMyMsgPop::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH brush = CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (id == IDC_NOTE_LENGTH || id == IDC_NOTE_HOURS)
        pDC->SetTextColor(kNoteColour);
    pDC->SetBkMode(TRANSPARENT);
    return nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN ? HBRUSH(m_background) : brush;
}

void CMyMsgPop::OnClose()
{
    if (!m_quitting) {
        AnimateShowWindow(SW_HIDE);
        return;
    }
    if (m_session.LoggedIn())
        m_session.SendLogout();
    DestroyWindow();
}

void CMyMsgPop::OnDestroy()
{
    KillTimer(kMsgCenterTimerId);
    // The receive thread may be handing a datagram over: it ends first.
    m_socket.Close();
    CQuorBaseDialog::OnDestroy();
}

// ------------------------------------------------------------------ the one window

CMyMsgPop*& MsgCenterWindow()
{
    static CMyMsgPop* window = nullptr;
    return window;
}

CMyMsgPop* EnsureMsgCenterWindow()
{
    CMyMsgPop*& window = MsgCenterWindow();
    if (window && window->m_hWnd)
        return window;
    delete window;
    window = new CMyMsgPop;
    if (!window->Create(IDD_MSG_CENTER, nullptr)) {
        delete window;
        window = nullptr;
        return nullptr;
    }
    window->ShowWindow(SW_HIDE);
    return window;
}

void StartMessageCenter()
{
    if (CMyMsgPop* window = EnsureMsgCenterWindow())
        window->Start();
}

void ShowAnsweredQuestions()
{
    CMyMsgPop* window = EnsureMsgCenterWindow();
    if (!window)
        return;
    window->AnimateShowWindow(SW_SHOW);
    window->OpenPage(kPageAnswered);
}

void CloseMessageCenterAtShutdown()
{
    CMyMsgPop*& window = MsgCenterWindow();
    if (!window)
        return;
    if (window->m_hWnd) {
        window->m_quitting = true;
        window->SendMessage(WM_CLOSE);
    }
    delete window;
    window = nullptr;
}
