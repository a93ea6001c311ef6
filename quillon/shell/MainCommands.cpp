// The page frame's main command switch over 30004-30504 and its web-link
// commands. Commands reach it only after the page's view declined them.
#include "MainCommands.h"

#include "CommandOperations.h"
#include "CommWindows.h"
#include "FrameServices.h"
#include "FormixModule.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "MainFrame.h"
#include "PageOpening.h"
#include "SettingsCommands.h"
#include "SharedWindows.h"
#include "UpdateCheck.h"

#include "ConfiguredLinks.h"
#include "CutPageCommands.h"
#include "DailyTip.h"
#include "OutsideModules.h"
#include "ShellIds.h"

#include <BlockFile.h>
#include <BlockLists.h>
#include <DataDownload.h>
#include <DlgBrokerList.h>
#include <DlgChangePassword.h>
#include <DownloadData.h>
#include <GridReportAnalysisBase.h>
#include <SessionDialogs.h>
#include <SessionServices.h>
#include <ControlBarFactory.h>
#include <KxGridCtrl.h>
#include <KxGridTable.h>
#include <RunLog.h>
#include <kxplat/Resources.h>
#include <CommConnection.h>
#include <CommDataManager.h>
#include <ChartServices.h>
#include <CommDllApi.h>
#include <GridReportAnalysisBase.h>
#include <GridTableKeys.h>
#include <KxView.h>
#include <PublicData.h>
#include <QuorMessageBox.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <SysPath.h>

#include <kxplat/DialogBar.h>
#include <kxplat/FileSystem.h>
#include <kxplat/GlobalMemory.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cstring>
#include <string>

MainCommandSeams& CurrentMainCommandSeams()
{
    static MainCommandSeams seams;
    return seams;
}

int32_t& SyntheticInputFlag()
{
    static int32_t flag = 0;
    return flag;
}

int32_t& UpdateCheckRunCounter()
{
    static int32_t counter = 0;
    return counter;
}

// ---------------------------------------------------------------- ex-rights mode
namespace {
constexpr uint32_t kOptionForward = 0x40000;
constexpr uint32_t kOptionBackward = 0x80000;
constexpr int32_t kSourceForward = 0x20000;
constexpr int32_t kSourceBackward = 0x40000;
}  // namespace

void SetExRightsMode(ExRightsMode mode)
{
    CPublicData* settings = GetPublicData();
    if (!settings)
        return;
    settings->ClearOptionBits(kOptionForward | kOptionBackward, 0);
    if (mode == ExRightsMode::Forward)
        settings->SetOptionBits(kOptionForward, 0);
    else if (mode == ExRightsMode::Backward)
        settings->SetOptionBits(kOptionForward | kOptionBackward, 0);
    int32_t flags = settings->m_dataSource.GetFlags() & ~(kSourceForward | kSourceBackward);
    if (mode == ExRightsMode::Forward)
        flags |= kSourceForward;
    else if (mode == ExRightsMode::Backward)
        flags |= kSourceBackward;
    settings->m_dataSource.SetFlags(flags);
}

ExRightsMode CurrentExRightsMode()
{
    const CPublicData* settings = GetPublicData();
    if (!settings)
        return ExRightsMode::None;
    const int32_t flags = settings->m_dataSource.GetFlags();
    if (flags & kSourceForward)
        return ExRightsMode::Forward;
    return flags & kSourceBackward ? ExRightsMode::Backward : ExRightsMode::None;
}

// ---------------------------------------------------------------- records
ChangePasswordRequest BuildChangePasswordRequest(uint8_t serial, uint32_t requesterKey, const uint8_t* block)
{
    ChangePasswordRequest request{};
    request.type = 0x010C;
    request.serial = serial;
    request.requesterKey = requesterKey;
    request.count = 25;
    std::memcpy(request.block, block, sizeof(request.block));
    return request;
}

