/*
 * Runs the publishing dialog's window: it checks rights, sets up the controls, and turns button,
 * menu, timer and list messages into calls on the item list, the attachment set and the editor.
 * The constructor creates the window, OnInitDialog fills the form and sends the first requests,
 * and a 30-second timer then drives RefreshItems. The list rows stand for the items owned by
 * m_items, so both have to keep the same order and be emptied together. Teardown runs from
 * OnDestroy, which stops the timer and the data registration, to PostNcDestroy, which deletes the
 * object.
 */
#include "InfoSend.h"

#include "InfoServiceSend.h"
#include "SavedTitles.h"
#include "ServiceResources.h"

#include <InfoBrowserServices.h>
#include <InfoUserRights.h>
#include <RegisteredMessages.h>
#include <TextTools.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

namespace infosenddialog {

// Any one of the top four bits opens the dialog, but submitting needs one of the two in
// kSubmitRights. A rights word of 0x20000000 passes the first test, while 0x20000000 & 0x50000000
// is 0, so OnSubmitButton refuses.
constexpr uint32_t kMaintainRights = 0xF0000000u;
constexpr uint32_t kSubmitRights = 0x40000000u | 0x10000000u;
// The union of the five kStarFlags, bits 23 to 27. It lies just below the maintain bits, so both
// sets fit in one rights word without overlapping.
constexpr int32_t kStarBits = 0xF800000;
constexpr int32_t kStarFlags[5] = {0x800000, 0x1000000, 0x2000000, 0x4000000, 0x8000000};
constexpr int kTitleLimit = 63;
constexpr int kToolBarExtraWidth = 12;
constexpr char kNoMaintainRight[] = "你没有权限维护信息！！\r\n请与管理员联系！！";
constexpr char kNoSubmitRight[] = "抱歉！！你没有权限发布信息！！请与管理员联系！！";
constexpr const char* kActionRequests[] = {"Action=getservicedetail\r\n", "Action=getdepartment\r\n",
                                           "Action=getrankinfo\r\n"};

// Widths count capital A's in the dialog font, so the columns scale with it: at 8 pixels per A the
// title column is 400 pixels wide. The table has five rows because m_sortDirections has five
// entries and the column click clamps to 0..4.
struct ItemColumn {
    const char* heading;
    int widthInA;
};
constexpr ItemColumn kItemColumns[] = {
    {"标题列表", 50}, {"审核状态", 12}, {"退回状态", 12}, {"有效状态", 12}, {"营业部", 14}};

// The function below has the same name and hides this type from there on, so the table that uses
// the type has to stay above the function.
struct StatusColour {
    int32_t flag;  // 0: the flags are exactly 0
    COLORREF colour;
};
// The first matching row decides; anything else is drawn in kOtherColour.
constexpr StatusColour kStatusColours[] = {
    {0, RGB(63, 128, 255)}, {0x04, RGB(200, 200, 0)}, {0x01, RGB(0, 255, 100)}, {0x08, RGB(255, 0, 0)}};
constexpr COLORREF kOtherColour = RGB(0, 127, 255);
constexpr COLORREF kReturnedColour = RGB(255, 0, 0);
constexpr COLORREF kNoneReturnedColour = RGB(63, 128, 255);

// Row order is priority: flags 0x05 match the 0x04 row before the 0x01 row, and 0x09 matches 0x01
// before 0x08. Flags such as 0x10 match no row, not even the zero row, which needs all bits clear,
// and get kOtherColour, as does a missing item or entry.
COLORREF StatusColour(const InfoSendItem* item)
{
    if (!item || !item->Entry())
        return kOtherColour;
    const int32_t flags = EntryInt32(*item->Entry(), mineentry::kStatusFlags);
    for (const auto& each : kStatusColours)
        if (each.flag == 0 ? flags == 0 : (flags & each.flag) != 0)
            return each.colour;
    return kOtherColour;
}

}  // namespace infosenddialog

