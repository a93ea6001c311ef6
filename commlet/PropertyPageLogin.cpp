#include "PropertyPageLogin.h"

#include "BufferExchange.h"
#include "CommletApp.h"
#include "CommletResources.h"
#include "SettingsAccess.h"
#include "SetupSheet.h"
#include "SpeedTestDlg.h"
#include "SrvTest.h"

#include <SysPath.h>
#include <TextTools.h>

#include <commlet/Commlet.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Dc.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>
#include <kxplat/WidgetWindow.h>
#include <kxplat/WindowDc.h>

#include <vector>

namespace commlet {

namespace {

const UINT g_loginCommMessage = RegisterWindowMessage(kCommDataMessageName);

enum : int {
    kLoginIdSiteList = 1068,
    kLoginIdUser = 1007,
    kLoginIdPassword = 1008,
    kLoginIdSaveUserName = 11005,
    kLoginIdClose = 11061,
    kLoginIdSettings = 11025,
    kLoginIdServerTest = 11026,
    kLoginIdPasswordPage = 11044,
};

// The picture buttons, in the order of the window's button members; the last
// member is a spare.
constexpr std::array<int, 12> kLoginButtonIds{11045, kLoginIdPasswordPage, IDOK, IDCANCEL, kLoginIdClose,
                                              kLoginIdSettings, kLoginIdServerTest, 11040, 11057, 11058, 11059, 11060};

constexpr const char* kPlacementSection = "LoginPostionSetting";
struct ControlPlacement {
    const char* key;
    int id;
};
constexpr ControlPlacement kPlacements[] = {
    {"RbLogin", kLoginIdPasswordPage}, {"AutoLogin", kLoginIdSaveUserName}, {"Address", kLoginIdSiteList},
    {"User", kLoginIdUser},            {"PWD", kLoginIdPassword},           {"Connect", IDOK},
    {"MaxSpeed", kLoginIdServerTest},  {"Setting", kLoginIdSettings},      {"Cancel", IDCANCEL},
    {"CLOSE", kLoginIdClose},
};

struct ButtonPicture {
    int id;
    const char* file;
};
constexpr ButtonPicture kButtonPictures[] = {
    {kLoginIdPasswordPage, "找回密码.bmp"}, {kLoginIdSettings, "设置.bmp"}, {IDOK, "登录.bmp"}, {IDCANCEL, "取消.bmp"}};

// Where the password-change page's address is kept in JovixStar.ini.
constexpr const char* kPasswordPageSection = "登录窗口";
constexpr const char* kPasswordPageKey = "找回密码网址";

constexpr uint8_t kKeepListState = 255;

// The automatic speed test runs once per library load, at most one at a time.
bool g_firstLogin = true;
CQuorBaseDialog* g_automaticTest = nullptr;

std::string ReadStarProfile(const char* section, const char* key)
{
    char value[512] = {};
    GetPrivateProfileString(section, key, "", value, sizeof value, CommletApp().StarProfilePath().c_str());
    return value;
}

// "x,y,width,height" in client pixels; false for anything but four parts.
bool ParsePlacement(const std::string& value, CRect& rect)
{
    std::vector<std::string> parts;
    if (SplitString(value, ",", parts) != 4)
        return false;
    const int x = atoi(parts[0].c_str());
    const int y = atoi(parts[1].c_str());
    rect.SetRect(x, y, x + atoi(parts[2].c_str()), y + atoi(parts[3].c_str()));
    return true;
}

// The name part of a site list text: before its last "(".
std::string SiteNameOf(const std::string& text)
{
    const size_t paren = text.rfind('(');
    return paren == std::string::npos ? text : text.substr(0, paren);
}

} // namespace

CSpeedTestDlg* AutomaticSpeedTest() { return static_cast<CSpeedTestDlg*>(g_automaticTest); }

void RearmAutomaticSpeedTest() { g_firstLogin = true; }

IMPLEMENT_DYNAMIC(CPropertyPageLogin, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CPropertyPageLogin, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, kLoginIdSiteList, &CPropertyPageLogin::OnSiteChanged)
    ON_COMMAND(kLoginIdClose, &CPropertyPageLogin::OnCancel)
    ON_COMMAND(kLoginIdSettings, &CPropertyPageLogin::OnSettings)
    ON_COMMAND(kLoginIdServerTest, &CPropertyPageLogin::OnServerTest)
    ON_COMMAND(kLoginIdPasswordPage, &CPropertyPageLogin::OnPasswordPage)
    ON_COMMAND(kLoginIdSaveUserName, &CPropertyPageLogin::OnSaveUserName)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
    ON_WM_CLOSE()
    ON_REGISTERED_MESSAGE(g_loginCommMessage, &CPropertyPageLogin::OnCommData)
END_MESSAGE_MAP()

CPropertyPageLogin::CPropertyPageLogin(ConnectParams* target)
    : CQuorBaseDialog(kIdDialogLogin, nullptr), m_target(target)
{
}

int CPropertyPageLogin::MainLoginMarket() const
{
    int market = 0;
    for (uint8_t flag : Site().mainLogin)
        market += flag;
    return market;
}

uint8_t CPropertyPageLogin::AutoSelectSite() const
{
    const int market = MainLoginMarket();
    return market >= 1 && market <= 6 ? Site().autoSelectSite[market - 1] : 0;
}

void CPropertyPageLogin::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kLoginIdSiteList, m_siteList);
    for (size_t i = 0; i < kLoginButtonIds.size(); ++i)
        DDX_Control(pDX, kLoginButtonIds[i], m_buttons[i]);
    DDX_TextBuffer(pDX, kLoginIdUser, Site().commonUser);
    DDX_TextBuffer(pDX, kLoginIdPassword, Site().commonPassword);
}

