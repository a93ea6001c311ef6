/*
 * Lets the user browse and edit the memos of one security or of the default set. The records live
 * in m_records, the list rows carry bare pointers to them, and m_marked names the one being
 * edited. Edits mark that record modified, and leaving it for another row or security, or closing,
 * writes its content file. The index is written from the rows when the security changes or the
 * dialog closes, so the memo must be saved before the index, and the index before the list is
 * cleared.
 */
#include "MemoInfoDataBrowseDlg.h"

#include "MemoResources.h"

#include <DataFileHelpers.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Time.h>

#include <algorithm>
#include <cstring>

namespace memobrowser {

const char* const kPlaceholderText = "请输入";
constexpr uint16_t kDefaultMarket = 0x1201;
constexpr WPARAM kListSelected = 21;
constexpr WPARAM kListDoubleClick = 0x203;

// The owner slot that ConnectMemoBrowser hands to the constructor, which stores the new dialog in
// it.
CQuorBaseDialog*& Instance()
{
    static CQuorBaseDialog* browser = nullptr;
    return browser;
}

// The first 64 bytes of the text, cut before its first carriage return.
std::string TitleFromText(const std::string& text)
{
    const std::string head = text.substr(0, memorecord::kTitleSize);
    return head.substr(0, head.find('\r'));
}

// A missing control reads as empty text. The editors do not exist before OnInitDialog creates them
// or after OnCancel resets them.
std::string WindowText(const CWnd* window)
{
    std::string text;
    if (window && window->GetSafeHwnd())
        window->GetWindowText(text);
    return text;
}

SYSTEMTIME ToSystemTime(time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    SYSTEMTIME time{};
    time.wYear = WORD(local.tm_year + 1900);
    time.wMonth = WORD(local.tm_mon + 1);
    time.wDayOfWeek = WORD(local.tm_wday);
    time.wDay = WORD(local.tm_mday);
    time.wHour = WORD(local.tm_hour);
    time.wMinute = WORD(local.tm_min);
    time.wSecond = WORD(local.tm_sec);
    return time;
}

StockCode DefaultSecurity()
{
    StockCode code{};
    code.marketType = kDefaultMarket;
    // Copies six characters without a terminator; the bytes around them are already zero from the
    // initialisation above.
    std::memcpy(code.code, "000001", 6);
    return code;
}

}  // namespace memobrowser

BEGIN_MESSAGE_MAP(CMemoInfoDataBrowseDlg, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &CMemoInfoDataBrowseDlg::OnListNotify)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CMemoInfoDataBrowseDlg::OnDragData)
    ON_COMMAND(IDC_MEMO_NEW, &CMemoInfoDataBrowseDlg::OnNew)
    ON_COMMAND(IDC_MEMO_SAVE, &CMemoInfoDataBrowseDlg::OnSaveButton)
    ON_COMMAND(IDC_MEMO_DELETE, &CMemoInfoDataBrowseDlg::OnDelete)
    ON_COMMAND(IDC_MEMO_MORE, &CMemoInfoDataBrowseDlg::OnMore)
    ON_COMMAND(IDC_MEMO_PREVIOUS, &CMemoInfoDataBrowseDlg::OnPrevious)
    ON_COMMAND(IDC_MEMO_NEXT, &CMemoInfoDataBrowseDlg::OnNext)
    ON_CONTROL(EN_CHANGE, IDC_MEMO_SUBJECT, &CMemoInfoDataBrowseDlg::OnEditChange)
    ON_CONTROL(EN_CHANGE, IDC_MEMO_CONTENT, &CMemoInfoDataBrowseDlg::OnEditChange)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_MEMO_DATE, &CMemoInfoDataBrowseDlg::OnDateChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_MEMO_FINDER, &CMemoInfoDataBrowseDlg::OnFinderChange)
END_MESSAGE_MAP()