// Several buttons share their handler with a command id, such as IDOK with 33308, so a change to
// one of these handlers affects both routes. Answers from the connection arrive through the
// registered message and OnCommData.
IMPLEMENT_DYNAMIC(CInfoSend, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CInfoSend, CQuorBaseDialog)
    ON_CONTROL(BN_CLICKED, IDOK, &CInfoSend::OnSubmitButton)
    ON_COMMAND(33308, &CInfoSend::OnSubmitButton)
    ON_CONTROL(BN_CLICKED, IDC_SEND_AUDIT, &CInfoSend::OnAuditButton)
    ON_COMMAND(33312, &CInfoSend::OnAuditButton)
    ON_CONTROL(BN_CLICKED, IDC_SEND_CLEAR, &CInfoSend::OnClearContent)
    ON_COMMAND(33307, &CInfoSend::OnClearContent)
    ON_CONTROL(BN_CLICKED, IDC_SEND_EXPORT, &CInfoSend::OnExportFile)
    ON_COMMAND(33306, &CInfoSend::OnExportFile)
    ON_CONTROL(BN_CLICKED, IDC_SEND_IMPORT, &CInfoSend::OnNothing)
    ON_CONTROL(BN_CLICKED, IDC_SEND_ADD_ATTACHMENT, &CInfoSend::OnAddAttachment)
    ON_CONTROL(BN_CLICKED, IDC_SEND_DELETE_ATTACHMENT, &CInfoSend::OnDeleteAttachment)
    ON_COMMAND(33314, &CInfoSend::OnDeleteAttachment)
    ON_CONTROL(BN_CLICKED, IDC_SEND_DELETE_ALL, &CInfoSend::OnDeleteAllAttachments)
    ON_COMMAND(33315, &CInfoSend::OnDeleteAllAttachments)
    ON_CONTROL(BN_CLICKED, IDC_SEND_REFRESH, &CInfoSend::OnRefreshButton)
    ON_CONTROL(BN_CLICKED, IDC_SEND_VOID, &CInfoSend::VoidSelectedItem)
    ON_CONTROL(BN_CLICKED, IDC_SEND_AUTO_REFRESH, &CInfoSend::OnAutoRefresh)
    ON_COMMAND(ID_SEND_TOGGLE_TOOLBAR, &CInfoSend::OnToggleToolBar)
    ON_CONTROL(CBN_KILLFOCUS, IDC_SEND_TITLE, &CInfoSend::OnTitleKillFocus)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_SEND_ITEMS, &CInfoSend::OnItemListCustomDraw)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_SEND_ITEMS, &CInfoSend::OnItemListColumnClick)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_SEND_ATTACHMENTS, &CInfoSend::OnAttachmentColumnClick)
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &CInfoSend::OnListNotify)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CInfoSend::OnCommData)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

int OpenInfoSendDialog(CWnd* parent)
{
    // The constructor repeats this test but gives up silently, so the message to the user has to
    // come from here.
    if (!(uint32_t(GetInfoUserRights().rightsWord) & infosenddialog::kMaintainRights)) {
        AfxMessageBox(infosenddialog::kNoMaintainRight);
        return 0;
    }
    auto* dialog = new CInfoSend(parent);
    if (!dialog->GetSafeHwnd()) {
        delete dialog;
        return 0;
    }
    return dialog->AnimateShowWindow(SW_SHOW);
}

CInfoSend::CInfoSend(CWnd* parent) : CQuorBaseDialog(IDD_INFO_SEND, parent)
{
    RegisterInfoServiceResources();
    if (!(uint32_t(GetInfoUserRights().rightsWord) & infosenddialog::kMaintainRights))
        return;
    // Create runs OnInitDialog before it returns, so the controls exist by the time the window is
    // registered for connection data. The hook may be unset; OnDestroy makes the matching
    // unregister call.
    if (Create(IDD_INFO_SEND, parent))
        if (const auto& registerWindow = GetInfoBrowserHooks().registerCommDataWindow)
            registerWindow(m_hWnd);
}

