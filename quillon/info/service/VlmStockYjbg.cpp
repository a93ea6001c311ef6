/*
 * Downloads a list of reports or announcements for given stocks, turns it into an HTML page and
 * shows that page or a prompt for it. StartForStocks collects the codes and OnOK starts
 * StockYjbgWorker, which runs FetchReportPage and then sends the result to OnFetchDone on the
 * window's thread. The two threads meet in m_state, through which stopping and closing are
 * requested, and in texts guarded by a lock. m_kind has to be set before the start, since limits,
 * URLs and the page file depend on it. CStockYjbgList keeps the open dialogs.
 */
#include "VlmStockYjbg.h"

#include "DlgAutoInfoPrompt.h"
#include "ReportResources.h"
#include "ReportTemplates.h"

#include <ApplicationProfile.h>
#include <DataFileHelpers.h>
#include <ExchangeRecords.h>
#include <InfoBrowserServices.h>
#include <InfoUserRights.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>

#include <chrono>
#include <cstdio>

namespace stockyjbg {

constexpr UINT kApplyTextsMessage = WM_USER + 1210;
constexpr WPARAM kDragDataPage = 4105;
constexpr size_t kPurgeThreshold = 10;
// Indexes into m_texts, which holds the latest text for each target.
enum TextSlot { kStatusSlot = 0, kButtonSlot = 1, kCaptionSlot = 2 };

// The "SETURL" keys of a kind with their defaults.
struct KindSettings {
    const char* listKey;
    const char* listDefault;
    const char* titleKey;
    const char* titleDefault;
    const char* itemKey;
    const char* itemDefault;
    const char* attachKey;  // null: no attachments
    const char* attachDefault;
    const char* fileKey;
    const char* fileDefault;
};

// An unknown kind is treated as reports. The search shares its list, item and file keys with the
// reports, so a profile value for one of these applies to both. The local names hide the
// enumerators, which is why the case labels are qualified.
const KindSettings& SettingsOf(int32_t kind)
{
    static const KindSettings kReports{"CodeUrl", "/YCPJ/YJBGByCodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]",
                                       "Title", "个股研究报告", "FileUrl", "/YCPJ/YCPJYW.aspx?wjs=[WJ]",
                                       nullptr, nullptr, "FILENAME", "GgyjHtml.html"};
    static const KindSettings kAnnouncements{
        "Gsgg_CodeUrl", "/YCPJ/GSGGBycodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]", "Gsgg_Title", "信息速递",
        "Gsgg_FileUrl", "/YCPJ/GetContentWithHeader.aspx?bmlb=gpgg&istext=yes&wj=[WJ]", "Gsgg_AttachUrl",
        "/YCPJ/GetContentWithHeader.aspx?bmlb=gpgg&istext=no&wj=[WZWJ]&lx=[LX]", "Xxsd_FILENAME", "XxsdHtml.html"};
    static const KindSettings kSearch{"CodeUrl", "/YCPJ/YJBGByCodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]",
                                      "SearchTitle", "研报检索", "FileUrl", "/YCPJ/YCPJYW.aspx?wjs=[WJ]",
                                      nullptr, nullptr, "FILENAME", "SearChHtml.html"};
    switch (kind) {
    case CVlmStockYjbg::kAnnouncements: return kAnnouncements;
    case CVlmStockYjbg::kReportSearch: return kSearch;
    default: return kReports;
    }
}

std::string ReadUrlSetting(const char* key, const char* defaultValue)
{
    // A kind without attachments has a null key. The empty result later tells BuildReportTable to
    // leave the attachment cells empty.
    if (!key)
        return {};
    ApplicationProfile* profile = GetApplicationProfile();
    return profile ? profile->GetProfileString("SETURL", key, defaultValue) : std::string(defaultValue);
}

// StartForStocks takes 0 as no limit.
int32_t SecuritiesLimitOf(int32_t kind)
{
    const InfoUserRights& rights = GetInfoUserRights();
    return kind == CVlmStockYjbg::kReportSearch ? rights.securitiesLimit3 : rights.securitiesLimit12;
}

std::string ReportCountText(int32_t kind)
{
    const InfoUserRights& rights = GetInfoUserRights();
    switch (kind) {
    case CVlmStockYjbg::kReports:
    case CVlmStockYjbg::kAnnouncements: return std::to_string(rights.reportCount12);
    case CVlmStockYjbg::kReportSearch: return std::to_string(rights.reportCount3);
    default: return "20";
    }
}

// A code goes into the list URL as data: anything but letters and digits is
// percent-encoded, the commas between codes stay.
std::string EncodeCodes(const std::string& codes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned char keeps the shift below within 0 to 15: byte 0xB9 gives B and 9, hence %B9,
    // and a blank gives %20.
    for (const unsigned char c : codes) {
        if (std::isalnum(c) || c == ',' || c == '-' || c == '_' || c == '.') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// "DataFile" names a file of Setting\ only.
std::string DataFilePath()
{
    const std::string name = ReadUrlSetting("DataFile", "");
    // A name with a folder in it differs from its own FileNameOf and is refused, as are the two
    // dot names; the result is then an empty path.
    if (name.empty() || name != kx::FileNameOf(name) || name == "." || name == "..")
        return {};
    return GetSysPath(SysPathSetting) + name;
}

std::string SettingFile(const std::string& name) { return GetSysPath(SysPathSetting) + name; }

}  // namespace stockyjbg

std::function<std::string(const std::string& url, const std::string& saveAs)>& ReportListDownloader()
{
    // Empty until someone assigns it, and a fetch then ends with the failed-download status.
    // Assign it before a fetch starts, because the worker reads it without a lock.
    static std::function<std::string(const std::string&, const std::string&)> downloader;
    return downloader;
}

BEGIN_MESSAGE_MAP(CVlmStockYjbg, CQuorBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CVlmStockYjbg::OnFetchDone)
    ON_MESSAGE(stockyjbg::kApplyTextsMessage, &CVlmStockYjbg::OnApplyTexts)
END_MESSAGE_MAP()

CVlmStockYjbg::CVlmStockYjbg(CWnd* parent, CVlmStockYjbg** ownerSlot) : CQuorBaseDialog(IDD_STOCK_YJBG, parent)
{
    // The template has to be registered before Create looks it up.
    RegisterReportResources();
    // The base class gets the address of the owner's slot, so the slot must not move while the
    // dialog exists.
    m_ppOwnerRef = reinterpret_cast<CQuorBaseDialog**>(ownerSlot);
    Create(IDD_STOCK_YJBG, parent);
}

// Destroying a thread that is still joinable would terminate the program, and the worker uses this
// object until it ends.
CVlmStockYjbg::~CVlmStockYjbg() { StopWorker(); }

BOOL CVlmStockYjbg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    return TRUE;
}

void CVlmStockYjbg::DoDataExchange(CDataExchange* exchange) { CQuorBaseDialog::DoDataExchange(exchange); }

// The destructor calls StopWorker again and then finds nothing left to stop or join.
void CVlmStockYjbg::BeforePostNcDestroy() { StopWorker(); }

// The worker asks this between its steps; a download already under way is not interrupted.
bool CVlmStockYjbg::IsStopping() const { return m_state == kStopRequested || m_state == kCloseWhenDone; }

// Callable from the worker: the text is stored under the lock and the window is only told by a
// posted message, so the caller does not wait for the window's thread. When texts follow quickly,
// the last one wins.
void CVlmStockYjbg::QueueText(int which, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_texts[which] = text;
    }
    if (GetSafeHwnd())
        PostMessage(stockyjbg::kApplyTextsMessage, 0, 0);
}