CMemoInfoDataBrowseDlg::CMemoInfoDataBrowseDlg(CWnd* parent, CQuorBaseDialog** owner, const StockCode* code)
    : CQuorBaseDialog(IDD_MEMO_BROWSER, parent), m_stock(code ? *code : memobrowser::DefaultSecurity())
{
    RegisterMemoResources();
    m_ppOwnerRef = owner;
    // Set before Create, so the slot already names this dialog while OnInitDialog runs.
    if (owner)
        *owner = this;
    if (Create(IDD_MEMO_BROWSER, parent))
        CenterWindow(parent);
}

CMemoInfoDataBrowseDlg::~CMemoInfoDataBrowseDlg() = default;

BOOL CMemoInfoDataBrowseDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_MEMO_LIST, this);
    m_date.SubclassDlgItem(IDC_MEMO_DATE, this);
    m_finder.SubclassDlgItem(IDC_MEMO_FINDER, this);
    m_date.SetFormat("yyyy-MM-dd dddd");
    // The third field is the day of the week: the range runs from 1 January 1978 to 1 January
    // 2038.
    const SYSTEMTIME earliest{1978, 1, 0, 1, 0, 0, 0, 0};
    const SYSTEMTIME latest{2038, 1, 5, 1, 0, 0, 0, 0};
    m_date.SetRange(&earliest, &latest);
    m_list.SetListMode(21);
    m_list.SetTextColor(RGB(220, 220, 220));  // the mode's background is black

    // The two editors are made in code with a dummy size; LayoutControls below moves them to their
    // places.
    m_content = std::make_unique<CRichEditCtrl>();
    m_content->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                      CRect(0, 0, 10, 10), this, IDC_MEMO_CONTENT);
    m_content->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_subject = std::make_unique<CRichEditCtrl>();
    m_subject->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this, IDC_MEMO_SUBJECT);
    m_subject->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    for (CRichEditCtrl* editor : {m_content.get(), m_subject.get()}) {
        editor->SetFont(GetFont());
        // A rich edit control sends EN_CHANGE only with ENM_CHANGE in its event mask; without it
        // OnEditChange would not hear of typing.
        editor->SetEventMask(editor->GetEventMask() | ENM_CHANGE);
    }
    FillFinder();
    LayoutControls();
    UpdateButtons(nullptr);
    m_collapsed = 0;
    return TRUE;
}

void CMemoInfoDataBrowseDlg::BeforePostNcDestroy()
{
    ForgetMemoBrowser();
    if (memobrowser::Instance() == this && !IsModelessSelfDeleting())
        memobrowser::Instance() = nullptr;
}

// ------------------------------------------------------------------ security

void CMemoInfoDataBrowseDlg::SetStock(const StockCode* code)
{
    // A null code keeps the current security and only reloads its memos.
    if (code) {
        m_stock = *code;
        std::string display = m_stock.GetCodeString();
        const StockCodeInfo* stock = GetStock(&m_stock, true);
        if (stock && !stock->GetName().empty())
            display += " " + stock->GetName();
        m_finder.SetWindowText(display.c_str());
        SetWindowText(("备忘录 [ " + display + " ] ").c_str());
    }
    ResetAndLoad();
}

void CMemoInfoDataBrowseDlg::ShowStock(const StockCode* code, int /*arg*/)
{
    // Another code goes through SwitchStock, which saves first, if there are rows or records; with
    // neither there is nothing to save.
    if (code && code->GetCodeString() != m_stock.GetCodeString() && m_list.GetItemCount() + m_records.size() > 0) {
        SwitchStock(*code);
        return;
    }
    SetStock(code);
}

// Both saves must precede SetStock, which replaces m_stock and empties the list and editors they
// read from.
void CMemoInfoDataBrowseDlg::SwitchStock(const StockCode& code)
{
    if (IsPending(MarkedRecord()))
        SaveCurrentMemo(false);
    SaveMemoIndex();
    SetStock(&code);
}

// ------------------------------------------------------------------ loading and saving

