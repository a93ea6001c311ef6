// Dialogs from templates with their standard controls, driven by simulated input.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "ControlPeer.h"
#include "GuiTestSupport.h"
#include "kxplat/Button.h"
#include "kxplat/ComboBox.h"
#include "kxplat/DataExchange.h"
#include "kxplat/ListCtrl.h"
#include "kxplat/HeaderCtrl.h"
#include "kxplat/MessageBox.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Progress.h"
#include "kxplat/RichEdit.h"
#include "kxplat/ScrollBar.h"
#include "kxplat/Slider.h"
#include "kxplat/SpinButton.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/TabCtrl.h"
#include "kxplat/TreeCtrl.h"

namespace {

// The three radio buttons take consecutive ids, 1002 to 1004, because CheckRadioButton and
// GetCheckedRadioButton work on an id range.
enum : UINT { kTemplate = 9100, kEdit = 1001, kRadio1 = 1002, kRadio2, kRadio3, kCheck = 1005, kCombo = 1006,
              kList = 1007, kListView = 1008, kStatic = 1009, kGroup = 1010, kTree = 1011, kTab = 1012,
              kProgress = 1013, kSlider = 1014, kSpinBuddy = 1015, kSpin = 1016, kScroll = 1017, kDate = 1018,
              kHeader = 1019, kRich = 1020 };

KxDialogResource EveryControl()
{
    KxDialogResource d;
    d.id = kTemplate;
    d.caption = "控件";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 360;
    d.cy = 200;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Positions and sizes are in dialog units, and the order matters. WS_GROUP on the first radio
    // button opens the group and WS_GROUP on the check box closes it. The spin control follows its
    // edit directly because UDS_AUTOBUDDY takes the preceding control as buddy.
    d.items = {
        {"Static", kStatic, "名称:", 7, 9, 30, 8, child | SS_LEFT},
        {"Edit", kEdit, "", 40, 7, 100, 12, child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Button", kGroup, "周期", 7, 24, 120, 50, child | BS_GROUPBOX},
        {"Button", kRadio1, "日线", 14, 36, 50, 10, child | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {"Button", kRadio2, "周线", 14, 48, 50, 10, child | BS_AUTORADIOBUTTON},
        {"Button", kRadio3, "月线", 14, 60, 50, 10, child | BS_AUTORADIOBUTTON},
        {"Button", kCheck, "复权", 140, 26, 60, 10, child | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"ComboBox", kCombo, "", 150, 7, 100, 60, child | WS_TABSTOP | CBS_DROPDOWNLIST},
        {"ListBox", kList, "", 140, 40, 100, 30, child | WS_BORDER | LBS_NOTIFY},
        {"SysListView32", kListView, "", 7, 80, 180, 45, child | WS_BORDER | LVS_REPORT | LVS_SINGLESEL},
        {"SysTreeView32", kTree, "", 260, 7, 90, 60, child | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT},
        {"SysTabControl32", kTab, "", 260, 72, 90, 40, child},
        {"SysHeader32", kHeader, "", 195, 80, 60, 12, child | HDS_BUTTONS},
        {"SysDateTimePick32", kDate, "", 195, 96, 60, 12, child | WS_TABSTOP},
        {"RichEdit20A", kRich, "", 260, 118, 90, 36, child | WS_BORDER | ES_MULTILINE | ES_READONLY},
        {"msctls_progress32", kProgress, "", 7, 132, 120, 10, child},
        {"msctls_trackbar32", kSlider, "", 7, 146, 120, 18, child | TBS_AUTOTICKS},
        {"Edit", kSpinBuddy, "", 140, 132, 40, 12, child | WS_BORDER | ES_NUMBER},
        {"msctls_updown32", kSpin, "", 180, 132, 10, 12, child | UDS_AUTOBUDDY | UDS_SETBUDDYINT},
        {"ScrollBar", kScroll, "", 140, 150, 100, 10, child | SBS_HORZ},
        {"Button", IDOK, "确定", 300, 160, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消", 300, 178, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON},
    };
    return d;
}

// Records the notifications its controls send.
class TestDialog : public CDialog {
public:
    struct Note {
        UINT message;
        UINT id;
        UINT code;
        NMLISTVIEW listView{};
        // The initial -2 differs from CB_ERR (-1), so a note that never asked the combo box can be
        // told from one that found no selection.
        int comboSelection = -2;  // read while CBN_SELCHANGE is handled
    };
    std::vector<Note> notes;
    std::string name;
    char shortName[64] = {};
    int period = 0;
    // When set, it runs from a posted message after OnInitDialog, which lets a test act inside
    // DoModal.
    std::function<void(TestDialog&)> onShown;
    // Opens the base class's template id to tests, which must set it before DoModal because
    // TestDialog has no constructor that takes one.
    UINT& m_templateId = m_nIDTemplate;

    // Gives the oldest match. The pointer is into notes, so it goes stale when a further
    // notification is recorded or the list is cleared.
    const Note* Find(UINT id, UINT code) const
    {
        for (const Note& n : notes)
            if (n.id == id && n.code == code)
                return &n;
        return nullptr;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The same edit fills both a string and a fixed buffer, so one UpdateData(TRUE) shows the
        // whole text beside the shortened one. In the other direction shortName is written last
        // and its text stays in the edit.
        DDX_Text(pDX, kEdit, name);
        DDX_Text(pDX, kEdit, shortName);
        // Stores the zero-based place in the group, not the id: with kRadio2 checked, period
        // becomes 1.
        DDX_Radio(pDX, kRadio1, period);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Posted rather than called, so onShown runs from the message loop after initialisation is
        // over. A key press or EndDialog in it then meets a dialog that is fully set up.
        if (onShown)
            PostMessage(WM_APP);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP && onShown) {
            onShown(*this);
            return 0;
        }
        if (message == WM_COMMAND && lParam) {
            notes.push_back({message, LOWORD(wParam), HIWORD(wParam)});
            // The selection is read while the message is being handled. Reading it later would not
            // show whether the new index was already in place when the parent was told.
            if (LOWORD(wParam) == kCombo && HIWORD(wParam) == CBN_SELCHANGE)
                notes.back().comboSelection = int(SendDlgItemMessage(kCombo, CB_GETCURSEL));
        }
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            Note note{message, UINT(header->idFrom), header->code};
            // Only this code's record is read as NMLISTVIEW. Other notifications carry other
            // records, possibly shorter, so just their header fields are kept.
            if (header->code == LVN_ITEMCHANGED)
                note.listView = *reinterpret_cast<const NMLISTVIEW*>(lParam);
            notes.push_back(note);
        }
        // The note is stored before the default handling, so it exists even when that handling
        // closes the dialog.
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table_.module = "ControlsTest";
        table_.dialogs = {EveryControl()};
        KxRegisterResources(&table_);
    }
    void TearDown() override { KxUnregisterResources(&table_); }

    // The centre of a control in the dialog's client coordinates.
    static CPoint CentreOf(CDialog& dialog, UINT id)
    {
        CRect rect;
        dialog.GetDlgItem(int(id))->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect.CenterPoint();
    }

    // Registered by address in SetUp, so it has to stay in place until TearDown has unregistered
    // it.
    KxResourceTable table_;
};

TEST_F(DialogTest, EveryControlRendersAtItsDialogUnitPlace)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(kCombo));
    combo->AddString("上证");
    combo->AddString("深证");
    combo->SetCurSel(0);
    dialog.SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("600000"));
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(kListView));
    list->InsertColumn(0, "代码", LVCFMT_LEFT, 80);
    list->InsertColumn(1, "名称", LVCFMT_LEFT, 80);
    list->InsertItem(0, "600000");
    list->SetItemText(0, 1, "蒲帆银行");
    dialog.SetDlgItemText(kEdit, "蒲帆");
    dialog.CheckRadioButton(kRadio1, kRadio3, kRadio2);
    auto* tree = static_cast<CTreeCtrl*>(dialog.GetDlgItem(kTree));
    // The returned handle is the parent of the next item, and it needs that child before Expand
    // has anything to show.
    const HTREEITEM market = tree->InsertItem("沪市");
    tree->InsertItem("A股", market);
    tree->InsertItem("深市");
    tree->Expand(market, TVE_EXPAND);
    auto* tabs = static_cast<CTabCtrl*>(dialog.GetDlgItem(kTab));
    tabs->InsertItem(0, "行情");
    tabs->InsertItem(1, "资讯");
    auto* header = static_cast<CHeaderCtrl*>(dialog.GetDlgItem(kHeader));
    for (const char* title : {"代码", "现价"}) {
        HDITEM item;
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.pszText = const_cast<char*>(title);
        item.cxy = 45;
        header->InsertItem(header->GetItemCount(), &item);
    }
    auto* rich = static_cast<CRichEditCtrl*>(dialog.GetDlgItem(kRich));
    CHARFORMAT red;
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(220, 0, 0);
    rich->SetSelectionCharFormat(red);
    rich->ReplaceSel("涨 +1.5%");
    static_cast<CProgressCtrl*>(dialog.GetDlgItem(kProgress))->SetPos(60);
    static_cast<CSliderCtrl*>(dialog.GetDlgItem(kSlider))->SetPos(30);
    static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(kSpin))->SetPos32(5);
    SCROLLINFO scroll;
    scroll.fMask = SIF_ALL;
    scroll.nMax = 99;
    scroll.nPage = 20;
    scroll.nPos = 40;
    static_cast<CScrollBar*>(dialog.GetDlgItem(kScroll))->SetScrollInfo(&scroll);
    // Showing the dialog and running the pending messages lets layout and painting finish before
    // positions are read and the picture is taken.
    dialog.ShowWindow(SW_SHOW);
    KxPumpPendingMessages();

    const KxDialogResource& t = table_.dialogs[0];
    // Compares each control's real rectangle, brought into client coordinates, with the pixels
    // computed from its template entry.
    for (const KxDialogItem& item : t.items) {
        const CRect expected = KxDialogItemPixels(t, item);
        CRect actual;
        dialog.GetDlgItem(int(item.id))->GetWindowRect(&actual);
        dialog.ScreenToClient(&actual);
        if (item.className == "ComboBox") {
            // A combo box is as tall as its field; the template height includes the list.
            EXPECT_EQ(actual.TopLeft(), expected.TopLeft());
            EXPECT_EQ(actual.Width(), expected.Width());
            EXPECT_LT(actual.Height(), expected.Height());
            EXPECT_GT(actual.Height(), 12);
            continue;
        }
        EXPECT_EQ(actual, expected) << item.className << " " << item.id;
    }
    const auto shot = kxtest::CaptureWindow(dialog.m_hWnd);
    ASSERT_NE(shot, nullptr);
    shot->SavePng("every-control-dialog");
    // Labels sit on the dialog's 3D face (the dialog answers WM_CTLCOLORSTATIC);
    // the edit's field is white.
    CRect client;
    dialog.GetClientRect(&client);
    // The capture includes the frame and caption. Side borders are taken as equal, the bottom
    // border as wide as a side, and what is left above is caption. A 606 by 430 capture of a 600
    // by 400 client area gives frame 3 and origin (3, 27).
    const int frame = (shot->Width() - client.Width()) / 2;
    const CPoint origin(frame, shot->Height() - client.Height() - frame);
    // Measures from the bottom right corner of the control, which keeps the sample away from text
    // that starts at the left. The edit uses a larger distance to get inside its border.
    const auto pixelAt = [&](UINT id, int fromRight, int fromBottom) {
        CRect rect;
        dialog.GetDlgItem(int(id))->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return shot->Pixel(origin.x + rect.right - fromRight, origin.y + rect.bottom - fromBottom);
    };
    EXPECT_EQ(pixelAt(kStatic, 2, 2), COLORREF(::GetSysColor(COLOR_3DFACE)));
    EXPECT_EQ(pixelAt(kEdit, 6, 6), RGB(255, 255, 255));
    dialog.DestroyWindow();
}

