#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiTestSupport.h"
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
    std::vector<UINT> seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN)
            seen.push_back(message);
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
        for (const char* code : {"600000", "000001"})
            list.InsertItem(list.GetItemCount(), code, 2);
        list.SetItemText(1, 1, "平安银行");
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
    read.cchTextMax = 5;  // cut on a whole character: "平安"
    ASSERT_TRUE(list.GetItem(&read));
    EXPECT_EQ(read.iImage, 3);
    EXPECT_EQ(read.lParam, 0x1234);
    EXPECT_STREQ(text, "平安");
    EXPECT_EQ(list.GetItemData(1), DWORD_PTR(0x1234));
    read.iSubItem = 2;
    EXPECT_FALSE(list.GetItem(&read)) << "no such column";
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
    EXPECT_EQ(list.HitTest(icon.CenterPoint(), &flags), 1);
    EXPECT_EQ(flags, UINT(LVHT_ONITEMICON));
    EXPECT_EQ(list.HitTest(label.CenterPoint(), &flags), 1);
    EXPECT_EQ(flags, UINT(LVHT_ONITEMLABEL));
    EXPECT_EQ(list.HitTest(CPoint(10, 150), &flags), -1);
    EXPECT_EQ(flags, UINT(LVHT_NOWHERE));
}

TEST_F(ListItemTest, TheWindowSeesAClickFirstAndMayKeepItFromTheList)
{
    CRect row;
    list.GetItemRect(1, &row, LVIR_LABEL);
    list.swallowButtons = true;
    kxtest::Click(list.m_hWnd, row.CenterPoint());
    EXPECT_EQ(list.seen, std::vector<UINT>{WM_LBUTTONDOWN});
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1) << "a swallowed click selects nothing";
    list.swallowButtons = false;
    kxtest::Click(list.m_hWnd, row.CenterPoint());
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
}

}  // namespace