void CMemoInfoDataBrowseDlg::ResetAndLoad()
{
    // Cleared before the editors are emptied: that raises EN_CHANGE, and OnEditChange must not
    // take it for an edit of the memo last shown.
    m_marked = nullptr;
    m_list.DeleteAllItems();
    m_content->SetWindowText("");
    m_subject->SetWindowText("");
    // Columns are added once, as this runs again for every security. A client width of 520 leaves
    // 500, split into 400 and 100.
    if (!m_columnsAdded) {
        CRect client;
        GetClientRect(&client);
        const int width = client.Width() - 20;
        m_list.InsertColumn(0, "标题", LVCFMT_LEFT, width * 80 / 100);
        m_list.InsertColumn(1, "时间", LVCFMT_LEFT, width * 20 / 100);
        m_columnsAdded = true;
    }
    LoadMemoIndex();
}

BOOL CMemoInfoDataBrowseDlg::LoadMemoIndex()
{
    std::vector<MemoRecord> stored;
    const MemoSet set = CurrentSet();
    m_indexUnreadable = false;
    if (!set.ReadIndex(stored)) {
        // A folder whose index could not be read is remembered, so that SaveMemoIndex does not
        // take the empty list for a set without memos and remove the folder. No folder at all
        // simply means no memos.
        m_indexUnreadable = set.FolderExists();
        return FALSE;
    }
    m_list.DeleteAllItems();
    for (const MemoRecord& read : stored) {
        MemoRecord* record = NewRecord();
        *record = read;
        // The state byte from the file is not trusted to say what is unsaved now: a record fresh
        // from disk starts as saved.
        memorecord::SetState(*record, memorecord::kSaved);
        UpdateButtons(record);
        UpdateRow(record, -1);
    }
    // SelectRow sets the list's selection and m_marked; filling the editors is left to
    // OnListNotify.
    if (m_list.GetItemCount() > 0)
        SelectRow(0);
    return TRUE;
}

// The rows decide what is kept: records without a row are not written, and an empty list removes
// the folder of any set but the default one. Returns FALSE when nothing was written or removed on
// purpose, or when the write failed.
BOOL CMemoInfoDataBrowseDlg::SaveMemoIndex()
{
    const MemoSet set = CurrentSet();
    const int rows = m_list.GetItemCount();
    if (!set.IsValid())
        return FALSE;
    BOOL saved = TRUE;
    if (rows == 0) {
        // An empty list from an index that could not be read says nothing
        // about the memos: their files stay.
        if (set.IsDefault() || m_indexUnreadable)
            return FALSE;
        set.RemoveFolder();  // a failure leaves the folder, as before
    } else {
        // The folder test comes first, so a code is added to the finder only when its folder is
        // made just now.
        if (!set.FolderExists() && set.EnsureFolder() && !set.IsDefault())
            AddCodeToFinder(set.Name());
        set.EnsureFolder();
        std::vector<const MemoRecord*> written;
        for (int row = 0; row < rows; ++row) {
            MemoRecord* record = RowRecord(row);
            // A record still marked new has no content file written through SaveMemoContent yet,
            // so it stays out of the index.
            if (!record || memorecord::State(*record) == memorecord::kNew)
                continue;
            memorecord::SetState(*record, memorecord::kSaved);
            UpdateButtons(record);
            written.push_back(record);
        }
        saved = set.WriteIndex(written) ? TRUE : FALSE;
    }
    if (saved) {
        const auto& notify = MemoBrowserHooks().indexWritten;
        if (notify)
            notify(m_stock);
    }
    return saved;
}

// Returns -1 without a record, 0 when the write failed and 1 on success. It writes the text alone:
// title and date reach the disk with the next SaveMemoIndex, although the record already counts as
// saved.
int CMemoInfoDataBrowseDlg::SaveMemoContent(const std::string& text, MemoRecord* record)
{
    if (!record)
        return -1;
    const MemoSet set = CurrentSet();
    if (!set.FolderExists() && set.EnsureFolder() && !set.IsDefault())
        AddCodeToFinder(set.Name());
    if (!set.WriteContent(*record, text))
        return 0;
    memorecord::SetState(*record, memorecord::kSaved);
    UpdateButtons(record);
    return 1;
}

std::string CMemoInfoDataBrowseDlg::LoadMemoContent(const MemoRecord* record) const
{
    return record ? CurrentSet().ReadContent(*record) : std::string();
}