// A modeless top-level dialog opens centred over its owner unless its
// template gives it a place.
TEST(DialogPlace, AnUnplacedModelessDialogOpensOverItsOwner)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, HWND(), 0));
    CRect over;
    owner.GetWindowRect(&over);
    const struct {
        short x, y;
        // A template place of (0, 0) counts as no place, so that dialog is centred; (10, 20) is a
        // real place and must be kept.
        bool centred;
    } cases[] = {{0, 0, true}, {10, 20, false}};
    for (const auto& c : cases) {
        KxDialogResource d;
        d.caption = "无位置";
        d.style = WS_POPUP | WS_CAPTION;
        d.fontFace = "宋体";
        d.x = c.x, d.y = c.y, d.cx = 100, d.cy = 50;
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(d, &owner));
        CRect placed;
        dialog.GetWindowRect(&placed);
        const CPoint offset = placed.CenterPoint() - over.CenterPoint();
        // One pixel of difference is allowed because halving an odd width or height rounds.
        EXPECT_EQ(std::abs(offset.x) <= 1 && std::abs(offset.y) <= 1, c.centred) << c.x;
        dialog.DestroyWindow();
    }
    owner.DestroyWindow();
}

TEST_F(DialogTest, ClickingARadioButtonNotifiesAndUnchecksItsGroup)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    dialog.ShowWindow(SW_SHOW);
    dialog.CheckRadioButton(kRadio1, kRadio3, kRadio1);
    // The check box comes right after the radio buttons in the template, so its state shows
    // whether unchecking stops at the group's end.
    dialog.CheckDlgButton(kCheck, BST_CHECKED);
    // The first button was checked by the program, so the click has to move the mark and not
    // merely set one.
    kxtest::Click(dialog.m_hWnd, CentreOf(dialog, kRadio3));
    ASSERT_NE(dialog.Find(kRadio3, BN_CLICKED), nullptr);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadio1), BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadio2), BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRadio3), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), BST_CHECKED) << "the check box is outside the group";
    EXPECT_EQ(dialog.GetCheckedRadioButton(kRadio1, kRadio3), int(kRadio3));
    dialog.DestroyWindow();
}

