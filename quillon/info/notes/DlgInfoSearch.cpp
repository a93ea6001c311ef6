/*
 * Runs one search over the local information files on a detached worker thread and shows its hits.
 * OnOK checks the form, builds an InfoSearchJob and starts SearchThreadProc, which walks two tree
 * files and hands their entries to SearchInfoFiles. The worker then sends g_msgQuorCommData to the
 * dialog, where OnSearchDone takes an existing list file as the sign of hits. Both threads steer
 * by one process-wide state word: the dialog stores starting, stop or close in it, and the worker
 * stores running and, at its end, idle.
 */
#include "DlgInfoSearch.h"

#include "SearchResources.h"

#include <DlgKxInfoDataBrowse.h>
#include <InfoBrowserServices.h>
#include <InfoModuleMessage.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Button.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

namespace infosearch {

// One word for the whole process. LoadInfoSearchState and StoreInfoSearchState wrap it in
// atomic_ref, and SearchInfoFiles is given its plain address.
int32_t& StateWord()
{
    static int32_t state = kSearchIdle;
    return state;
}

// The caption of the IDOK button is also its state: OnOK compares it with kStop to tell a stop
// click from a start click, so whatever changes the caption changes what the button does.
const char* const kStart = "开始检索";
const char* const kStop = "停止检索";
const char* const kCategory = "我的检索";
constexpr time_t kThreeDays = 259200;

// Strips spaces only, so tabs stay, and a text of nothing but spaces gives an empty string. For "
// ab c " the first hit is 2 and the last 5, so 4 characters remain: "ab c".
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The day as year * 10000 + month * 100 + day, so that comparing numbers compares dates: 5 March
// 2024 gives 20240305. A picker without a valid date gives 0, which ReadRequest rejects.
int32_t PickedDay(const CDateTimeCtrl& picker)
{
    SYSTEMTIME picked{};
    if (picker.GetTime(&picked) != GDT_VALID)
        return 0;
    return picked.wYear * 10000 + picked.wMonth * 100 + picked.wDay;
}

// SYSTEMTIME is filled by position, with the day of the week before the day of the month; tm
// counts years from 1900 and months from 0.
SYSTEMTIME LocalTimeOf(time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    return SYSTEMTIME{WORD(local.tm_year + 1900), WORD(local.tm_mon + 1), WORD(local.tm_wday), WORD(local.tm_mday),
                      WORD(local.tm_hour),        WORD(local.tm_min),     WORD(local.tm_sec),  0};
}

// A list name must stay one file name inside Search\.
bool IsSafeListName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const uint8_t c = uint8_t(name[i]);
        if (c >= 0x81 && i + 1 < name.size()) {
            ++i;  // a double-byte character: its trail byte may look like "\\"
            continue;
        }
        // The range test has to come first: strchr also finds the terminating NUL of its string,
        // and it would take a byte above 0x7F as an ordinary character to look up.
        if (c < 0x20 || std::strchr("\\/:*?\"<>|", c))
            return false;
    }
    return true;
}

}  // namespace infosearch

int32_t LoadInfoSearchState() { return std::atomic_ref<int32_t>(infosearch::StateWord()).load(); }
void StoreInfoSearchState(int32_t state) { std::atomic_ref<int32_t>(infosearch::StateWord()).store(state); }

// Gives the name of the list file without its extension: keywords "a" and "b" become "a+b".
// FillKeywordLists recognises date lists by the opening words of the date format below, so the two
// texts must change together.
std::string InfoSearchListName(const InfoSearchJob& job)
{
    if (job.keywords.empty()) {
        char name[64];
        std::snprintf(name, sizeof name, "时间查找：从%i到%i", int(job.firstDay), int(job.lastDay));
        return name;
    }
    std::string name = job.keywords.front();
    for (size_t i = 1; i < job.keywords.size(); ++i)
        name += "+" + job.keywords[i];
    return name;
}

BEGIN_MESSAGE_MAP(CDlgInfoSearch, CQuorBaseDialog)
    ON_COMMAND(IDC_SEARCH_BY_DATE, &CDlgInfoSearch::OnModeDate)
    ON_COMMAND(IDC_SEARCH_BY_KEYWORD, &CDlgInfoSearch::OnModeKeyword)
    ON_COMMAND(IDC_SEARCH_BY_AUTHOR, &CDlgInfoSearch::OnModeAuthor)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgInfoSearch::OnSearchDone)
END_MESSAGE_MAP()