// Stores the editors in the marked record, or in a new one when no row is marked. With keepDate
// the record keeps its date instead of taking the picker's. An empty text is stored as the
// placeholder, and an empty subject is taken from the first line of the text.
void CMemoInfoDataBrowseDlg::SaveCurrentMemo(bool keepDate)
{
    std::string content = ContentText();
    if (content.empty())
        content = memobrowser::kPlaceholderText;
    // Set before the subject is filled in below, which raises EN_CHANGE: OnEditChange compares the
    // editor with this text.
    m_loadedText = content;
    std::string title = SubjectText();
    if (title.empty()) {
        title = memobrowser::TitleFromText(content);
        m_subject->SetWindowText(title.c_str());
    }
    const int marked = MarkedRow();
    MemoRecord* record = MarkedRecord();
    const bool added = !record;
    if (added) {
        record = NewRecord();
        // Must be set before SaveMemoContent, since the content file is named by this time.
        memorecord::SetCreated(*record, UniqueCreationTime(time(nullptr)));
    }
    if (!keepDate)
        memorecord::SetDate(*record, PickerDate());
    memorecord::SetTitle(*record, title);
    // After a failed write the row is left as it was, and a new record gets no row and so does not
    // enter the index.
    if (SaveMemoContent(content, record) != 1)
        return;
    const int row = UpdateRow(record, added ? -1 : marked);
    if (added && row >= 0)
        SelectRow(row);
}

// Refreshes the record's row and returns its number, or -1. A row outside the list, such as -1,
// means look it up by pointer and append it if it is not there, so passing -1 twice for one record
// does not add a second row.
int CMemoInfoDataBrowseDlg::UpdateRow(MemoRecord* record, int row)
{
    if (!record)
        return -1;
    const int count = m_list.GetItemCount();
    if (row < 0 || row >= count) {
        row = -1;
        for (int i = 0; i < count && row < 0; ++i)
            if (RowRecord(i) == record)
                row = i;
        if (row < 0) {
            row = m_list.InsertItem(count, "");
            if (row < 0)
                return -1;
            // This pointer is what RowRecord reads back, so the record must outlive the row.
            m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
        }
    }
    m_list.SetItemText(row, 0, memorecord::Title(*record).c_str());
    m_list.SetItemText(row, 1, memorecord::DateText(memorecord::Date(*record)).c_str());
    return row;
}

// Save depends on the text in the editors, so it also works without a record; Delete depends on
// the record alone.
void CMemoInfoDataBrowseDlg::UpdateButtons(const MemoRecord* record)
{
    if (CWnd* save = GetDlgItem(IDC_MEMO_SAVE))
        save->EnableWindow(!SubjectText().empty() || !ContentText().empty());
    if (CWnd* remove = GetDlgItem(IDC_MEMO_DELETE))
        remove->EnableWindow(record != nullptr);
}

void CMemoInfoDataBrowseDlg::AddMemoFromText(const std::string& title, const std::string& content)
{
    MemoRecord* record = NewRecord();
    const time_t now = time(nullptr);
    memorecord::SetCreated(*record, UniqueCreationTime(now));
    memorecord::SetDate(*record, TimeToYmd(now));
    const std::string head = (title.empty() ? content : title).substr(0, memorecord::kTitleSize);
    memorecord::SetTitle(*record, head.substr(0, head.find('\r')));
    const int row = UpdateRow(record, -1);
    if (row >= 0) {
        SelectRow(row);
        // NewRecord leaves the state at 0, which is saved. Marked new from here on, the memo
        // counts as pending, so leaving it writes its content.
        memorecord::SetState(*record, memorecord::kNew);
    }
    UpdateButtons(row >= 0 ? record : nullptr);
    // Comes last, because showing the selected row fills the editor from the memo's content file,
    // which has not been written yet.
    m_content->SetWindowText(content.c_str());
}

// ------------------------------------------------------------------ rows and records

MemoRecord* CMemoInfoDataBrowseDlg::NewRecord()
{
    // Each record has its own allocation, so the pointers in rows and m_marked stay valid as the
    // vector grows. Records are kept, also those of an earlier security, until OnCancel clears
    // them.
    m_records.push_back(std::make_unique<MemoRecord>());
    std::memset(m_records.back()->bytes, 0, sizeof(MemoRecord));
    return m_records.back().get();
}

