// Property sheets: page changes the pages may refuse, OK/Apply/Cancel, pages
// chosen by id, and a sheet whose pages are chosen from a tree.
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestSupport.h"
#include "kxplat/DataExchange.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/PropertySheet.h"
#include "kxplat/TreeCtrl.h"

namespace {

// The two page ids double as dialog resource ids, because the fixture registers a template under
// each and a CountingPage finds its template by that number. Both templates use the same field id,
// which is unique within a page and need not be across pages.
enum : UINT { kQuotePage = 9201, kTradePage = 9202, kField = 1001 };

// Builds a page template in memory. The caption matters beyond looks: the tree sheet takes its
// item texts from the page titles, and a test expects the caption there. The height is in template
// units, so a test must pass the resource through KxDialogPixelSize before comparing it with
// pixels.
KxDialogResource Page(UINT id, const char* caption, int cy)
{
    KxDialogResource d;
    d.id = id;
    d.caption = caption;
    d.style = WS_CHILD | WS_CAPTION;
    d.fontFace = "宋体";
    d.cx = 180;
    d.cy = cy;
    d.items = {{"Edit", kField, "", 10, 10, 100, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP}};
    return d;
}

// Counts the notices it gets; refuses to be left while its field is empty
// when asked to.
class CountingPage : public CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;
    int setActive = 0, killActive = 0, applied = 0, reset = 0;
    bool needText = false;
    std::string text;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kField, text); }
    BOOL OnSetActive() override { ++setActive; return CPropertyPage::OnSetActive(); }
    // The count rises even when the page refuses, so a test can tell that it was asked. The base
    // call must stay on the left of the && because it runs the data exchange that fills text;
    // tested first, text would still hold the value from before the user typed.
    BOOL OnKillActive() override
    {
        ++killActive;
        return CPropertyPage::OnKillActive() && !(needText && text.empty());
    }
    BOOL OnApply() override { ++applied; return CPropertyPage::OnApply(); }
    void OnReset() override { ++reset; }
};

class TestSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    // Must be set before DoModal or Create, since OnInitDialog looks at it once. Left empty, no
    // message is posted.
    std::function<void(TestSheet&)> onShown;

protected:
    BOOL OnInitDialog() override
    {
        CPropertySheet::OnInitDialog();
        // The callback is posted, not called, so that it runs from the message loop once
        // initialisation has returned. The callbacks close the sheet with a key press, which has
        // to happen while the modal loop is running.
        if (onShown)
            PostMessage(WM_APP);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Without a callback, WM_APP goes to the base class like other messages.
        if (message == WM_APP && onShown) {
            onShown(*this);
            return 0;
        }
        return CPropertySheet::WindowProc(message, wParam, lParam);
    }
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table_.module = "SheetTest";
        // The order counts: dialogs[0] is 80 high and dialogs[1] is 120, and the height check
        // below relies on the second being the taller.
        table_.dialogs = {Page(kQuotePage, "行情", 80), Page(kTradePage, "交易", 120)};
        // Registration is given the table's address, so the table is a fixture member: it stays in
        // place through the test and TearDown takes it out again before it is destroyed.
        KxRegisterResources(&table_);
    }
    void TearDown() override { KxUnregisterResources(&table_); }

    // Goes through the tab control's mouse handling instead of SetActivePage, so the leaving page
    // is asked as it would be for a user.
    static void ClickTab(CPropertySheet& sheet, int index)
    {
        CRect tab;
        sheet.GetTabControl()->GetItemRect(index, &tab);
        kxtest::Click(sheet.GetTabControl()->m_hWnd, kxtest::CentreOf(tab));
    }
    // The handle is tested first because a page that was never shown has no window to ask.
    static bool Visible(CPropertyPage& page) { return page.m_hWnd && page.IsWindowVisible(); }

    KxResourceTable table_;
};

