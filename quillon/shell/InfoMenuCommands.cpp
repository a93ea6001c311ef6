// The page frame's information, service-tree and information pop-up commands.
#include "InfoMenuCommands.h"

#include "CommandOperations.h"
#include "ConfiguredLinks.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "MainFrame.h"
#include "OutsideModules.h"
#include "PageOpening.h"
#include "RoutedCommands.h"
#include "SettingsCommands.h"

#include <ControlBarFactory.h>
#include <FrameSeams.h>
#include <HtmlInfoWindow.h>
#include <MyMsgPop.h>
#include <ShellIds.h>
#include <DlgKxInfoDataBrowse.h>
#include <InfoRecords.h>
#include <InfoPath.h>
#include <RegisteredMessages.h>
#include <ServerSettings.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/ControlBar.h>
#include <kxplat/DynamicLibrary.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <memory>

namespace {

constexpr UINT kBrowserPage = 28490;
// The range 28491 to 28512 takes in the forum, bar, chat, search, favourites and commentary ids
// defined here. OnInfoCommand drops all of them while the current view is not a cut page; the
// browser's 28490 lies just outside and escapes that test.
constexpr UINT kFirstCutPageCommand = 28491;
constexpr UINT kLastCutPageCommand = 28512;
constexpr UINT kForumPage = 28497;
constexpr UINT kTradingBarCommand = 28500;
constexpr UINT kProviderSettingsCommand = 28502;
constexpr UINT kFirstChatCommand = 28503;
constexpr UINT kLastChatCommand = 28505;
constexpr UINT kInfoTreeBarCommand = 28508;
constexpr UINT kInfoSearchCommand = 28509;
constexpr UINT kFavoritesCommand = 28510;
constexpr UINT kCommentaryCommand = 28512;
// Subtracted from the command id to get the position in InfoTree.ini: 28516 asks for entry 2.
constexpr UINT kFirstInfoTreeEntry = 28514;
constexpr UINT kFirstExternalLink = 28575;
constexpr UINT kSecondLinkCommand = 28579;
constexpr UINT kFirstTradingLink = 28581;
constexpr UINT kExternalProgramSettings = 28585;
constexpr UINT kLinkCommand = 28586;
constexpr UINT kInfoSendCommand = 28694;
constexpr UINT kCompanyDataCommand = 28696;
constexpr UINT kServiceTreeHead = 41122;
constexpr int32_t kBrowserPageType = 28691;
constexpr uint16_t kInfoTreeBar = 4101;
constexpr uint16_t kTradingBar = 4103;
constexpr int kExternalProgramsPage = 10020;

constexpr const char* kCompanyDataTitle = "网上个股资料";
constexpr const char* kMenuSeparatorKey = "菜单分割条";
constexpr const char* kSingleLinkSection = "单独菜单项连接";

bool IsCommandIn(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

// The entry ids have gaps because link and settings commands sit between them. The position is
// still counted straight through from kFirstInfoTreeEntry, so 28580 asks for entry 66 and 28587
// for entry 73.
bool IsInfoTreeEntryCommand(UINT id)
{
    return IsCommandIn(id, 28513, 28574) || id == 28580 || IsCommandIn(id, 28587, 28690);
}

void ShowNoInformation(HWND owner) { MessageBox(owner, "无此信息!", "提示", MB_OK | MB_ICONWARNING); }

// Passes an empty default, and OnInfoCommand takes an empty result as "no link configured" and
// does nothing.
std::string ApplicationProfileValue(const char* key)
{
    return ReadProfileStringGrow(kSingleLinkSection, key, "", GetApplicationProfilePath().c_str());
}

// Shows the main frame's bar of that kind when hidden (making it when
// missing) and hides it when shown; the bar when it ends up shown.
CControlBar* ToggleMainFrameBar(uint16_t kind)
{
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!main)
        return nullptr;
    CControlBar* bar = FindControlBarByID(&main->ControlBars(), kind);
    // Hiding returns null, so RunInfoPageCommand fills the information tree only when the bar has
    // just come into view.
    if (bar && bar->IsVisible()) {
        main->ShowControlBar(bar, FALSE, FALSE);
        return nullptr;
    }
    if (!bar)
        bar = CreateDialogToolBar(&main->ControlBars(), main, nullptr, kind);
    // The bar may still be null when it could not be made; nothing is shown then and the caller
    // gets null.
    if (bar)
        main->ShowControlBar(bar, TRUE, FALSE);
    return bar;
}

// Starts the module held in g_kxWinModule, or leaves silently when its library is absent or the
// profile switches it off. Only a failure that comes with an error text reaches the user.
void StartChatModule(HWND owner)
{
    if (!kx::FileExists(GetAppPath() + kx::LibraryFileName("kxwin.dll")))
        return;
    // The default of 1 means a profile without this key leaves the module enabled; only an
    // explicit 0 turns it off.
    if (GetPrivateProfileInt("system", "Orvix", 1, GetApplicationProfilePath().c_str()) == 0)
        return;
    // The object outlives this call, so a later chat command loads and runs the same one again.
    if (!g_kxWinModule)
        g_kxWinModule = new CKxWinModule;
    std::string error;
    // Run is tried only after Load has succeeded, and the error text is fetched when either of
    // them fails.
    if (!g_kxWinModule->Load() || !g_kxWinModule->Run())
        error = g_kxWinModule->GetErrorText();
    if (error.empty())
        return;
    // The text was copied into error, so the message box can still show it after the module is
    // deleted. Setting the pointer to null lets the next chat command build a new module.
    g_kxWinModule->Unload();
    delete g_kxWinModule;
    g_kxWinModule = nullptr;
    MessageBox(owner, error.c_str(), "错误", MB_OK | MB_ICONWARNING);
}

void OpenFavorites()
{
    const std::string path = GetFavoritesPath("") + "最近收藏.fav";
    // A missing file is reported as an empty favourites list, while a file that exists but can't
    // be read ends the command without a message.
    if (!kx::FileExists(path)) {
        AfxMessageBox("资讯收藏夹是空的,不能打开。", MB_OK);
        return;
    }
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes))
        return;
    // The file is a run of whole records; a cut-off tail is left out.
    InfoListRequest request;
    request.title = "最近收藏";
    // This points into bytes without copying, so the records are valid only until this function
    // returns.
    request.favorites = reinterpret_cast<const InfoMarkRecord*>(bytes.data());
    request.favoriteCount = int32_t(bytes.size() / kInfoMarkRecordSize);
    request.flag = 1;
    ShowInfoMineBrowser(AfxGetMainWnd(), request);
}

}  // namespace

