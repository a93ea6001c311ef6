// Tree views and tab controls driven by simulated clicks and keys.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

#include "ControlPeer.h"
#include "ControlTestSupport.h"
#include "kxplat/Dc.h"
#include "kxplat/Edit.h"
#include "kxplat/ImageList.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/TabCtrl.h"
#include "kxplat/TreeCtrl.h"

namespace {

using kxtest::ControlParent;

// Gives each test two top items, the first with two children and still collapsed. A test that
// needs the place of a child has to expand the parent first.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(10, 10, 250, 250), &parent, 77));
        shanghai = tree.InsertItem("沪市");
        shenzhen = tree.InsertItem("深市");
        // Inserted before its sibling on purpose: the next line puts the other child in front, so
        // the order in the tree differs from the order of creation.
        bShares = tree.InsertItem("B股", shanghai);
        aShares = tree.InsertItem("A股", shanghai, TVI_FIRST);
        // A distinct number for each item. Notices carry it as lParam, which still names an item
        // after its handle has been deleted.
        tree.SetItemData(shanghai, 1);
        tree.SetItemData(aShares, 11);
        tree.SetItemData(bShares, 12);
        tree.SetItemData(shenzhen, 2);
        KxPumpPendingMessages();
    }

    // Asks for the label's rectangle, not the whole row, so a click at the point is on the text.
    // The item must be visible, or there is no rectangle to return.
    CPoint PointOf(HTREEITEM item)
    {
        CRect rect;
        EXPECT_TRUE(tree.GetItemRect(item, &rect, TRUE));
        return kxtest::CentreOf(rect);
    }

    ControlParent parent;
    CTreeCtrl tree;
    HTREEITEM shanghai, shenzhen, aShares, bShares;
};

TEST_F(TreeTest, ItemsKeepTheirPlacesAndWalkInOrder)
{
    EXPECT_EQ(tree.GetRootItem(), shanghai);
    EXPECT_EQ(tree.GetNextSiblingItem(shanghai), shenzhen);
    EXPECT_EQ(tree.GetPrevSiblingItem(shenzhen), shanghai);
    EXPECT_EQ(tree.GetChildItem(shanghai), aShares) << "TVI_FIRST puts the item first";
    EXPECT_EQ(tree.GetNextSiblingItem(aShares), bShares);
    EXPECT_EQ(tree.GetParentItem(bShares), shanghai);
    // A top item has no parent and gives an empty handle.
    EXPECT_FALSE(tree.GetParentItem(shanghai));
    EXPECT_FALSE(tree.ItemHasChildren(shenzhen));
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetItemText(aShares), "A股");

    // Takes the first child and follows the siblings until the empty handle, so it sees one level
    // and not the grandchildren.
    const auto childrenOf = [&](HTREEITEM parentItem) {
        std::vector<std::string> texts;
        for (HTREEITEM h = tree.GetChildItem(parentItem); h; h = tree.GetNextSiblingItem(h))
            texts.push_back(tree.GetItemText(h));
        return texts;
    };
    // The three inserts reach 000, 300, 600 by different ways: the first has no competition, the
    // second is placed after it by handle, and the third finds its sorted place in front.
    const HTREEITEM middle = tree.InsertItem("300", shenzhen);
    tree.InsertItem("600", shenzhen, middle);
    tree.InsertItem("000", shenzhen, TVI_SORT);
    EXPECT_EQ(childrenOf(shenzhen), (std::vector<std::string>{"000", "300", "600"})) << "TVI_SORT and after an item";
    // Put first so that sorting has something to do. Texts are compared as strings, so 9 goes
    // behind 600.
    tree.InsertItem("9", shenzhen, TVI_FIRST);
    ASSERT_TRUE(tree.SortChildren(shenzhen));
    EXPECT_EQ(childrenOf(shenzhen), (std::vector<std::string>{"000", "300", "600", "9"}));
}