CInfoSend::~CInfoSend()
{
    FreeItems();
    m_editor.reset();
}

// m_items holds raw owning pointers that the list rows also carry as item data. Rows still on
// screen must be deleted first, as OnRefreshButton does, or they would point at freed items.
void CInfoSend::FreeItems()
{
    for (InfoSendItem* item : m_items)
        delete item;
    m_items.clear();
}

// The base call comes first because it makes the template's controls available, and each combo has
// to be subclassed before it is filled or limited.
BOOL CInfoSend::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    const InfoUserRights& rights = GetInfoUserRights();
    std::string caption;
    GetWindowText(caption);
    SetWindowText((caption + "    账号:[" + QuoteLoginUserName() + "]名称[" + rights.userName + "]").c_str());
    m_titleCombo.SubclassDlgItem(IDC_SEND_TITLE, this);
    m_columnCombo.SubclassDlgItem(IDC_SEND_COLUMN, this);
    m_starCombo.SubclassDlgItem(IDC_SEND_STAR, this);
    m_roleCombo.SubclassDlgItem(IDC_SEND_AUTHOR_ROLE, this);
    m_departmentCombo.SubclassDlgItem(IDC_SEND_DEPARTMENT, this);
    m_returnedLink.SubclassDlgItem(IDC_SEND_RETURNED, this);
    m_titleCombo.LimitText(infosenddialog::kTitleLimit);
    LoadTitles();
    m_roleCombo.ResetContent();
    m_roleCombo.AddString("作者");
    m_roleCombo.AddString("编辑");
    m_roleCombo.SetCurSel(-1);
    m_nUserNumber = rights.userNumber;
    m_nDepartment = rights.departmentCode;
    // A snapshot taken once: OnSubmitButton tests this copy, whereas OnAuditButton reads the
    // current rights again. A change of rights while the dialog is open therefore reaches only the
    // latter.
    m_nPublishRights = uint32_t(rights.rightsWord) & infosenddialog::kMaintainRights;
    // Has to be set before FillStars, which hides the star combo when the rating is 0.
    m_nStarRating = rights.starRating;
    m_departmentCombo.EnableWindow(FALSE);
    FillStars();
    SetUpLists();
    m_authorKey.Reset();
    m_linkedKey.Reset();
    if (!CreateEditor()) {
        ::MessageBox(m_hWnd, "Error creating CHtmlEditor", "Error", MB_OK | MB_ICONSTOP);
        DestroyWindow();
        return FALSE;
    }
    // OnAutoRefresh reads this box to decide whether to start the timer, so it is checked before
    // that call.
    CheckDlgButton(IDC_SEND_AUTO_REFRESH, BST_CHECKED);
    CenterWindow();
    OnAutoRefresh();
    // The columns, departments and ranks come only as answers to these.
    for (const char* action : infosenddialog::kActionRequests)
        SendActionText(action, RequesterKey());
    return TRUE;
}

void CInfoSend::LoadTitles()
{
    m_savedTitles = LoadSavedTitles();
    ShowTitles();
}

// Rebuilds the drop-down from m_savedTitles without losing what the user has typed. ResetContent
// and SetCurSel(-1) both clear the edit field, so the text is read before them and put back last.
void CInfoSend::ShowTitles()
{
    const std::string text = [this] {
        std::string current;
        m_titleCombo.GetWindowText(current);
        return current;
    }();
    m_titleCombo.ResetContent();
    for (const std::string& title : m_savedTitles)
        m_titleCombo.AddString(title.c_str());
    m_titleCombo.SetCurSel(-1);
    m_titleCombo.SetWindowText(text.c_str());
}