TEST_F(DialogTest, ChoosingAComboItemGivesSelChangeWithTheNewIndex)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(kCombo));
    for (const char* s : {"上证", "深证", "创业板"})
        combo->AddString(s);
    combo->SetCurSel(0);
    EXPECT_EQ(dialog.Find(kCombo, CBN_SELCHANGE), nullptr) << "a program's choice does not notify";
    dialog.ShowWindow(SW_SHOW);
    combo->SetFocus();
    EXPECT_NE(dialog.Find(kCombo, CBN_SETFOCUS), nullptr) << "taking the focus notifies";
    dialog.GetDlgItem(kEdit)->SetFocus();
    EXPECT_NE(dialog.Find(kCombo, CBN_KILLFOCUS), nullptr);
    // The cast gives null if the control is built on some other widget, which the next line
    // catches before the widget is used.
    auto* widget = qobject_cast<QComboBox*>(kx::controls::ControlPeer::Of(combo->m_hWnd)->view());
    ASSERT_NE(widget, nullptr);
    // Drops the notes from the focus changes, so the notifications found below belong to the click
    // and the keys.
    dialog.notes.clear();
    // A click opens the list; two steps down and Enter choose the third row.
    kxtest::Click(dialog.m_hWnd, CentreOf(dialog, kCombo));
    ASSERT_NE(dialog.Find(kCombo, CBN_DROPDOWN), nullptr);
    EXPECT_TRUE(combo->GetDroppedState());
    QAbstractItemView* popup = widget->view();
    // The keys go straight to the open list's view. Starting at row 0, two Downs reach row 2 and
    // Return accepts it.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &press);
    }
    KxPumpPendingMessages();
    const auto* note = dialog.Find(kCombo, CBN_SELCHANGE);
    ASSERT_NE(note, nullptr);
    // This is the index stored during the notification; the next line checks that it still holds
    // afterwards.
    EXPECT_EQ(note->comboSelection, 2) << "the new index is there while the parent handles it";
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_NE(dialog.Find(kCombo, CBN_CLOSEUP), nullptr);
    EXPECT_FALSE(combo->GetDroppedState());
    std::string text;
    combo->GetLBText(2, text);
    EXPECT_EQ(text, "创业板");
    dialog.DestroyWindow();
}