int32_t CMemoInfoDataBrowseDlg::UniqueCreationTime(time_t now) const
{
    // The time names the content file: two memos made in one second must
    // not share it.
    const MemoSet set = CurrentSet();
    // Checks the records in memory as well as the files, since a new memo has no file yet. With
    // 1700000000 and 1700000001 taken, the result is 1700000002.
    for (int32_t created = int32_t(now);; ++created) {
        const bool taken = std::any_of(m_records.begin(), m_records.end(), [created](const auto& record) {
            return memorecord::Created(*record) == created;
        });
        if (!taken && !kx::FileExists(set.Folder() + std::to_string(created) + ".cnt"))
            return created;
    }
}

// A row outside the list gives null, which callers rely on for a neighbour past either end.
MemoRecord* CMemoInfoDataBrowseDlg::RowRecord(int row) const
{
    if (row < 0 || row >= m_list.GetItemCount())
        return nullptr;
    return reinterpret_cast<MemoRecord*>(m_list.GetItemData(row));
}

// Searches the rows by pointer and does not trust the mark alone: a marked record whose row is
// gone gives -1, and MarkedRecord then gives null.
int CMemoInfoDataBrowseDlg::MarkedRow() const
{
    for (int row = 0; m_marked && row < m_list.GetItemCount(); ++row)
        if (RowRecord(row) == m_marked)
            return row;
    return -1;
}

MemoRecord* CMemoInfoDataBrowseDlg::MarkedRecord() const { return MarkedRow() >= 0 ? m_marked : nullptr; }

bool CMemoInfoDataBrowseDlg::IsPending(const MemoRecord* record) const
{
    return record && memorecord::State(*record) != memorecord::kSaved;
}

void CMemoInfoDataBrowseDlg::SelectRow(int row)
{
    // Clears every other selected row first, so that exactly one stays selected.
    for (int other = 0; other < m_list.GetItemCount(); ++other)
        if (other != row && (m_list.GetItemState(other, LVIS_SELECTED) & LVIS_SELECTED))
            m_list.SetItemState(other, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
    // Moved only after SetItemState: a selection notice arriving during that call still finds the
    // memo being left in m_marked and can save it.
    m_marked = RowRecord(row);
    m_list.EnsureVisible(row, FALSE);
}

void CMemoInfoDataBrowseDlg::ShowRecord(const MemoRecord* record)
{
    // Stored before the editor is filled, because filling it raises EN_CHANGE and OnEditChange
    // compares the two texts. A null record empties both editors.
    m_loadedText = LoadMemoContent(record);
    m_content->SetWindowText(m_loadedText.c_str());
    m_subject->SetWindowText(record ? memorecord::Title(*record).c_str() : "");
}

std::string CMemoInfoDataBrowseDlg::SubjectText() const { return memobrowser::WindowText(m_subject.get()); }
std::string CMemoInfoDataBrowseDlg::ContentText() const { return memobrowser::WindowText(m_content.get()); }

// Without a valid date in the picker, today is used.
int32_t CMemoInfoDataBrowseDlg::PickerDate() const
{
    SYSTEMTIME picked{};
    if (m_date.GetTime(&picked) != GDT_VALID)
        return TimeToYmd(time(nullptr));
    return picked.wYear * 10000 + picked.wMonth * 100 + picked.wDay;
}

void CMemoInfoDataBrowseDlg::SetPicker(time_t when)
{
    const SYSTEMTIME time = memobrowser::ToSystemTime(when);
    m_date.SetTime(&time);
}

// ------------------------------------------------------------------ notifications

LRESULT CMemoInfoDataBrowseDlg::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != memobrowser::kListSelected && wParam != memobrowser::kListDoubleClick)
        return 0;
    auto* record = reinterpret_cast<MemoRecord*>(lParam);
    time_t shown = time(nullptr);
    // The mark still names the memo being left: it keeps its stored date.
    if (IsPending(MarkedRecord()))
        SaveCurrentMemo(true);
    // A notice without a record leaves the editors alone while a memo is still marked and empties
    // them when none is.
    if (record) {
        m_marked = record;
        ShowRecord(record);
        // A stored date that is no calendar date gives 0 here, and the picker then shows the
        // current day.
        if (const time_t midnight = memorecord::DateToTime(memorecord::Date(*record)))
            shown = midnight;
    } else if (!MarkedRecord()) {
        ShowRecord(nullptr);
    }
    SetPicker(shown);
    UpdateButtons(record ? record : MarkedRecord());
    return 0;
}