namespace maincmd {
// Sensitive bytes are cleared in a way the optimiser keeps.
void WipeBytes(void* data, size_t size)
{
    volatile uint8_t* bytes = static_cast<volatile uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

}  // namespace maincmd

int RunChangePasswordDialog(const std::string& user, uint8_t* block)
{
    CDlgChangePassword dialog;
    kx::CopyTruncated(dialog.m_fields.userName, sizeof dialog.m_fields.userName, user);
    // The quote connection knows the password it logged in with.
    if (CCommConnection* connection = GetCommDataManager().GetConnection(1)) {
        const ConnectParams& params = connection->Params();
        std::string login(params.password, strnlen(params.password, sizeof params.password));
        dialog.CheckOldPasswordAgainst(login);
        maincmd::WipeBytes(login.data(), login.size());
    }
    const int answer = int(dialog.DoModal());
    if (answer == IDOK)
        std::memcpy(block, &dialog.m_fields, sizeof dialog.m_fields);
    maincmd::WipeBytes(&dialog.m_fields, sizeof dialog.m_fields);
    return answer;
}

bool RemoveBlockMember(const std::string& path, const StockCode& code)
{
    std::string bytes;
    if (path.empty() || !kx::ReadWholeFile(path, bytes) || bytes.size() < sizeof(uint32_t))
        return false;
    uint32_t mark = 0;
    std::memcpy(&mark, bytes.data(), sizeof(mark));
    if (mark != kBlockFileMark)
        return false;
    for (size_t at = sizeof(uint32_t); at + sizeof(StockCode) <= bytes.size(); at += sizeof(StockCode)) {
        StockCode member{};
        std::memcpy(&member, bytes.data() + at, sizeof(member));
        if (member == code) {
            bytes.erase(at, sizeof(StockCode));
            return kx::ReplaceFileAtomically(path, bytes);
        }
    }
    return false;
}

const char* NewUrlKeyOfCommand(UINT id)
{
    static const char* const keys[] = {"帮助", "联系我们", "官方网站", "交易网站1", "交易网站2"};
    return id >= 30338 && id <= 30342 ? keys[id - 30338] : nullptr;
}

CDlgBrokerList* BrokerListDialog(CKxChildFrame& frame)
{
    CQuorBaseDialog*& slot = CDlgBrokerList::InstanceSlot();
    if (!slot) {
        auto* dialog = new CDlgBrokerList(&frame);
        if (!dialog->GetSafeHwnd()) {
            delete dialog;
            return nullptr;
        }
        dialog->CenterWindow();
        slot = dialog;
    }
    return CDlgBrokerList::Instance();
}

// ---------------------------------------------------------------- the switch
std::span<const UINT> DialogCommandIds()
{
    static constexpr UINT kDialogCommands[] = {30020, 30021, 30025, 30028, 30079, 30088, 30089, 30100, 30105,
                                               30128, 30202, 30208, 30233, 30249, 30268, 30269,
                                               30270, 30275, 30277, 30280, 30281, 30229, 30137};
    return kDialogCommands;
}

namespace maincmd {

CKxView* PageInterface(CWnd* page) { return dynamic_cast<CKxView*>(page); }

StockCodeInfo* PageStock(CWnd* page)
{
    CKxView* view = PageInterface(page);
    return view ? view->GetCurrentStock() : nullptr;
}

void ForwardKey(CWnd* page, UINT key, LPARAM lParam = 0)
{
    if (page)
        page->SendMessage(WM_KEYDOWN, key, lParam);
}

// Views tell the frame's synthetic input from the user's by this flag.
LRESULT SendSynthetic(CWnd* target, UINT message, WPARAM wParam)
{
    SyntheticInputFlag() = 1;
    const LRESULT result = target->SendMessage(message, wParam, 0);
    SyntheticInputFlag() = 0;
    return result;
}

int RunDialog(UINT id, CKxChildFrame& frame)
{
    const auto& dialogs = CurrentMainCommandSeams().dialogs;
    const auto found = dialogs.find(id);
    return found != dialogs.end() && found->second ? found->second(frame) : 0;
}

void OpenPageLink(const std::string& link)
{
    if (const auto& open = CurrentMainCommandSeams().openPageLink)
        open(link);
}

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

void ToggleMainToolBar(CMainFrame::ToolBarKind kind)
{
    CMainFrame* main = MainFrame();
    if (!main)
        return;
    CToolBar& bar = main->ToolBar(kind);
    if (bar.GetSafeHwnd()) {
        bar.ShowWindow(bar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
        main->RecalcLayout();
    }
    if (CKxChildFrame* active = ActiveKxFrame(nullptr))
        active->ApplyPageMenu(1);
}

void ToggleOptionBit(uint32_t bit)
{
    CPublicData* settings = GetPublicData();
    if (!settings)
        return;
    if (settings->m_dwOptions & bit)
        settings->ClearOptionBits(int(bit), 0);
    else
        settings->SetOptionBits(int(bit), 0);
}

constexpr uint32_t kFullScreenBit = 0x100;
// Whether the window shows and how it is sized are its state, not its frame:
// the frame's styles change, the state stays.
constexpr DWORD kWindowStateStyles = WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE;

void ToggleFullScreen(CKxChildFrame& frame)
{
    CMainFrame* main = MainFrame();
    CPublicData* settings = GetPublicData();
    if (!main || !settings)
        return;
    if (settings->m_dwOptions & kFullScreenBit) {
        settings->ClearOptionBits(kFullScreenBit, 0);
        main->ModifyStyle(~kWindowStateStyles, 0xCF0000);
        main->ShowWindow(SW_SHOWNORMAL);
        main->ShowWindow(SW_SHOWMAXIMIZED);
    } else {
        QuorMessageBox(frame.GetSafeHwnd(),
                       "将切换到全屏状态。\n可用Alt+Enter组合键或是单击左下角的“菜单”返回到非全屏状态!", "提示",
                       0x2000030, 0, FALSE, "切换到全屏状态");
        settings->SetOptionBits(kFullScreenBit, 0);
        main->ModifyStyle(~kWindowStateStyles, 0x80880000);
        main->ShowWindow(SW_SHOWMAXIMIZED);
        if (CControlBar* status = FindControlBarByID(&main->ControlBars(), kStatusBarId); status && !status->IsWindowVisible())
            status->ShowWindow(SW_SHOW);
    }
    main->RecalcLayout();
}

// Analysis period p on the page, or on the technical page when the page
// follows no link: the view knows the frame's F8 by the low word.
void SendPeriod(CKxChildFrame& frame, CWnd* page, int period)
{
    CWnd* target = page;
    if (CKxView* view = PageInterface(page); view && !view->TestLinkOption(2) && !view->IsLinked())
        if (CWnd* opened = frame.OpenTechPageForStock(page))
            target = opened;
    if (target && IsWindowOfClass(target, "CViewCutPage"))
        target->SendMessage(WM_KEYDOWN, VK_F8, MAKELPARAM(g_msgQuorParentMsg & 0xFFFF, period));
}

void WriteMultiPeriod(UINT id)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    app->WriteProfileInt("多日线天数", "多周期类型", 1);
    static const int minutes[] = {120, 240, 3};
    if (id < 30115)
        app->WriteProfileInt("多日线天数", "多分钟", minutes[id - 30112]);
}

void ApplyAdjustment(CWnd* page, UINT linkedCommand, ExRightsMode mode)
{
    MainCommandSeams& seams = CurrentMainCommandSeams();
    CKxView* view = PageInterface(page);
    if (view && view->IsLinked()) {
        if (seams.applyLinkedExRights)
            seams.applyLinkedExRights(page, linkedCommand);
        return;
    }
    SetExRightsMode(mode);
    if (seams.applyExRightsMode)
        seams.applyExRightsMode(page, PageStock(page), mode == ExRightsMode::None ? 0 : 1);
}

void ForwardAdjustment(CKxChildFrame& frame, CWnd* page)
{
    CKxView* view = PageInterface(page);
    if (view && view->IsLinked()) {
        ApplyAdjustment(page, 30139, ExRightsMode::Forward);
        return;
    }
    if (CurrentExRightsMode() == ExRightsMode::Forward)
        frame.SendMessage(WM_COMMAND, 30138);
    else if (page)
        ApplyAdjustment(page, 30135, ExRightsMode::Forward);
}

void CycleAdjustment(CKxChildFrame& frame)
{
    static const UINT next[] = {30135, 30136, 30138};  // after none, forward, backward
    frame.SendMessage(WM_COMMAND, next[static_cast<int>(CurrentExRightsMode())]);
}

void ChangePassword(CKxChildFrame& frame)
{
    const auto& run = CurrentMainCommandSeams().runChangePassword;
    if (!run)
        return;
    CCommConnection* connection = GetCommDataManager().GetConnection(1);
    const std::string user = connection ? std::string(connection->Params().user, strnlen(connection->Params().user, 64))
                                        : std::string();
    std::array<uint8_t, 192> block{};
    if (run(user, block.data()) == IDOK) {
        ChangePasswordRequest request = BuildChangePasswordRequest(
            uint8_t(AdvanceRequestSerial(1)), uint32_t(reinterpret_cast<uintptr_t>(&frame)), block.data());
        frame.SendDataRequest(&request, sizeof(request), 2, 1);
        WipeBytes(&request, sizeof(request));
    }
    WipeBytes(block.data(), block.size());
}

void ToggleSelfBlockMember(CWnd* page)
{
    StockCodeInfo* stock = PageStock(page);
    CPublicData* settings = GetPublicData();
    if (!stock || !settings)
        return;
    std::string block = settings->GetSelfBlockName();
    if (block.empty())
        block = "自选板块";
    if (settings->LoadBlockFile(nullptr, block.c_str(), true, &stock->code, nullptr, nullptr))
        RemoveBlockMember(GetBlockFilePath(block), stock->code);
    else {
        // Adding writes nothing to a block without a file, and a new user's own block has none yet.
        if (!kx::FileExists(GetBlockFilePath(block)))
            settings->SaveBlock(block.c_str(), kCreateBlock, nullptr, nullptr, "", 0);
        settings->SaveBlock(block.c_str(), 0, stock, nullptr, "", 0);
    }
    CKxGridCtrl::ReloadSelfSelectedCodes();
}

// Hidden when it shows, else shown.
void ToggleNavigationBar()
{
    CDialogBar* bar = GetNavigationBar(true);
    if (!bar)
        return;
    ShowNavigationBar(GetNavigationBar(false) && bar->IsWindowVisible() ? SW_HIDE : kShowCommand);
}

// The broker list is one modeless dialog for the process; it clears its
// slot when its window goes.
void ShowBrokerListDialog(CKxChildFrame& frame)
{
    if (CDlgBrokerList* dialog = BrokerListDialog(frame))
        dialog->AnimateShowWindow(SW_SHOW);
}

// The communication library's traffic monitor for the quote connection: it
// is handed a block with the session and the program's test-packet switch,
// a block of its own that the monitor reads and writes.
HGLOBAL TestPacketSwitchBlock()
{
    static const HGLOBAL block = GlobalAlloc(GHND, sizeof(int32_t));
    return block;
}

void OpenTrafficMonitor(CKxChildFrame& frame)
{
    CCommConnection* connection = GetCommDataManager().GetConnection(1);
    if (!connection)
        return;
    CCommDllApi* api = connection->Api();
    if (!api) {
        ::MessageBox(frame.GetSafeHwnd(), "与服务器的连接已断开", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    const uint32_t list[] = {2, connection->GetHandle(), TestPacketSwitchBlock().id};
    const HGLOBAL block = GlobalAlloc(GHND, sizeof list);
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, list, sizeof list);
        GlobalUnlock(block);
        constexpr int kShowTrafficMonitor = 5;
        api->SetCommOptions(0, nullptr, int(block.id), kShowTrafficMonitor, nullptr);
    }
    GlobalFree(block);
}

// 30066, 30067 and 30272: the multi-chart page shows the page's securities,
// or (30272) the members of the self-selected block.
void OpenMultiChart(UINT id, CWnd* page)
{
    CKxView* view = PageInterface(page);
    if (!view)
        return;
    std::vector<StockCodeInfo*> codes = view->GetCodeList();
    PageItem item = view->GetCurrentCode();
    if (const StockCodeInfo* stock = view->GetCurrentStock())
        item.code = stock->code;
    CKxChildFrame* multi = shellpages::OpenPageByType(30066, TRUE);
    if (!multi)
        return;
    UINT command = id;
    if (id == 30272) {
        item.value0 = 768;
        item.SetName("自选板块");
        codes.clear();
        int count = 0;
        multi->CollectStocks(&item, count, &codes, nullptr);
        command = 30066;
    }
    if (const auto& show = CurrentMainCommandSeams().showMultiChartPages; show && multi->GetCurrentCutPage())
        show(multi->GetCurrentCutPage(), item, command, codes);
    multi->ActivateFrame(-1);
}

// 30109: the compare page shows the page's security on its K-line, the
// index kind for an index, with the page's list to step through.
void OpenTwoStockCompare(CWnd* page)
{
    CKxView* view = PageInterface(page);
    const StockCodeInfo* stock = view ? view->GetCurrentStock() : nullptr;
    if (!stock)
        return;
    const StockCode code = stock->code;
    const std::vector<StockCodeInfo*> codes = view->GetCodeList();
    CKxChildFrame* compare = shellpages::OpenPageByType(30109, TRUE);
    CWnd* comparePage = compare ? compare->GetCurrentCutPage() : nullptr;
    CKxView* target = PageInterface(comparePage);
    if (!target)
        return;
    PageItem item = *target->GetPageItem();
    item.code = code;
    item.value0 = IsMarketKind0OrE(code.marketType) ? 36 : 105;
    item.value1 |= 0x30006;
    target->ShowStockPage(&item, true, true, 0, 0, false);
    target->MoveMainObject(CRect(), -1);
    target->SetCodeList(GetStock(&code, false), &codes, -1);
    compare->ActivateFrame(-1);
    compare->SwitchCutPageKind(comparePage);
    compare->RefreshPageRequests();
}

// The report kind of each report-analysis row; 0: the page alone.
int ReportKindOf(UINT id)
{
    switch (id) {
    case 30080: return 134;
    case 30082: case 30106: return 144;
    case 30107: return 135;
    case 30123: case 30124: case 30125: case 30126: case 30127: return 136;
    default: return 0;
    }
}

}  // namespace maincmd

// The report-analysis page shows the old page's item as the row's report;
// the report then takes the argument (-1: its own settings).
void OpenReportAnalysis(UINT id, CWnd* page, LPARAM argument)
{
    using namespace maincmd;
    if (!page)
        return;
    CKxView* view = PageInterface(page);
    PageItem item = view ? view->GetCurrentCode() : PageItem{};
    CKxChildFrame* report = shellpages::OpenPageByType(26024, TRUE);
    const int kind = ReportKindOf(id);
    if (!report || !kind)
        return;
    item.value0 = kind;
    CWnd* reportPage = report->GetCurrentCutPage();
    if (const auto& open = CurrentPageViewSeams().openReportOrDetailPage; open && reportPage && id != 30082)
        open(reportPage, item, 26024, 0);
    report->ActivateFrame(-1);
    if (CKxGridTable* grid = CutPageGrid(reportPage); grid && IsWindowOfClass(reportPage, "CViewReportAnalysis"))
        grid->SendMessage(g_msgCompileData, id, argument);
}

namespace maincmd {

// The report settings of the menus ("添加分析指标", "时间股票设置",
// "更改分析指标", the leading securities) go to the report-analysis page's
// report when it is an analysis report.
void RunReportCommand(UINT id)
{
    CKxChildFrame* report = shellpages::OpenPageByType(26024, TRUE);
    CWnd* reportPage = report ? report->GetCurrentCutPage() : nullptr;
    if (auto* analysis = dynamic_cast<CGridReportAnalysisBase*>(CutPageGrid(reportPage)))
        analysis->OnReportCommand(id);
}

void RunDataManagementSheet(CKxChildFrame& frame)
{
    CDownloadData sheet("数据管理", &frame, 0);
    sheet.AddPages();
    sheet.DoModal();
}

void AskDownloadModule(CKxChildFrame& frame)
{
    CDownloadModule* module = GetDownloadModule();
    if (!module)
        return;
    DownloadItem item{};
    item.kind = 0x800000;
    item.ownerWindow = frame.GetSafeHwnd().id;
    module->OperatorA(&item);
}

// Copies "<name>.bak" of the settings folder over each template file.
void RestoreTemplates(CKxChildFrame& frame)
{
    bool restored = true;
    for (const char* name : {"ColorTempl.cfg", "FontTempl.cfg"}) {
        const std::string path = GetSysPath(SysPathSetting) + name;
        std::string bytes;
        restored = kx::ReadWholeFile(path + ".bak", bytes) && kx::ReplaceFileAtomically(path, bytes) && restored;
    }
    std::string caption;
    if (CWnd* main = AfxGetMainWnd())
        main->GetWindowText(caption);
    ::MessageBox(frame.GetSafeHwnd(), restored ? "恢复默认设置成功,重新运行软件." : "恢复默认设置失败.", caption.c_str(), MB_OK);
}

void RunUpdateCheck(CKxChildFrame& frame, bool userAsked)
{
    UpdateCheckRequest request;
    request.kind |= userAsked ? UpdateCheckRequest::kUserAsked : UpdateCheckRequest::kAutomatic;
    int32_t& counter = UpdateCheckRunCounter();
    if (userAsked)
        counter = 1;
    else if (counter > 0)
        return;
    else
        ++counter;
    frame.CheckForUpdate(request);
}

struct FormixRow {
    UINT id;
    int32_t kind;
    const char* caption;
    int32_t extra1;
    bool owned;    // the fifth field: this frame's window
    bool slotted;  // the second field: the program's open-dialog pointer
    const char* feature;
};

void OpenFormix(const FormixRow& row, CKxChildFrame* frame)
{
    ExpressRequest request(row.kind);
    request.pObject = const_cast<char*>(row.caption);
    request.pSecond = row.slotted ? &OpenSelectionDialog() : nullptr;
    request.extra1 = row.extra1;
    request.extra2 = row.owned ? int32_t(frame->GetSafeHwnd().id) : 0;
    CallOpenExpress(0, &request);
}

// The combined selection window keeps itself in the program's pointer to the
// open selection dialog while it is open: the frame's calculation answers
// reach it there.
void OpenSelectionWindow(CKxChildFrame& owner)
{
    ExpressRequest request(kSelectionWindowRequest);
    request.pSecond = &OpenSelectionDialog();
    request.extra2 = int32_t(owner.GetSafeHwnd().id);
    CallOpenExpress(0, &request);
    if (CKxChildFrame* active = ActiveKxFrame(nullptr))
        active->RestoreFocusView();
}

constexpr FormixRow kFormixRows[] = {
    {30018, 0xB00, nullptr, 0, false, false, "板块分析"},
    {30072, 0x701, "请选择技术指标", 0, true, false, "选择指标"},
    {30090, 0x711, "请选择技术指标", 0, true, false, "选择指标"},
    {30108, 0x711, "请选择财务指标", 0x10000000, true, false, "财务指标切换"},
    {30110, 0x704, "交易系统指示", 0, true, false, "交易系统指示"},
    {30111, 0x708, "五彩K线指示", 0, true, false, "五彩K线指示"},
    {30084, 0x70E, "系统指示", 0, true, false, "系统指示"},
    {30083, 0x960, nullptr, 0, false, true, "交易优选"},
    {30086, 0x950, nullptr, 0, false, true, "系统测试平台"},
    {30096, 0xD00, nullptr, 0, false, false, "公式查找"},
    {ID_ADD_TO_ALARM, kAddToAlarmRequest, nullptr, 0, false, false, "加入预警"},
};

// The commands with a handler of their own: the combined selection window,
// the two selections the report's picker opens, and the alarm manager
// (a dialog of the main switch).
constexpr FormixCommand kOwnFormixCommands[] = {
    {30074, kSelectionWindowRequest, "综合选股"},
    {30075, kSelectionWindowRequest, "综合选股"},
    {30078, kSelectionWindowRequest, "综合选股"},
    {30076, CGridReportAnalysisBase::SelectionRequestKind(30076), "指标选股"},
    {30077, CGridReportAnalysisBase::SelectionRequestKind(30077), "智能选股"},
    {30079, kAlarmManagerRequest, "预警"},
};

// Forwarded keys: id, key, lParam.
struct KeyRow {
    UINT id;
    UINT key;
    LPARAM lParam;
};
constexpr KeyRow kKeyRows[] = {
    {30092, VK_DELETE, 0}, {30073, VK_DELETE, 0}, {30185, VK_UP, 0},     {30186, VK_DOWN, 0},
    {30187, VK_LEFT, 0},   {30188, VK_RIGHT, 0},  {30189, VK_PRIOR, 0},  {30190, VK_NEXT, 0},
    {30224, VK_F10, 4096}, {30225, VK_RETURN, 0},
};

// Settings-sheet start pages.
struct SheetRow {
    UINT id;
    int startPage;
};
constexpr SheetRow kSheetRows[] = {{30093, 10091}, {30095, 10021}, {30203, 30853}, {30210, 130}};

// Ids the switch leaves alone.
constexpr UINT kIgnored[] = {30005, 30010, 30015, 30017, 30026, 30027, 30029, 30034, 30085,
                             30087, 30141, 30142, 30228, 30245, 30262, 30266};

template <class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], UINT id)
{
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

bool Contains(const UINT* begin, const UINT* end, UINT id) { return std::find(begin, end, id) != end; }

}  // namespace maincmd