TEST_F(DialogTest, SelectingAListViewRowGivesItemChangedWithOldAndNewStates)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    dialog.ShowWindow(SW_SHOW);
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(kListView));
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, "代码", LVCFMT_LEFT, 80);
    list->InsertColumn(1, "名称", LVCFMT_LEFT, 80);
    for (int i = 0; i < 2; ++i)
        list->InsertItem(i, i ? "000001" : "600000");
    // Gives row 1 a recognisable value, which must come back as lParam in the change notification.
    list->SetItemData(1, 77);
    KxPumpPendingMessages();
    auto* tree = static_cast<QTreeWidget*>(kx::controls::ControlPeer::Of(list->m_hWnd)->view());
    // Takes the row's place from the widget itself, so the click does not depend on header or row
    // heights. The centre goes from the list's viewport to the dialog's widget, then to the screen
    // by adding the window's corner, and last to client coordinates.
    const QRect row = tree->visualItemRect(tree->topLevelItem(1));
    const QPoint inDialog = tree->viewport()->mapTo(KxWidgetOf(dialog.m_hWnd), row.center());
    CRect window;
    dialog.GetWindowRect(&window);
    CPoint client(window.left + inDialog.x(), window.top + inDialog.y());
    dialog.ScreenToClient(&client);
    kxtest::Click(dialog.m_hWnd, client);

    // Find returns the oldest note, so a change reported while the list was being filled would be
    // the one checked here and would fail the test.
    const auto* changed = dialog.Find(kListView, LVN_ITEMCHANGED);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->listView.iItem, 1);
    EXPECT_EQ(changed->listView.uChanged, UINT(LVIF_STATE));
    // Selected in the new state but not in the old one: the pair shows a transition, not just a
    // row that is selected.
    EXPECT_TRUE(changed->listView.uNewState & LVIS_SELECTED);
    EXPECT_FALSE(changed->listView.uOldState & LVIS_SELECTED);
    EXPECT_EQ(changed->listView.lParam, 77);
    EXPECT_NE(dialog.Find(kListView, NM_CLICK), nullptr);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list->GetSelectionMark(), 1);
    dialog.DestroyWindow();
}

