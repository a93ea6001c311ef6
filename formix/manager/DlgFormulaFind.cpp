/*
 * Runs a modeless search window over the shared formula map. OnSearch checks the keyword and
 * scope, then starts a worker thread that walks the map and queues hits. A timer on the GUI thread
 * drains that queue into the result list, so the worker never touches a control. The queue, the
 * current key and the done flag are shared under m_lock, while m_nRunning tells the worker to
 * stop. The worker must be joined before the dialog goes away, and the dialog deletes itself once
 * its window is destroyed.
 */
#include "DlgFormulaFind.h"

#include "DlgFormulaMan.h"
#include "FormixState.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <Value.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>

#include <array>
#include <cstdio>
#include <utility>

namespace formula_find {

constexpr UINT_PTR kBusyTimer = 1;
constexpr UINT kBusyTick = 100;
constexpr int kBusySteps = 20;
// These marks delimit the parts of the summary that Find fills in. They must match its text
// exactly, or the name and description columns stay empty.
constexpr char kFullNameMark[] = "公式全名";
constexpr char kDescriptionMark[] = "公式描述";
constexpr char kNotesMark[] = "公式注释";

struct ColumnSpec {
    const char* title;
    int width;
};
// A column's place in this array becomes its index in the list, so a reordering must keep
// kNameColumn, kDescriptionColumn and kPlaceColumn in step. Column 0 takes the row number.
constexpr std::array<ColumnSpec, 4> kColumns = {{{"序", 25}, {"名称", 65}, {"描述", 130}, {"位置", 60}}};

// Pairs a check box member with its search bit, so GetSearchFlags can gather the scope in one
// loop.
struct CheckFlag {
    int CDlgFormulaFind::*check;
    uint16_t flag;
};

// Matches exactly one kind bit. A combined value such as 3 falls to the default and leaves the
// place column blank.
const char* PlaceOfKind(int kind)
{
    switch (kind) {
    case 1: return kCaptionTech;
    case 2: return kCaptionExplorer;
    case 4: return kCaptionSystem;
    case 8: return kCaptionKColor;
    default: return "";  // a kind without a tree of its own
    }
}

// The text between two marks of a search summary (from `from` when the
// first mark is null); empty when a mark is missing.
std::string Between(const std::string& summary, const char* first, const char* second, size_t from = 0)
{
    // With a null first mark the text starts at `from`: for "1MA公式全名" and from = 1 the result is
    // "MA", the kind digit being skipped.
    size_t start = from;
    if (first) {
        start = summary.find(first);
        if (start == std::string::npos)
            return {};
        start += std::char_traits<char>::length(first);
    }
    const size_t end = summary.find(second, start);
    return end == std::string::npos || end < start ? std::string() : summary.substr(start, end - start);
}

void Notice(HWND owner, const char* text) { ::MessageBox(owner, text, "提示", MB_OK | MB_ICONINFORMATION); }

}  // namespace formula_find

BEGIN_MESSAGE_MAP(CDlgFormulaFind, CQuorBaseDialog)
    ON_COMMAND(kSearch, &CDlgFormulaFind::OnSearch)
    ON_COMMAND(kStop, &CDlgFormulaFind::OnStop)
    ON_WM_TIMER()
    ON_WM_CHAR()
    ON_NOTIFY(NM_DBLCLK, kResults, &CDlgFormulaFind::OnResultActivate)
END_MESSAGE_MAP()

CDlgFormulaFind::CDlgFormulaFind(int kindMask, CWnd* owner)
    : CQuorBaseDialog(IDD, owner), m_nKindMask(kindMask), m_pOwner(owner)
{
    if (Create(IDD, owner))
        ShowWindow(SW_SHOW);
}

// Destroying a std::thread that is still joinable ends the process, so the worker is joined here
// even if OnCancel did not run.
CDlgFormulaFind::~CDlgFormulaFind() { JoinSearch(); }