CDlgInfoSearch::CDlgInfoSearch(CWnd* parent, CQuorBaseDialog** owner)
    : CQuorBaseDialog(IDD_INFO_SEARCH, parent), m_mode(IDC_SEARCH_BY_KEYWORD)
{
    RegisterSearchResources();
    if (owner) {
        // The opener holds its pointer only while its command runs: the
        // dialog keeps its own slot for the self-deleting close.
        *owner = this;
        m_selfSlot = this;
        m_ppOwnerRef = &m_selfSlot;
        Create(IDD_INFO_SEARCH, parent);
    }
}

BOOL CDlgInfoSearch::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_firstPicker.SubclassDlgItem(IDC_SEARCH_FIRST_DAY, this);
    m_lastPicker.SubclassDlgItem(IDC_SEARCH_LAST_DAY, this);
    m_keywordBox.SubclassDlgItem(IDC_SEARCH_KEYWORDS, this);
    m_authorBox.SubclassDlgItem(IDC_SEARCH_AUTHORS, this);
    // The third field is the day of the week, so the range runs from Sunday, 1 January 1978 to
    // Friday, 1 January 2038.
    const SYSTEMTIME earliest{1978, 1, 0, 1, 0, 0, 0, 0};
    const SYSTEMTIME latest{2038, 1, 5, 1, 0, 0, 0, 0};
    for (CDateTimeCtrl* picker : {&m_firstPicker, &m_lastPicker}) {
        picker->SetFormat("yyyy年MM月dd日 dddd");
        picker->SetRange(&earliest, &latest);
    }
    // The first day starts three days (3 * 86,400 seconds) back; the last-day picker keeps the
    // control's own starting value, the current date.
    const SYSTEMTIME threeDaysBack = infosearch::LocalTimeOf(time(nullptr) - infosearch::kThreeDays);
    m_firstPicker.SetTime(&threeDaysBack);
    CenterWindow();
    SetMode(m_mode);
    FillKeywordLists();
    return TRUE;
}

void CDlgInfoSearch::BeforePostNcDestroy()
{
    // A running worker must end without this window.
    if (LoadInfoSearchState() != kSearchIdle)
        StoreInfoSearchState(kSearchClose);
}

// Enables the input of one mode and disables the others. CheckRadioButton clears every button
// between its first two IDs, so the three mode IDs must be consecutive and equal the numbers 10284
// to 10286 that the header's handlers pass.
void CDlgInfoSearch::SetMode(UINT mode)
{
    m_mode = mode;
    m_firstPicker.EnableWindow(mode == IDC_SEARCH_BY_DATE);
    m_lastPicker.EnableWindow(mode == IDC_SEARCH_BY_DATE);
    m_keywordBox.EnableWindow(mode == IDC_SEARCH_BY_KEYWORD);
    m_authorBox.EnableWindow(mode == IDC_SEARCH_BY_AUTHOR);
    CheckRadioButton(IDC_SEARCH_BY_DATE, IDC_SEARCH_BY_AUTHOR, int(mode));
    // Focus comes after the enabling above, since a disabled window cannot take it.
    if (mode == IDC_SEARCH_BY_DATE)
        m_firstPicker.SetFocus();
    else
        (mode == IDC_SEARCH_BY_KEYWORD ? m_keywordBox : m_authorBox).SetFocus();
}

// Offers the names of earlier keyword lists in both boxes. A file "a+b.fav" appears as "a+b",
// which ReadRequest splits into the same keywords again.
void CDlgInfoSearch::FillKeywordLists()
{
    const std::string folder = GetSearchPath();
    if (!kx::DirectoryExists(folder))
        return;
    CFileFind finder;
    for (BOOL more = finder.FindFile((kx::WithTrailingSeparator(folder) + "*.*").c_str()); more;) {
        // CFileFind needs this call before the entry can be read; its result says whether another
        // entry follows, so the last one is still handled after it returns FALSE.
        more = finder.FindNextFile();
        if (finder.IsDirectory() || finder.IsDots() || finder.GetFileTitle().find("时间查找：从") != std::string::npos)
            continue;
        m_keywordBox.AddString(finder.GetFileTitle().c_str());
        m_authorBox.AddString(finder.GetFileTitle().c_str());
    }
}

void CDlgInfoSearch::SetStartButton(const char* text) { SetDlgItemText(IDOK, text); }

