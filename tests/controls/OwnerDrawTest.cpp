// Items the parent measures and draws: owner-drawn list boxes and combo
// boxes, and list views under custom draw.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "ControlPeer.h"
#include "ControlTestSupport.h"
#include "kxplat/ComboBox.h"
#include "kxplat/Dc.h"
#include "kxplat/ListBox.h"
#include "kxplat/ListCtrl.h"
#include "kxplat/MessageLoop.h"

namespace {

using kxtest::ControlParent;

// Copies of the records the parent receives, in order of arrival. The measured ones are stored
// after the height is filled in, so they show the answer as well as the question.
struct Drawn {
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
};

// Each item is filled with the colour its item data holds.
void DrawByData(ControlParent& parent, Drawn& log, bool tallerBlue = false)
{
    // Installed before the control is created, since a fixed-height control may ask for its item
    // height during creation.
    parent.ownerDraw = [&log, tallerBlue](UINT message, void* record) {
        if (message == WM_MEASUREITEM) {
            auto* measure = static_cast<MEASUREITEMSTRUCT*>(record);
            // Blue items are 30 high when tallerBlue is set, and everything else is 18. When it is
            // off the item data is not looked at, which suits a fixed control, whose single
            // question concerns no particular item.
            measure->itemHeight = tallerBlue && measure->itemData == RGB(0, 0, 255) ? 30 : 18;
            log.measured.push_back(*measure);
            return;
        }
        auto* draw = static_cast<DRAWITEMSTRUCT*>(record);
        log.drawn.push_back(*draw);
        CDC::FromHandle(draw->hDC)->FillSolidRect(&draw->rcItem, COLORREF(draw->itemData));
    };
}

TEST(OwnerDrawTest, AFixedListBoxMeasuresOnceAndTheParentPaintsEachItem)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    Drawn log;
    DrawByData(parent, log);
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(10, 10, 110, 110), &parent, 61));
    // Without LBS_HASSTRINGS the item data is what is added.
    EXPECT_EQ(list.AddString(reinterpret_cast<LPCSTR>(uintptr_t(RGB(255, 0, 0)))), 0);
    // The pointer is only a number in disguise and must never be read as text. It comes back as
    // the item data, which the draw handler uses as the fill colour.
    EXPECT_EQ(list.AddString(reinterpret_cast<LPCSTR>(uintptr_t(RGB(0, 0, 255)))), 1);
    EXPECT_EQ(list.GetItemData(1), DWORD_PTR(RGB(0, 0, 255)));
    KxPumpPendingMessages();

    const auto shot = kxtest::CaptureWindow(list.m_hWnd);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(log.measured.size(), 1u) << "fixed heights are asked once";
    EXPECT_EQ(log.measured[0].CtlType, UINT(ODT_LISTBOX));
    EXPECT_EQ(log.measured[0].CtlID, 61u);
    // A lower bound, as painting may happen more than once. ASSERT guards the indexing below.
    ASSERT_GE(log.drawn.size(), 2u);
    EXPECT_EQ(log.drawn[0].hwndItem, list.m_hWnd);
    EXPECT_EQ(log.drawn[0].rcItem.bottom - log.drawn[0].rcItem.top, 18);
    // Rows are 18 high, so y 9 is the middle of the first and 18 + 9 = 27 the middle of the
    // second.
    EXPECT_EQ(shot->Pixel(shot->Width() / 2, 9), RGB(255, 0, 0));
    EXPECT_EQ(shot->Pixel(shot->Width() / 2, 18 + 9), RGB(0, 0, 255));

    // A selected item is drawn with ODS_SELECTED.
    log.drawn.clear();
    // The log was emptied first, so what the next capture paints is all drawn with the selection
    // in place.
    list.SetCurSel(1);
    kxtest::CaptureWindow(list.m_hWnd);
    bool selectedSeen = false;
    // The item may be painted several times or along with others, so one matching record is
    // enough.
    for (const auto& d : log.drawn)
        selectedSeen |= d.itemID == 1 && (d.itemState & ODS_SELECTED);
    EXPECT_TRUE(selectedSeen);
}