void CDlgFormulaFind::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kKeyword, m_keyword);
    DDX_Control(pDX, kResults, m_results);
    DDX_Control(pDX, kBusy, m_busy);
    DDX_Check(pDX, kDescriptionCheck, m_bDescription);
    DDX_Check(pDX, kWizardCheck, m_bWizard);
    DDX_Check(pDX, kNameCheck, m_bName);
    DDX_Check(pDX, kSourceCheck, m_bSource);
    DDX_Check(pDX, kNotesCheck, m_bNotes);
    DDX_Check(pDX, kAllCheck, m_bAll);
}

BOOL CDlgFormulaFind::OnInitDialog()
{
    // Must precede the base call, whose data exchange copies this value to the check box and also
    // attaches the list, keyword and progress controls used below.
    m_bAll = 1;
    CQuorBaseDialog::OnInitDialog();
    CenterWindow();
    m_busy.SetRange32(0, formula_find::kBusySteps);
    m_results.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (size_t i = 0; i < formula_find::kColumns.size(); ++i)
        m_results.InsertColumn(int(i), formula_find::kColumns[i].title, LVCFMT_CENTER, formula_find::kColumns[i].width);
    SetDlgItemText(kCount, "０个对象");
    SetSearchingState(false);
    m_keyword.SetFocus();
    // FALSE tells the dialog manager to leave the focus where SetFocus has just put it.
    return FALSE;
}

uint16_t CDlgFormulaFind::GetSearchFlags()
{
    UpdateData(TRUE);
    // The "all" box overrides the single boxes. Without it the ticked ones are combined, and a
    // result of 0 means no scope was chosen, which OnSearch refuses.
    if (m_bAll)
        return kSearchName | kSearchDescription | kSearchNotes | kSearchWizard | kSearchSource;
    static const formula_find::CheckFlag checks[] = {
        {&CDlgFormulaFind::m_bName, kSearchName},       {&CDlgFormulaFind::m_bDescription, kSearchDescription},
        {&CDlgFormulaFind::m_bNotes, kSearchNotes},     {&CDlgFormulaFind::m_bWizard, kSearchWizard},
        {&CDlgFormulaFind::m_bSource, kSearchSource},
    };
    uint16_t flags = 0;
    for (const auto& check : checks)
        if (this->*check.check)
            flags |= check.flag;
    return flags;
}

// ---- searching -------------------------------------------------------------------------

void CDlgFormulaFind::OnSearch()
{
    // One search at a time: 搜索 and Enter wait for the running one to end.
    if (m_searching)
        return;
    m_nRunning = 1;
    std::string keyword;
    m_keyword.GetWindowText(keyword);
    if (keyword.empty()) {
        formula_find::Notice(m_hWnd, "请输入要查找的关键字，谢谢！");
        return;
    }
    m_wSearchFlags = GetSearchFlags();
    if (m_wSearchFlags == 0) {
        formula_find::Notice(m_hWnd, "请选择搜索范围，谢谢！");
        return;
    }
    if (m_keyword.FindString(-1, keyword.c_str()) == CB_ERR)
        m_keyword.InsertString(0, keyword.c_str());
    m_keyword.SetWindowText(keyword.c_str());

    m_results.DeleteAllItems();
    // Reset before the thread starts, so no lock is needed and the first timer tick cannot see the
    // flag of an earlier search.
    m_workerDone = false;
    SetSearchingState(true);
    // The worker gets its own copies of keyword and flags, so edits in the dialog do not affect a
    // running search. The previous thread has been joined by now, as m_searching is cleared only
    // after FinishSearch joins it; assigning over a joinable thread would end the process.
    m_worker = std::thread(&CDlgFormulaFind::Search, this, kx::ToUpperAscii(keyword), m_wSearchFlags);
}

