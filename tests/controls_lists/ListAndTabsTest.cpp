#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "QuorListCtrlBase.h"
#include "QuorTabCtrl.h"
#include "kxplat/FileSystem.h"
#include "kxplat/GdiObjects.h"
#include "kxplat/Input.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Picture.h"
#include "kxplat/WidgetWindow.h"

namespace {

constexpr UINT kListId = 4001;

// The list's parent: records the list notices and the check announcements.
class ListParent : public kxtest::LoggingWnd {
public:
    struct Notice {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string text;  // for notices that carry a text pointer
        int image = -1;    // for check announcements
    };
    std::vector<Notice> notices;
    bool textNotices = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_QUOR_LIST_NOTIFY) {
            Notice n{message, wParam, lParam};
            if (textNotices && lParam)
                n.text = *reinterpret_cast<const std::string*>(lParam);
            notices.push_back(n);
        } else if (message == CQuorListCtrlBase::CompileDragDataMessage()) {
            notices.push_back({message, wParam, lParam, {}, reinterpret_cast<const LVITEM*>(lParam)->iImage});
        }
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 320, 200)));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 300, 180), &parent, kListId));
        list.InsertColumn(0, "代码", LVCFMT_LEFT, 150);
        list.InsertColumn(1, "名称", LVCFMT_LEFT, 120);
        for (const char* code : {"600000 蒲帆银行", "000001 屏岸银行", "600036 昭山银行"})
            list.InsertItem(list.GetItemCount(), code, 0);
        list.SetFocus();
    }
    int Image(int item) const
    {
        LVITEM lv;
        lv.mask = LVIF_IMAGE;
        lv.iItem = item;
        list.GetItem(&lv);
        return lv.iImage;
    }
    CPoint RowPoint(int item, UINT part = LVIR_LABEL) const
    {
        CRect r;
        list.GetItemRect(item, &r, part);
        return r.CenterPoint();
    }
    ListParent parent;
    CQuorListCtrlBase list;
};

TEST_F(ListTest, CheckListClicksToggleTheImageAndAnnounceIt)
{
    list.SetListMode(18);
    LVITEM three;
    three.mask = LVIF_IMAGE;
    three.iItem = 1;
    three.iImage = 3;
    list.SetItem(&three);
    for (int expected : {0, 1}) {
        parent.notices.clear();
        kxtest::Click(list.m_hWnd, RowPoint(1));
        EXPECT_EQ(Image(1), expected);
        ASSERT_GE(parent.notices.size(), 2u);
        EXPECT_EQ(parent.notices[0].message, WM_QUOR_LIST_NOTIFY) << "the button-down notice comes first";
        EXPECT_EQ(parent.notices[0].wParam, kListButtonDownNotice);
        EXPECT_EQ(parent.notices[1].message, CQuorListCtrlBase::CompileDragDataMessage());
        EXPECT_EQ(parent.notices[1].wParam, WPARAM(&parent));
        EXPECT_EQ(parent.notices[1].image, expected);
    }
    std::vector<std::unique_ptr<CheckedListItem>> checked;
    EXPECT_EQ(list.GetCheckedItems(checked), 1);
    EXPECT_EQ(checked[0]->m_strText, "000001 屏岸银行");
}

TEST_F(ListTest, ModeNineteenTogglesOnlyOnTheIcon)
{
    list.SetListMode(19);
    kxtest::Click(list.m_hWnd, RowPoint(0, LVIR_LABEL));
    EXPECT_EQ(Image(0), 0);
    kxtest::Click(list.m_hWnd, RowPoint(0, LVIR_ICON));
    EXPECT_EQ(Image(0), 1);
}

TEST_F(ListTest, CtrlAChecksAllShiftAUnchecksAndCtrlWinsOverShift)
{
    list.SetListMode(18);
    const struct {
        std::vector<UINT> held;
        int expected;
    } cases[] = {{{VK_CONTROL}, 1}, {{VK_SHIFT}, 0}, {{VK_CONTROL, VK_SHIFT}, 1}};
    for (const auto& c : cases) {
        // Start from the opposite state.
        for (int i = 0; i < list.GetItemCount(); ++i) {
            LVITEM lv;
            lv.mask = LVIF_IMAGE;
            lv.iItem = i;
            lv.iImage = 1 - c.expected;
            list.SetItem(&lv);
        }
        for (UINT key : c.held)
            kxtest::KeyDown(list.m_hWnd, key);
        kxtest::PressKey(list.m_hWnd, 'A', "a");
        for (UINT key : c.held)
            kxtest::KeyUp(list.m_hWnd, key);
        for (int i = 0; i < list.GetItemCount(); ++i)
            EXPECT_EQ(Image(i), c.expected) << c.held.size() << " keys, item " << i;
    }
}