std::span<const FormixCommand> FormixCommands()
{
    using namespace maincmd;
    static const std::vector<FormixCommand> commands = [] {
        std::vector<FormixCommand> all(std::begin(kOwnFormixCommands), std::end(kOwnFormixCommands));
        for (const FormixRow& row : kFormixRows)
            all.push_back({row.id, row.kind, row.feature});
        return all;
    }();
    return commands;
}

// Step 10: the rows of the main table; false for an id without one.
bool CKxChildFrame::RunMainTableRow(UINT id, CWnd* page)
{
    using namespace maincmd;
    if (const KeyRow* row = FindRow(kKeyRows, id)) {
        ForwardKey(page, row->key, row->lParam);
        return true;
    }
    if (const FormixRow* row = FindRow(kFormixRows, id)) {
        OpenFormix(*row, this);
        return true;
    }
    if (const SheetRow* row = FindRow(kSheetRows, id)) {
        ShowSystemSettings(this, row->startPage);
        return true;
    }
    if (const std::span<const UINT> dialogs = DialogCommandIds(); Contains(dialogs.data(), dialogs.data() + dialogs.size(), id)) {
        RunDialog(id, *this);
        return true;
    }
    if (Contains(std::begin(kIgnored), std::end(kIgnored), id))
        return true;
    switch (id) {
    case 30011:
        ToggleOptionBit(0x200);
        RefreshViews();
        return true;
    case 30206: ToggleFullScreen(*this); return true;
    case 30094: ToggleNavigationBar(); return true;
    case 30201: ShowBrokerListDialog(*this); return true;
    case 30143: OpenTrafficMonitor(*this); return true;
    case 30260:
        if (page)
            SendSynthetic(page, WM_KEYDOWN, VK_RETURN);
        return true;
    case 30016:
        if (page && IsWindowOfClass(page, "CViewReport"))
            ForwardKey(page, VK_TAB);
        return true;
    case 30191:
        if (page)
            page->SendMessage(1125, 0x8000, 0);
        return true;
    case 30219:
    case 30227:
        if (page && IsWindowOfClass(page, "CViewMenuPage"))
            ForwardKey(page, VK_ESCAPE);
        else if (id == 30219 && PageInterface(page))
            PageInterface(page)->GoBackPage();
        else if (id == 30227 && MainFrame())
            MainFrame()->MDINext();
        return true;
    case 30019: ShowUniteAnalysisDialog(this); return true;
    case 30074: case 30075: case 30078: OpenSelectionWindow(*this); return true;
    case 30076: case 30077: CGridReportAnalysisBase::OpenFormulaPicker(int32_t(id)); return true;
    case 30255:
        if (page)
            ShowBlockIncludeDialog(PageStock(page), this);
        return true;
    case 30022: OnCompileData(40, IsPriceAlarmListActive() ? 0 : 1); return true;
    case 30023: OnCompileData(42, 0); return true;
    case 30024: OnCompileData(41, 1); return true;
    case 30216:
        if (CFormixModule* formix = g_formixModule)
            formix->OpenCompile(GetSafeHwnd(), nullptr, 0);
        if (CWnd* main = AfxGetMainWnd())
            main->SetFocus();
        return true;
    case 30230: ShowDailyTip(AfxGetApp()); return true;
    case 30144: CDlgChangeIcon().DoModal(); return true;
    case 30235: StartDataDownloadThread(new CDataDownload); return true;
    case 30236: RunDataManagementSheet(*this); return true;
    case 30265: AskDownloadModule(*this); return true;
    case 30135: ForwardAdjustment(*this, page); return true;
    case 30136:
        if (page)
            ApplyAdjustment(page, 30136, ExRightsMode::Backward);
        return true;
    case 30138:
        if (page)
            ApplyAdjustment(page, 30138, ExRightsMode::None);
        return true;
    case 30139: CycleAdjustment(*this); return true;
    case 30214: ConnectServer(); return true;
    case 30215: DisconnectServer(); return true;
    case 30256: OnLoginCommand(); return true;
    case 30244: ShowUserGradePrompt(0); return true;
    case 30267: ChangePassword(*this); return true;
    case 30207: ToggleSelfBlockMember(page); return true;
    case 30273: RestoreTemplates(*this); return true;
    case 30276: ImportBlockFromText(ShownUserBlock(page)); return true;
    case 30264:
        if (page)
            if (CKxChildFrame* search = shellpages::OpenPageByType(26041, TRUE); search && search->GetCurrentCutPage())
                search->ActivateFrame(-1);
        return true;
    case 30104:
        // The initial files land in the user folder; it must exist first.
        kx::CreateFolderChain(GetSysPath(SysPathInitDat));
        StartInitialFileSync(this, 2, kQuoteCaller);
        return true;
    case 30226: RunUpdateCheck(*this, false); return true;
    case 30231: RunUpdateCheck(*this, true); return true;
    case 30066: case 30067: case 30272: OpenMultiChart(id, page); return true;
    case 30109: OpenTwoStockCompare(page); return true;
    case 30080: case 30082: case 30106: case 30107: case 30123: case 30124: case 30125: case 30126: case 30127:
        OpenReportAnalysis(id, page);
        return true;
    case 30129: case 30130: case 30131: case 30145: case 30146:
        if (page)
            RunReportCommand(id);
        return true;
    default: return false;
    }
}

