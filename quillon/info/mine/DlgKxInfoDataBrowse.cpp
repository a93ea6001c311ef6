/*
 * Runs a dialog that lists info records next to a content pane, created from a pop-up, side or
 * embedded template. ShowItems is the entry point: it clears the list, stores the request's path
 * parts, sets up the columns and passes on to a filler for favourites, entries or day groups. The
 * fillers copy each record they list into m_itemCopies, and the list rows carry raw pointers into
 * those copies, so rows must go before the copies do. SortAndFillList rebuilds the rows from the
 * copies, both for a fresh set of entries and for a click on a column header. Commands find their
 * record again through the row pointer, and RecalcLayout places the panes after size or visibility
 * changes.
 */
#include "DlgKxInfoDataBrowse.h"

#include "InfoAnswer.h"
#include "InfoBrowserResources.h"
#include "InfoBrowserServices.h"
#include "InfoListLook.h"
#include "InfoModuleMessage.h"
#include "InfoUserRights.h"

#include <InfoPath.h>
#include <RunLog.h>
#include <RegisteredMessages.h>
#include <DrawHelpers.h>
#include <SettingsFiles.h>
#include <StockLookups.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/FileDialog.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cstring>

namespace infobrowse {

constexpr const char* kPlacementSection = "信息地雷";
// One stored number of the window placement: its settings name and the value used when the
// settings hold none.
struct PlacementKey {
    const char* name;
    int fallback;
};
// The order is a contract: LoadPlacement and SavePlacement work by index, with 0 to 3 for the
// window, 4 and 5 for the list, 6 and 7 for the content pane. kListHeightKey must keep pointing at
// the list height.
constexpr PlacementKey kPlacementKeys[8] = {
    {"PosInfoMineTopLeftX", 135}, {"PosInfoMineTopLeftY", 24}, {"sizeInfoMineCX", 500}, {"sizeInfoMineCY", 528},
    {"sizeTopCtrlCX", 500},       {"sizeTopCtrlCY", 100},      {"sizeBottomCtrlCX", 500}, {"sizeBottomCtrlCY", 398},
};
constexpr int kListHeightKey = 5;
// Both layouts reserve this width at the right of the title bar, and OnEraseBkgnd fills the same
// strip, so the three must use one value.
constexpr int kToolBarWidth = 112;
constexpr int kSourceColumnWidth = 96;
constexpr UINT kContentViewId = 256;
constexpr size_t kSortKeySize = 64;
constexpr int kListModeContent = 21;
constexpr int kListModeListOnly = 22;
constexpr UINT kTradeCommand = 29122;

// The slot for the single pop-up. Its address goes to the dialog's constructor, which writes the
// new dialog into it, so it is returned by reference.
CDlgKxInfoDataBrowse*& PopupHolder()
{
    static CDlgKxInfoDataBrowse* holder = nullptr;
    return holder;
}

// Does no check of size or kind: the pointer must be non-null and lead to bytes that begin with an
// InfoRecord.
const InfoRecord& AsEntry(const void* copy) { return *static_cast<const InfoRecord*>(copy); }

void LogError(const char* description, int line)
{
    WriteRunLog(FormatErrorReport("Quillon", "DlgKxInfoDataBrowse.cpp", line, description));
}

// Takes exactly width bytes, zero bytes included, so a field that fills its whole width needs no
// terminator.
std::string FixedField(const InfoRecord& entry, size_t at, size_t width)
{
    return std::string(reinterpret_cast<const char*>(entry.bytes + at), width);
}

// The 64-byte sort key of a row by column.
std::string SortKey(const InfoRecord& entry, int column)
{
    std::string key;
    switch (column) {
    case 1:
        key = FixedField(entry, mineentry::kAuthor, 8);
        break;
    case 2:
        key = FixedField(entry, mineentry::kSource, 12);
        break;
    case 3:
        // Stars sort by their caption text, not by the number in the record.
        key = GetStarCaptionOfRights(EntryInt32(entry, mineentry::kStarFlag), RankStarMap());
        break;
    default:
        key = FormatInfoEntryTitle(entry);
        break;
    }
    // Longer titles are cut as well as short ones padded: two titles that agree in their first 64
    // bytes compare equal and keep their previous order in the stable sort.
    key.resize(kSortKeySize, '\0');
    return key;
}

// A favourite record's date and time as the list shows them; empty for a
// date at or before 1971-01-01 or a negative time.
std::string FavoriteDateTime(const InfoRecord& entry)
{
    const int32_t date = entry.Date();
    const int32_t time = entry.SecondKey();
    if (date <= 19710101 || time < 0)
        return {};
    // Both numbers are packed decimals: 20240315 and 93005 give 2024-03-15 09:30:05.
    return kx::Format("%04d-%02d-%02d %02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100, time / 10000,
                      time / 100 % 100, time % 100);
}

// The date comes from the group and the time from the record. A zero drops its part, so 20240315
// with time 0 gives "2024年03月15日", three spaces and the title, and two zeros give the title alone
// without leading spaces.
std::string DayGroupRowText(int32_t date, const InfoRecord& entry)
{
    std::string text;
    if (date != 0)
        text = kx::Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
    if (const int32_t time = entry.SecondKey(); time != 0)
        text += kx::Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    return text.empty() ? entry.Title() : text + "   " + entry.Title();
}

bool PassesDepartmentFilter(const InfoRecord& entry, const InfoUserRights& rights)
{
    // Department -1 passes for every user, whatever the status. Otherwise the status must be 1 and
    // the department must be one of the user's two: for a user with 7 and 12, a record of
    // department 12 passes with status 1 and is dropped with status 0.
    const int32_t department = EntryInt32(entry, mineentry::kDepartment);
    if (department == -1)
        return true;
    return EntryInt32(entry, mineentry::kStatusFlags) == 1 &&
           (department == rights.departmentCode || department == rights.secondDepartmentCode);
}

}  // namespace infobrowse

using namespace infobrowse;