TEST_F(PropertySheetTest, PagesAreMadeWhenShownAndALeavingPageMayRefuse)
{
    // The sheet works with the pages' addresses, so the pages are declared first and are destroyed
    // after it.
    CountingPage quote(kQuotePage), trade(kTradePage);
    TestSheet sheet("设置", nullptr, 1);
    sheet.AddPage(&quote);
    sheet.AddPage(&trade);
    ASSERT_TRUE(sheet.Create());
    KxPumpPendingMessages();
    EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the start page";
    EXPECT_FALSE(quote.m_hWnd) << "made when first shown";
    EXPECT_TRUE(Visible(trade));
    EXPECT_EQ(trade.setActive, 1);

    // The page lies inside the tab control's display area, sized for the
    // tallest page.
    CRect area, page;
    // Both rectangles are in screen coordinates, so they can be compared as they are. AdjustRect
    // with FALSE shrinks the tab control's window to its display area.
    sheet.GetTabControl()->GetWindowRect(&area);
    sheet.GetTabControl()->AdjustRect(FALSE, &area);
    trade.GetWindowRect(&page);
    EXPECT_EQ(page.TopLeft(), area.TopLeft());
    EXPECT_EQ(page.Height(), KxDialogPixelSize(table_.dialogs[1]).cy);

    // The edit control is still empty, so the exchange leaves text empty and the page says no.
    trade.needText = true;
    ClickTab(sheet, 0);
    EXPECT_EQ(trade.killActive, 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1) << "refused";
    EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 1);

    // Writes to the control and not to the member; text changes when the page is left.
    trade.SetDlgItemText(kField, "600000");
    ClickTab(sheet, 0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(Visible(quote));
    EXPECT_FALSE(Visible(trade));
    EXPECT_EQ(trade.text, "600000") << "leaving ran the data exchange";

    kxtest::CaptureWindow(sheet.m_hWnd)->SavePng("property-sheet");
    // The page id travels in lParam. The quote page has needText off, so it agrees to be left; an
    // id that no page has gives FALSE.
    EXPECT_TRUE(sheet.SendMessage(PSM_SETCURSELID, 0, kTradePage));
    EXPECT_EQ(sheet.GetActivePage(), &trade);
    EXPECT_FALSE(sheet.SendMessage(PSM_SETCURSELID, 0, 4242));
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, ApplyGoesToChangedPagesAndOkToAllMadePages)
{
    CountingPage quote(kQuotePage), trade(kTradePage);
    TestSheet sheet("设置");
    sheet.AddPage(&quote);
    sheet.AddPage(&trade);
    sheet.onShown = [&](TestSheet& s) {
        CWnd* apply = s.GetDlgItem(ID_APPLY_NOW);
        EXPECT_FALSE(apply->IsWindowEnabled());
        // The second page gets its window here. It is now the page that can report a change, and
        // the quote page stays made but unchanged.
        s.SetActivePage(1);
        trade.SetModified();
        EXPECT_TRUE(apply->IsWindowEnabled());
        CRect button;
        // The click point is relative to the button's own window, hence the client rectangle.
        apply->GetClientRect(&button);
        kxtest::Click(apply->m_hWnd, button.CenterPoint());
        EXPECT_EQ(trade.applied, 1);
        EXPECT_EQ(quote.applied, 0) << "unchanged";
        EXPECT_FALSE(apply->IsWindowEnabled());
        kxtest::PressKey(s.m_hWnd, VK_RETURN);
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // One from the Apply button and one from OK. The quote page was skipped by Apply, so OK gives
    // it its first.
    EXPECT_EQ(trade.applied, 2);
    EXPECT_EQ(quote.applied, 1);
    EXPECT_FALSE(sheet.m_hWnd);

    CountingPage only(kQuotePage);
    TestSheet cancelled("设置");
    // Set before DoModal, while the sheet has no window yet; the button is then not created at
    // all.
    cancelled.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    cancelled.AddPage(&only);
    cancelled.onShown = [](TestSheet& s) {
        EXPECT_EQ(s.GetDlgItem(ID_APPLY_NOW), nullptr);
        kxtest::PressKey(s.m_hWnd, VK_ESCAPE);
    };
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(only.reset, 1);
    EXPECT_EQ(only.applied, 0);
}

// Pages chosen in a tree: the tabs are hidden and the tree drives the sheet.
class TreeSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    CTreeCtrl tree;

protected:
    BOOL OnInitDialog() override
    {
        // The base must run first, since the tab control whose place the tree takes does not exist
        // before it.
        CPropertySheet::OnInitDialog();
        CTabCtrl* tabs = GetTabControl();
        tabs->ShowWindow(SW_HIDE);
        CRect place;
        tabs->GetWindowRect(&place);
        // GetWindowRect answers in screen coordinates, while Create wants them relative to the
        // sheet.
        ScreenToClient(&place);
        tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(place.left, place.top, place.left + 80, place.bottom), this, 32494);
        const HTREEITEM market = tree.InsertItem("市场");
        // Each item carries its page index, which OnNotify reads back to choose the page.
        for (int i = 0; i < GetPageCount(); ++i)
            tree.SetItemData(tree.InsertItem(GetPage(i)->GetTitle().c_str(), market), DWORD_PTR(i));
        // Comes after the children are inserted, as an item without any has nothing to expand. The
        // test also needs them visible to get their rectangles.
        tree.Expand(market, TVE_EXPAND);
        return TRUE;
    }
    // A nonzero result for TVN_SELCHANGING forbids the new selection. SetActivePage returning
    // FALSE is therefore turned into TRUE, and the tree and the sheet stay on the same page.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Any notice starts with an NMHDR, so hdr may be read at once. The fields after it mean
        // something only when the sender and code have matched, which is why those tests come
        // first. The heading has no parent and no page index, so its selection is left to the base
        // class.
        const auto* info = reinterpret_cast<const NMTREEVIEW*>(lParam);
        if (info->hdr.hwndFrom == tree.m_hWnd && info->hdr.code == TVN_SELCHANGING && info->itemNew.hItem
            && tree.GetParentItem(info->itemNew.hItem)) {
            *pResult = !SetActivePage(int(tree.GetItemData(info->itemNew.hItem)));
            return TRUE;
        }
        return CPropertySheet::OnNotify(wParam, lParam, pResult);
    }
};