BOOL CPropertyPageLogin::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    StartAutomaticTest();
    LoadBackground();
    // Shown before they are placed, so that a control without a placement
    // stays hidden.
    for (int id : {int(kLoginIdUser), int(kLoginIdPassword), int(IDOK), int(kLoginIdSaveUserName), int(kLoginIdPasswordPage)})
        GetDlgItem(id)->ShowWindow(SW_SHOW);
    PlaceControls();
    RefillSiteList();
    LoadButtonImages();
    if (!Site().saveUserName) {
        SetDlgItemText(kLoginIdUser, "");
        SetDlgItemText(kLoginIdPassword, "");
    }
    CheckDlgButton(kLoginIdSaveUserName, Site().saveUserName ? BST_CHECKED : BST_UNCHECKED);
    UpdateSiteListEnable();
    ModifyStyle(WS_CAPTION, 0);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

void CPropertyPageLogin::StartAutomaticTest()
{
    if (!Site().chooseFastestSite || !g_firstLogin || g_automaticTest)
        return;
    g_firstLogin = false;
    auto* test = new CSpeedTestDlg(this, &g_automaticTest);
    if (!g_automaticTest) {
        delete test;
        return;
    }
    test->CenterWindow(this);
    test->ShowWindow(SW_HIDE);
    const int wait = SpeedTestWait();
    const int servers = test->PrepareAutomatic(wait);
    if (servers <= 0) {
        test->DestroyWindow();
        return;
    }
    test->SetTimeLimit(servers * wait);
    test->StartAutomatic();
}

void CPropertyPageLogin::EndAutomaticTest()
{
    if (CSpeedTestDlg* test = AutomaticSpeedTest())
        test->OnCancel();
}

void CPropertyPageLogin::LoadBackground()
{
    if (!m_background.LoadBitmap(kIdBitmapLoginBackground))
        return;
    BITMAP info{};
    m_background.GetBitmap(&info);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    MoveWindow(window.left, window.top, info.bmWidth + window.Width() - client.Width(),
               info.bmHeight + window.Height() - client.Height());
    CenterWindow();
}

// A control whose placement is missing or malformed is hidden, and its value
// is left empty so that it shows in the file as one to fill in.
void CPropertyPageLogin::PlaceControls()
{
    const std::string& profile = CommletApp().StarProfilePath();
    for (const ControlPlacement& placement : kPlacements) {
        CWnd* control = GetDlgItem(placement.id);
        CRect rect;
        if (ParsePlacement(ReadStarProfile(kPlacementSection, placement.key), rect)) {
            control->MoveWindow(&rect);
            continue;
        }
        WritePrivateProfileString(kPlacementSection, placement.key, "", profile.c_str());
        control->ShowWindow(SW_HIDE);
    }
}

void CPropertyPageLogin::LoadButtonImages()
{
    const std::string folder = GetSysPath(SysPathSetting);
    for (const ButtonPicture& picture : kButtonPictures)
        for (size_t i = 0; i < kLoginButtonIds.size(); ++i)
            if (kLoginButtonIds[i] == picture.id)
                m_buttons[i].LoadImages(folder + picture.file);
}

void CPropertyPageLogin::UpdateSiteListEnable()
{
    const uint8_t autoSelect = AutoSelectSite();
    if (autoSelect != kKeepListState)
        m_siteList.EnableWindow(autoSelect == 0);
}

void CPropertyPageLogin::RefillSiteList()
{
    m_siteList.ResetContent();
    const int market = MainLoginMarket();
    const std::string current = CommletApp().GetCurrentServerName(Site(), market);
    ServerRecord server;
    int selected = -1;
    for (const std::string& section : SettingsSections()) {
        if (!CommletApp().ReadServerRecord(section.c_str(), server, market))
            continue;
        const int row = m_siteList.AddString(ShortName(section).c_str());
        if (kx::EqualsNoCase(section, current))
            selected = row;
    }
    // Set even when no entry is current: filling the list may select its first.
    m_siteList.SetCurSel(selected);
    OnSiteChanged();
}