TEST_F(TreeTest, ExpandingAsksTheParentWhichMayRefuse)
{
    // The comparison gives 1 for the matching code and 0 for others, so this notice alone is
    // refused.
    parent.answer = [](const NMHDR& h) -> LRESULT { return h.code == TVN_ITEMEXPANDING; };
    EXPECT_FALSE(tree.Expand(shanghai, TVE_EXPAND));
    EXPECT_FALSE(tree.GetItemState(shanghai, TVIS_EXPANDED));
    EXPECT_EQ(parent.Find(TVN_ITEMEXPANDED), nullptr);

    parent.answer = nullptr;
    parent.notes.clear();
    // A click on the button of the item expands it.
    CRect label;
    tree.GetItemRect(shanghai, &label, TRUE);
    // Eight pixels left of the label is where the button is drawn. The label itself would select
    // the item.
    kxtest::Click(tree.m_hWnd, CPoint(label.left - 8, label.CenterPoint().y));
    EXPECT_TRUE(tree.GetItemState(shanghai, TVIS_EXPANDED));
    // The whole list is compared, so an unexpected selection notice would fail as well.
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, NM_CLICK}));
    const auto& expanding = parent.notes[0].As<NMTREEVIEW>();
    EXPECT_EQ(expanding.action, UINT(TVE_EXPAND));
    EXPECT_EQ(expanding.itemNew.hItem, shanghai);
    EXPECT_EQ(expanding.itemNew.lParam, 1);
    // The second notice already carries the expanded state.
    EXPECT_TRUE(parent.notes[1].As<NMTREEVIEW>().itemNew.state & TVIS_EXPANDED);
    EXPECT_FALSE(tree.GetSelectedItem()) << "the button does not select";
}

TEST_F(TreeTest, ClickingSelectsAfterTheParentAgreesAndKeysMoveOn)
{
    // The children have no rectangle to click while the parent is collapsed.
    tree.Expand(shanghai, TVE_EXPAND);
    KxPumpPendingMessages();
    parent.answer = [](const NMHDR& h) -> LRESULT { return h.code == TVN_SELCHANGING; };
    kxtest::Click(tree.m_hWnd, PointOf(bShares));
    EXPECT_FALSE(tree.GetSelectedItem()) << "refused";
    EXPECT_EQ(parent.Find(TVN_SELCHANGED), nullptr);

    parent.answer = nullptr;
    parent.notes.clear();
    kxtest::Click(tree.m_hWnd, PointOf(bShares));
    EXPECT_EQ(tree.GetSelectedItem(), bShares);
    ASSERT_NE(parent.Find(TVN_SELCHANGED), nullptr);
    // The parent is told of the new and the old item together. Nothing was selected before, so the
    // old one is empty.
    const auto& changed = parent.Find(TVN_SELCHANGED)->As<NMTREEVIEW>();
    EXPECT_EQ(changed.action, UINT(TVC_BYMOUSE));
    EXPECT_EQ(changed.itemNew.hItem, bShares);
    EXPECT_EQ(changed.itemNew.lParam, 12);
    EXPECT_FALSE(changed.itemOld.hItem);
    EXPECT_EQ(changed.hdr.idFrom, 77u);

    parent.notes.clear();
    // Keys are sent to the Qt view inside the control, which is the widget that handles them.
    QWidget* view = kx::controls::ControlPeer::Of(tree.m_hWnd)->view();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &up);
    // Up goes from the second child to the first, and the action now names the keyboard.
    EXPECT_EQ(tree.GetSelectedItem(), aShares);
    const auto& byKey = parent.Find(TVN_SELCHANGED)->As<NMTREEVIEW>();
    EXPECT_EQ(byKey.action, UINT(TVC_BYKEYBOARD));
    EXPECT_EQ(byKey.itemOld.hItem, bShares);

    parent.notes.clear();
    kxtest::Click(tree.m_hWnd, PointOf(shenzhen), MK_RBUTTON);
    EXPECT_NE(parent.Find(NM_RCLICK), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), aShares) << "a right click does not select";
    UINT flags = 0;
    // Takes the same client coordinates as the clicks, and the point from PointOf lies on the
    // label.
    EXPECT_EQ(tree.HitTest(PointOf(shenzhen), &flags), shenzhen);
    EXPECT_EQ(flags, UINT(TVHT_ONITEMLABEL));
}