TEST_F(DialogTest, EnterEndsAModalDialogWithOkAfterUpdateDataAndEscWithCancel)
{
    const struct {
        UINT key;
        INT_PTR result;
        const char* name;
        int period;
    } cases[] = {{VK_RETURN, IDOK, "蒲帆银行", 1}, {VK_ESCAPE, IDCANCEL, "", 0}};
    // Both cases make the same edits in the dialog. Enter must carry them into the members, with
    // period 1 for the second radio button, while Esc must leave the members as they were, empty
    // and 0.
    for (const auto& c : cases) {
        // A new dialog for each key, so the text taken over by Enter cannot be mistaken for a
        // result of Esc.
        TestDialog dialog;
        dialog.m_templateId = kTemplate;
        const UINT key = c.key;
        dialog.onShown = [key](TestDialog& d) {
            d.SetDlgItemText(kEdit, "蒲帆银行");
            d.CheckRadioButton(kRadio1, kRadio3, kRadio2);
            // Pressed from inside the running modal dialog; it is what makes DoModal below return.
            kxtest::PressKey(d.m_hWnd, key);
        };
        EXPECT_EQ(dialog.DoModal(), c.result) << c.key;
        EXPECT_EQ(dialog.name, c.name);
        EXPECT_EQ(dialog.period, c.period);
        EXPECT_FALSE(dialog.m_hWnd) << "the modal dialog is gone afterwards";
    }
}