BEGIN_MESSAGE_MAP(CDlgKxInfoDataBrowse, CQuorBaseDialog)
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &CDlgKxInfoDataBrowse::OnListNotice)
    ON_MESSAGE(WM_DIVIDER_MOVED, &CDlgKxInfoDataBrowse::OnDividerMoved)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_INFO_MINE_LIST, &CDlgKxInfoDataBrowse::OnListColumnClick)
    ON_COMMAND(ID_INFO_ADD_FAVORITES, &CDlgKxInfoDataBrowse::OnAddFavorites)
    ON_COMMAND(ID_INFO_SAVE_AS, &CDlgKxInfoDataBrowse::OnSaveAs)
    ON_COMMAND(ID_INFO_CLEAR_DATA, &CDlgKxInfoDataBrowse::OnClearData)
    ON_COMMAND(ID_INFO_FIND, &CDlgKxInfoDataBrowse::OnFind)
    ON_COMMAND(ID_INFO_GRADE_WIZARD, &CDlgKxInfoDataBrowse::OnOpenGradeWizard)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgKxInfoDataBrowse::OnCommData)
    ON_REGISTERED_MESSAGE(InfoClickUrlMessage(), &CDlgKxInfoDataBrowse::OnClickUrl)
END_MESSAGE_MAP()

CDlgKxInfoDataBrowse::CDlgKxInfoDataBrowse(CWnd* parent, CDlgKxInfoDataBrowse** holder, const void* itemToSelect,
                                           UINT templateId)
    : CQuorBaseDialog(templateId, parent), m_templateId(templateId), m_ppHolder(holder), m_pItemToSelect(itemToSelect)
{
    RegisterInfoBrowserResources();
    // The holder is filled before Create, because Create runs OnInitDialog before it returns, and
    // code called from there can already find the dialog through the holder. For the same reason
    // the members OnInitDialog reads are set in the initializer list.
    m_ppOwnerRef = reinterpret_cast<CQuorBaseDialog**>(holder);
    if (holder)
        *holder = this;
    Create(templateId, parent);
    // The side pane starts hidden; OnInitDialog also leaves out its placement and first layout.
    if (m_templateId == kSideTemplate)
        ShowWindow(SW_HIDE);
    // The pop-up is not registered, since ForwardCommData reaches it through PopupHolder.
    if (m_templateId != kPopupTemplate && GetInfoBrowserHooks().registerCommDataWindow)
        GetInfoBrowserHooks().registerCommDataWindow(GetSafeHwnd());
}

CDlgKxInfoDataBrowse::~CDlgKxInfoDataBrowse()
{
    if (m_templateId != kPopupTemplate && GetInfoBrowserHooks().unregisterCommDataWindow)
        GetInfoBrowserHooks().unregisterCommDataWindow(GetSafeHwnd());
}

BOOL CDlgKxInfoDataBrowse::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // Must be set before anything below can cause a layout: it makes the first stacked layout take
    // the list height from m_placement instead of from the control.
    m_bFirstLayout = 1;
    if (m_templateId == kPopupTemplate)
        ModifyStyle(0, WS_POPUP | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    RebuildRankStarMap();
    m_list.SubclassDlgItem(IDC_INFO_MINE_LIST, this);
    m_list.m_nModeBitmap = m_nImageBitmap;
    m_list.SetListMode(kListModeContent);
    ApplyListColours();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The first argument removes styles and the second adds them: the header becomes visible and
    // clickable, which OnListColumnClick depends on, and one row at a time can be selected.
    m_list.ModifyStyle(LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    if (m_templateId == kPopupTemplate)
        m_list.ModifyStyle(LVS_SINGLESEL, 0);  // several rows go to the favourites at once
    m_title.SubclassDlgItem(IDC_INFO_MINE_TITLE, this);
    // A host may supply its own content view through the hook; otherwise the HTML pane is used.
    // Either may leave m_pContent null, so later code tests it.
    const auto& create = GetInfoBrowserHooks().createContentView;
    m_pContent = create ? create(this, kContentViewId) : CreateInfoHtmlPane(this, kContentViewId);
    if (m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP) &&
        m_toolBar.LoadToolBarEx(IDR_INFO_MINE_TOOLBAR)) {
        m_toolBar.SetSizes(CSize(22, 20), CSize(16, 16));
        // The message map has no handler for this command, so its button is disabled. The index is
        // negative when the toolbar lacks the button.
        const int open = m_toolBar.CommandToIndex(ID_INFO_OPEN_IN_BROWSER);
        if (open >= 0)
            m_toolBar.SetButtonStyle(open, m_toolBar.GetButtonStyle(open) | TBBS_DISABLED);
    }
    // The divider moves the boundary between list and content, so it is set up only for the
    // stacked arrangement and only once both panes exist.
    if (IsStacked() && m_pContent) {
        m_divider.m_pOwner = this;
        m_divider.SetFirstPane(&m_list);
        m_divider.SetSecondPane(m_pContent->Window());
    }
    if (m_templateId != kSideTemplate) {
        // Placement has to be loaded first, as the first stacked layout reads the list height from
        // it.
        LoadPlacement();
        RecalcLayout();
    }
    return TRUE;
}

// After each list mode, which paints its own face.
void CDlgKxInfoDataBrowse::ApplyListColours() { ApplyInfoListLook(m_list); }

void CDlgKxInfoDataBrowse::LoadPlacement()
{
    const std::string& file = GetMainSettingsFile();
    int values[8];
    for (int i = 0; i < 8; ++i)
        values[i] =
            GetProfileIntFrom(kPlacementSection, kPlacementKeys[i].name, kPlacementKeys[i].fallback, file.c_str());
    // Filled before MoveWindow, because a size change there sends WM_SIZE at once; OnSize then
    // runs the first layout, which reads the list height from here and uses up m_bFirstLayout.
    m_placement = {values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]};
    // The pop-up alone takes its stored position and size; another template takes just the inner
    // sizes.
    if (m_templateId == kPopupTemplate)
        MoveWindow(values[0], values[1], values[2], values[3], TRUE);
}