TEST_F(TreeTest, DeletingAnItemAnnouncesItAndEverythingUnderIt)
{
    // Selects a child of the item about to go, so that the deletion also has to clear the
    // selection. The notices of this call are dropped on the next line.
    tree.SelectItem(aShares);
    parent.notes.clear();
    ASSERT_TRUE(tree.DeleteItem(shanghai));
    std::vector<LPARAM> gone;
    for (const auto& n : parent.notes)
        if (n.code == TVN_DELETEITEM)
            gone.push_back(n.As<NMTREEVIEW>().itemOld.lParam);
    // Sorted because the test does not fix the order in which parent and children are announced.
    std::sort(gone.begin(), gone.end());
    // The item with data 2 is not under the deleted one and must not appear.
    EXPECT_EQ(gone, (std::vector<LPARAM>{1, 11, 12}));
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_FALSE(tree.GetSelectedItem());
    EXPECT_EQ(tree.GetItemText(aShares), "") << "a deleted handle names nothing";
    EXPECT_FALSE(tree.SetItemData(aShares, 5));
}

TEST_F(TreeTest, StatesImagesAndTheDropHighlight)
{
    // The list holds no pictures; the state index is stored and read back all the same.
    CImageList states;
    ASSERT_TRUE(states.Create(16, 16, ILC_COLOR32, 0, 0));
    tree.SetImageList(&states, TVSIL_STATE);
    // The image index sits in bits 12 to 15 of the state, so index 2 is 0x2000. The mask has to
    // cover those bits and the bold one, or the new values would be ignored.
    ASSERT_TRUE(tree.SetItemState(shanghai, TVIS_BOLD | INDEXTOSTATEIMAGEMASK(2), TVIS_BOLD | TVIS_STATEIMAGEMASK));
    EXPECT_EQ(tree.GetItemState(shanghai, TVIS_BOLD | TVIS_STATEIMAGEMASK), TVIS_BOLD | INDEXTOSTATEIMAGEMASK(2));
    // The value 0 applies to the bits in the mask, so bold goes and the image index stays.
    tree.SetItemState(shanghai, 0, TVIS_BOLD);
    EXPECT_EQ(tree.GetItemState(shanghai, TVIS_BOLD | TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2)) << "mask only";

    ASSERT_TRUE(tree.SelectDropTarget(shanghai));
    ASSERT_TRUE(tree.SelectDropTarget(shenzhen));
    EXPECT_EQ(tree.GetDropHilightItem(), shenzhen);
    EXPECT_FALSE(tree.GetItemState(shanghai, TVIS_DROPHILITED)) << "one item at a time";
    // An empty handle takes the highlight away and still counts as success.
    EXPECT_TRUE(tree.SelectDropTarget(HTREEITEM()));
    EXPECT_FALSE(tree.GetDropHilightItem());
    EXPECT_FALSE(tree.GetSelectedItem()) << "the highlight is not the selection";
}

TEST_F(TreeTest, LabelEditingAsksTheParentAtBothEnds)
{
    parent.answer = [](const NMHDR& h) -> LRESULT { return h.code == TVN_BEGINLABELEDIT; };
    EXPECT_FALSE(tree.EditLabel(shenzhen)) << "refused";
    EXPECT_FALSE(tree.GetEditControl());

    struct Row {
        BOOL cancel;
        LRESULT answer;
        const char* text;
    };
    // The parent accepts, the parent refuses, and the edit is cancelled. The last row answers TRUE
    // as well, to show that a cancelled edit keeps the old text whatever the parent says.
    for (const Row& row : {Row{FALSE, TRUE, "深圳"}, Row{FALSE, FALSE, "深市"}, Row{TRUE, TRUE, "深市"}}) {
        // Each row must start from the old text, since the first one changes it.
        tree.SetItemText(shenzhen, "深市");
        parent.notes.clear();
        parent.answer = [&row](const NMHDR& h) -> LRESULT { return h.code == TVN_ENDLABELEDIT ? row.answer : 0; };
        CEdit* edit = tree.EditLabel(shenzhen);
        ASSERT_TRUE(edit);
        EXPECT_EQ(tree.GetEditControl(), edit);
        edit->SetWindowText("深圳");
        ASSERT_TRUE(tree.EndEditLabelNow(row.cancel));
        EXPECT_FALSE(tree.GetEditControl());
        ASSERT_NE(parent.Find(TVN_ENDLABELEDIT), nullptr);
        const auto& end = parent.Find(TVN_ENDLABELEDIT)->As<NMTVDISPINFO>();
        EXPECT_EQ(end.item.hItem, shenzhen);
        // A missing text is how the parent learns that the edit was cancelled.
        EXPECT_EQ(end.item.pszText == nullptr, bool(row.cancel));
        EXPECT_EQ(tree.GetItemText(shenzhen), row.text);
    }
}