TEST_F(PropertySheetTest, ASheetCanChooseItsPagesFromATree)
{
    CountingPage quote(kQuotePage), trade(kTradePage);
    TreeSheet sheet("通讯设置");
    sheet.AddPage(&quote);
    sheet.AddPage(&trade);
    ASSERT_TRUE(sheet.Create());
    KxPumpPendingMessages();
    // From the heading to its first child and on to the next: the second page in AddPage order.
    const HTREEITEM tradeItem = sheet.tree.GetNextSiblingItem(sheet.tree.GetChildItem(sheet.tree.GetRootItem()));
    ASSERT_EQ(sheet.tree.GetItemText(tradeItem), "交易");
    CRect label;
    ASSERT_TRUE(sheet.tree.GetItemRect(tradeItem, &label, TRUE));
    kxtest::Click(sheet.tree.m_hWnd, kxtest::CentreOf(label));
    EXPECT_EQ(sheet.GetActivePage(), &trade);
    EXPECT_TRUE(Visible(trade));
    EXPECT_EQ(sheet.tree.GetSelectedItem(), tradeItem);

    trade.needText = true;
    const HTREEITEM quoteItem = sheet.tree.GetChildItem(sheet.tree.GetRootItem());
    ASSERT_TRUE(sheet.tree.GetItemRect(quoteItem, &label, TRUE));
    kxtest::Click(sheet.tree.m_hWnd, kxtest::CentreOf(label));
    EXPECT_EQ(sheet.GetActivePage(), &trade) << "the page refused to be left";
    EXPECT_EQ(sheet.tree.GetSelectedItem(), tradeItem) << "so the tree kept its item";
    sheet.DestroyWindow();
}

}  // namespace