void CKxChildFrame::OnMainCommand(UINT id)
{
    using namespace maincmd;
    CWnd* page = GetCurrentCutPage();
    // Step 1: commands that need nothing of the page's state.
    if (id == 30228)
        return;
    if (id == 30092) {
        ForwardKey(page, VK_DELETE);
        return;
    }
    if (id == 30232) {
        ShowCommSettings(0);
        return;
    }
    if (id == ID_SERVER_TEST) {
        RunServerTest();
        return;
    }
    if (id == ID_DATA_INTERFACE) {
        OpenDataInterfaceWindow();
        return;
    }
    if (const char* key = NewUrlKeyOfCommand(id)) {
        OpenNewUrlLink(key);
        return;
    }
    if (id == 30331) {
        shellpages::OpenPageByType(30331, TRUE);
        return;
    }
    if ((id >= 30322 && id <= 30330) || id == 30332) {
        GetFontAddSizeCommand(id);
        return;
    }
    if (id == 30226 || id == 30231 || id == 30230) {
        RunMainTableRow(id, page);
        return;
    }
    // Steps 2-5: bars, page links and the range's own table.
    if (id == 30006 || id == 30035) {
        ToggleMainToolBar(id == 30006 ? CMainFrame::ToolBarKind::Main : CMainFrame::ToolBarKind::Left);
        return;
    }
    if (id >= 30097 && id <= 30099) {
        static const int kinds[] = {768, 256, 512};
        OpenPageLink("130;" + std::to_string(kinds[id - 30097]));
    } else if (id >= 30101 && id <= 30103) {
        OpenPageLink("96;" + std::to_string(48 + int(id - 30101)));
    }
    if (id >= 30005 && id <= 30035) {
        RunRangeRow(id, page);
        return;
    }
    if (id >= 30291 && id <= 30321) {
        ForwardCommand(page, id);
        return;
    }
    if (id >= 30054 && id <= 30063) {
        if (id == 30062 && MultiPeriodDialogEnabled() && RunDialog(id, *this) != IDOK)
            return;
        SendPeriod(*this, page, int(id - 30053));
        return;
    }
    if (id >= 30112 && id <= 30115) {
        WriteMultiPeriod(id);
        SendPeriod(*this, page, 9);
    }
    if (id == 30068 || (id >= 30147 && id <= 30157)) {
        RunCutPageCommand(id, page);
        return;
    }
    if (!(id >= 30018 && id <= 30281 && (RunCutPageCommand(id, page) || RunMainTableRow(id, page))))
        ForwardCommand(page, id);
}