// Stores the title when the field loses focus; a blank one is neither stored nor changed.
void CInfoSend::OnTitleKillFocus()
{
    std::string title;
    m_titleCombo.GetWindowText(title);
    title = TrimBlanks(title);
    if (title.empty())
        return;
    m_savedTitles = AddSavedTitle(m_savedTitles, title);
    StoreSavedTitles(m_savedTitles);
    ShowTitles();
    // ShowTitles has just restored the untrimmed text, so the trimmed title is written over it.
    m_titleCombo.SetWindowText(title.c_str());
}

// Maps each star flag to its position and label, 0x800000 to 0 up to 0x8000000 to 4. If the user's
// highest flag is 0x2000000, index 2 goes to the combo; a user without a star flag finds no entry
// and gets index 0.
void CInfoSend::FillStars()
{
    m_stars.RemoveAll();
    for (int i = 0; i < 5; ++i)
        m_stars[infosenddialog::kStarFlags[i]] = infoservice::CodeMapEntry(i, RankStarLabels[i]);
    const int32_t highest = GetHighestStarFlag(GetInfoUserRights().rightsWord & infosenddialog::kStarBits);
    const infoservice::CodeMapEntry* entry = m_stars.Lookup(highest);
    FillComboFromCodeMap(m_stars, &m_starCombo, entry ? entry->index : 0, false);
    // The combo is filled even when hidden, so code that reads it still finds its entries.
    if (!m_nStarRating) {
        GetDlgItem(IDC_SEND_STAR_CAPTION)->ShowWindow(SW_HIDE);
        m_starCombo.ShowWindow(SW_HIDE);
    }
}