void CDlgKxInfoDataBrowse::SavePlacement()
{
    if (m_templateId == kSideTemplate)
        return;
    CRect window, list, content;
    GetWindowRect(&window);
    m_list.GetWindowRect(&list);
    if (m_pContent)
        m_pContent->Window()->GetWindowRect(&content);
    // The same order as kPlacementKeys. Window position is in screen coordinates, which is what
    // LoadPlacement hands to MoveWindow for the pop-up.
    const int values[8] = {window.left, window.top,  window.Width(),  window.Height(),
                           list.Width(), list.Height(), content.Width(), content.Height()};
    const std::string& file = GetMainSettingsFile();
    // While the content is hidden the list fills the whole client area. Saving that height would
    // make the next start open with no room for the content, so the stored value is left as it
    // was.
    for (int i = 0; i < 8; ++i)
        if (i != kListHeightKey || m_bContentVisible)
            WriteProfileIntTo(kPlacementSection, kPlacementKeys[i].name, values[i], file.c_str());
}

// The order matters: placement is measured while the child windows still exist, and m_pContent is
// nulled before ClearList so that ClearList does not write to a destroyed pane. The base class
// comes last.
void CDlgKxInfoDataBrowse::OnDestroy()
{
    SavePlacement();
    if (m_pContent && m_pContent->Window()->GetSafeHwnd())
        m_pContent->Window()->DestroyWindow();
    m_pContent = nullptr;
    ClearList();
    CQuorBaseDialog::OnDestroy();
}

// Never calls the base version, because this dialog is made with Create and has to end through
// DestroyWindow, not EndDialog. The side pane ignores the request, and the embedded one passes
// Escape on to its host view and stays open.
void CDlgKxInfoDataBrowse::OnCancel()
{
    if (m_templateId == kSideTemplate)
        return;
    if (m_templateId == kEmbeddedTemplate) {
        if (m_pHostView)
            m_pHostView->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return;
    }
    DestroyWindow();
}

// ------------------------------------------------------------------ filling

int CDlgKxInfoDataBrowse::TextWidthUnit() const
{
    // Measures the pixel width of "A" in the dialog's font, the unit for column widths, with 8
    // when the measurement gives nothing. The old font is selected back because a device context
    // must not be released while it holds a borrowed font.
    CClientDC dc(const_cast<CDlgKxInfoDataBrowse*>(this));
    CFont* old = dc.SelectObject(GetFont());
    const int width = dc.GetTextExtent("A").cx;
    dc.SelectObject(old);
    return width > 0 ? width : 8;
}

int CDlgKxInfoDataBrowse::RowHeight() const
{
    CClientDC dc(const_cast<CDlgKxInfoDataBrowse*>(this));
    CFont* old = dc.SelectObject(GetFont());
    const int height = dc.GetTextExtent("A").cy;
    dc.SelectObject(old);
    // Six pixels of air around the text: a 12 pixel font gives 18, and the layouts add 3 more for
    // a title bar of 21.
    return (height > 0 ? height : 12) + 6;
}

// Lets go of the copies in a fixed order: first the shown item is reset, then the rows that point
// into the copies are deleted, and only then are the copies freed. The window checks let it run
// during destruction too.
void CDlgKxInfoDataBrowse::ClearList()
{
    SetShownItem(0, nullptr);
    if (m_list.GetSafeHwnd())
        m_list.DeleteAllItems();
    m_itemCopies.clear();
    m_rowIndexMap.clear();
    if (m_pContent)
        m_pContent->ShowContent("", 0);
    if (m_title.GetSafeHwnd())
        m_title.SetWindowText("");
}

void CDlgKxInfoDataBrowse::FocusList()
{
    if (m_list.GetSafeHwnd())
        m_list.SetFocus();
}

// Keeps one element of m_sortDirections for each list column, so its size doubles as the column
// count. Plain lists have the title column alone; entry lists add author and source. Calling it
// again in the same mode changes nothing.
void CDlgKxInfoDataBrowse::SetupColumns(bool entryMode)
{
    if (!m_sortDirections.empty()) {
        if (!entryMode)
            while (m_sortDirections.size() > 1) {
                // Removes the last column each time, so the indices of the remaining ones stay in
                // step with m_sortDirections.
                m_list.DeleteColumn(int(m_sortDirections.size()) - 1);
                m_sortDirections.pop_back();
            }
        if (!entryMode || m_sortDirections.size() >= 3)
            return;
    } else {
        CRect client;
        GetClientRect(&client);
        // Leaves room for two further columns of 12 units and 30 pixels more: a client width of
        // 500 with a unit of 8 gives 500 - 192 - 30 = 278. Narrow windows get at least 60.
        m_list.InsertColumn(0, "标题列表", LVCFMT_LEFT, std::max(client.Width() - 24 * TextWidthUnit() - 30, 60));
        m_sortDirections.assign(1, 1);
        if (!entryMode)
            return;
    }
    m_list.InsertColumn(1, "作者", LVCFMT_LEFT, kSourceColumnWidth);
    m_list.InsertColumn(2, "来源", LVCFMT_LEFT, kSourceColumnWidth);
    m_sortDirections.assign(3, 1);
}

void CDlgKxInfoDataBrowse::ShowItems(const InfoListRequest& request)
{
    ShowGradePage(0);
    ClearList();
    // Any non-zero flag takes the keyboard focus, and 2 stops after clearing and focusing, with
    // the stored path parts untouched.
    if (request.flag != 0)
        FocusList();
    if (request.flag == 2)
        return;
    // The first entry decides for the whole list; a null or non-service first entry leaves just
    // the title column.
    const bool entryMode = request.entries && !request.entries->empty() && request.entries->front() &&
                           IsServiceEntry(*request.entries->front());
    m_pathKey = request.pathKey;
    // Still the caller's pointer at this stage. FillEntries exchanges it for the address of its
    // own copy, since the rows hold copies.
    m_pItemToSelect = request.itemToSelect;
    m_part2 = request.part2;
    m_part3 = request.part3;
    m_part4 = request.part4;
    SetupColumns(entryMode);
    const bool hasEntries = request.entries && !request.entries->empty();
    // With nothing to list, the view stays empty, but the new path parts are already stored.
    if (!request.dayGroups && !hasEntries && !(request.favorites && request.favoriteCount > 0))
        return;
    m_stock.reset();
    // With an active page frame the stock is looked up by its code, and an unknown code ends the
    // call with an empty list. Without a frame the request's own data is copied.
    if (request.stock && GetInfoBrowserHooks().activePageFrame && GetInfoBrowserHooks().activePageFrame()) {
        StockCodeInfo* found = GetStockInfoByCode(&request.stock->code, true);
        if (!found)
            return;
        m_stock = std::make_unique<StockCodeInfo>();
        m_stock->CopyFrom(found);
    } else if (request.stock) {
        m_stock = std::make_unique<StockCodeInfo>();
        m_stock->CopyFrom(request.stock);
    }
    std::string title = request.title;
    if (title.empty() && m_stock)
        title = kx::Format("%s-信息地雷", m_stock->GetName().c_str());
    SetWindowText(title.c_str());
    m_itemCopies.clear();
    EnableToolCommand(m_toolBar, ID_INFO_ADD_FAVORITES, true);
    EnableToolCommand(m_toolBar, ID_INFO_CLEAR_DATA, false);
    bool selected = false;
    // Favourites win over entries, and entries over day groups, when a request carries more than
    // one.
    if (request.favorites && request.favoriteCount > 0)
        selected = FillFavorites(request);
    else if (hasEntries) {
        // Returns directly because FillEntries does its own selection, layout and repaint.
        FillEntries(request);
        return;
    } else if (request.dayGroups)
        FillDayGroups(*request.dayGroups);
    // Falls back to the first row when no filler has selected one.
    if (!selected && SelectedFocusedRow() < 0 && m_list.GetItemCount() > 0)
        SelectRow(0);
    Invalidate(TRUE);
}