// Fills either the days or the keywords. Both are reset first, because an empty keyword list is
// what marks a date search in the job. Returns false after telling the user and putting the focus
// on the input at fault.
bool CDlgInfoSearch::ReadRequest()
{
    m_firstDay = m_lastDay = 0;
    m_keywords.clear();
    if (m_mode == IDC_SEARCH_BY_DATE) {
        m_firstDay = infosearch::PickedDay(m_firstPicker);
        m_lastDay = infosearch::PickedDay(m_lastPicker);
        if (m_lastDay < 1 || m_firstDay < 1 || m_lastDay < m_firstDay) {
            MessageBox(GetSafeHwnd(), "日期输入不合法!", "提示", MB_OK);
            m_firstPicker.SetFocus();
            return false;
        }
        return true;
    }
    CComboBox& box = m_mode == IDC_SEARCH_BY_KEYWORD ? m_keywordBox : m_authorBox;
    std::string text;
    box.GetWindowText(text);
    if (text.empty()) {
        MessageBox(GetSafeHwnd(), "请输入关键字!", "提示", MB_OK);
        box.SetFocus();
        return false;
    }
    // Splits at each '+': "a + b" gives "a" and "b". At least one entry is added, so a keyword
    // search is not taken for a date search; a text of spaces gives one empty keyword, whose empty
    // list name OnOK then refuses.
    for (size_t from = 0;;) {
        const size_t plus = text.find('+', from);
        m_keywords.push_back(infosearch::Trimmed(text.substr(from, plus == std::string::npos ? plus : plus - from)));
        if (plus == std::string::npos)
            break;
        from = plus + 1;
    }
    return true;
}