TEST_F(ListTest, SelectionChangesAreReportedAsTheModeSays)
{
    list.SetItemData(1, 0x37);
    const struct {
        char mode;
        WPARAM wParam;
        bool carriesText;
    } cases[] = {
        {1, 1, true}, {4, WPARAM(MAKELONG(4, 0x37)), true}, {8, WPARAM(MAKELONG(8, 0x37)), true},
        {16, 16, true}, {20, 20, true}, {21, 21, false}, {23, 23, true}, {30, 30, true},
    };
    for (const auto& c : cases) {
        parent.textNotices = c.carriesText;
        list.SetListMode(c.mode);
        list.SetItemState(-1, 0, LVIS_SELECTED);
        parent.notices.clear();
        kxtest::Click(list.m_hWnd, RowPoint(1));
        ASSERT_GE(parent.notices.size(), 2u) << int(c.mode);
        EXPECT_EQ(parent.notices[0].wParam, kListButtonDownNotice) << int(c.mode);
        EXPECT_EQ(parent.notices[1].wParam, c.wParam) << int(c.mode);
        if (c.carriesText)
            EXPECT_EQ(parent.notices[1].text, "000001 屏岸银行") << int(c.mode);
        else
            EXPECT_EQ(parent.notices[1].lParam, 0x37) << int(c.mode);
    }
    parent.textNotices = false;
    for (char silent : {2, 22}) {
        list.SetListMode(silent);
        list.SetItemState(-1, 0, LVIS_SELECTED);
        parent.notices.clear();
        kxtest::Click(list.m_hWnd, RowPoint(2));
        ASSERT_EQ(parent.notices.size(), 1u) << int(silent) << ": only the button-down notice";
    }
}

TEST_F(ListTest, CellsAreCutWithAnEllipsisAndNeverInsideACharacter)
{
    kxtest::TestCanvas canvas(10, 10);
    CDC& dc = canvas.dc;
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const int twelve = dc.GetTextExtent(twenty.c_str(), 12).cx;
    const std::string chinese = "蒲帆银行股份有限公司";  // 20 bytes, 10 characters
    const int fiveCharacters = dc.GetTextExtent(chinese.c_str(), 10).cx;
    const struct {
        std::string text;
        int width;
        std::string shown;
    } cases[] = {
        {twenty, twelve, "ABCDEFGH..."},
        {twenty, dc.GetTextExtent(twenty.c_str(), 20).cx, twenty},
        {twenty, dc.GetTextExtent("AB", 2).cx, "A..."},
        {twenty, 0, twenty},                    // nothing fits: whole
        {chinese, fiveCharacters + 1, "蒲帆银..."},  // 10 bytes fit, 6 kept
        {"蒲帆a银行", dc.GetTextExtent("蒲帆a银行", 7).cx, "蒲..."},  // 7 fit: 3 would split 帆
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuorListCtrlBase::FitCellText(dc, c.text, c.width), c.shown) << c.text << " in " << c.width;
}

TEST_F(ListTest, AnEmptyCellEndsTheRow)
{
    list.InsertColumn(2, "涨幅", LVCFMT_LEFT, 80);
    list.SetItemText(0, 2, "+1.25%");
    kxtest::TestCanvas withGap(350, 20), withoutThird(350, 20);
    DRAWITEMSTRUCT draw;
    draw.itemID = 0;
    draw.rcItem = RECT{0, 0, 350, 20};
    for (auto* canvas : {&withGap, &withoutThird}) {
        if (canvas == &withoutThird)
            list.SetItemText(0, 2, "");
        draw.hDC = canvas->dc.GetSafeHdc();
        list.DrawItem(&draw);
    }
    EXPECT_EQ(withGap.Pixels(), withoutThird.Pixels()) << "the third cell is never drawn after an empty second";
    list.SetItemText(0, 1, "蒲帆银行");
    list.SetItemText(0, 2, "+1.25%");
    kxtest::TestCanvas full(350, 20);
    draw.hDC = full.dc.GetSafeHdc();
    list.DrawItem(&draw);
    EXPECT_NE(full.Pixels(), withGap.Pixels());
}