// Appends a row and keeps its copy. The row stores a raw pointer to the copy's heap buffer, which
// does not move when m_itemCopies grows. If the insertion fails, the copy is dropped and -1
// returned.
int CDlgKxInfoDataBrowse::InsertRow(const std::string& text, int image, std::vector<uint8_t> copy)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), text.c_str(), image);
    if (row < 0) {
        LogError("插入失败", __LINE__);
        return -1;
    }
    m_itemCopies.push_back(std::make_unique<std::vector<uint8_t>>(std::move(copy)));
    m_list.SetItemData(row, DWORD_PTR(m_itemCopies.back()->data()));
    return row;
}

bool CDlgKxInfoDataBrowse::FillFavorites(const InfoListRequest& request)
{
    // Adding makes no sense while the recent favourites file is itself on show, so the button
    // works for other favourites files only.
    EnableToolCommand(m_toolBar, ID_INFO_ADD_FAVORITES,
                      FindText(request.part2, kRecentFavoritesFile) == std::string::npos);
    EnableToolCommand(m_toolBar, ID_INFO_CLEAR_DATA, true);
    bool selected = false;
    for (int32_t i = 0; i < request.favoriteCount; ++i) {
        const InfoMarkRecord& record = request.favorites[i];
        const std::string when = FavoriteDateTime(record.record);
        const std::string text = when.empty() ? record.record.Title() : when + "   " + record.record.Title();
        // The whole mark record is copied, not just the info record in it, because AddToFavorites
        // and ClearSelectedRows later read the rest. kImageFavorite is the sign that a row has
        // this larger layout.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        const int row = InsertRow(text, kImageFavorite, std::vector<uint8_t>(bytes, bytes + sizeof record));
        if (row < 0)
            return selected;
        // Compares addresses, so the item to select must point into the request's own favourites
        // array; a record with equal content does not match.
        if (&record == request.itemToSelect) {
            SelectRow(row);
            selected = true;
        }
    }
    return selected;
}

void CDlgKxInfoDataBrowse::FillEntries(const InfoListRequest& request)
{
    bool keepNoSelection = false;
    const std::vector<const InfoRecord*>& entries = *request.entries;
    // For this key keepNoSelection makes SortAndFillList ignore m_pItemToSelect and select the
    // first sorted row.
    if (kx::EqualsNoCase(request.pathKey, kSpecialKeyFormat) && entries.front()) {
        m_pItemToSelect = entries.front();
        keepNoSelection = true;
    }
    m_rowIndexMap.clear();
    // Removes the star column of an earlier fill; it is added again below if the new entries call
    // for it.
    while (m_sortDirections.size() > 3) {
        m_list.DeleteColumn(3);
        m_sortDirections.pop_back();
    }
    m_bStarColumn = 0;
    m_bSelectedByCode = 0;
    const InfoUserRights& rights = GetInfoUserRights();
    bool firstMine = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const InfoRecord* entry = entries[i];
        if (!entry)
            continue;
        if (rights.rightsLoaded && IsMineEntry(*entry)) {
            // The first mine entry alone decides on the star column: department 12 there adds it
            // when the user has star rating, while -1 leaves it out even if later entries name a
            // department.
            if (firstMine && EntryInt32(*entry, mineentry::kDepartment) != -1 && rights.starRating) {
                m_list.InsertColumn(3, "星级", LVCFMT_LEFT, kSourceColumnWidth);
                m_sortDirections.push_back(1);
                m_bStarColumn = 1;
            }
            firstMine = false;
            if (!PassesDepartmentFilter(*entry, rights))
                continue;
        }
        m_itemCopies.push_back(
            std::make_unique<std::vector<uint8_t>>(entry->bytes, entry->bytes + sizeof(InfoRecord)));
        const void* copy = m_itemCopies.back()->data();
        // Maps the copy to its place in the request, counting skipped entries: if the second of
        // three is filtered out, the third still maps to 2. Sorting moves the copies without
        // changing their addresses, so the map stays valid.
        m_rowIndexMap[copy] = int32_t(i);
        // An index left here by another part of the program beats the request's own item. Once
        // m_pItemToSelect holds a copy's address, no later entry can equal it, so the choice
        // stands whichever comes first.
        if (InfoEntryToOpenIndex() == int32_t(i)) {
            m_pItemToSelect = copy;
            keepNoSelection = false;
        } else if (entry == m_pItemToSelect) {
            m_pItemToSelect = copy;
        }
    }
    // The index serves one fill. It is reset even when no row matched, so it cannot pick a row in
    // the next list.
    InfoEntryToOpenIndex() = -1;
    // Starts with the titles in descending order. If the filter has dropped all entries, the call
    // returns at once and the list stays empty.
    SortAndFillList(0, 1, keepNoSelection);
    // The star column may have come or gone, which changes the share of width each column gets.
    RecalcLayout();
    Invalidate(TRUE);
}