void CDlgFormulaFind::Search(std::string keyword, uint16_t flags)
{
    // Reads the shared map, which only the GUI thread writes; hands its hits
    // over under the lock and never waits for the GUI thread.
    if (const CExpressionMap* formulas = GetSharedMaps().formulas)
        for (const auto& [key, value] : formulas->GetEntries()) {
            // Checked once per entry, so a stop takes effect only after the entry in hand is
            // finished.
            if (!m_nRunning)
                break;
            auto* entry = dynamic_cast<CExpValue*>(value);
            CExpression* formula = entry ? entry->GetExp() : nullptr;
            if (!formula)
                continue;
            {
                // The inner block releases the lock before the hit is queued below; std::mutex is
                // not recursive, and locking it twice in one thread could deadlock.
                const std::lock_guard<std::mutex> lock(m_lock);
                m_current = key;
            }
            // A protected formula keeps its source, notes and wizard text to itself.
            const uint16_t allowed = formula->HasPassword() ? flags & kPublicTexts : flags;
            Hit hit{formula, {}};
            // Find runs without the lock, so a slow entry does not hold up the timer. Only the low
            // four kind bits count against the mask: a mask of 3 admits kinds 1 and 2 but not 4.
            if (!allowed || !entry->Find(keyword, allowed, hit.summary) || !(formula->GetKind() & 0xF & m_nKindMask))
                continue;
            const std::lock_guard<std::mutex> lock(m_lock);
            m_pending.push_back(std::move(hit));
        }
    const std::lock_guard<std::mutex> lock(m_lock);
    // Set last, after a full walk and after a stop alike, so whoever reads true knows that no more
    // hits will be queued.
    m_workerDone = true;
}

// Only asks the worker to end. The buttons and the count change when a later tick sees
// m_workerDone, and hits found so far are kept.
void CDlgFormulaFind::OnStop() { m_nRunning = 0; }

void CDlgFormulaFind::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != formula_find::kBusyTimer) {
        CQuorBaseDialog::OnTimer(nIDEvent);
        return;
    }
    // The position runs from 0 to 20 and then wraps to 0, about 2.1 seconds a round at 100 ms a
    // tick.
    m_busy.SetPos((m_busy.GetPos() + 1) % (formula_find::kBusySteps + 1));
    bool done = false;
    std::string current;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        done = m_workerDone;
        current = m_current;
    }
    ListHits();
    if (done)
        FinishSearch();
    else if (!current.empty())
        SetDlgItemText(kCount, ("正在查找 --" + current).c_str());
}

void CDlgFormulaFind::ListHits()
{
    std::vector<Hit> hits;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // Swapping empties the queue in one short step, so the slower list calls run without
        // blocking the worker.
        hits.swap(m_pending);
    }
    for (const Hit& hit : hits)
        AddRow(hit);
}