// A drawn strip with the program's colours, counting the colour asks.
class ColouredTabs : public CQuorDrawTabCtrl {
public:
    int colourAsks = 0;
    const COLORREF* GetTextColor() override { return Ask(m_text); }
    const COLORREF* GetTabColor() override { return Ask(m_tab); }
    const COLORREF* GetBackColor() override { return Ask(m_back); }
    const COLORREF* GetSelTextColor() override { return Ask(m_selText); }
    const COLORREF* GetSelTabColor() override { return Ask(m_selTab); }
    void CreateBorderPen(CPen* pen) override { pen->CreatePen(PS_SOLID, 1, RGB(128, 128, 128)); }

private:
    const COLORREF* Ask(const COLORREF& c)
    {
        ++colourAsks;
        return &c;
    }
    COLORREF m_text = RGB(192, 192, 192), m_tab = RGB(40, 40, 40), m_back = RGB(0, 0, 0);
    COLORREF m_selText = RGB(255, 255, 0), m_selTab = RGB(0, 0, 128);
};

TEST(DrawTabTest, AClickOnADrawnTabChoosesItAndReachesOnSelChange)
{
    struct Counting : ColouredTabs {
        int changes = 0;
        void OnSelChange(NMHDR* notify, LRESULT* result) override
        {
            ++changes;
            CQuorDrawTabCtrl::OnSelChange(notify, result);
        }
    };
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 40)));
    Counting tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 28), &parent, 78));
    for (const char* name : {"分时", "K线", "财务"})
        tabs.InsertItem(tabs.GetItemCount(), name);
    CRect third;
    ASSERT_TRUE(tabs.GetItemRect(2, &third));
    kxtest::Click(tabs.m_hWnd, third.CenterPoint());
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_EQ(tabs.changes, 1);
    TCHITTESTINFO hit;
    hit.pt = third.CenterPoint();
    EXPECT_EQ(tabs.HitTest(&hit), 2);
    tabs.DestroyWindow();
}

TEST(DrawTabTest, ATemplateStripWithoutOwnerDrawIsSystemPainted)
{
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 60)));
    // As a dialog template makes it: the control's own object, then the strip attached.
    CControlWnd* plain = CControlWnd::CreateByClass("SysTabControl32", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 40), &parent, 77);
    ASSERT_TRUE(plain);
    ColouredTabs tabs;
    ASSERT_TRUE(tabs.SubclassWindow(plain->m_hWnd));
    tabs.InsertItem(0, "分时");
    EXPECT_FALSE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
    kxtest::CaptureWindow(parent.m_hWnd);
    EXPECT_EQ(tabs.colourAsks, 0);
    parent.DestroyWindow();
}

TEST(DrawTabTest, RendersTabsOverACheckList)
{
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 320, 150)));
    ColouredTabs tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 28), &parent, 77));
    EXPECT_TRUE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
    for (const char* name : {"分时", "K线", "财务"})
        tabs.InsertItem(tabs.GetItemCount(), name);
    tabs.SetCurSel(1);
    CQuorListCtrlBase list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 30, 320, 150), &parent, kListId));
    list.SetListMode(18);
    list.InsertColumn(0, "股票", LVCFMT_LEFT, 200);
    list.InsertItem(0, "600000 蒲帆银行", 1);
    list.InsertItem(1, "000001 屏岸银行", 0);

    const auto canvas = kxtest::CaptureWindow(parent.m_hWnd);
    EXPECT_GT(tabs.colourAsks, 0);
    CRect first, second;
    tabs.GetItemRect(0, &first);
    tabs.GetItemRect(1, &second);
    EXPECT_EQ(second.left, first.right) << "tabs side by side";
    const std::string path = kx::GetProgramFolder() + "list-and-tabs.png";
    ASSERT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
    EXPECT_GT(canvas->CountColor(RGB(0, 0, 128)), 50) << "the selected tab's face";
    // Drawn rows of the same list, beside the captured one.
    kxtest::TestCanvas rows(320, 40);
    for (int i = 0; i < 2; ++i) {
        DRAWITEMSTRUCT draw;
        draw.itemID = UINT(i);
        draw.rcItem = RECT{0, i * 20, 320, i * 20 + 20};
        draw.hDC = rows.dc.GetSafeHdc();
        list.DrawItem(&draw);
    }
    KxSavePictureFile(rows.bitmap, (kx::GetProgramFolder() + "list-rows.png").c_str(), KxPictureFormat::Png);
    tabs.DestroyWindow();
    list.DestroyWindow();
}

}  // namespace