void CDlgKxInfoDataBrowse::FillDayGroups(InfoIndexList& groups)
{
    // Sorts the caller's groups in place, newest date first. Groups with the same date keep their
    // order, and so do the records inside a group.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const InfoDateGroup& a, const InfoDateGroup& b) { return a.date > b.date; });
    for (const InfoDateGroup& group : groups)
        for (const InfoRecord& entry : group.records) {
            const int row = InsertRow(DayGroupRowText(group.date, entry), kImageDay,
                                      std::vector<uint8_t>(entry.bytes, entry.bytes + sizeof entry));
            if (row < 0)
                return;
            // Matches by address within the caller's records. ShowItems notices the selection
            // afterwards by asking SelectedFocusedRow.
            if (&entry == m_pItemToSelect)
                SelectRow(row);
        }
}

void CDlgKxInfoDataBrowse::SelectRow(int row)
{
    m_list.EnsureVisible(row, FALSE);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Changing the item state does not move the selection mark, and the save, clear and add
    // commands start from the mark, so it is set here as well.
    m_list.SetSelectionMark(row);
}

int CDlgKxInfoDataBrowse::SelectedFocusedRow() const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED))
            return row;
    return -1;
}

// Returns null for a row out of range, including the -1 that GetSelectionMark gives when there is
// no mark. The buffer belongs to m_itemCopies.
void* CDlgKxInfoDataBrowse::RowCopy(int row) const
{
    return row >= 0 && row < m_list.GetItemCount() ? reinterpret_cast<void*>(m_list.GetItemData(row)) : nullptr;
}

// The image number also tells what kind of record a row holds; -1 means the row could not be read.
int CDlgKxInfoDataBrowse::RowImage(int row) const
{
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return m_list.GetItem(&item) ? item.iImage : -1;
}

// Rebuilds the rows from m_itemCopies in the order of one column, with direction 1 as descending
// and any other value as ascending. Selection follows the record, not the row number.
void CDlgKxInfoDataBrowse::SortAndFillList(int column, int direction, bool keepNoSelection)
{
    if (m_itemCopies.empty())
        return;
    const void* remembered = nullptr;
    if (!keepNoSelection) {
        // Read before the rows are deleted, since the second choice is the row at the selection
        // mark. The pending item is then cleared, so it counts for one fill.
        remembered = m_pItemToSelect ? m_pItemToSelect : RowCopy(m_list.GetSelectionMark());
        m_pItemToSelect = nullptr;
    }
    struct SortRecord {
        std::unique_ptr<std::vector<uint8_t>> copy;
        std::string key;
    };
    std::vector<SortRecord> records;
    // The copies are moved, not duplicated. Their buffers keep their addresses, so the remembered
    // pointer and the keys of m_rowIndexMap still hold after the sort. Each key is built once here
    // instead of in every comparison.
    for (auto& copy : m_itemCopies) {
        std::string key = SortKey(AsEntry(copy->data()), column);
        records.push_back({std::move(copy), std::move(key)});
    }
    std::stable_sort(records.begin(), records.end(), [direction](const SortRecord& a, const SortRecord& b) {
        return direction == 1 ? a.key > b.key : a.key < b.key;
    });
    m_list.DeleteAllItems();
    m_itemCopies.clear();
    const int32_t today = TodayYmd();
    const bool serviceRows = IsServiceEntry(AsEntry(records.front().copy->data()));
    const bool marks = serviceRows && m_nImageBitmap != 0;
    // Read marks are loaded for the service number of the first sorted row and then used for the
    // whole list.
    if (marks)
        LoadReadMarks(m_readMarks, EntryInt32(AsEntry(records.front().copy->data()), mineentry::kServiceNumber), "");
    for (SortRecord& record : records) {
        const InfoRecord& entry = AsEntry(record.copy->data());
        const std::string title = FormatInfoEntryTitle(entry);
        int image = kImageDay;
        // Relies on four consecutive images: from the base, 0 is today unread, 1 today read, 2
        // older unread and 3 older read. A read title dated yesterday gets 1 + 2 = 3.
        if (marks)
            image = kImageTodayUnread + (m_readMarks.count(title) ? 1 : 0) + (entry.Date() < today ? 2 : 0);
        const int row = m_list.InsertItem(m_list.GetItemCount(), title.c_str(), image);
        if (serviceRows) {
            m_list.SetItemText(row, 1, EntryAuthor(entry).c_str());
            m_list.SetItemText(row, 2, EntrySource(entry).c_str());
            // The key's zero padding ends the text for c_str, so the caption shows without it.
            if (m_bStarColumn && GetInfoUserRights().starRating)
                m_list.SetItemText(row, 3, SortKey(entry, 3).c_str());
        }
        m_list.SetItemData(row, DWORD_PTR(record.copy->data()));
        m_itemCopies.push_back(std::move(record.copy));
    }
    FocusList();
    // The first row is taken when nothing is remembered or the remembered record is not in the
    // list.
    int target = 0;
    for (int row = 0; remembered && row < m_list.GetItemCount(); ++row)
        if (RowCopy(row) == remembered)
            target = row;
    // The browser's own selection sends no reading record.
    m_bSelectedByCode = 1;
    SelectRow(target);
}