TEST_F(DialogTest, TextIntoA64ByteBufferIsCutOnAWholeGbkCharacter)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    // 'a' then 40 two-byte characters: 81 bytes, byte 63 would split one.
    std::string text = "a";
    for (int i = 0; i < 40; ++i)
        text += "中";
    dialog.SetDlgItemText(kEdit, text.c_str());
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.name, text);
    // The buffer holds 63 bytes and the terminator. One letter and 31 two-byte characters make
    // exactly 63, so nothing is split.
    EXPECT_EQ(std::string(dialog.shortName), text.substr(0, 63));
    EXPECT_EQ(strlen(dialog.shortName), 63u);

    dialog.SetDlgItemText(kEdit, "aa中中");  // fits: copied whole
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_STREQ(dialog.shortName, "aa中中");
    // Two letters shift the characters by one byte: 30 of them end at 62 bytes, and the 31st would
    // need bytes 62 and 63, where byte 63 belongs to the terminator.
    std::string even = "ab";
    for (int i = 0; i < 40; ++i)
        even += "中";
    dialog.SetDlgItemText(kEdit, even.c_str());
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(strlen(dialog.shortName), 62u) << "the character across the end is left out";
    dialog.DestroyWindow();
}

// Counts timer ticks and posted messages of a window outside the dialog.
class BusyWnd : public CWnd {
public:
    int ticks = 0;
    int posted = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER)
            ++ticks;
        // WM_APP + 1 keeps this apart from WM_APP, which TestDialog uses to run onShown.
        if (message == WM_APP + 1)
            ++posted;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(DialogTest, AModalDialogDoesNotBlockOtherWindowsTimersAndPostedMessages)
{
    BusyWnd other;
    ASSERT_TRUE(other.CreateMessageWindow());
    other.SetTimer(1, 10);
    TestDialog dialog;
    dialog.m_templateId = kTemplate;
    // Runs while DoModal is active. It posts to the other window, then pumps until that message
    // and three ticks have arrived, or five seconds have passed, and only then ends the dialog.
    dialog.onShown = [&](TestDialog& d) {
        other.PostMessage(WM_APP + 1);
        KxPumpMessagesUntil([&] { return other.ticks >= 3 && other.posted == 1; }, 5000);
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Further ticks may arrive before the dialog has closed, so the count has only a lower bound.
    // The posted message must arrive exactly once.
    EXPECT_GE(other.ticks, 3);
    EXPECT_EQ(other.posted, 1);
}

}  // namespace

namespace {

// A dialog that colours its label and hears its slider through message-map entries.
class ColourDialog : public CDialog {
public:
    // A member because OnCtlColor hands out its handle: the brush must exist for as long as the
    // label may be painted.
    CBrush yellow;
    std::vector<std::pair<UINT, CWnd*>> scrolls;
    // Starts at a value that is no CTLCOLOR_ kind, so a handler that was never called for the
    // label shows up in the test.
    UINT askedKind = 99;

