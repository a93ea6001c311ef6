// The header window of a report list: the row of titles as a window of its
// own that answers the header messages, notifies the list and lets an object
// that subclasses it see the row's input first.
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"
#include "GuiTestSupport.h"
#include "kxplat/HeaderCtrl.h"
#include "kxplat/ListCtrl.h"

namespace {

// Records the header notifications the list hears.
class HeaderNoteList : public CListCtrl {
public:
    std::vector<NMHEADER> headerNotes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* note = reinterpret_cast<const NMHEADER*>(lParam);
            if (note->hdr.code == HDN_ITEMCLICK || note->hdr.code == HDN_ITEMCHANGED)
                headerNotes.push_back(*note);
        }
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
};

// Sees the header's buttons first and may keep them from the list.
class ButtonWatchingHeader : public CHeaderCtrl {
public:
    struct Press {
        UINT message;
        CPoint point;
    };
    std::vector<Press> presses;
    bool swallow = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN) {
            presses.push_back({message, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))});
            if (swallow)
                return 0;
        }
        return CHeaderCtrl::WindowProc(message, wParam, lParam);
    }
};

class ListHeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 410, 210), &parent, 9));
        const char* titles[] = {"代码", "名称", "涨幅"};
        for (int i = 0; i < 3; ++i)
            list.InsertColumn(i, titles[i], LVCFMT_LEFT, 80 + 20 * i);
        list.InsertItem(0, "600000");
        list.SetItemText(0, 1, "蒲帆银行");
    }

    // The centre of a column's title in the list's client coordinates.
    CPoint TitleCentre(int column)
    {
        CRect title;
        list.GetHeaderCtrl()->GetItemRect(column, &title);
        list.GetHeaderCtrl()->ClientToScreen(&title);
        list.ScreenToClient(&title);
        return title.CenterPoint();
    }

    kxtest::ControlParent parent;
    HeaderNoteList list;
};

TEST_F(ListHeaderTest, TheHeaderWindowDescribesTheColumnsWhereTheListShowsThem)
{
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetParent(), &list);
    EXPECT_EQ(header->GetDlgCtrlID(), 0);
    EXPECT_TRUE(header->IsWindowVisible());
    ASSERT_EQ(header->GetItemCount(), 3);

    char text[16] = {};
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(header->GetItem(1, &item));
    EXPECT_STREQ(text, "名称");
    EXPECT_EQ(item.cxy, 100);

    // The titles sit side by side along the top of the list, above the rows.
    CRect headerInList;
    header->GetWindowRect(&headerInList);
    list.ScreenToClient(&headerInList);
    EXPECT_EQ(headerInList.TopLeft(), CPoint(0, 0));
    EXPECT_GT(headerInList.Height(), 10);
    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_GE(row.top, headerInList.bottom);
    int left = 0;
    for (int column = 0; column < 3; ++column) {
        CRect title;
        ASSERT_TRUE(header->GetItemRect(column, &title));
        EXPECT_EQ(title.left, left);
        EXPECT_EQ(title.Width(), list.GetColumnWidth(column));
        EXPECT_EQ(title.Height(), headerInList.Height());
        left = title.right;
    }
    EXPECT_FALSE(header->GetItemRect(3, &row));

    // Width changes through the list show in the header and are told to the list.
    list.headerNotes.clear();
    list.SetColumnWidth(0, 130);
    CRect title;
    header->GetItemRect(1, &title);
    EXPECT_EQ(title.left, 130);
    ASSERT_FALSE(list.headerNotes.empty());
    EXPECT_EQ(list.headerNotes.front().hdr.code, UINT(HDN_ITEMCHANGED));
    EXPECT_EQ(list.headerNotes.front().iItem, 0);
    // Columns come and go through the list only.
    HDITEM added;
    added.mask = HDI_TEXT;
    added.pszText = const_cast<char*>("新");
    EXPECT_EQ(header->InsertItem(0, &added), -1);
    EXPECT_FALSE(header->DeleteItem(0));
    EXPECT_EQ(header->GetItemCount(), 3);
}

TEST_F(ListHeaderTest, ASubclassSeesTheRowsButtonsFirstAndMayKeepThemFromTheList)
{
    ButtonWatchingHeader watcher;
    ASSERT_TRUE(watcher.SubclassWindow(list.GetHeaderCtrl()->m_hWnd));

    const CPoint second = TitleCentre(1);
    kxtest::Click(list.m_hWnd, second, MK_RBUTTON);
    ASSERT_EQ(watcher.presses.size(), 1u);
    EXPECT_EQ(watcher.presses[0].message, UINT(WM_RBUTTONDOWN));
    CRect title;
    watcher.GetItemRect(1, &title);
    EXPECT_TRUE(title.PtInRect(watcher.presses[0].point)) << "the point is in the header's own client coordinates";

    // Passed on, a click on a title is a column click of the list.
    watcher.presses.clear();
    kxtest::Click(list.m_hWnd, TitleCentre(2));
    EXPECT_EQ(watcher.presses.size(), 2u);
    const auto* click = parent.Find(LVN_COLUMNCLICK);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->As<NMLISTVIEW>().iSubItem, 2);
    ASSERT_FALSE(list.headerNotes.empty());
    EXPECT_EQ(list.headerNotes.back().hdr.code, UINT(HDN_ITEMCLICK));
    EXPECT_EQ(list.headerNotes.back().iItem, 2);

    // Kept back, it clicks nothing.
    parent.notes.clear();
    watcher.swallow = true;
    kxtest::Click(list.m_hWnd, TitleCentre(0));
    EXPECT_EQ(parent.Find(LVN_COLUMNCLICK), nullptr);

    // A click on the rows is not the header's.
    watcher.presses.clear();
    CRect row;
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    kxtest::Click(list.m_hWnd, row.CenterPoint(), MK_RBUTTON);
    EXPECT_TRUE(watcher.presses.empty());
}

TEST(ListHeaderWindowTest, AListWithoutTitlesHasAnEmptyHeaderWindowAndItGoesWithTheList)
{
    kxtest::ControlParent parent;
    ASSERT_TRUE(parent.Make());
    auto* list = new CListCtrl;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(0, 0, 200, 100), &parent, 3));
    list->InsertColumn(0, "代码", LVCFMT_LEFT, 80);
    CHeaderCtrl* header = list->GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    CRect area;
    header->GetClientRect(&area);
    EXPECT_TRUE(area.IsRectEmpty());
    EXPECT_EQ(header->GetItemCount(), 1);

    ButtonWatchingHeader watcher;
    ASSERT_TRUE(watcher.SubclassWindow(header->m_hWnd));
    const HWND headerHwnd = header->m_hWnd;
    list->DestroyWindow();
    delete list;
    EXPECT_FALSE(::IsWindow(headerHwnd));
    EXPECT_FALSE(watcher.m_hWnd) << "the subclass lets go when the window goes";
}

}  // namespace