TEST_F(TreeTest, PressAndMoveAnnouncesADragOnce)
{
    const CPoint start = PointOf(shenzhen);
    kxtest::MouseDown(tree.m_hWnd, start);
    // Thirty pixels is far enough to be a drag and not a shaky click. The second move belongs to
    // the same press and must not announce another.
    kxtest::MouseMove(tree.m_hWnd, start + CPoint(30, 0));
    kxtest::MouseMove(tree.m_hWnd, start + CPoint(40, 0));
    kxtest::MouseUp(tree.m_hWnd, start + CPoint(40, 0));
    const auto codes = parent.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TVN_BEGINDRAG), 1);
    const auto& drag = parent.Find(TVN_BEGINDRAG)->As<NMTREEVIEW>();
    EXPECT_EQ(drag.itemNew.hItem, shenzhen);
    // The point is where the button went down, not where the mouse was when the drag was noticed.
    EXPECT_EQ(drag.ptDrag.x, start.x);
}

// A tree that handles some of its own notifications.
class SelfAwareTree : public CTreeCtrl {
public:
    int selections = 0;
    int clicks = 0;

protected:
    // A reflected handler without a return value settles the notice, so the parent's own handler
    // is not called. The result written here is the control's answer.
    void OnSelChanged(NMHDR*, LRESULT* result) { ++selections, *result = 0; }
    // The _EX form decides by its return value: FALSE means not finished, and the notice goes on
    // to the parent.
    BOOL OnClick(NMHDR*, LRESULT*) { return ++clicks, FALSE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfAwareTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, &SelfAwareTree::OnSelChanged)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, &SelfAwareTree::OnClick)
END_MESSAGE_MAP()

// A parent with handlers of its own for the same notifications.
class NotifiedParent : public kxtest::LoggingWnd {
public:
    int selections = 0;
    int clicks = 0;

protected:
    void OnSelChanged(NMHDR*, LRESULT*) { ++selections; }
    void OnClick(NMHDR*, LRESULT*) { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

// Entries match on the code and the child's id, so 5 here must be the id given to the tree in the
// test.
BEGIN_MESSAGE_MAP(NotifiedParent, kxtest::LoggingWnd)
    ON_NOTIFY(TVN_SELCHANGED, 5, &NotifiedParent::OnSelChanged)
    ON_NOTIFY(NM_CLICK, 5, &NotifiedParent::OnClick)
END_MESSAGE_MAP()

TEST(ReflectedNotifications, TheControlHearsItsOwnFirst)
{
    NotifiedParent parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 300)));
    SelfAwareTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 5));
    const HTREEITEM item = tree.InsertItem("沪市");
    // In a tree, selecting by program notifies too, unlike the tab control in the next test, so no
    // click is needed here.
    tree.SelectItem(item);
    EXPECT_EQ(tree.selections, 1);
    EXPECT_EQ(parent.selections, 0) << "taken by the control";
    CRect rect;
    tree.GetItemRect(item, &rect, TRUE);
    kxtest::Click(tree.m_hWnd, kxtest::CentreOf(rect));
    EXPECT_EQ(tree.clicks, 1);
    EXPECT_EQ(parent.clicks, 1) << "the _EX form may pass it on";
}

