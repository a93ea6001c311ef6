/*
 * Checks single items of a report list: their records, rectangles, selection by click and label
 * editing. Most tests share a fixture with two rows, two columns and a small image list, whose
 * list object notes button and key presses before the control handles them. Clicks come in two
 * ways, through the test helper or as posted Qt events drained by a hand-written message loop, and
 * both must pass that object before a row is selected. Label editing uses a list of its own,
 * because there the parent's answers to the notifications decide the outcome.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QAbstractItemView>
#include "WidgetBackend.h"
#include <QMouseEvent>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "GuiTestSupport.h"
#include "kxplat/Edit.h"
#include "kxplat/CommCtrl.h"
#include "kxplat/ImageList.h"
#include "kxplat/Input.h"
#include "kxplat/ListCtrl.h"
#include "kxplat/TabCtrl.h"

namespace {

// A list whose object sees its input first and may keep it from the list.
class GuardedList : public CListCtrl {
public:
    bool swallowButtons = false;
    // Filled before the swallow check, so a press kept from the list is still recorded.
    std::vector<UINT> seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN)
            seen.push_back(message);
        // Returning without the base call is what keeps the press from the list: its own handling,
        // which selects the row, never runs.
        if (message == WM_LBUTTONDOWN && swallowButtons)
            return 0;
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
};

class ListItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 160)));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 300, 160), &parent, 9));
        images.Create(16, 16, ILC_COLOR32, 4, 0);
        list.InsertColumn(0, "代码", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "名称", LVCFMT_LEFT, 120);
        list.SetImageList(&images, LVSIL_SMALL);
        // Inserting at the current count appends, so the codes become rows 0 and 1. Both start
        // with image 2, which lets a later read of 3 prove that SetItem changed it.
        for (const char* code : {"600000", "000001"})
            list.InsertItem(list.GetItemCount(), code, 2);
        list.SetItemText(1, 1, "屏岸银行");
    }
    kxtest::LoggingWnd parent;
    GuardedList list;
    CImageList images;
};

TEST_F(ListItemTest, ItemRecordsReadAndWriteImageDataAndCells)
{
    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = 1;
    item.iImage = 3;
    item.lParam = 0x1234;
    ASSERT_TRUE(list.SetItem(&item));
    LVITEM read;
    char text[16] = {};
    read.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_TEXT;
    read.iItem = 1;
    read.iSubItem = 1;
    read.pszText = text;
    // The limit counts bytes and includes the terminator: four bytes remain, enough for two
    // characters of two bytes each.
    read.cchTextMax = 5;  // cut on a whole character: "屏岸"
    // The record names column 1, yet image and data are those of the whole row. Only the text
    // depends on the column.
    ASSERT_TRUE(list.GetItem(&read));
    EXPECT_EQ(read.iImage, 3);
    EXPECT_EQ(read.lParam, 0x1234);
    EXPECT_STREQ(text, "屏岸");
    EXPECT_EQ(list.GetItemData(1), DWORD_PTR(0x1234));
    read.iSubItem = 2;
    EXPECT_FALSE(list.GetItem(&read)) << "no such column";
    // The column goes back to a valid one, so this failure can come from the row index alone.
    read.iItem = 5;
    read.iSubItem = 0;
    EXPECT_FALSE(list.GetItem(&read));
}

TEST_F(ListItemTest, ItemRectanglesAndHitTestsAgree)
{
    CRect row0, row1, icon, label;
    ASSERT_TRUE(list.GetItemRect(0, &row0, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &row1, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &icon, LVIR_ICON));
    ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
    EXPECT_EQ(row1.top, row0.bottom);
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(label.left, icon.right);
    UINT flags = 0;
    // The centres of the rectangles are fed back to HitTest, so drawing geometry and hit geometry
    // must agree without fixed pixel positions for icon or label.
    EXPECT_EQ(list.HitTest(icon.CenterPoint(), &flags), 1);
    EXPECT_EQ(flags, UINT(LVHT_ONITEMICON));
    EXPECT_EQ(list.HitTest(label.CenterPoint(), &flags), 1);
    EXPECT_EQ(flags, UINT(LVHT_ONITEMLABEL));
    // The point is inside the list, which is 160 high, but below its two rows, so it belongs to no
    // item.
    EXPECT_EQ(list.HitTest(CPoint(10, 150), &flags), -1);
    EXPECT_EQ(flags, UINT(LVHT_NOWHERE));
}

TEST_F(ListItemTest, TheWindowSeesAClickFirstAndMayKeepItFromTheList)
{
    CRect row;
    list.GetItemRect(1, &row, LVIR_LABEL);
    list.swallowButtons = true;
    kxtest::Click(list.m_hWnd, row.CenterPoint());
    // The press was seen once and went no further. The release is not recorded, as the list object
    // notes only button-down and key-down.
    EXPECT_EQ(list.seen, std::vector<UINT>{WM_LBUTTONDOWN});
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1) << "a swallowed click selects nothing";
    list.swallowButtons = false;
    kxtest::Click(list.m_hWnd, row.CenterPoint());
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
}

TEST(ListLabelEditTest, LabelEditingAsksTheParentAtBothEnds)
{
    kxtest::ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, CRect(0, 0, 300, 160), &parent, 9));
    list.InsertColumn(0, "板块", LVCFMT_LEFT, 200);
    list.InsertItem(0, "自选板块");
    list.InsertItem(1, "能源");
    list.SetItemData(1, 0x77);

    // A nonzero answer to LVN_BEGINLABELEDIT forbids the edit, so EditLabel returns null and no
    // edit control is left behind.
    parent.answer = [](const NMHDR& h) -> LRESULT { return h.code == LVN_BEGINLABELEDIT; };
    EXPECT_FALSE(list.EditLabel(0)) << "refused";
    EXPECT_FALSE(list.GetEditControl());
    EXPECT_FALSE(list.EditLabel(5)) << "no such item";

    struct Row {
        BOOL cancel;
        LRESULT answer;
        const char* text;
    };
    // Accepted, refused and cancelled in turn. Only the first keeps the typed text. In the third
    // the parent answers TRUE as well, but a cancelled edit carries no text to accept.
    for (const Row& row : {Row{FALSE, TRUE, "新能源"}, Row{FALSE, FALSE, "能源"}, Row{TRUE, TRUE, "能源"}}) {
        // The accepted case leaves the new text in the item, so each round starts by putting the
        // old one back.
        list.SetItemText(1, 0, "能源");
        parent.notes.clear();
        // Notifications other than the end of the edit get 0, which lets the edit begin.
        parent.answer = [&row](const NMHDR& h) -> LRESULT { return h.code == LVN_ENDLABELEDIT ? row.answer : 0; };
        CEdit* edit = list.EditLabel(1);
        ASSERT_TRUE(edit);
        EXPECT_EQ(list.GetEditControl(), edit);
        ASSERT_NE(parent.Find(LVN_BEGINLABELEDIT), nullptr);
        EXPECT_EQ(parent.Find(LVN_BEGINLABELEDIT)->As<NMLVDISPINFO>().item.lParam, 0x77);
        edit->SetWindowText("新能源");
        // The end notification is sent before this returns, so its record can be looked up at
        // once.
        ASSERT_TRUE(list.EndEditLabelNow(row.cancel));
        EXPECT_FALSE(list.GetEditControl());
        ASSERT_NE(parent.Find(LVN_ENDLABELEDIT), nullptr);
        const auto& end = parent.Find(LVN_ENDLABELEDIT)->As<NMLVDISPINFO>();
        EXPECT_EQ(end.item.iItem, 1);
        EXPECT_EQ(end.item.pszText == nullptr, bool(row.cancel));
        EXPECT_EQ(list.GetItemText(1, 0), row.text);
    }
    ASSERT_TRUE(list.EditLabel(1));
    list.DeleteItem(1);
    EXPECT_FALSE(list.GetEditControl()) << "the edit goes with its item";
}

}  // namespace
namespace {

// A loop that takes its messages itself (as a dialog's modal loop may)
// gets the mouse posted: the click still reaches the list.
TEST_F(ListItemTest, AClickTakenByARetrievingLoopSelectsTheRow)
{
    CRect row;
    list.GetItemRect(1, &row, LVIR_LABEL);
    QWidget* window = KxWidgetOf(list.m_hWnd);
    // The list's window may itself be the item view or only contain it, so both are tried. Without
    // the view there is no viewport to post to.
    auto* view = qobject_cast<QAbstractItemView*>(window) ? static_cast<QAbstractItemView*>(window)
                                                          : window->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    // The row rectangle is in the list window's client coordinates, while mouse events for the
    // view need those of its viewport. Going through global coordinates allows for any offset
    // between the two, such as the title row.
    const QPoint at = view->viewport()->mapFromGlobal(window->mapToGlobal(QPoint(row.CenterPoint().x, row.CenterPoint().y)));
    // postEvent takes ownership, so the events are allocated with new and not deleted here. The
    // release reports no button held, because Qt gives the state after the event.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(view->viewport(),
                                    new QMouseEvent(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                                                    Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));
    // The inner loop ends as soon as the queue is empty. The outer turns pick up messages that
    // arrive later, and their fixed number ends the test even if the click never comes through.
    for (int turn = 0; turn < 20; ++turn) {
        MSG msg;
        while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
    // Exactly one press: the posted click must not reach the list object a second time when the
    // loop dispatches it.
    EXPECT_EQ(list.seen, std::vector<UINT>{WM_LBUTTONDOWN});
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
}

}  // namespace