void CDlgFormulaFind::AddRow(const Hit& hit)
{
    const int row = m_results.GetItemCount();
    char number[16];
    std::snprintf(number, sizeof number, "%d", row + 1);
    m_results.InsertItem(row, number);
    // Every other row is selected in turn, so the last of them stays selected.
    if (row % 2 == 0) {
        if (row >= 2)
            m_results.SetItemState(row - 2, 0, LVIS_SELECTED);
        m_results.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The row keeps a plain pointer to the formula and does not own it; OnResultActivate sends it
    // on.
    m_results.SetItemData(row, reinterpret_cast<DWORD_PTR>(hit.formula));
    // The summary starts with the map key: the kind digit, then the name.
    m_results.SetItemText(row, kNameColumn, formula_find::Between(hit.summary, nullptr, formula_find::kFullNameMark, 1).c_str());
    const std::string description =
        formula_find::Between(hit.summary, formula_find::kDescriptionMark, formula_find::kNotesMark);
    if (!description.empty())
        m_results.SetItemText(row, kDescriptionColumn, description.c_str());
    m_results.SetItemText(row, kPlaceColumn, formula_find::PlaceOfKind(hit.formula->GetKind() & 0xF));
}

void CDlgFormulaFind::FinishSearch()
{
    JoinSearch();
    // After the join the queue is final, so this picks up anything added since the last drain
    // before the rows are counted.
    ListHits();
    char count[64];
    std::snprintf(count, sizeof count, "找到 %d 个对象", m_results.GetItemCount());
    SetDlgItemText(kCount, count);
    SetSearchingState(false);
}

// Cuts the search short and blocks until the worker leaves. The caller must not hold m_lock, which
// the worker needs in order to finish. A second call does nothing more.
void CDlgFormulaFind::JoinSearch()
{
    m_nRunning = 0;
    if (m_worker.joinable())
        m_worker.join();
}

void CDlgFormulaFind::WaitForSearch()
{
    // Unlike JoinSearch this leaves m_nRunning alone, so an unstopped search completes and its
    // full result is listed on return.
    if (m_searching) {
        if (m_worker.joinable())
            m_worker.join();
        FinishSearch();
    }
}

void CDlgFormulaFind::SetSearchingState(bool searching)
{
    m_searching = searching;
    GetDlgItem(kSearch)->EnableWindow(!searching);
    GetDlgItem(kStop)->EnableWindow(searching);
    if (searching) {
        SetTimer(formula_find::kBusyTimer, formula_find::kBusyTick, nullptr);
    } else {
        KillTimer(formula_find::kBusyTimer);
        m_busy.SetPos(0);
    }
}

// ---- results, keys and closing --------------------------------------------------------------

void CDlgFormulaFind::OnResultActivate(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int row = m_results.GetNextItem(-1, LVNI_SELECTED);
    CWnd* owner = m_pOwner ? m_pOwner : CWnd::FromHandle(Formix().hostWindow);
    if (row < 0 || !owner || !owner->m_hWnd)
        return;
    // SendMessage returns only after the owner has handled the formula, so the window is moved
    // afterwards.
    owner->SendMessage(g_msgCompileDragData, 0x1002, LPARAM(m_results.GetItemData(row)));
    if (owner->IsZoomed() || owner->IsIconic())
        return;
    // Beside the owner, or against the desktop's right edge.
    CRect ownerRect, own;
    owner->GetWindowRect(&ownerRect);
    GetWindowRect(&own);
    int left = ownerRect.right;
    const int desktopRight = GetSystemMetrics(SM_CXSCREEN);
    // With a desktop 1920 wide, an owner ending at 1800 and a dialog 300 wide, 2100 is too far
    // right, so left becomes 1620.
    if (left + own.Width() > desktopRight)
        left = desktopRight - own.Width();
    SetWindowPos(nullptr, left, own.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDlgFormulaFind::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        const HWND focus = ::GetFocus();
        // The focus inside a combo box usually sits in its child edit control, hence the IsChild
        // test. Returning TRUE keeps Enter from also reaching the dialog's default handling.
        if (focus && (focus == m_keyword.m_hWnd || ::IsChild(m_keyword.m_hWnd, focus))) {
            OnSearch();
            return TRUE;
        }
    }
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgFormulaFind::OnCancel()
{
    // The worker uses this object's members, so it must end before DestroyWindow leads to
    // PostNcDestroy and the delete there.
    JoinSearch();
    DestroyWindow();
}

void CDlgFormulaFind::PostNcDestroy()
{
    CQuorBaseDialog::PostNcDestroy();
    // The object must therefore come from new, and nothing may touch a member after this line.
    delete this;
}

// A null owner falls back to the host window. The dialog returned frees itself when closed, so the
// caller must not delete it or keep the pointer beyond that.
CDlgFormulaFind* CreateFormulaFind(int kindMask, CWnd* owner)
{
    if (!owner)
        owner = CWnd::FromHandle(Formix().hostWindow);
    auto* dialog = new CDlgFormulaFind(kindMask, owner);
    if (!dialog->m_hWnd) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

void InstallFormulaFindSeams()
{
    // The mask 0xFFFF covers all four kind bits, and the manager, as owner, receives the formula
    // of a double-clicked row.
    Seams().findFormula = [](CDlgFormulaMan& manager) { CreateFormulaFind(0xFFFF, &manager); };
}