const char* QuickInfoEntryName(int negativeCommand)
{
    static const char* const kNames[] = {"上证信息", "深证信息", "券商信息1", "券商信息2", "财经信息", "紧急公告"};
    // Maps -71 to index 0 and -76 to index 5. An ordinary menu id falls out of range, 28490 giving
    // -28561, and yields null, which tells OnInfoCommand to treat the number as a command.
    const int index = -negativeCommand - 71;
    return index >= 0 && index < 6 ? kNames[index] : nullptr;
}

void CKxChildFrame::OnServiceTreeCommand(UINT id)
{
    // The message map also routes the head id 41122 here, and it opens nothing. The entries follow
    // it, so 41125 asks for index 3 of ServiceTree.ini.
    if (id <= kServiceTreeHead)
        return;
    std::string key, section;
    const std::string link = FindIniEntry("ServiceTree.ini", int(id - kServiceTreeHead), &key, &section, nullptr);
    if (link.empty()) {
        ShowNoInformation(m_hWnd);
        return;
    }
    OpenServiceLink(this, link, key, section);
}

void CKxChildFrame::OnInfoCommand(int id)
{
    // Quick entries must be handled before the id becomes unsigned: -71 would turn into 4294967225
    // and match none of the ranges below.
    if (const char* name = QuickInfoEntryName(id)) {
        std::string key, section;
        const std::string wanted = name;
        // This lookup goes by name, with -1 in place of a position; the menu branches below pass a
        // position and no name. A miss is reported here, whereas the menu branches stay silent.
        const std::string link = FindIniEntry("InfoTree.ini", -1, &key, &section, &wanted);
        if (link.empty())
            ShowNoInformation(m_hWnd);
        else
            OpenConfiguredLink(this, link, key, section);
        return;
    }
    const UINT command = UINT(id);
    // Tested before any branch, so that bars, chat, favourites and the other ids of this range act
    // only from a cut page.
    if (IsCommandIn(command, kFirstCutPageCommand, kLastCutPageCommand) && !IsWindowOfClass(GetCurrentView(), "CViewCutPage"))
        return;
    std::string key, section;
    if (IsInfoTreeEntryCommand(command)) {
        const std::string link = FindIniEntry("InfoTree.ini", id - int(kFirstInfoTreeEntry), &key, &section, nullptr);
        if (!link.empty())
            OpenConfiguredLink(this, link, key, section);
    } else if (IsCommandIn(command, kFirstExternalLink, kFirstExternalLink + 3)) {
        // The position counts within one section of JovixStar.ini, so 28577 asks for its entry 2.
        // The section is fixed here and passed on as it stands, since the lookup returns only the
        // key.
        const std::string link = FindIniSectionEntry("JovixStar.ini", id - int(kFirstExternalLink), &key,
                                                     "外部超连接设置", nullptr);
        if (!link.empty())
            OpenConfiguredLink(this, link, key, "外部超连接设置");
    } else if (IsCommandIn(command, kFirstTradingLink, kFirstTradingLink + 3)) {
        const std::string link =
            FindIniSectionEntry("JovixStar.ini", id - int(kFirstTradingLink), &key, "外部委托设置", nullptr);
        // Trading links are the only ones opened here with LinkSource::UserSettings; the other
        // branches leave that argument at its default.
        if (!link.empty())
            OpenConfiguredLink(this, link, key, "外部委托设置", LinkSource::UserSettings);
    } else if (command == kSecondLinkCommand || command == kLinkCommand) {
        // 28586 reads "Url" and 28579 reads "Url2". The key name also goes along as the link's
        // name.
        const char* keyName = command == kLinkCommand ? "Url" : "Url2";
        const std::string link = ApplicationProfileValue(keyName);
        if (!link.empty())
            OpenConfiguredLink(this, link, keyName, kSingleLinkSection);
    } else if (command == kExternalProgramSettings) {
        ShowSystemSettings(this, kExternalProgramsPage);
    } else {
        RunInfoPageCommand(command);
    }
}