TEST(TabTest, ChoosingATabAsksTheParentAndRectanglesAgree)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 330, 230), &parent, 88));
    // Using the current count as the index appends each tab.
    for (const char* title : {"行情", "资讯", "交易"})
        tabs.InsertItem(tabs.GetItemCount(), title);
    KxPumpPendingMessages();
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // Returns the tab chosen before. An index past the end gives -1, and the choice is put back to
    // 0 for the checks below.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.SetCurSel(7), -1);
    tabs.SetCurSel(0);
    EXPECT_TRUE(parent.notes.empty()) << "choosing by program does not notify";

    CRect third;
    ASSERT_TRUE(tabs.GetItemRect(2, &third));
    TCHITTESTINFO hit;
    hit.pt = kxtest::CentreOf(third);
    EXPECT_EQ(tabs.HitTest(&hit), 2);
    EXPECT_EQ(hit.flags, UINT(TCHT_ONITEM));
    // Inside the control's 320 by 220 but down in the display area, where there is no tab.
    hit.pt = CPoint(300, 200);
    EXPECT_EQ(tabs.HitTest(&hit), -1);

    parent.answer = [](const NMHDR& h) -> LRESULT { return h.code == TCN_SELCHANGING; };
    kxtest::Click(tabs.m_hWnd, kxtest::CentreOf(third));
    EXPECT_EQ(tabs.GetCurSel(), 0) << "refused";
    // Refused at the first question, so the second notice is never sent.
    EXPECT_EQ(parent.Codes(), std::vector<UINT>{TCN_SELCHANGING});

    parent.answer = nullptr;
    parent.notes.clear();
    kxtest::Click(tabs.m_hWnd, kxtest::CentreOf(third));
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(parent.notes[1].id, 88u);

    // The display area lies below the tabs, and growing it back gives the window.
    CRect client;
    tabs.GetClientRect(&client);
    CRect area = client;
    // FALSE goes from the window to the display area and TRUE goes back. The two must be exact
    // opposites, or code that sizes a window around its page would be off by the difference.
    tabs.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, third.top);
    EXPECT_TRUE(area.left >= client.left && area.right <= client.right && area.bottom <= client.bottom) << "inside";
    tabs.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, client);

    TCITEM item;
    char text[16] = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    item.lParam = 99;
    ASSERT_TRUE(tabs.SetItem(1, &item));
    // Cleared so that the 99 below has to come from the control and not from the earlier
    // assignment.
    item.lParam = 0;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(item.lParam, 99);
    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_FALSE(tabs.DeleteItem(5));
}

}  // namespace

namespace {

TEST(TabTest, OwnerDrawnTabsAreFacedByTheParent)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    std::vector<DRAWITEMSTRUCT> drawn;
    parent.ownerDraw = [&](UINT message, void* record) {
        // The hook can be called for other owner-draw messages, whose record is a different
        // struct, so the message is checked before the cast.
        if (message != WM_DRAWITEM)
            return;
        auto* draw = static_cast<DRAWITEMSTRUCT*>(record);
        // A copy is kept because the record is looked at after the hook has returned.
        drawn.push_back(*draw);
        // The fill colour travels as the tab's lParam and arrives as itemData, so a right pixel
        // proves both the drawing and the link from tab to data.
        CDC::FromHandle(draw->hDC)->FillSolidRect(&draw->rcItem, COLORREF(draw->itemData));
    };
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(10, 10, 330, 200), &parent, 89));
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 0, 200)};
    for (int i = 0; i < 2; ++i) {
        TCITEM item;
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>(i ? "资讯" : "行情");
        item.lParam = LPARAM(colours[i]);
        tabs.InsertItem(i, &item);
    }
    KxPumpPendingMessages();
    const auto shot = kxtest::CaptureWindow(tabs.m_hWnd);
    ASSERT_NE(shot, nullptr);
    for (int i = 0; i < 2; ++i) {
        CRect rect;
        ASSERT_TRUE(tabs.GetItemRect(i, &rect));
        const CPoint centre = kxtest::CentreOf(rect);
        // The centre of each tab must show its own colour, which also shows that rcItem agrees
        // with GetItemRect.
        EXPECT_EQ(shot->Pixel(centre.x, centre.y), colours[i]) << i;
    }
    ASSERT_FALSE(drawn.empty());
    // The first record belongs to tab 0, which is current without having been chosen, and the
    // second to tab 1.
    EXPECT_EQ(drawn[0].CtlType, UINT(ODT_TAB));
    EXPECT_EQ(drawn[0].CtlID, 89u);
    EXPECT_TRUE(drawn[0].itemState & ODS_SELECTED) << "tab 0 is current";
    EXPECT_FALSE(drawn[1].itemState & ODS_SELECTED);
}

}  // namespace