void CDlgKxInfoDataBrowse::OnListColumnClick(NMHDR* notify, LRESULT* result)
{
    OnColumnClick(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
    *result = 1;
}

void CDlgKxInfoDataBrowse::OnColumnClick(int column)
{
    if (m_sortDirections.empty())
        return;
    // Clamping needs at least one column, which the check above ensures; with none, the upper
    // bound would fall below the lower one.
    column = std::clamp(column, 0, int(m_sortDirections.size()) - 1);
    SortAndFillList(column, m_sortDirections[size_t(column)], false);
    // The clicked column is sorted with its stored direction, then flipped, while the others go to
    // 0. From {1,1,1}, a click on column 2 sorts descending and leaves {0,0,0}; the next click
    // there sorts ascending and leaves {0,0,1}.
    const uint8_t next = m_sortDirections[size_t(column)] ? 0 : 1;
    std::fill(m_sortDirections.begin(), m_sortDirections.end(), 0);
    m_sortDirections[size_t(column)] = next;
}

// ------------------------------------------------------------------ commands

void CDlgKxInfoDataBrowse::OnAddFavorites()
{
    if (!RowCopy(m_list.GetSelectionMark()))
        return;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        AddToFavorites(row);
}

// Appends one row's record to the recent favourites file and returns 1, or 0 if the row is invalid
// or the write fails.
int CDlgKxInfoDataBrowse::AddToFavorites(int row)
{
    const int image = RowImage(row);
    if (row < 0 || image < 0)
        return 0;
    const void* copy = RowCopy(row);
    InfoRecord entry{};
    StockCode code{};
    InfoKey key{m_pathKey, m_part2, m_part3, m_part4};
    const StockCode* codeToKeep = nullptr;
    // A favourite row brings its own stock code and path. Other rows take the path of the current
    // list and the stock on show, or no code if there is none.
    if (image == kImageFavorite) {
        const auto& record = *static_cast<const InfoMarkRecord*>(copy);
        entry = record.record;
        code = record.code;
        codeToKeep = &code;
        key = ParseInfoPath(RecordText(record.key));
    } else {
        entry = AsEntry(copy);
        if (m_stock) {
            code = m_stock->code;
            codeToKeep = &code;
        }
    }
    const std::string path = RecentFavoritesPath();
    // A record already in the file is not written twice, yet it still counts as success, and the
    // tree and frame are informed as for a new one.
    const bool present = IsInfoRecordInFile(entry, path);
    const bool added =
        present || AppendInfoRecordToFile(&entry, codeToKeep, key.format, key.keyName, key.vendor, key.iniFile, path);
    if (!added) {
        AfxMessageBox(kx::Format("无法写入收藏夹文件%s!", path.c_str()).c_str(), MB_OK | MB_ICONWARNING);
        return 0;
    }
    AfxMessageBox("成功加入资讯收藏夹!", MB_OK);
    // Cuts the name at its last dot; a name without a dot is kept whole.
    const std::string fileTitle = FileNamePart(path).substr(0, FileNamePart(path).rfind('.'));
    if (GetInfoBrowserHooks().addTreeItem)
        GetInfoBrowserHooks().addTreeItem("我的收藏", fileTitle, 5, path);
    if (CWnd* frame = GetInfoBrowserHooks().activePageFrame ? GetInfoBrowserHooks().activePageFrame() : nullptr) {
        InfoListNotice notice{"我的收藏", fileTitle, 5, path, 0, 0};
        SendInfoListNotices(frame, GetSafeHwnd(), notice);
    }
    return 1;
}

void CDlgKxInfoDataBrowse::OnSaveAs()
{
    const void* copy = RowCopy(m_list.GetSelectionMark());
    if (!copy)
        return;
    if (m_templateId == kEmbeddedTemplate) {
        AfxMessageBox("无权保存。", MB_OK);
        return;
    }
    SaveItemAs(AsEntry(copy));
}

// Saves the text the content pane currently holds; the entry supplies just the suggested file
// name.
void CDlgKxInfoDataBrowse::SaveItemAs(const InfoRecord& entry)
{
    CFileDialog dialog(FALSE, nullptr, MakeValidFileName(entry.Title()).c_str(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
    if (dialog.DoModal() != IDOK || !m_pContent)
        return;
    std::string text;
    bool browserState = false;
    // Has to run before the path is built, because it also sets browserState, which SavedItemPath
    // takes into account.
    m_pContent->GetPageText(text, browserState);
    WriteWholeFile(SavedItemPath(dialog.GetPathName(), browserState), text);
}

void CDlgKxInfoDataBrowse::OnClearData()
{
    if (!RowCopy(m_list.GetSelectionMark()))
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "删除选中");
    menu.AppendMenu(MF_STRING, 2, "删除所有数据");
    CPoint cursor;
    GetCursorPos(&cursor);
    // Returns the chosen id directly instead of sending a command, and 0 when the menu is
    // dismissed, which matches neither branch. Only deleting everything asks first, with No as the
    // default button.
    const UINT choice = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, cursor.x, cursor.y, this);
    if (choice == 1)
        ClearSelectedRows();
    else if (choice == 2 &&
             ::MessageBox(m_hWnd, "是否清空所有数据?", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        ClearAllRows();
}

void CDlgKxInfoDataBrowse::ClearSelectedRows()
{
    if (m_list.GetItemCount() == 0 || !IsClearableFavoritesFile(m_part2))
        return;
    // Collects the favourite rows that are not selected. These pointers lead into m_itemCopies, so
    // the file has to be written while the copies are alive.
    std::vector<const InfoMarkRecord*> kept;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (!(m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) && RowImage(row) == kImageFavorite)
            kept.push_back(static_cast<const InfoMarkRecord*>(RowCopy(row)));
    // The file is rewritten before any row goes, so a failed write leaves the list as it was.
    if (!RewriteFavoritesFile(m_part2, kept))
        return;
    // Runs from the bottom up, so that deleting a row does not shift the ones still to be checked.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
        if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
            m_list.DeleteItem(row);
    if (m_pContent)
        m_pContent->ShowContent("", 0);
    m_title.SetWindowText("");
    if (const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED); focused >= 0)
        SelectRow(focused);
}

void CDlgKxInfoDataBrowse::ClearAllRows()
{
    if (!IsClearableFavoritesFile(m_part2))
        return;
    // The caption is the list title set by ShowItems, and the tree entry is removed by that name.
    std::string caption;
    GetWindowText(caption);
    if (GetInfoBrowserHooks().removeTreeItem)
        GetInfoBrowserHooks().removeTreeItem(caption);
    ClearOrRemoveFile(m_part2, true);
    m_list.DeleteAllItems();
    if (m_pContent)
        m_pContent->ShowContent("", 0);
    m_title.SetWindowText("");
}

void CDlgKxInfoDataBrowse::OnFind()
{
    if (GetInfoBrowserHooks().openSearch)
        GetInfoBrowserHooks().openSearch(this);
}

void CDlgKxInfoDataBrowse::OnOpenGradeWizard()
{
    if (GetInfoBrowserHooks().openGradeWizard)
        GetInfoBrowserHooks().openGradeWizard();
}

// ------------------------------------------------------------------ keys, layout, divider

BOOL CDlgKxInfoDataBrowse::PreTranslateMessage(MSG* pMsg)
{
    // The toolbar receives its own mouse moves, so the dialog sees them only here. The point is
    // relative to the toolbar, as ShowToolTip expects.
    if (pMsg->message == WM_MOUSEMOVE && m_toolBar.GetSafeHwnd() && pMsg->hwnd == m_toolBar.GetSafeHwnd())
        ShowToolTip(CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)));
    if (pMsg->message == WM_KEYDOWN) {
        const UINT key = UINT(pMsg->wParam);
        KeyDown(key, pMsg->lParam);
        // KeyDown has already seen the key. Function keys and messages with this lParam stop here,
        // while other keys go on to the normal dialog handling.
        if ((key >= VK_F1 && key <= VK_F12) || pMsg->lParam == 0x1000)
            return TRUE;
    }
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgKxInfoDataBrowse::ShowToolTip(CPoint point)
{
    for (int index = m_toolBar.GetCount() - 1; index >= 0; --index) {
        CRect button;
        m_toolBar.GetItemRect(index, &button);
        const UINT command = m_toolBar.GetItemID(index);
        // Separators have command 0 and get no tip.
        if (command == 0 || !button.PtInRect(point))
            continue;
        CPoint screen = point;
        m_toolBar.ClientToScreen(&screen);
        ShowTipMessage(screen.x, screen.y, ToolCommandTip(command), "", 0, 0);
        return;
    }
}

void CDlgKxInfoDataBrowse::KeyDown(UINT key, LPARAM lParam)
{
    const InfoBrowserHooks& hooks = GetInfoBrowserHooks();
    // Without an active page frame there is nobody to act on the key, so it is ignored here.
    CWnd* frame = hooks.activePageFrame ? hooks.activePageFrame() : nullptr;
    if (!frame)
        return;
    if (lParam == 0x1000 && key == VK_RETURN) {
        const std::string input = hooks.keyboardWizardInput ? hooks.keyboardWizardInput() : std::string();
        if (input.size() == 2) {
            const int number = std::atoi(input.c_str());
            if (number < 1 || number > 6)
                return;
            key = VK_F1 + UINT(number - 1);
        }
    }
    if (key == VK_F12 || (lParam == 0x1000 && key != VK_RETURN)) {
        frame->SendMessage(WM_COMMAND, kTradeCommand, 0);
        return;
    }
    if (hooks.keyToCutPage)
        hooks.keyToCutPage(key, lParam);
}

void CDlgKxInfoDataBrowse::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    CWnd* frame = GetInfoBrowserHooks().activePageFrame ? GetInfoBrowserHooks().activePageFrame() : nullptr;
    if (nType == SIZE_MAXIMIZED && frame) {
        CRect rect;
        frame->GetWindowRect(&rect);
        // Fits the maximized window to the page frame. A frame at 100, 50 of 800 by 600 gives 104,
        // 52 and 796 by 598, so the right and bottom edges coincide with the frame's.
        MoveWindow(rect.left + 4, rect.top + 2, rect.Width() - 4, rect.Height() - 2, TRUE);
    }
    RecalcLayout();
}