// The commands that open pages, bars, dialogs and modules of the information service.
void CKxChildFrame::RunInfoPageCommand(UINT command)
{
    // Ids without a row stop here, so a new command needs an entry in InfoPageCommandRows as well
    // as a branch below.
    if (!RoutesCommand(InfoPageCommandRows(), command))
        return;
    // The seams are optional callbacks filled in elsewhere, showProviderSettings by
    // ConnectHtmlServices for one. Each is tested before use, and a command whose seam is unset
    // does nothing.
    const InfoMenuSeams& seams = CurrentInfoMenuSeams();
    if (command == kBrowserPage) {
        CKxChildFrame* browser = KxFrame(OpenPageByType(kBrowserPageType, TRUE));
        CWnd* view = browser ? PageFirstView(browser) : nullptr;
        // The address call is made only if the new page's first view is an information view and
        // the seam is set; otherwise the page just stays open.
        if (IsWindowOfClass(view, "CViewInfo"))
            if (const auto& openUrl = CurrentPageViewSeams().openUrl)
                openUrl(view, std::string(), true);
    } else if (command == kForumPage) {
        CKxChildFrame* forum = KxFrame(OpenPageByType(kForumPage, TRUE));
        // The page views take no special-page offer: the forum page is only activated.
        if (forum && forum->GetCurrentCutPage())
            forum->ActivateFrame(-1);
    } else if (command == kTradingBarCommand) {
        ToggleMainFrameBar(kTradingBar);
    } else if (command == kInfoTreeBarCommand) {
        if (CControlBar* bar = ToggleMainFrameBar(kInfoTreeBar)) {
            if (seams.selectInfoTree)
                seams.selectInfoTree(bar, 1);
            // Posted rather than sent, so the bar handles it from the message loop, after the
            // selection above has finished.
            bar->PostMessage(g_msgQuorCommData, g_msgQuorCommData, 0);
        }
    } else if (command == kProviderSettingsCommand) {
        if (seams.showProviderSettings)
            seams.showProviderSettings();
    } else if (IsCommandIn(command, kFirstChatCommand, kLastChatCommand)) {
        StartChatModule(m_hWnd);
    } else if (command == kInfoSearchCommand) {
        if (seams.openInfoSearch)
            seams.openInfoSearch(*this);
    } else if (command == kFavoritesCommand) {
        OpenFavorites();
    } else if (command == kCommentaryCommand) {
        ShowCollectedCommentary(this, "实时解盘", "没有发现任何实时解盘数据!");
    }
}

std::span<const RoutedCommand> InfoPageCommandRows()
{
    // Static storage keeps the returned span valid after the function ends.
    static constexpr RoutedCommand kRows[] = {
        {kBrowserPage, kBrowserPage, "浏览器"},
        {kForumPage, kForumPage, "论坛资讯浏览"},
        {kTradingBarCommand, kTradingBarCommand, "交易系统"},
        {kProviderSettingsCommand, kProviderSettingsCommand, "更换当前资讯商"},
        {kFirstChatCommand, kLastChatCommand, "Orvix"},
        {kInfoTreeBarCommand, kInfoTreeBarCommand, "资讯树"},
        {kInfoSearchCommand, kInfoSearchCommand, "资讯检索"},
        {kFavoritesCommand, kFavoritesCommand, "资讯收藏夹"},
        {kCommentaryCommand, kCommentaryCommand, "实时解盘"},
    };
    return kRows;
}