// Step 5: ids 30005-30035 that are the range's own.
void CKxChildFrame::RunRangeRow(UINT id, CWnd* page)
{
    using namespace maincmd;
    switch (id) {
    case 30007:
        if (CMainFrame* main = MainFrame())
            main->ToggleDrawToolBar();
        break;
    case 30008:
    case 30009:
        if (CMainFrame* main = MainFrame())
            if (CControlBar* status = FindControlBarByID(&main->ControlBars(), kStatusBarId))
                status->ShowWindow(status->IsWindowVisible() ? SW_HIDE : SW_SHOW);
        break;
    case 30012:
        if (CMainFrame* main = MainFrame()) {
            if (CPublicData* settings = GetPublicData())
                settings->m_style.SetShowWindowTab(-1);
            main->RebuildPageTabBar(1);
        }
        break;
    case 30013:
        ForwardCommand(page, id);
        break;
    case 30014:
        RunDialog(id, *this);
        break;
    case 30030: case 30031: case 30032: case 30033: {
        static const WPARAM codes[] = {4, 5, 2, 3};
        if (CWnd* target = DoubleClickTarget(page))
            SendSynthetic(target, WM_LBUTTONDBLCLK, codes[id - 30030]);
        break;
    }
    default:
        if (id >= 30018)
            RunMainTableRow(id, page);
        break;
    }
}