void CDlgKxInfoDataBrowse::RecalcLayout()
{
    // Size messages arrive during Create, before OnInitDialog has attached the controls and made
    // the content pane.
    if (!m_list.GetSafeHwnd() || !m_title.GetSafeHwnd() || !m_pContent)
        return;
    CWnd* content = m_pContent->Window();
    if (!m_bListVisible) {
        m_list.ShowWindow(SW_HIDE);
        m_title.ShowWindow(SW_HIDE);
        // With the list hidden the content is forced on, so at least one pane is always visible.
        m_bContentVisible = 1;
    } else {
        m_list.ShowWindow(SW_SHOW);
    }
    const char mode = char(m_bContentVisible ? kListModeContent : kListModeListOnly);
    // The mode is set only when it changes, and the colours must follow it because setting a mode
    // resets them.
    if (m_list.m_nMode != mode) {
        m_list.SetListMode(mode);
        ApplyListColours();
    }
    content->ShowWindow(m_bContentVisible ? SW_SHOW : SW_HIDE);
    CRect client;
    GetClientRect(&client);
    if (m_templateId == kSideTemplate)
        LayoutSideBySide(client, RowHeight());
    else
        LayoutStacked(client, RowHeight());
    // Title and toolbar form the bar between two visible panes, so they disappear when one pane
    // has the area to itself; the side template keeps its toolbar.
    const bool bothPanes = m_bListVisible && m_bContentVisible;
    m_title.ShowWindow(bothPanes ? SW_SHOW : SW_HIDE);
    m_toolBar.ShowWindow(bothPanes || m_templateId == kSideTemplate ? SW_SHOW : SW_HIDE);
    m_title.Invalidate(TRUE);
}

// List on the left, bar and content on the right with a gap of 2. For a width of 600 the list
// takes 300, the right side starts at 302, the title is 600 - 302 - 112 = 186 wide and the toolbar
// starts at 488.
void CDlgKxInfoDataBrowse::LayoutSideBySide(const CRect& client, int rowHeight)
{
    const int half = client.Width() / 2;
    m_list.MoveWindow(0, 0, half, client.Height(), TRUE);
    const int x = half + 2;
    m_title.MoveWindow(x, 0, std::max(client.right - x - kToolBarWidth, 0), rowHeight + 3, TRUE);
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.MoveWindow(client.right - kToolBarWidth, 0, kToolBarWidth, rowHeight + 3, TRUE);
    m_pContent->Window()->MoveWindow(x, rowHeight + 3, client.right - x, client.Height() - rowHeight - 3, TRUE);
    m_list.SetColumnWidth(0, half - 20);
}