void CDlgInfoSearch::OnOK()
{
    std::string button;
    GetDlgItemText(IDOK, button);
    if (button == infosearch::kStop) {
        if (MessageBox(GetSafeHwnd(), "是否停止检索?", "提示", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES) {
            // The caption returns to start at once, while the worker may still be running; the
            // idle check below refuses a new search until the state is idle again.
            StoreInfoSearchState(kSearchStop);
            SetStartButton(infosearch::kStart);
        }
        return;
    }
    if (LoadInfoSearchState() != kSearchIdle || !ReadRequest())
        return;
    SetStartButton(infosearch::kStop);
    InfoSearchJob job{m_keywords, m_firstDay, m_lastDay, {}, GetSafeHwnd(), GetDlgItem(IDC_SEARCH_STATUS)->GetSafeHwnd()};
    const std::string name = InfoSearchListName(job);
    // A name that is no file name stores no hit: the search ends as without hits.
    job.listPath = infosearch::IsSafeListName(name) ? kx::WithTrailingSeparator(GetSearchPath()) + name + ".fav" : "";
    // Kept for OnSearchDone, because the job itself is moved into the thread.
    m_listPath = job.listPath;
    // Has to be stored before the thread exists. Stored afterwards, it could overwrite the
    // worker's kSearchRunning and leave the loop below waiting.
    StoreInfoSearchState(kSearchStarting);
    try {
        std::thread(SearchThreadProc, std::move(job)).detach();
    } catch (const std::system_error& error) {
        // No worker will reset the state in this case, and any other value than idle would block
        // later searches.
        StoreInfoSearchState(kSearchIdle);
        SetStartButton(infosearch::kStart);
        ReportError("Quillon", "DlgInfoSearch.cpp", __LINE__, std::string("search worker: ") + error.what());
        return;
    }
    // Waits for the worker's first statement, which stores kSearchRunning. Returning earlier would
    // let a stop or close request be overwritten by that store. The worker sends its first window
    // message after the store, so this wait does not block it.
    while (LoadInfoSearchState() == kSearchStarting)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// During a search this only asks for the close and leaves the window open; the worker sends
// WM_CLOSE when it has ended.
void CDlgInfoSearch::OnCancel()
{
    if (LoadInfoSearchState() != kSearchIdle) {
        StoreInfoSearchState(kSearchClose);
        return;
    }
    if (IsModelessSelfDeleting())
        DestroyWindow();
    else
        CQuorBaseDialog::OnCancel();
}

// Takes sections from last to first and looks up each key's value. The value must have at least
// two parts separated by ";", and the first part supplies the extension. The path is the data
// folder, the section, "\" and the key.
void CDlgInfoSearch::SearchTreeFile(const InfoSearchJob& job, const std::string& treeFile, const std::string& treeName)
{
    std::vector<std::string> sections;
    if (!ReadProfileSectionNames(nullptr, sections, treeFile.c_str()))
        return;
    // Checked between sections and between keys; within one key the state word handed to
    // SearchInfoFiles is the only link to a stop request.
    const auto stopped = [] {
        const int32_t state = LoadInfoSearchState();
        return state == kSearchStop || state == kSearchClose;
    };
    for (auto section = sections.rbegin(); section != sections.rend() && !stopped(); ++section) {
        std::vector<std::string> keys;
        ReadProfileSectionNames(section->c_str(), keys, treeFile.c_str());
        for (const std::string& key : keys) {
            if (stopped())
                return;
            std::string value;
            if (!ReadProfileStringTo(section->c_str(), key.c_str(), value, treeFile.c_str()))
                continue;
            std::vector<std::string> parts;
            if (SplitString(value, ";", parts) < 2)
                continue;
            const std::string folder = GetSysPath(SysPathInfoData) + *section + "\\" + key;
            SearchInfoFiles(folder, job.keywords, job.firstDay, job.lastDay, key, *section, treeName, job.listPath,
                            kx::ExtensionOf(parts[0]), job.statusLine, &infosearch::StateWord());
        }
    }
}

// Owns its copy of the job and touches the dialog through window handles alone. SendMessage
// returns once the dialog's thread has run OnSearchDone, so the state tested after it includes a
// close requested there. An empty list path skips the search but still reports the end.
void SearchThreadProc(InfoSearchJob job)
{
    StoreInfoSearchState(kSearchRunning);
    if (!job.listPath.empty())
        for (const char* tree : {"infopath.ini", "InfoTree.ini"})
            CDlgInfoSearch::SearchTreeFile(job, GetSysPath(SysPathSetting) + tree, tree);
    // The dialog only by its window: one destroyed meanwhile takes nothing.
    ::SetWindowText(job.statusLine, "查找完毕!");
    ::SendMessage(job.dialog, g_msgQuorCommData, 0, 0);
    if (LoadInfoSearchState() == kSearchClose) {
        // Idle must come before WM_CLOSE: OnCancel answers a close in any other state by storing
        // kSearchClose again and keeping the window.
        StoreInfoSearchState(kSearchIdle);
        ::SendMessage(job.dialog, WM_CLOSE, 0, 0);
    }
    StoreInfoSearchState(kSearchIdle);
}

LRESULT CDlgInfoSearch::OnSearchDone(WPARAM, LPARAM)
{
    const bool listed = !m_listPath.empty() && kx::FileExists(m_listPath);
    if (listed) {
        InfoListNotice notice;
        notice.category = infosearch::kCategory;
        // Cuts at the last dot, so dots inside a keyword survive: "3.5.fav" gives "3.5".
        notice.listName = kx::FileNameOf(m_listPath).substr(0, kx::FileNameOf(m_listPath).rfind('.'));
        notice.kind = 5;
        notice.path = m_listPath;
        notice.value1 = 1;
        // Either hook may be unset; its step is then skipped and the results are still shown.
        const InfoBrowserHooks& hooks = GetInfoBrowserHooks();
        if (hooks.addTreeItem)
            hooks.addTreeItem(notice.category, notice.listName, notice.kind, notice.path);
        if (CWnd* frame = hooks.activePageFrame ? hooks.activePageFrame() : nullptr)
            SendInfoListNotices(frame, GetSafeHwnd(), notice);
        ShowSearchResults("资讯检索结果 - " + notice.listName, m_listPath);
    }
    SetStartButton(infosearch::kStart);
    if (!listed) {
        SetDlgItemText(IDC_SEARCH_STATUS, "没有找到任何数据!");
        return 0;
    }
    // The worker is normally still waiting in its SendMessage here, so the window is not closed
    // directly: the stored request makes the worker go idle and send WM_CLOSE.
    if (LoadInfoSearchState() != kSearchIdle)
        StoreInfoSearchState(kSearchClose);
    else
        OnCancel();
    return 0;
}

bool ShowSearchResults(const std::string& title, const std::string& listPath)
{
    const std::vector<InfoMarkRecord> records = LoadRecordFile520(listPath);
    if (records.empty())
        return false;
    const auto& activeFrame = GetInfoBrowserHooks().activePageFrame;
    InfoListRequest request;
    request.title = title;
    request.part2 = listPath;
    // A bare pointer into the local vector, valid only until this function returns.
    request.favorites = records.data();
    request.favoriteCount = int32_t(records.size());
    ShowInfoMineBrowser(activeFrame ? activeFrame() : nullptr, request);
    return true;
}

// The slot makes the constructor create the window. If that failed, no window destruction will
// ever delete the object, so it is deleted here; otherwise the dialog owns itself.
void OpenInfoSearchDialog(CWnd* parent)
{
    CQuorBaseDialog* opened = nullptr;
    auto* dialog = new CDlgInfoSearch(parent, &opened);
    if (!dialog->GetSafeHwnd()) {
        delete dialog;
        return;
    }
    dialog->AnimateShowWindow(SW_SHOW);
}