void CInfoSend::SetUpLists()
{
    // A fresh device context does not carry the dialog's font, so the font is selected before
    // measuring. The old one goes back before the context is released, and the minimum of 1 keeps
    // the column widths above zero.
    CWindowDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    const int widthOfA = std::max(1, int(dc.GetTextExtent("A").cx));
    dc.SelectObject(old);

    m_attachmentList.m_nModeBitmap = IDB_INFO_SEND_IMAGES;
    m_attachmentList.SubclassDlgItem(IDC_SEND_ATTACHMENTS, this);
    m_attachmentList.SetListMode(22);
    m_attachmentList.SetExtendedStyle(m_attachmentList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    m_attachmentList.GetClientRect(&client);
    m_attachmentList.InsertColumn(0, "附件列表", LVCFMT_LEFT, client.Width() - 30);
    // Binding comes before the removal, so that the removal also empties the visible list and sets
    // the byte total to 0.
    m_attachments.BindList(&m_attachmentList);
    m_attachments.RemoveAllAttachments();

    m_itemList.m_nModeBitmap = IDB_INFO_SEND_IMAGES;
    m_itemList.SubclassDlgItem(IDC_SEND_ITEMS, this);
    m_itemList.SetListMode(21);
    m_itemList.SetExtendedStyle(m_itemList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_itemList.SetBkColor(RGB(255, 255, 255));
    m_sortDirections.fill(0);
    int column = 0;
    for (const auto& each : infosenddialog::kItemColumns)
        m_itemList.InsertColumn(column++, each.heading, LVCFMT_LEFT, each.widthInA * widthOfA);
}

// The template's placeholder control only supplies the editor's position: its rectangle is
// converted from screen to client coordinates and the control is hidden. The tool-bar strip takes
// the 28 pixels above, so an editor top of 100 gives a strip from 72 to 100.
bool CInfoSend::CreateEditor()
{
    CWnd* placeholder = GetDlgItem(IDC_SEND_EDITOR);
    if (!placeholder)
        return false;
    placeholder->GetWindowRect(&m_rcEditor);
    ScreenToClient(&m_rcEditor);
    placeholder->ShowWindow(SW_HIDE);
    m_rcToolBar = CRect(m_rcEditor.left, m_rcEditor.top - kToolBarHeight,
                        m_rcEditor.right + infosenddialog::kToolBarExtraWidth, m_rcEditor.top);
    m_rcToolBar.right = std::min(m_rcToolBar.right, m_rcEditor.right);
    m_editor = MakeInfoSendEditor();
    if (!m_editor || !m_editor->Create(this, m_rcEditor, m_rcToolBar)) {
        // Dropping a half-created editor keeps the rule that a non-null m_editor has been created
        // successfully, which is what the other handlers test for.
        m_editor.reset();
        return false;
    }
    if (CWnd* toolBar = m_editor->ToolBarWindow())
        toolBar->SetFont(GetFont());
    return true;
}

bool CInfoSend::ToolBarShown() const { return !m_bToolBarHidden; }

void CInfoSend::OnToggleToolBar()
{
    if (!m_editor)
        return;
    m_bToolBarHidden = !m_bToolBarHidden;
    // Starts from the stored rectangle, which is never altered, so repeated toggling cannot drift:
    // a top of 100 becomes 72 with the strip hidden and 100 again with it shown.
    CRect editor = m_rcEditor;
    if (m_bToolBarHidden)
        editor.top -= kToolBarHeight;
    if (CWnd* toolBar = m_editor->ToolBarWindow())
        toolBar->ShowWindow(m_bToolBarHidden ? SW_HIDE : SW_SHOW);
    if (CWnd* window = m_editor->EditorWindow())
        window->MoveWindow(&editor);
}

void CInfoSend::OnSubmitButton()
{
    if (m_nPublishRights & infosenddialog::kSubmitRights)
        Submit();
    else
        AfxMessageBox(infosenddialog::kNoSubmitRight);
}

void CInfoSend::OnAuditButton()
{
    if (!(uint32_t(GetInfoUserRights().rightsWord) & infosenddialog::kMaintainRights))
        AfxMessageBox(infosenddialog::kNoMaintainRight);
}

void CInfoSend::OnClearContent()
{
    if (m_editor)
        m_editor->LoadEmptyDocument();
}

void CInfoSend::OnExportFile()
{
    if (m_editor)
        m_editor->SaveDocument();
}

void CInfoSend::OnNothing() {}

void CInfoSend::OnAddAttachment() { m_attachments.AddAttachment(this); }
void CInfoSend::OnDeleteAttachment() { m_attachments.DeleteSelectedAttachments(); }
void CInfoSend::OnDeleteAllAttachments() { m_attachments.RemoveAllAttachments(); }

void CInfoSend::OnRefreshButton()
{
    // The rows go before the items, because their item data points at the objects that FreeItems
    // deletes.
    m_itemList.DeleteAllItems();
    FreeItems();
    RefreshItems();
}

// The window's key serves as timer id, and -1 in m_nTimer means that no timer runs. Calling this
// again while the box is checked replaces the timer under the same id instead of adding a second
// one.
void CInfoSend::OnAutoRefresh()
{
    if (IsDlgButtonChecked(IDC_SEND_AUTO_REFRESH) == BST_CHECKED) {
        m_nTimer = SetTimer(UINT_PTR(RequesterKey()), kAutoRefreshMs, nullptr);
        CheckDlgButton(IDC_SEND_AUTO_LOAD, BST_CHECKED);
    } else if (m_nTimer != UINT_PTR(-1)) {
        KillTimer(m_nTimer);
        m_nTimer = UINT_PTR(-1);
    }
}

void CInfoSend::OnTimer(UINT_PTR id)
{
    // KillTimer does not remove a WM_TIMER that is already queued. Such a late tick finds m_nTimer
    // at -1 and goes to the base class instead of refreshing.
    if (id == UINT_PTR(RequesterKey()) && m_nTimer == id) {
        // Without a connection the ticks tell the user once, not every 30 s
        // (nor again from inside the box's own message loop).
        const bool connected = HasSiteConnection();
        if (!connected && m_bNoConnectionTold)
            return;
        // The first tick without a connection sets the flag and still refreshes, and later ones
        // return above. A tick with a connection clears the flag, so the next loss is told again.
        m_bNoConnectionTold = !connected;
        RefreshItems();
    } else
        CQuorBaseDialog::OnTimer(id);
}

void CInfoSend::OnItemListCustomDraw(NMHDR* notify, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(notify);
    // Asks for a notification per row; without this answer the item stage below would never
    // arrive.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        // The row number indexes m_items directly, so a sort has to reorder both alike or the
        // colours land on the wrong rows. A row past the end is drawn as a missing item.
        const size_t row = size_t(draw->nmcd.dwItemSpec);
        draw->clrTextBk = RGB(255, 255, 255);
        draw->clrText = infosenddialog::StatusColour(row < m_items.size() ? m_items[row] : nullptr);
    }
    *result = CDRF_DODEFAULT;
}

// Clicking column 1 twice sorts with direction 0, then 1. A click on another column clears that
// memory, so column 1 starts at 0 again.
void CInfoSend::OnItemListColumnClick(NMHDR* notify, LRESULT* result)
{
    const int column = std::clamp(reinterpret_cast<const NMLISTVIEW*>(notify)->iSubItem, 0, 4);
    const uint8_t direction = m_sortDirections[size_t(column)];
    SortItems(column, direction);
    m_sortDirections.fill(0);
    m_sortDirections[size_t(column)] = direction ? 0 : 1;
    *result = 1;
}

void CInfoSend::OnAttachmentColumnClick(NMHDR*, LRESULT* result) { *result = 0; }

void CInfoSend::UpdateReturnedIndicator()
{
    const auto returned = std::count_if(m_items.begin(), m_items.end(), [](const InfoSendItem* item) {
        // The comparison is for equality: an item with a further flag beside kReturned is not
        // counted.
        return item->Entry() && EntryInt32(*item->Entry(), mineentry::kStatusFlags) == itemstatus::kReturned;
    });
    if (returned > 0) {
        m_returnedLink.SetTextColor(infosenddialog::kReturnedColour);
        m_returnedLink.SetWindowText(kx::Format("存在退回资讯  [个数:%d]", int(returned)).c_str());
    } else {
        m_returnedLink.SetTextColor(infosenddialog::kNoneReturnedColour);
        m_returnedLink.SetWindowText("没有退回资讯.");
    }
}

HBRUSH CInfoSend::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The returned-items link keeps its own colours.
    if (pWnd && m_returnedLink.GetSafeHwnd() && pWnd->GetSafeHwnd() == m_returnedLink.GetSafeHwnd())
        return m_returnedLink.CtlColor(pDC, nCtlColor);
    return CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Clears the title, the text and the attachments; the column, star, role and department choices
// stay.
void CInfoSend::ClearForm()
{
    m_titleCombo.SetWindowText("");
    OnClearContent();
    m_attachments.RemoveAllAttachments();
}

void CInfoSend::OnDestroy()
{
    // The editor, the timer and the registration are all released while m_hWnd is still valid,
    // since the last two need the handle.
    m_editor.reset();
    if (m_nTimer != UINT_PTR(-1))
        KillTimer(m_nTimer);
    m_nTimer = UINT_PTR(-1);
    if (const auto& unregisterWindow = GetInfoBrowserHooks().unregisterCommDataWindow)
        unregisterWindow(m_hWnd);
    CQuorBaseDialog::OnDestroy();
}

// A modeless dialog has to be destroyed; the usual cancel handling would only end a modal loop and
// hide the window.
void CInfoSend::OnCancel() { DestroyWindow(); }

// The last call the window makes on the object. No member may be touched after the delete, and the
// dialog must have been allocated with new.
void CInfoSend::PostNcDestroy()
{
    CQuorBaseDialog::PostNcDestroy();
    delete this;
}