void CMemoInfoDataBrowseDlg::OnEditChange()
{
    // The content editor is created before the subject, so a change notice may arrive while
    // m_subject is still null.
    if (!m_subject || SubjectText().empty())
        return;
    MemoRecord* record = MarkedRecord();
    if (!record) {
        UpdateButtons(nullptr);
        return;
    }
    // A new record stays new, so SaveMemoIndex goes on skipping it until its content is written.
    // Any other record becomes modified once title, date or text differs from what is stored;
    // typing the old text back does not undo the mark.
    if (memorecord::State(*record) != memorecord::kNew &&
        (SubjectText() != memorecord::Title(*record) || PickerDate() != memorecord::Date(*record) ||
         ContentText() != m_loadedText))
        memorecord::SetState(*record, memorecord::kModified);
    UpdateButtons(record);
}

void CMemoInfoDataBrowseDlg::OnDateChange(NMHDR*, LRESULT* result)
{
    OnEditChange();
    *result = 0;
}

void CMemoInfoDataBrowseDlg::OnNew()
{
    // With an empty list no record stands behind the editors, so whatever they hold is made into a
    // memo before the new one takes them over.
    if (m_list.GetItemCount() == 0)
        SaveCurrentMemo(false);
    MemoRecord* record = NewRecord();
    const time_t now = time(nullptr);
    memorecord::SetCreated(*record, UniqueCreationTime(now));
    SYSTEMTIME picked{};
    if (m_date.GetTime(&picked) == GDT_VALID) {
        memorecord::SetDate(*record, PickerDate());
    } else {
        memorecord::SetDate(*record, TimeToYmd(now));
        SetPicker(now);
    }
    const int row = UpdateRow(record, -1);
    if (row >= 0) {
        SelectRow(row);
        // Set after the selection, as in AddMemoFromText: from here on the memo is pending and is
        // written when it is left.
        memorecord::SetState(*record, memorecord::kNew);
    }
    UpdateButtons(row >= 0 ? record : nullptr);
    GotoDlgCtrl(m_subject.get());
    // Selects the whole subject, so that typing replaces it.
    m_subject->SetSel(0, -1);
}

void CMemoInfoDataBrowseDlg::OnSaveButton() { SaveCurrentMemo(false); }