bool CPropertyPageLogin::ReadSelectedServer(ServerRecord& server) const
{
    const int row = m_siteList.GetCurSel();
    if (row < 0)
        return false;
    std::string text;
    m_siteList.GetLBText(row, text);
    const std::string key = EntryKey(MainLoginMarket(), SiteNameOf(text));
    return CommletApp().ReadServerRecord(key.c_str(), server, kAnyServerMarket);
}

void CPropertyPageLogin::OnSiteChanged()
{
    ServerRecord server;
    if (!ReadSelectedServer(server))
        return;
    const int market = MainLoginMarket();
    const std::string name = ShortName(RecordText(server.key));
    SetCurrentServer(market, name);
    const auto page = MarketPages().find(market);
    if (page != MarketPages().end())
        page->second->SelectEntryAsCurrent(name);
    UpdateData(FALSE);
}

bool CPropertyPageLogin::FillConnectParams()
{
    if (!m_target)
        return true;
    if (m_siteList.GetCurSel() < 0) {
        if (m_siteList.GetCount() == 0) {
            MessageBox(m_hWnd, "必须添加一个地址！", "提示", MB_ICONINFORMATION);
        } else {
            MessageBox(m_hWnd, "必须选择一个地址！", "提示", MB_ICONINFORMATION);
            GotoDlgCtrl(&m_siteList);
        }
        return false;
    }
    ServerRecord server;
    if (!ReadSelectedServer(server)) {
        MessageBox(m_hWnd, "必须添加一个地址！", "提示", MB_ICONINFORMATION);
        return false;
    }
    if (AutoSelectSite()) {
        ServerRecord random;
        if (CommletApp().PickRandomServer(random, MainLoginMarket()))
            server = random;
    }
    return m_target->SetServer(&server, &Site());
}

void CPropertyPageLogin::OnOK()
{
    UpdateData(TRUE);
    if (RecordText(Site().commonUser).empty()) {
        MessageBox(m_hWnd, "用户名不能为空!", "提示", MB_ICONINFORMATION);
        return;
    }
    if (RecordText(Site().commonPassword).empty()) {
        MessageBox(m_hWnd, "密码不能为空", "提示", MB_ICONINFORMATION);
        return;
    }
    if (!FillConnectParams())
        return;
    if (AutomaticSpeedTest()) {
        // The test rereads the site record when it saves: it must find the typed login.
        WriteSite();
        KxPumpMessagesUntil([] { return !AutomaticSpeedTest() || AutomaticSpeedTest()->IsFinished(); }, INFINITE);
        EndAutomaticTest();
    }
    EndDialog(IDOK);
}

void CPropertyPageLogin::OnCancel()
{
    EndAutomaticTest();
    EndDialog(IDCANCEL);
}

void CPropertyPageLogin::OnClose() { OnCancel(); }

void CPropertyPageLogin::OnSettings()
{
    SetupPages pages;
    pages.quote = pages.information = pages.futures = pages.forex = pages.hongKong = pages.foreign = pages.trade = 1;
    if (RunSetupSheet(m_target, "", pages, this))
        RefillSiteList();
}

void CPropertyPageLogin::OnServerTest() { RunServerTest(this, nullptr, 0, HWND()); }

void CPropertyPageLogin::OnPasswordPage()
{
    const std::string page = ReadStarProfile(kPasswordPageSection, kPasswordPageKey);
    if (!page.empty())
        ShellExecute(m_hWnd, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CPropertyPageLogin::OnSaveUserName() { Site().saveUserName = Site().saveUserName ? 0 : 1; }

void CPropertyPageLogin::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmapAtPoint(m_background, dc, 0, 0);
}

// A press anywhere moves the window, as a press on a caption would.
void CPropertyPageLogin::OnLButtonDown(UINT flags, CPoint point)
{
    CQuorBaseDialog::OnLButtonDown(flags, point);
    ClientToScreen(&point);
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

HBRUSH CPropertyPageLogin::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetBkMode(TRANSPARENT);
    return HBRUSH(::GetStockObject(NULL_BRUSH));
}

// The window has no caption: the base's caption answers would let the
// platform move or close it from parts of the picture.
LRESULT CPropertyPageLogin::OnNcHitTest(CPoint point)
{
    const LRESULT hit = CQuorBaseDialog::OnNcHitTest(point);
    return hit == HTCAPTION || hit == HTSYSMENU ? LRESULT(HTNOWHERE) : hit;
}

bool RunLoginWindow(ConnectParams* target)
{
    CommletResourceScope resources;
    CommletApp().ReadSiteCommon(Site());
    CPropertyPageLogin login(target);
    const bool ok = login.DoModal() == IDOK;
    Site().loginWindowState = 1;
    CommletApp().WriteSiteCommon(Site());
    return ok;
}

} // namespace commlet