void CKxChildFrame::ForwardCommand(CWnd* page, UINT id)
{
    if (page)
        page->SendMessage(WM_COMMAND, id, 0);
}

// ---------------------------------------------------------------- web links
std::string LinkSetting(const char* key)
{
    std::string value;
    if (CWinApp* app = AfxGetApp())
        value = app->GetProfileString("system", key, "");
    if (value.empty())
        WriteRunLog(std::string("no address set: [system] ") + key);
    return value;
}

namespace {

HWND MainWindowHandle() { return AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : HWND(); }

// A web command whose address the installation does not set, or that the
// desktop cannot open, says so rather than doing nothing.
void SayNoWebAddress(const std::string& what)
{
    ::MessageBox(MainWindowHandle(), ("没有设置“" + what + "”的网址。").c_str(), "提示", MB_OK | MB_ICONINFORMATION);
}

void OpenWebAddress(HWND opener, const std::string& what, const std::string& address)
{
    if (address.empty()) {
        SayNoWebAddress(what);
        return;
    }
    if (ShellExecute(opener, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL) <= 32)
        ::MessageBox(MainWindowHandle(), ("不能打开“" + what + "”的网址:\n" + address).c_str(), "提示",
                     MB_OK | MB_ICONWARNING);
}

}  // namespace