void CVlmStockYjbg::SetStatus(const std::string& text) { QueueText(stockyjbg::kStatusSlot, text); }
void CVlmStockYjbg::SetStartButton(const std::string& text) { QueueText(stockyjbg::kButtonSlot, text); }
void CVlmStockYjbg::SetCaption(const std::string& text) { QueueText(stockyjbg::kCaptionSlot, text); }

// Reads the stored text rather than the control, so it is current even before OnApplyTexts has
// run.
std::string CVlmStockYjbg::StatusText() const
{
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_texts[stockyjbg::kStatusSlot];
}

// OnOK decides between start and stop by this text, so the captions here, in OnOK and in the
// worker have to change together.
std::string CVlmStockYjbg::StartButtonText() const
{
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_texts[stockyjbg::kButtonSlot].empty() ? std::string("开始") : m_texts[stockyjbg::kButtonSlot];
}

LRESULT CVlmStockYjbg::OnApplyTexts(WPARAM, LPARAM)
{
    // Copied so that the lock is free while the controls are set. An empty button or caption text
    // leaves what the window shows, whereas the status is written even when empty.
    std::string texts[3];
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        std::copy(std::begin(m_texts), std::end(m_texts), texts);
    }
    SetDlgItemText(IDC_YJBG_STATUS, texts[stockyjbg::kStatusSlot].c_str());
    if (!texts[stockyjbg::kButtonSlot].empty())
        SetDlgItemText(IDOK, texts[stockyjbg::kButtonSlot].c_str());
    if (!texts[stockyjbg::kCaptionSlot].empty())
        SetWindowText(texts[stockyjbg::kCaptionSlot].c_str());
    return 0;
}