std::span<const RoutedCommand> InfoPopupCommandRows()
{
    static constexpr RoutedCommand kRows[] = {
        {kInfoSendCommand, kInfoSendCommand, "发表地雷"},
        {kCompanyDataCommand, kCompanyDataCommand, "网上个股资料"},
        {ID_MESSAGE_CENTRE, ID_MESSAGE_CENTRE, "消息中心"},
        {ID_STOCK_REPORTS, ID_STOCK_REPORTS, "研究报告"},
        {ID_INFO_WINDOW, ID_INFO_WINDOW, "信息窗口"},
    };
    return kRows;
}

namespace {

// The research reports of the page's security, as the information service
// asks for them with QUOR_GET_QUORMAIN+111.
void ShowStockReports(CKxChildFrame& frame)
{
    // The request passes the address of a local vector of pointers, so the receiver may use it
    // only during the call. A page without a security still sends the request, with an empty
    // vector.
    const auto& open = CurrentFrameSeams().openStockReports;
    if (!open)
        return;
    std::vector<const StockCode*> stocks;
    if (const StockCodeInfo* stock = frame.GetCurrentStock())
        stocks.push_back(&stock->code);
    open(reinterpret_cast<LPARAM>(&stocks));
}

}  // namespace

void CKxChildFrame::OnInfoPopupCommand(UINT id)
{
    if (!RoutesCommand(InfoPopupCommandRows(), id))
        return;
    switch (id) {
    case kInfoSendCommand:
        if (const auto& send = CurrentInfoMenuSeams().openInfoSend)
            send(AfxGetMainWnd());
        break;
    case kCompanyDataCommand: ShowCompanyDataMenu(); break;
    case ID_MESSAGE_CENTRE: ShowAnsweredQuestions(); break;
    case ID_STOCK_REPORTS: ShowStockReports(*this); break;
    case ID_INFO_WINDOW: ShowHtmlInfoWindow(AfxGetMainWnd()); break;
    default: break;
    }
}

std::vector<CompanyDataItem> FillCompanyDataMenu(CMenu& menu)
{
    const std::string file = GetSysPath(SysPathSetting) + "InfoTree.ini";
    std::vector<std::string> sections;
    // Without a section name the call lists the file's sections; given one, as in the loop below,
    // it lists that section's keys.
    ReadProfileSectionNames(nullptr, sections, file.c_str());
    std::vector<CompanyDataItem> items;
    for (const std::string& section : sections) {
        // The title may stand anywhere in the section name, so several sections can feed the one
        // menu.
        if (section.find(kCompanyDataTitle) == std::string::npos)
            continue;
        std::vector<std::string> keys;
        ReadProfileSectionNames(section.c_str(), keys, file.c_str());
        for (const std::string& key : keys) {
            if (key == kMenuSeparatorKey) {
                menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
                continue;
            }
            std::string link = ReadProfileStringGrow(section.c_str(), key.c_str(), "", file.c_str());
            // A key without a link is skipped before it takes a number, which keeps menu ids and
            // list positions in step.
            if (link.empty())
                continue;
            items.push_back({key, section, std::move(link)});
            // The item is already in the list, so its menu id is its position plus one: the first
            // gets 1, leaving 0 free for "nothing chosen". Separators take no id, so item,
            // separator, item are numbered 1 and 2.
            menu.AppendMenu(MF_STRING, items.size(), key.c_str());
        }
    }
    return items;
}

void CKxChildFrame::ShowCompanyDataMenu()
{
    CMenu menu;
    menu.CreatePopupMenu();
    const std::vector<CompanyDataItem> items = FillCompanyDataMenu(menu);
    // A menu holding nothing but separators counts as empty and is not shown.
    if (items.empty())
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // TPM_RETURNCMD makes the call hand back the chosen id instead of sending a command to the
    // frame. These small ids would mean nothing to the message map.
    const UINT chosen =
        UINT(menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y, this));
    // Dismissing the menu gives 0, which the test rejects; an id of 2 opens items[1].
    if (chosen >= 1 && chosen <= items.size())
        OpenConfiguredLink(this, items[chosen - 1].link, items[chosen - 1].name, items[chosen - 1].section);
}