void CMemoInfoDataBrowseDlg::OnDelete()
{
    const int marked = MarkedRow();
    if (marked < 0)
        return;
    if (MessageBox(GetSafeHwnd(), "你确定要删除此项？", "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int last = m_list.GetItemCount() - 1;
    const int neighbour = marked == last ? marked - 1 : marked + 1;
    if (MemoRecord* shown = RowRecord(neighbour))
        ShowRecord(shown);
    // Taking away the row is what deletes the memo from the index, as the next SaveMemoIndex
    // writes rows only. The record itself stays in m_records.
    m_list.DeleteItem(marked);
    m_marked = nullptr;
    // With no row left, the call with a null record and no mark empties the editors and disables
    // Delete.
    if (m_list.GetItemCount() > 0)
        SelectRow(std::max(marked - 1, 0));
    else
        OnListNotify(memobrowser::kListSelected, 0);
}

// Text in the editors is saved even without a marked record and then becomes a new memo. Memo,
// index, rows, records is a fixed order: the index is built from the rows, and the rows point into
// the records. The editors go after the list, because OnListNotify writes to them.
void CMemoInfoDataBrowseDlg::OnCancel()
{
    if (IsPending(MarkedRecord()) || !SubjectText().empty() || !ContentText().empty())
        SaveCurrentMemo(false);
    SaveMemoIndex();
    m_list.DeleteAllItems();
    m_records.clear();
    m_content.reset();
    m_subject.reset();
    DestroyWindow();
}

void CMemoInfoDataBrowseDlg::OnMore()
{
    // Flips between 0 and 0xFFFF; the cast drops the upper bits that the int result of ~ carries.
    m_collapsed = uint16_t(~m_collapsed);
    LayoutControls();
    if (m_collapsed) {
        m_list.SetFocus();
        return;
    }
    CWnd* focus = GetFocus();
    // Moves the focus only if it is nowhere useful, so a user already in an editor keeps the
    // caret.
    if (!focus || focus == this || focus == &m_list) {
        GotoDlgCtrl(m_subject.get());
        m_subject->SetSel(0, -1);
    }
}

void CMemoInfoDataBrowseDlg::OnPrevious()
{
    const int marked = MarkedRow();
    if (marked > 0)
        SelectRow(marked - 1);
    m_list.SetFocus();
}

void CMemoInfoDataBrowseDlg::OnNext()
{
    const int marked = MarkedRow();
    // Without a mark MarkedRow gives -1, so Next selects row 0 of a list that has rows.
    if (marked + 1 < m_list.GetItemCount())
        SelectRow(marked + 1);
    m_list.SetFocus();
}

// ------------------------------------------------------------------ finder

void CMemoInfoDataBrowseDlg::FillFinder()
{
    // Each folder below the memo path is one set, and its name is the code text.
    CFileFind finder;
    for (BOOL more = finder.FindFile((GetSysPath(SysPathMemo) + "*.*").c_str()); more;) {
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots())
            AddCodeToFinder(finder.GetFileName());
    }
}

int CMemoInfoDataBrowseDlg::AddCodeToFinder(const std::string& codeText)
{
    // The default set is listed by its own name.
    const std::string code = codeText == "default" ? codeText : codeText.substr(0, 6);
    for (int i = 0; i < m_finder.GetCount(); ++i) {
        std::string item;
        m_finder.GetLBText(i, item);
        // The code must be followed by a space or the end of the item, so "HSI" finds "HSI Name"
        // but not "HSI2 Name". An item already there is returned, not added twice.
        if (item.substr(0, code.size()) == code && (item.size() == code.size() || item[code.size()] == ' '))
            return i;
    }
    std::string item = code;
    const StockCodeInfo* stock = code == "default" ? nullptr : GetStockByCodeText(code.c_str(), 0, LookupByCode, true);
    if (stock && !stock->GetName().empty())
        item += " " + stock->GetName();
    return m_finder.AddString(item.c_str());
}

void CMemoInfoDataBrowseDlg::OnFinderChange()
{
    const int chosen = m_finder.GetCurSel();
    if (chosen < 0)
        return;
    std::string item;
    m_finder.GetLBText(chosen, item);
    if (item == "default") {
        // An empty StockCode stands for the default set, since MemoSetName turns an empty code
        // text into "default".
        if (!m_stock.GetCodeString().empty())
            SwitchStock(StockCode{});
        return;
    }
    // The item is the code, then a space and the name, so its first six characters are looked up.
    // An unknown code or the current one changes nothing.
    const StockCodeInfo* stock = GetStockByCodeText(item.substr(0, 6).c_str(), 0, LookupByCode, true);
    if (stock && stock->code.GetCodeString() != m_stock.GetCodeString())
        SwitchStock(stock->code);
}

// lParam is the address of the dragged record; its security is opened as if chosen in the finder,
// with the current memos saved first.
LRESULT CMemoInfoDataBrowseDlg::OnDragData(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (!record)
        return 0;
    SwitchStock(record->stock);
    m_finder.SetFocus();
    return 0;
}

// ------------------------------------------------------------------ keys and layout

BOOL CMemoInfoDataBrowseDlg::PreTranslateMessage(MSG* msg)
{
    // m_subject is null once OnCancel has released the editors, and the tests below would use it.
    if (msg->message != WM_KEYDOWN || !m_subject)
        return CQuorBaseDialog::PreTranslateMessage(msg);
    const HWND target = msg->hwnd;
    // The edit field of a combo box is a child window of it, so keys typed there carry the child's
    // handle.
    const bool inFinder = target == m_finder.GetSafeHwnd() || ::GetParent(target) == m_finder.GetSafeHwnd();
    if (inFinder) {
        const auto& wizard = MemoBrowserHooks().keyboardWizard;
        if (wizard && wizard(this, msg))
            return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
        // Tested before the targets below, so Ctrl+Enter saves and closes from any control.
        // Returns at once, as the editors are gone after OnCancel.
        if (GetKeyState(VK_CONTROL) < 0) {
            OnCancel();
            return TRUE;
        }
        if (target == m_date.GetSafeHwnd()) {
            GotoDlgCtrl(m_content.get());
            return TRUE;
        }
        if (target == m_list.GetSafeHwnd()) {
            GotoDlgCtrl(m_subject.get());
            return TRUE;
        }
        if (target == m_subject->GetSafeHwnd()) {
            NextDlgCtrl();
            return TRUE;
        }
        // Returns without asking the base class, so the key goes on to the editor and is not used
        // up as a dialog key.
        if (target == m_content->GetSafeHwnd())
            return FALSE;  // a new line of the text
    }
    // Only in the list: in the editors the key has to delete text.
    if (msg->wParam == VK_DELETE && target == m_list.GetSafeHwnd()) {
        OnDelete();
        return TRUE;
    }
    return CQuorBaseDialog::PreTranslateMessage(msg);
}

void CMemoInfoDataBrowseDlg::OnSize(UINT type, int cx, int cy)
{
    CQuorBaseDialog::OnSize(type, cx, cy);
    // A minimised window reports 0 by 0, which is no size to lay out.
    if (cx != 0 || cy != 0)
        LayoutControls();
}

// Puts the editors over the two hidden marker controls and sets the window height from the list's
// position: 2 pixels above its top when collapsed, 32 below its bottom otherwise. Does nothing
// until both editors and the list exist, as WM_SIZE can arrive before that.
void CMemoInfoDataBrowseDlg::LayoutControls()
{
    if (!m_content || !m_subject || !m_list.GetSafeHwnd())
        return;
    const auto placeOf = [this](UINT id) {
        CRect rect;
        CWnd* marker = GetDlgItem(id);
        marker->GetWindowRect(&rect);
        ScreenToClient(&rect);
        marker->ShowWindow(SW_HIDE);
        return rect;
    };
    m_subject->MoveWindow(placeOf(IDC_MEMO_SUBJECT_PLACE));
    m_content->MoveWindow(placeOf(IDC_MEMO_CONTENT_PLACE));
    CRect window, list;
    GetWindowRect(&window);
    m_list.GetWindowRect(&list);
    if (m_collapsed) {
        window.bottom = list.top - 2;
    } else {
        window.bottom = list.bottom + 32;
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        const int w = dc.GetTextExtent("A").cx;
        dc.SelectObject(old);
        CRect client;
        GetClientRect(&client);
        // With an average "A" of 8 pixels and a client width of 600, the title gets 600 - 208 - 20
        // = 372 and the date 120, room for the ten characters of "2024/03/05".
        m_list.SetColumnWidth(0, client.Width() - 26 * w - 20);
        m_list.SetColumnWidth(1, 15 * w);
    }
    // SWP_NOMOVE makes the two zeros irrelevant: only the size changes.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

// ------------------------------------------------------------------ the one browser

MemoBrowserSeams& MemoBrowserHooks()
{
    static MemoBrowserSeams seams;
    return seams;
}

void ConnectMemoBrowser()
{
    MemoBrowserFactory() = [](CWnd* parent) -> MemoBrowser* {
        CQuorBaseDialog*& slot = memobrowser::Instance();
        auto* browser = new CMemoInfoDataBrowseDlg(parent, &slot, nullptr);
        // Without a window nothing would delete the dialog later, and the constructor has already
        // filled the slot, so both are undone here.
        if (!browser->GetSafeHwnd()) {
            slot = nullptr;
            delete browser;
            return nullptr;
        }
        return browser;
    };
}