// Null stocks are skipped and do not count towards the limit: with a limit of 2, the stocks A,
// null, B, C give "A,B,". An empty vector starts nothing.
void CVlmStockYjbg::StartForStocks(const std::vector<const StockCode*>& stocks)
{
    // OnOK takes the stop caption as a request to stop and starts only from the idle state, so
    // both are reset first.
    SetStartButton("开始");
    m_state = kIdle;
    if (stocks.empty())
        return;
    const int32_t limit = stockyjbg::SecuritiesLimitOf(m_kind);
    std::string codes;
    int32_t taken = 0;
    for (const StockCode* stock : stocks) {
        if (limit != 0 && taken >= limit)
            break;
        if (!stock)
            continue;
        codes += stock->GetCodeString() + ",";
        ++taken;
    }
    m_codes = codes;
    if (!codes.empty()) {
        OnOK();
        return;
    }
    MessageBox(GetSafeHwnd(), "没有要检索的股票信息！", "提示", MB_OK | MB_ICONINFORMATION);
    // The state is idle here, so OnCancel destroys the window at once.
    OnCancel();
}

void CVlmStockYjbg::OnOK()
{
    if (StartButtonText() == "停止") {
        if (MessageBox(GetSafeHwnd(), "是否停止?", "提示", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES) {
            // Only a request: the worker sets the state to idle when it notices. Until then the
            // button already offers a start, but the idle test below ignores the click.
            m_state = kStopRequested;
            SetStartButton("开始");
        }
        return;
    }
    if (m_state != kIdle)
        return;
    // Assigning a new thread to one that is still joinable would terminate the program.
    if (m_worker.joinable())
        m_worker.join();  // the previous fetch has ended: its state is idle
    SetStartButton("停止");
    m_state = kStarting;
    // Set before the thread exists, so that StopWorker cannot miss a worker that has just been
    // created.
    m_workerRunning = true;
    m_worker = std::thread(StockYjbgWorker, this);
    // The worker's first step leaves kStarting. Without the wait, a stop requested right after the
    // start could be overwritten by that step. Nothing has been sent to the window yet at that
    // point, so blocking here cannot lock up both threads.
    while (m_state == kStarting)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void CVlmStockYjbg::OnCancel()
{
    // During a fetch the window stays; the worker posts WM_CLOSE once it has finished.
    if (m_state != kIdle) {
        m_state = kCloseWhenDone;
        return;
    }
    DestroyWindow();
}

// Call it from the window's thread. A plain join could wait forever, because the worker's
// SendMessage returns only after this thread has handled the message.
void CVlmStockYjbg::StopWorker()
{
    if (m_workerRunning) {
        m_state = kStopRequested;
        // The worker may be sending to this window: serve it meanwhile.
        KxPumpMessagesUntil([this] { return !m_workerRunning.load(); }, INFINITE);
    }
    if (m_worker.joinable())
        m_worker.join();
}

// Returns the page, or an empty text after a stop or a failure; for a failure the status names the
// cause.
std::string CVlmStockYjbg::FetchReportPage(const std::string& pageFile, const std::string& givenCodes)
{
    SetStatus("开始获取...");
    if (IsStopping())
        return {};
    // Codes passed in take precedence over those collected by StartForStocks.
    std::string codes = givenCodes.empty() ? m_codes : givenCodes;
    if (codes.empty()) {
        SetStatus("获取股票列表失败！");
        return {};
    }
    // StartForStocks puts a comma after each code, and the last one has to go.
    if (codes.back() == ',')
        codes.pop_back();
    const std::string dataFile = stockyjbg::DataFilePath();
    const stockyjbg::KindSettings& settings = stockyjbg::SettingsOf(m_kind);
    std::string listUrl = stockyjbg::ReadUrlSetting(settings.listKey, settings.listDefault);
    const std::string title = stockyjbg::ReadUrlSetting(settings.titleKey, settings.titleDefault);
    std::string itemUrl = stockyjbg::ReadUrlSetting(settings.itemKey, settings.itemDefault);
    std::string attachUrl = stockyjbg::ReadUrlSetting(settings.attachKey, settings.attachDefault);
    const std::string& baseUrl = GetInfoUserRights().serverBaseUrl;
    // A missing attachment URL is no failure, as only announcements have one.
    if (listUrl.empty() || baseUrl.empty() || itemUrl.empty()) {
        SetStatus("获取URL失败！");
        return {};
    }
    // With 20 reports and the codes 600000,000001 the default report list becomes
    // /YCPJ/YJBGByCodes.aspx?codes=600000,000001&topcount=20, to which the server's base URL is
    // added below.
    listUrl = ReplaceIfPresent(listUrl, "[TOPCOUNT]", stockyjbg::ReportCountText(m_kind));
    listUrl = ReplaceIfPresent(listUrl, "[CODES]", stockyjbg::EncodeCodes(codes));
    SetCaption(title);
    itemUrl = baseUrl + itemUrl;
    // An empty URL has to stay empty, because that is how BuildReportTable recognizes a kind
    // without attachments.
    if (!attachUrl.empty())
        attachUrl = baseUrl + attachUrl;
    listUrl = baseUrl + listUrl;

    SetStatus("正在下载...");
    const auto& download = ReportListDownloader();
    m_listText = download ? download(listUrl, dataFile) : std::string();
    if (IsStopping())
        return {};
    if (m_listText.empty()) {
        SetStatus("获取数据失败！");
        return {};
    }
    SetStatus("下载完成...");
    const std::string rows = BuildReportTable(m_listText, itemUrl, attachUrl);
    // A stop also gives empty rows, so it is tested first and not reported as missing data.
    if (IsStopping())
        return {};
    SetStatus("获取标题数据完成...");
    if (rows.empty()) {
        SetStatus("没有相应的数据！");
        return {};
    }
    // The rows go into the body section and that into the page section, both at the same marker.
    const std::string body = ReplaceIfPresent(GetHtmlTemplate("[BODY_TABLE]"), "@@@CODE@@@", rows);
    std::string page = ReplaceIfPresent(GetHtmlTemplate("[HTML_BODY]"), "@@@CODE@@@", body);
    page = ReplaceIfPresent(page, "@@@TITLE@@@", kx::html::EscapeMarkup(title));
    if (!pageFile.empty())
        WriteTextFile(page, pageFile);
    return page;
}

// Ends in one of three ways: a failure returns to idle and leaves its status on view, a requested
// stop returns to idle silently, and a finished page or a pending close goes on to OnFetchDone.
void StockYjbgWorker(CVlmStockYjbg* dialog)
{
    dialog->m_state = CVlmStockYjbg::kFetching;
    const stockyjbg::KindSettings& settings = stockyjbg::SettingsOf(dialog->m_kind);
    dialog->m_zippedList = 0;
    dialog->m_pageFile = stockyjbg::SettingFile(stockyjbg::ReadUrlSetting(settings.fileKey, settings.fileDefault));
    const std::string page = dialog->FetchReportPage(dialog->m_pageFile, dialog->m_codes);
    // StopWorker waits for this flag, so it is cleared only after the last message has been sent
    // to the window.
    const auto finish = [dialog] {
        dialog->m_workerRunning = false;
    };
    if (!page.empty()) {
        dialog->SetStatus("获取成功！");
    } else if (!dialog->IsStopping()) {
        dialog->m_state = CVlmStockYjbg::kIdle;
        dialog->SetStartButton("开始");
        return finish();
    }
    // A stop that arrives after the page was built still keeps it from being shown.
    if (dialog->m_state == CVlmStockYjbg::kStopRequested) {
        dialog->m_state = CVlmStockYjbg::kIdle;
        return finish();
    }
    const HWND window = dialog->GetSafeHwnd();
    // Announcements fetched while the window is hidden are offered in a prompt instead of being
    // opened directly.
    const bool prompt = !::IsWindowVisible(window) && dialog->m_kind == CVlmStockYjbg::kAnnouncements && !page.empty();
    ::SendMessage(window, g_msgQuorCommData, 0, prompt ? 1 : 0);
    // Read after SendMessage has returned, because OnFetchDone sets kCloseWhenDone once it has
    // shown the result.
    const bool close = dialog->m_state == CVlmStockYjbg::kCloseWhenDone;
    // The state has to be idle before WM_CLOSE is handled, as OnCancel destroys the window only
    // then.
    dialog->m_state = CVlmStockYjbg::kIdle;
    finish();
    if (close)
        ::PostMessage(window, WM_CLOSE, 0, 0);
}

// Runs on the window's thread while the worker waits for the answer. An lParam of 1 shows the
// prompt, 0 opens the page in the active browser frame.
LRESULT CVlmStockYjbg::OnFetchDone(WPARAM, LPARAM lParam)
{
    if (lParam == 1) {
        if (GetInfoUserRights().IsServiceDenied("信息速递"))
            return 1;
        char text[96];
        // The count includes the heading row: 6 rows mean 5 announcements.
        std::snprintf(text, sizeof text, "获取信息速递%d条,点击打开信息速递！", int(m_rowCount) - 1);
        if (CDlgAutoInfoPrompt* prompt = ShowAutoInfoPrompt(GetParent(), 1))
            prompt->ShowPrompt(text, m_pageFile, nullptr);
        m_state = kCloseWhenDone;
        return 1;
    }
    if (lParam == 0 && kx::FileExists(m_pageFile)) {
        // The hook may be unset or return null; the page is then not passed on, but the dialog
        // closes all the same.
        const auto& activeFrame = GetInfoBrowserHooks().activePageFrame;
        if (CWnd* frame = activeFrame ? activeFrame() : nullptr) {
            // The record lives on the stack, which works because SendMessage returns only after
            // the frame has handled it; a posted message would arrive too late.
            DragDataRecord record;
            record.command = 0;
            record.SetText(m_pageFile);
            frame->SendMessage(g_msgCompileDragData, stockyjbg::kDragDataPage, reinterpret_cast<LPARAM>(&record));
        }
        m_state = kCloseWhenDone;
        return 1;
    }
    // There is no page file to open, so the button offers a new start.
    SetStartButton("开始");
    SetStatus("获取..");
    return 0;
}

// ------------------------------------------------------------------ the list of dialogs

CStockYjbgList& CStockYjbgList::Instance()
{
    static CStockYjbgList list;
    return list;
}

// Does nothing below ten entries; from ten on it closes every dialog, not just the oldest.
void CStockYjbgList::Purge()
{
    if (m_entries.size() < stockyjbg::kPurgeThreshold)
        return;
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        CVlmStockYjbg* dialog = *entry;
        if (dialog && dialog->GetSafeHwnd()) {
            dialog->StopWorker();
            // A dialog that is not idle would only note the close request, so the worker is
            // stopped and the state reset before WM_CLOSE is sent.
            dialog->m_state = CVlmStockYjbg::kIdle;
            dialog->SendMessage(WM_CLOSE);  // clears the entry as it goes
            ++entry;
            continue;
        }
        // Reached for a dialog without a window and for an entry already cleared, where deleting
        // null does nothing.
        delete dialog;
        entry = m_entries.erase(entry);
    }
}

CVlmStockYjbg* CStockYjbgList::AddDialog(CWnd* parent)
{
    m_entries.remove(nullptr);
    for (CVlmStockYjbg* dialog : m_entries)
        dialog->m_state = CVlmStockYjbg::kIdle;
    // The slot comes first because the constructor needs its address. List nodes stay in place
    // when others are added or removed, so that address remains valid.
    m_entries.push_front(nullptr);
    auto* dialog = new CVlmStockYjbg(parent, &m_entries.front());
    m_entries.front() = dialog;
    return dialog;
}

// The newest dialog, or null when the list is empty or the front entry has been cleared by
// closing.
CVlmStockYjbg* CStockYjbgList::Front() const { return m_entries.empty() ? nullptr : m_entries.front(); }

void CStockYjbgList::CloseAll()
{
    for (CVlmStockYjbg*& dialog : m_entries) {
        if (dialog && dialog->GetSafeHwnd()) {
            dialog->StopWorker();
            dialog->m_state = CVlmStockYjbg::kIdle;
            dialog->SendMessage(WM_CLOSE);
        } else {
            delete dialog;
        }
        // Clears the slot in both cases before the nodes themselves go.
        dialog = nullptr;
    }
    m_entries.clear();
}

CVlmStockYjbg* OpenStockYjbgDialog(CWnd* parent, int create)
{
    CStockYjbgList& list = CStockYjbgList::Instance();
    // Purging comes before adding, or the new dialog could be closed at once. With create at 0 the
    // result may be null.
    list.Purge();
    if (create)
        list.AddDialog(parent);
    return list.Front();
}