void CDlgKxInfoDataBrowse::LayoutStacked(const CRect& client, int rowHeight)
{
    CWnd* content = m_pContent->Window();
    if (!m_bListVisible) {
        content->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
        return;
    }
    int listHeight;
    // The stored height is used once. The flag survives layouts with a hidden list, which return
    // above, so the height still applies when the list first appears.
    if (m_bFirstLayout) {
        listHeight = m_placement.listHeight > 0 ? m_placement.listHeight : kPlacementKeys[kListHeightKey].fallback;
        m_bFirstLayout = 0;
    } else {
        // Later layouts read the height back from the control, which keeps the position a divider
        // drag has left.
        CRect list;
        m_list.GetWindowRect(&list);
        listHeight = list.Height();
    }
    if (!m_bContentVisible)
        listHeight = client.Height();
    m_list.MoveWindow(0, 0, client.Width(), listHeight, TRUE);
    // With a client height of 528, a list height of 100 and a row height of 18, the bar is 21 high
    // at 100 and the content runs from 121 for 407 pixels.
    const int bar = rowHeight + 3;
    m_title.MoveWindow(0, listHeight, std::max(client.Width() - kToolBarWidth, 0), bar, TRUE);
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.MoveWindow(client.Width() - kToolBarWidth, listHeight, kToolBarWidth, bar, TRUE);
    content->MoveWindow(0, listHeight + bar, client.Width(), std::max(client.Height() - listHeight - bar, 0), TRUE);
    SetColumnWidths(client.Width());
}

void CDlgKxInfoDataBrowse::SetColumnWidths(int listWidth)
{
    const int columns = int(m_sortDirections.size());
    if (columns <= 1) {
        m_list.SetColumnWidth(0, listWidth - 30);
        return;
    }
    const int unit = TextWidthUnit();
    for (int column = 1; column < columns; ++column)
        m_list.SetColumnWidth(column, 12 * unit);
    // The title column gets what the others leave: 500 - 30 - 2 * 96 = 278 for three columns and a
    // unit of 8. It never falls below 12 units.
    m_list.SetColumnWidth(0, std::max(listWidth - 30 - (columns - 1) * 12 * unit, 12 * unit));
}

// Fills just the areas the child windows may leave open: the toolbar strip, and the right half in
// the side template. Returning TRUE tells Windows that the erasing is done, which avoids flicker
// behind the panes.
BOOL CDlgKxInfoDataBrowse::OnEraseBkgnd(CDC* pDC)
{
    if (!m_title.GetSafeHwnd())
        return CQuorBaseDialog::OnEraseBkgnd(pDC);
    CRect client, title;
    GetClientRect(&client);
    m_title.GetWindowRect(&title);
    ScreenToClient(&title);
    pDC->FillSolidRect(title.right, title.top, kToolBarWidth, title.Height(), GetSysColor(COLOR_BTNFACE));
    if (m_templateId == kSideTemplate)
        pDC->FillSolidRect(client.Width() / 2, 0, client.Width() - client.Width() / 2, client.Height(),
                           GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CDlgKxInfoDataBrowse::OnMouseMove(UINT nFlags, CPoint point)
{
    if (IsStacked())
        m_divider.OnMouseMove(nFlags, &point);
    CQuorBaseDialog::OnMouseMove(nFlags, point);
}

void CDlgKxInfoDataBrowse::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click inside the embedded dialog makes its host view the current one before the click is
    // processed further.
    if (m_templateId == kEmbeddedTemplate && GetInfoBrowserHooks().makeHostViewCurrent)
        GetInfoBrowserHooks().makeHostViewCurrent(m_pHostView);
    if (IsStacked())
        m_divider.OnLButtonDown(nFlags, &point);
    CQuorBaseDialog::OnLButtonDown(nFlags, point);
}

void CDlgKxInfoDataBrowse::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (IsStacked())
        m_divider.OnLButtonUp(nFlags, &point);
    CQuorBaseDialog::OnLButtonUp(nFlags, point);
}

LRESULT CDlgKxInfoDataBrowse::OnDividerMoved(WPARAM, LPARAM lParam)
{
    // One distance is applied to all four windows: the list's far edge, the title and toolbar as a
    // whole, and the content's near edge, so the stack stays closed. LayoutStacked later picks up
    // the new list height from the control.
    const int delta = int(lParam);
    m_divider.MovePane(&m_list, delta, CPaneDividerTracker::kFarEdge, FALSE);
    m_divider.MovePane(&m_title, delta, CPaneDividerTracker::kWholePane, FALSE);
    m_divider.MovePane(&m_toolBar, delta, CPaneDividerTracker::kWholePane, FALSE);
    m_divider.MovePane(m_pContent->Window(), delta, CPaneDividerTracker::kNearEdge, FALSE);
    Invalidate(TRUE);
    return 0;
}

std::string CDlgKxInfoDataBrowse::StockName() const { return m_stock ? m_stock->GetName() : std::string(); }
StockCode CDlgKxInfoDataBrowse::StockCodeOrZero() const { return m_stock ? m_stock->code : StockCode{}; }

// ------------------------------------------------------------------ the pop-up

CDlgKxInfoDataBrowse* InfoMineBrowser() { return PopupHolder(); }

CDlgKxInfoDataBrowse* ShowInfoMineBrowser(CWnd* parent, const InfoListRequest& request)
{
    // There is one pop-up at a time, and a second call refills it. The result of new is not kept
    // because the constructor stores the dialog in the holder.
    if (!PopupHolder())
        new CDlgKxInfoDataBrowse(parent, &PopupHolder(), request.itemToSelect, CDlgKxInfoDataBrowse::kPopupTemplate);
    CDlgKxInfoDataBrowse* browser = PopupHolder();
    if (!browser || !browser->GetSafeHwnd())
        return nullptr;
    // Works on a copy, so the caller's request keeps its flag. Flag 1 makes the list take the
    // focus, and it also means that a 2 from the caller still fills the list.
    InfoListRequest focused = request;
    focused.flag = 1;
    browser->ShowItems(focused);
    if (browser->IsIconic())
        browser->AnimateShowWindow(SW_RESTORE);
    else
        browser->AnimateShowWindow(SW_SHOW);
    return browser;
}

LRESULT ForwardCommData(LPARAM notify, bool fromQuoteConnection)
{
    CDlgKxInfoDataBrowse* browser = PopupHolder();
    if (!browser || !browser->GetSafeHwnd())
        return 0;
    // The first parameter tells the source: 0 for the quote connection, 1 for any other.
    // SendMessage waits for the handler, so the notify data need only live until this call
    // returns. Without a pop-up the result is 0.
    return browser->SendMessage(g_msgQuorCommData, fromQuoteConnection ? 0 : 1, notify);
}
