#include "HtmlLinkCommands.h"

#include <ConfiguredLinks.h>
#include <DlgKxInfoDataBrowse.h>
#include <DlgToolBarInfoTree.h>
#include <ExchangeRecords.h>
#include <HtmlLinks.h>
#include <InfoTreeDisp.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <MD5.h>
#include <MyMsgPop.h>
#include <QuorControls.h>
#include <RegisteredMessages.h>
#include <SpecialInfoList.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Frame.h>
#include <kxplat/HtmlView.h>
#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <functional>

namespace {

constexpr int32_t kMenuPageType = 30331;
constexpr WPARAM kOpenAddressCode = 4105;
constexpr WPARAM kSpecialDragCode = 4114;
constexpr int32_t kSpecialDragCommand = 4114;
constexpr char kSystemInfoSection[] = "_系统信息_";
constexpr char kOperatorSiteKey[] = "OperatorSite";
constexpr UINT kInformationTreeBar = 4101;

// Tool-bar numbers that run a command of the main window, then focus the page.
struct MainCommandEntry {
    long number;
    UINT command;
};
constexpr MainCommandEntry kMainCommands[] = {
    {3001, 26203}, {3002, 30097}, {3004, 30066}, {3005, 30067}, {3006, 30106}, {3007, 30080}, {3008, 30107},
    {3009, 30128}, {3012, 30219}, {3013, 27477}, {3015, 30216}, {3016, 30074}, {3018, 30234}, {3019, 30284},
    {3020, 30285}, {3021, 30236}, {3022, 30210}, {3023, 30025}, {3024, 30068}, {3025, 30059}, {3026, 30135},
    {3027, 30007}, {3028, 30054}, {3029, 30055}, {3030, 30056}, {3031, 30057}, {3032, 30058}, {3033, 30059},
    {3034, 30060}, {3035, 30061}, {3036, 30062}, {3038, 40502}, {3047, 26212}, {3055, 30025}, {3056, 30028},
    {3057, 30269}, {3058, 30020}, {3060, 30248}, {3062, 30114}, {3063, 30086}, {3064, 28402}, {3089, 30280},
    {3106, 30024},
};

// Tool-bar numbers that run the menu command of a sub-market.
struct SubMarketEntry {
    long number;
    uint16_t marketType;
    uint16_t subType;
};
constexpr SubMarketEntry kSubMarketCommands[] = {
    {3039, 0x5600, 0},  {3048, 0x1200, 6},  {3049, 0x1200, 11}, {3050, 0x4100, 15}, {3053, 0x4100, 15},
    {3051, 0x5900, 0},  {3052, 0x4300, 15}, {3054, 0x4500, 0},  {3066, 0x4100, 1},  {3067, 0x4100, 2},
    {3068, 0x4100, 6},  {3069, 0x4100, 8},  {3070, 0x4100, 7},  {3071, 0x4100, 9},  {3072, 0x4100, 10},
    {3073, 0x4200, 1},  {3074, 0x4200, 2},  {3075, 0x4200, 3},  {3076, 0x4200, 5},  {3077, 0x4300, 1},
    {3078, 0x4300, 2},  {3079, 0x4300, 3},  {3080, 0x4300, 4},  {3081, 0x4300, 5},  {3082, 0x4300, 6},
    {3083, 0x4300, 9},  {3084, 0x4300, 7},  {3085, 0x4300, 10}, {3086, 0x4300, 8},  {3087, 0x5100, 0},
    {3088, 0x5A00, 0},  {3090, 0x5400, 0},  {3091, 0x8200, 0},  {3092, 0x5500, 0},  {3099, 0x5B00, 0},
    {3183, 0x5C00, 0},
};

// Tool-bar numbers that hand the main window a special drag record.
struct SpecialDragEntry {
    long number;
    const char* text;
};
constexpr SpecialDragEntry kSpecialDrags[] = {{3094, ",M120"}, {3103, ",M240"}, {3109, ",S130"}, {3110, ",S170"}};

struct SavedPageEntry {
    long number;
    const char* name;
};
constexpr SavedPageEntry kSavedPages[] = {
    {3061, "全景分析"}, {3100, "黄金全景"}, {3101, "白银全景"}, {3102, "综合全景"}, {3104, "周期全景"},
};

struct FrameCommandEntry {
    long number;
    UINT command;
};
constexpr FrameCommandEntry kFrameCommands[] = {
    {3014, 28508}, {3095, 28955}, {3096, 28956}, {3097, 28957}, {3098, 28958}, {3111, 28773}, {3112, 28774},
};

struct OperatorPageEntry {
    long number;
    const char* path;
};
constexpr OperatorPageEntry kOperatorPages[] = {
    {3040, "/softHtm/tsf11/"}, {3041, "/softHtm/FW/"}, {3042, "/softHtm/ZB/"}, {3043, "/softHtm/mdnc/"},
};

template <class Entry, size_t N>
const Entry* FindEntry(const Entry (&table)[N], long number)
{
    for (const Entry& entry : table)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

CWnd* LinkMainWindow() { return AfxGetMainWnd(); }

void SendMainCommand(UINT command)
{
    if (CWnd* main = LinkMainWindow())
        main->SendMessage(WM_COMMAND, command, 0);
}

void SendFrameCommand(UINT command)
{
    if (CPageFrame* frame = GetActiveChildFrame(nullptr))
        frame->SendMessage(WM_COMMAND, command, 0);
}

// The information-tree bar shows its first tree (the bar toggled by its
// command first).
void ShowFirstInformationTree()
{
    SendFrameCommand(CDlgToolBarInfoTree::kToggleCommand);
    auto* main = dynamic_cast<CFrameWnd*>(LinkMainWindow());
    if (auto* bar = main ? dynamic_cast<CDlgToolBarInfoTree*>(main->GetControlBar(kInformationTreeBar)) : nullptr)
        bar->SelectTreeByID(CDlgToolBarInfoTree::kFormulaTab);
}

void SendDragRecord(CWnd* target, WPARAM code, int32_t command, const std::string& text)
{
    if (!target)
        return;
    DragDataRecord record;
    record.command = command;
    record.SetText(text);
    target->SendMessage(g_msgCompileDragData, code, reinterpret_cast<LPARAM>(&record));
}

std::string WithDoubleSlashes(std::string text)
{
    for (size_t at = text.find("||"); at != std::string::npos; at = text.find("||", at + 2))
        text.replace(at, 2, "//");
    return text;
}

bool IsHttpsAddress(const std::string& address) { return kx::ToLowerAscii(address.substr(0, 8)) == "https://"; }

// Field 1 of the external program's value: none names the plain launcher.
void RunExternalProgramCommand()
{
    const std::string settings = GetSysPath(SysPathSetting) + "JovixStar.ini";
    std::vector<std::string> keys;
    ReadProfileSectionNames("外部程序", keys, settings.c_str());
    std::string field;
    if (!keys.empty()) {
        std::vector<std::string> fields;
        SplitString(ReadProfileStringGrow("外部程序", keys.front().c_str(), "", settings.c_str()), ";", fields);
        field = fields.size() > 1 ? TrimBlanks(fields[1]) : std::string();
    }
    SendFrameCommand(field.empty() || field == "无" ? 29111 : 29122);
}

void PopUpMainMenu(const std::vector<std::string>& fields)
{
    auto* main = dynamic_cast<CFrameWnd*>(LinkMainWindow());
    CMenu* menu = main ? main->GetMenu() : nullptr;
    CMenu* popup = menu ? menu->GetSubMenu(fields.size() > 3 ? atoi(fields[3].c_str()) : 0) : nullptr;
    if (!popup)
        return;
    POINT at{};
    GetCursorPos(&at);
    CRect frame;
    main->GetWindowRect(&frame);
    const auto offset = [&fields](size_t index) { return fields.size() > index ? atol(fields[index].c_str()) : -1L; };
    if (offset(4) != -1)
        at.x = frame.left + offset(4);
    if (offset(5) != -1)
        at.y = frame.top + offset(5);
    TrackKitPopupMenu({main, popup->m_hMenu, at.x, at.y, 0x801});
}

// The numbers the lists give their own action; false for the others.
bool RunListedToolBarCommand(long number)
{
    if (const MainCommandEntry* entry = FindEntry(kMainCommands, number)) {
        SendMainCommand(entry->command);
        FocusCurrentPage();
    } else if (const SubMarketEntry* sub = FindEntry(kSubMarketCommands, number)) {
        SendMainCommand(UINT(GetSubMarketCommandId(sub->marketType & 0xFFF0, sub->subType)));
        FocusCurrentPage();
    } else if (const SpecialDragEntry* drag = FindEntry(kSpecialDrags, number)) {
        SendDragRecord(LinkMainWindow(), kSpecialDragCode, kSpecialDragCommand, drag->text);
    } else if (const SavedPageEntry* page = FindEntry(kSavedPages, number)) {
        OpenSavedPage(page->name, TRUE);
    } else if (const FrameCommandEntry* frameCommand = FindEntry(kFrameCommands, number)) {
        SendFrameCommand(frameCommand->command);
    } else if (const OperatorPageEntry* site = FindEntry(kOperatorPages, number)) {
        if (CPageFrame* frame = GetActiveChildFrame(nullptr))
            OpenConfiguredLink(frame, OperatorSiteAddress(site->path) + ";urlnotbar", "", "");
        FocusCurrentPage();
    } else {
        return false;
    }
    return true;
}

void RunOtherToolBarCommand(long number)
{
    switch (number) {
    case 3000:
        if (CPageFrame* frame = GetActiveChildFrame(nullptr))
            frame->ConnectServer();
        break;
    case 3003: SendDragRecord(LinkMainWindow(), 4096, 4097, "83"); break;
    case 3045:
    case 3046: SendMainCommand(26708); break;
    case 3093: {
        CWnd* main = LinkMainWindow();
        ShellExecute(main ? main->GetSafeHwnd() : HWND(), "open", OperatorSiteAddress("").c_str(), nullptr, nullptr,
                     SW_SHOWNORMAL);
        break;
    }
    case 3105: ShowFirstInformationTree(); break;
    case 3182: ShowAnsweredQuestions(); break;
    case 3184: RunExternalProgramCommand(); break;
    case 3185: ActivateInfoBrowsePage(); break;
    default: break;
    }
}

void RunSecondStep(long number, const std::vector<std::string>& fields)
{
    CWnd* main = LinkMainWindow();
    switch (number) {
    case -105:
        if (CPageFrame* frame = GetActiveChildFrame(nullptr))
            frame->ActivateFrame(-1);
        break;
    case -104:
        if (fields.size() >= 4)
            SendDragRecord(GetActiveChildFrame(nullptr), kSpecialDragCode, kSpecialDragCommand, fields[3]);
        break;
    case -103: PopUpMainMenu(fields); break;
    case -102:
        if (main)
            main->ShowWindow(SW_MINIMIZE);
        break;
    case -101:
        if (main)
            main->ShowWindow(main->IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
        break;
    case -100:
        if (main)
            main->SendMessage(WM_CLOSE, 0, 0);
        break;
    case -1: break;
    default:
        SendMainCommand(UINT(number));
        FocusCurrentPage();
        break;
    }
}

// A key written to the tree file stays one key of its line.
bool IsPlainLinkKey(const std::string& key) { return !key.empty() && key.find_first_of("=[]\r\n") == std::string::npos; }

void OpenColumnLink(const std::vector<std::string>& fields)
{
    const std::string& column = fields[2];
    if (!IsPlainLinkKey(column))
        return;
    const int number = fields.size() > 3 ? atoi(fields[3].c_str()) : 0;
    const long flag = fields.size() >= 5 && !fields[4].empty() ? atol(fields[4].c_str()) : 0;
    CDlgKxInfoDataBrowse* browser = ShowInfoTreePage(InfoListRequest{});
    if (browser) {
        const int content = flag == 2 ? 0 : 1;
        const int list = flag == 6 ? 0 : 1;
        if (browser->m_bContentVisible != content || browser->m_bListVisible != list)
            browser->m_bFirstLayout = 1;
        browser->m_bContentVisible = content;
        browser->m_bListVisible = list;
        browser->RecalcLayout();
    }
    WritePrivateProfileString(kSystemInfoSection, column.c_str(), kx::Format("%d\\%d;%d\\%%s", number, number, number).c_str(),
                              (GetSysPath(SysPathSetting) + "InfoTree.ini").c_str());
    if (browser) {
        browser->m_nColumnNumber = number;
        browser->m_strSourceLine = flag == 2 ? "    来源于[维赛特]" : "";
    }
    OpenSpecialInfoList(column, kSystemInfoSection, browser ? browser->GetSafeHwnd().id : 0);
}

void OpenMenuPageFile(const std::string& name)
{
    // Only a plain file of the SelfMenu folder.
    if (!IsSafeFileName(name) || name.find(':') != std::string::npos)
        return;
    CPageFrame* frame = OpenPageByType(kMenuPageType, TRUE);
    auto* view = frame ? dynamic_cast<CHtmlView*>(frame->GetActiveView()) : nullptr;
    if (view)
        view->Navigate2((GetSysPath(SysPathSelfMenu) + name).c_str());
}

}  // namespace

std::string DecodeHexLinkField(const std::string& text)
{
    const auto nibble = [](char c) -> uint8_t {
        if (c >= '0' && c <= '9')
            return uint8_t(c - '0');
        if (c >= 'a' && c <= 'f')
            return uint8_t(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return uint8_t(c - 'A' + 10);
        return 0;
    };
    std::string decoded;
    for (size_t at = 0; at < text.size(); at += 2)
        decoded += at + 1 < text.size() ? char(nibble(text[at]) << 4 | nibble(text[at + 1])) : char(nibble(text[at]));
    return decoded;
}

void FocusCurrentPage()
{
    CPageFrame* frame = GetActiveChildFrame(nullptr);
    auto* page = frame ? dynamic_cast<CView*>(frame->GetCurrentCutPage()) : nullptr;
    if (!page)
        return;
    frame->ActivateFrame(-1);
    frame->ActivateView(page, TRUE);
}

std::string OperatorSiteAddress(const std::string& path)
{
    const CWinApp* app = AfxGetApp();
    const std::string site = app ? AfxGetApp()->GetProfileString("HtmlSite", kOperatorSiteKey, "https://www.quillon.example")
                                 : std::string();
    std::string address = site + path + "?yn=" + PercentEncodeText(GetKeptLoginUser());
    if (IsHttpsAddress(site))
        address += "&pn=" + kx::ToLowerAscii(MD5HexDigest(GetKeptLoginPassword().c_str()));
    return address;
}

void RunToolBarCommand(long number, const std::vector<std::string>& fields)
{
    if (!RunListedToolBarCommand(number))
        RunOtherToolBarCommand(number);
    RunSecondStep(number, fields);
}

int RunHtmlLinkCommand(const std::string& address)
{
    std::vector<std::string> fields;
    SplitString(address, "&", fields);
    if (fields.size() == 2) {
        const std::string rebuilt = fields[0] + "&" + DecodeHexLinkField(fields[1]);
        fields.clear();
        SplitString(rebuilt, "&", fields);
    }
    if (fields.size() < 3)
        return 0;
    const std::string& keyword = fields[2];
    const std::string target = fields.size() > 3 ? fields[3] : std::string();
    // "url" names the configured web link; any other spelling of it an outside page.
    const bool outsidePage = kx::EqualsNoCase(keyword, "URL") && keyword != "url";
    if (kx::EqualsNoCase(keyword, "page")) {
        OpenMenuPageFile(target);
    } else if (const int type = GetLinkType(keyword); type > 0 && !outsidePage) {
        SendDragRecord(GetActiveChildFrame(nullptr), kOpenAddressCode, type, WithDoubleSlashes(target));
    } else if (outsidePage) {
        CWnd* main = LinkMainWindow();
        ShellExecute(main ? main->GetSafeHwnd() : HWND(), "open", WithDoubleSlashes(target).c_str(), nullptr, nullptr,
                     SW_SHOWNORMAL);
    } else if (fields[1] == "左边资讯树") {
    } else if (fields[1] == "工具条") {
        RunToolBarCommand(atol(keyword.c_str()), fields);
    } else {
        OpenColumnLink(fields);
    }
    return 1;
}