void CKxChildFrame::OpenNewUrlLink(const std::string& key)
{
    const std::string file = GetSysPath(SysPathSetting) + "NewUrl.ini";
    char address[260] = {};
    if (kx::FileExists(file))
        GetPrivateProfileString("NewUrl", key.c_str(), "", address, sizeof(address), file.c_str());
    const std::string url = address[0] ? std::string(address) : LinkSetting(("NewUrl." + key).c_str());
    OpenWebAddress(MainWindowHandle(), key, url);
}

void CKxChildFrame::OnForumCommand()
{
    const std::string name = "Kestrin论坛";
    std::string key;
    std::string address = FindIniEntry("InfoTree.ini", 0, &key, nullptr, &name);
    if (address.empty())
        KxLoadString(30660, address);
    if (address.empty())
        address = LinkSetting("论坛地址");
    OpenWebAddress(HWND(), "论坛", address);
}

void CKxChildFrame::OnOnlineHelpCommand()
{
    std::string name = "网上帮助";
    std::string key, section;
    std::string entry = FindIniEntry("InfoTree.ini", 0, &key, &section, &name);
    if (entry.empty()) {
        char alias[260] = {};
        GetPrivateProfileString("system", "网上帮助", "", alias, sizeof(alias),
                                (GetSysPath(SysPathSetting) + "JovixStar.ini").c_str());
        if (alias[0]) {
            name = alias;
            entry = FindIniEntry("InfoTree.ini", 0, &key, &section, &name);
        }
    }
    if (entry.empty()) {
        const std::string help = LinkSetting("网上帮助地址");
        if (help.empty()) {
            SayNoWebAddress("网上帮助");
            return;
        }
        entry = help + ";URL";
        key = "网上帮助";
    }
    OpenConfiguredLink(this, entry, key, section, LinkSource::UserSettings);
}

// The framework's handling shows the item's status-bar prompt.
void CKxChildFrame::OnMenuSelect(UINT item, UINT flags, HMENU menu) { CMDIChildWnd::OnMenuSelect(item, flags, menu); }