TEST(OwnerDrawTest, AVariableComboMeasuresEachItemWithItsData)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    Drawn log;
    DrawByData(parent, log, true);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                             CRect(10, 10, 150, 200), &parent, 62));
    combo.AddString("红");
    combo.AddString("蓝");
    // The colours are set after the strings are added, so an item measured on being added would
    // not have its colour yet and would log 18.
    combo.SetItemData(0, RGB(255, 0, 0));
    combo.SetItemData(1, RGB(0, 0, 255));
    std::string text;
    combo.GetLBText(1, text);
    EXPECT_EQ(text, "蓝") << "with CBS_HASSTRINGS the strings are kept";
    combo.ShowDropDown(TRUE);
    KxPumpPendingMessages();
    std::vector<std::pair<UINT, UINT>> heights;
    for (const auto& m : log.measured)
        heights.emplace_back(m.itemID, m.itemHeight);
    // Looks for the pair anywhere in the log instead of counting entries, since an item may be
    // measured more than once. Item 1 must have been asked about with its blue data to give 30.
    EXPECT_NE(std::find(heights.begin(), heights.end(), std::make_pair(1u, 30u)), heights.end());
    EXPECT_NE(std::find(heights.begin(), heights.end(), std::make_pair(0u, 18u)), heights.end());
    EXPECT_FALSE(log.drawn.empty());
    EXPECT_EQ(log.drawn.front().CtlType, UINT(ODT_COMBOBOX));
    combo.ShowDropDown(FALSE);
}

}  // namespace

namespace {

TEST(ListViewCustomDrawTest, TheParentColoursRowsOrDrawsThemItselfAndTheHotItemFollowsTheMouse)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 310, 160), &parent, 63));
    list.InsertColumn(0, "代码", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "名称", LVCFMT_LEFT, 150);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, "600000");
    std::vector<DWORD> stages;
    parent.answer = [&](const NMHDR& h) -> LRESULT {
        if (h.code != NM_CUSTOMDRAW)
            return 0;
        // The header is the first member of the larger custom-draw record, so the reference can be
        // cast back to it. The const is cast away because the parent replies by writing into the
        // record.
        auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(h));
        stages.push_back(draw.nmcd.dwDrawStage);
        // Without this answer to the first stage the list would send no notifications for single
        // items, and the rows below would keep their default look.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        // Changing the colour is enough for row 1: it falls through to the default answer and the
        // list paints the row with the new background.
        if (draw.nmcd.dwItemSpec == 1)
            draw.clrTextBk = RGB(255, 255, 0);
        if (draw.nmcd.dwItemSpec == 2) {
            CDC::FromHandle(draw.nmcd.hdc)->FillSolidRect(&draw.nmcd.rc, RGB(0, 160, 0));
            // Tells the list to leave the row alone, otherwise its own painting would cover the
            // green fill.
            return CDRF_SKIPDEFAULT;
        }
        return CDRF_DODEFAULT;
    };
    KxPumpPendingMessages();
    auto* tree = static_cast<QTreeWidget*>(kx::controls::ControlPeer::Of(list.m_hWnd)->view());
    const auto shot = kxtest::CaptureWindow(list.m_hWnd);
    ASSERT_NE(shot, nullptr);
    const auto pixelOfRow = [&](int row) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(row));
        // Item rectangles are relative to the viewport and the picture to the whole view, hence
        // the mapping. The offset of 240 falls in the second column, which spans 100 to 250 and
        // has no text here, so the pixel shows pure background.
        const QPoint at = tree->viewport()->mapTo(tree, QPoint(rect.left() + 240, rect.center().y()));
        return shot->Pixel(at.x(), at.y());
    };
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), DWORD(CDDS_PREPAINT));
    EXPECT_NE(std::find(stages.begin(), stages.end(), DWORD(CDDS_ITEMPREPAINT)), stages.end());
    EXPECT_EQ(pixelOfRow(0), RGB(255, 255, 255));
    EXPECT_EQ(pixelOfRow(1), RGB(255, 255, 0));
    EXPECT_EQ(pixelOfRow(2), RGB(0, 160, 0));

    EXPECT_EQ(list.GetHotItem(), -1);
    const QRect second = tree->visualItemRect(tree->topLevelItem(1));
    // The mouse helper takes coordinates of the list window, so the row's centre is mapped from
    // the viewport first.
    const QPoint over = tree->viewport()->mapTo(KxWidgetOf(list.m_hWnd), second.center());
    kxtest::MouseMove(list.m_hWnd, CPoint(over.x(), over.y()));
    EXPECT_EQ(list.GetHotItem(), 1);
}

}  // namespace