    ColourDialog() { yellow.CreateSolidBrush(RGB(255, 255, 0)); }

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        // Only the label gets its own colours; the other controls keep the base class's answer.
        if (pWnd && pWnd->GetDlgCtrlID() == int(kStatic)) {
            askedKind = nCtlColor;
            pDC->SetTextColor(RGB(0, 0, 255));
            return HBRUSH(yellow);
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    afx_msg void OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
    {
        // The sender here is a slider, not a scroll bar, so the pointer is kept as a plain window
        // and used only to compare identity.
        scrolls.emplace_back(nSBCode, reinterpret_cast<CWnd*>(pScrollBar));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourDialog, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

TEST_F(DialogTest, MessageMapEntriesColourControlsAndHearScrolls)
{
    ColourDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    dialog.ShowWindow(SW_SHOW);
    // The label asks for its colours when it is painted, so the paint messages must run before
    // askedKind is checked.
    KxPumpPendingMessages();
    EXPECT_EQ(dialog.askedKind, UINT(CTLCOLOR_STATIC));
    const auto shot = kxtest::CaptureWindow(dialog.GetDlgItem(kStatic)->m_hWnd);
    ASSERT_NE(shot, nullptr);
    // Two pixels in from the bottom right corner the label shows its background, which must come
    // from the returned brush.
    EXPECT_EQ(shot->Pixel(shot->Width() - 2, shot->Height() - 2), RGB(255, 255, 0));

    CWnd* slider = dialog.GetDlgItem(kSlider);
    // With this range the far end is 10, the position expected after the End key.
    static_cast<CSliderCtrl*>(slider)->SetRange(0, 10);
    // End on the focused slider moves it to the far end.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(kx::controls::ControlPeer::Of(slider->m_hWnd)->view(), &end);
    // One key press gives two notices in this order: the move itself, then the end of tracking.
    ASSERT_EQ(dialog.scrolls.size(), 2u);
    EXPECT_EQ(dialog.scrolls[0].first, UINT(TB_BOTTOM));
    EXPECT_EQ(dialog.scrolls[0].second, slider) << "the control comes with the notice";
    EXPECT_EQ(dialog.scrolls[1].first, UINT(TB_ENDTRACK));
    EXPECT_EQ(static_cast<CSliderCtrl*>(slider)->GetPos(), 10);
    dialog.DestroyWindow();
}

}  // namespace

namespace {

class CountDialog : public CDialog {
public:
    int count = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The conversion comes first because the range check needs its result. Text that is no
        // integer stops the exchange here, so the user sees one prompt and not a second one about
        // the range.
        DDX_Text(pDX, kSpinBuddy, count);
        DDV_MinMaxInt(pDX, count, 1, 99);
    }
};

TEST_F(DialogTest, ABadNumberIsReportedAndStopsTheExchange)
{
    std::vector<std::string> prompts;
    // Answers message boxes in the user's place and keeps their text; without it a prompt would
    // wait for someone to close it. It stays in force until the test ends.
    KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
        prompts.push_back(request.text);
        return IDOK;
    });
    CountDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate));
    // The rows cover text that is no number, a number with a trailing letter, a number above the
    // limit of 99, and a valid number with spaces around it, which are accepted.
    const struct {
        const char* text;
        bool ok;
        const char* prompt;
    } cases[] = {
        {"abc", false, "请输入一个整数。"},
        {"12x", false, "请输入一个整数。"},
        {"150", false, "请输入 1 到 99 之间的整数。"},
        {" 42 ", true, nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the comparison below also proves that a bad value prompts
        // exactly once.
        prompts.clear();
        dialog.SetDlgItemText(kSpinBuddy, c.text);
        EXPECT_EQ(dialog.UpdateData(TRUE), c.ok ? TRUE : FALSE) << c.text;
        if (c.prompt) {
            EXPECT_EQ(prompts, std::vector<std::string>{c.prompt}) << c.text;
        } else {
            EXPECT_TRUE(prompts.empty()) << c.text;
        }
    }
    // 42 comes from the last row, the one that passes both checks.
    EXPECT_EQ(dialog.count, 42);
    dialog.DestroyWindow();
}

}  // namespace
