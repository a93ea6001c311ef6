/*
 * Drives the formula dialogs and the data maintenance sheet through clicks, keys and typed text,
 * and prepares the formula files and day bars they work on. The finders walk child windows or
 * sibling tree items and return null when nothing matches, and the click helpers pump messages so
 * that a dialog can react before the next step. Picking a formula chains these: find the tree,
 * open the group, click the entry. Installing the package runs its steps inside the sheet's modal
 * loop.
 */
#include "FormulaJourney.h"

#include "JourneyInput.h"

#include <GuiTestSupport.h>

#include <DayPackage.h>
#include <DownloadData.h>
#include <LocalDataFiles.h>
#include <ModalLoopDriver.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formulajourney {
namespace {

// The synthetic market's A shares, as the package holds them.
std::vector<StockCode> Shares(const kxtest::SyntheticMarket& market)
{
    std::vector<StockCode> shares;
    for (const kxtest::SyntheticSecurity& security : market.Securities())
        if (security.code.marketType == 0x1101 || security.code.marketType == 0x1201)
            shares.push_back(security.code);
    return shares;
}

// False both when there is no buffer and when the buffer is empty, so it can be polled while an
// installation is still running.
bool HasDayBars(const StockCode& code)
{
    const DataBuffer* bars = RequestHistoryData(code);
    return bars && !bars->IsEmpty();
}

}  // namespace

// Stops at the first failed copy and leaves the earlier ones in place, so false can mean a partly
// installed set.
bool InstallFreshFormulaSet()
{
    const std::string settings = GetSysPath(SysPathSetting);
    if (!kx::CreateFolderChain(settings))
        return false;
    for (const char* tree : {"技术指标", "条件选股", "交易系统", "五彩Ｋ线"})
        if (!kx::CopyFilePath(kx::GetProgramFolder() + "defaults\\Setting\\" + tree + ".exp", settings + tree + ".exp",
                              false))
            return false;
    return true;
}

CWnd* Active() { return CWnd::FromHandle(::GetActiveWindow()); }

std::string TextOf(CWnd& window)
{
    std::string text;
    window.GetWindowText(text);
    return text;
}

// The dialog must contain the control: unlike in the click helpers, its pointer is not checked.
std::string TextOf(CWnd& dialog, int id) { return TextOf(*dialog.GetDlgItem(id)); }

// Sends the click to the dialog itself, in the dialog's client coordinates. With the client origin
// at screen (100,200), a control at (110,220)-(150,240) becomes (10,20)-(50,40) and is clicked at
// (30,30). A missing control records a failure and ends only this helper; the caller carries on.
void ClickAt(CWnd& dialog, int id, int pumpMs)
{
    CWnd* control = dialog.GetDlgItem(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    CRect rect;
    control->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    kxtest::Click(dialog.m_hWnd, rect.CenterPoint());
    if (pumpMs > 0)
        KxPumpMessagesFor(pumpMs);
}

// Sends the click straight to the control's own window, so the point is relative to the control
// and needs no conversion.
void ClickControl(CWnd& dialog, int id, int pumpMs)
{
    CWnd* control = dialog.GetDlgItem(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    CRect rect;
    control->GetClientRect(&rect);
    kxtest::Click(control->m_hWnd, rect.CenterPoint());
    if (pumpMs > 0)
        KxPumpMessagesFor(pumpMs);
}

// Searches depth first and takes the first visible tree; a hidden one is passed over, though its
// children are still searched. A null window gives null.
CTreeCtrl* TreeIn(CWnd* window)
{
    for (CWnd* child = window ? window->GetWindow(GW_CHILD) : nullptr; child; child = child->GetNextWindow()) {
        if (auto* tree = dynamic_cast<CTreeCtrl*>(child); tree && child->IsWindowVisible())
            return tree;
        if (CTreeCtrl* inner = TreeIn(child))
            return inner;
    }
    return nullptr;
}

void ClickItem(CTreeCtrl& tree, HTREEITEM item)
{
    // Scrolled into view first, because an item outside the visible part has no rectangle to
    // click.
    tree.EnsureVisible(item);
    CRect rect;
    ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    const LPARAM at = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
    // The release is queued before the press is sent, so a press handler that waits for the button
    // to come up finds it already there.
    tree.PostMessage(WM_LBUTTONUP, 0, at);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    KxPumpMessagesFor(50);
}

std::vector<std::string> ItemTexts(CTreeCtrl& tree, HTREEITEM first)
{
    std::vector<std::string> texts;
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item));
    return texts;
}

// Matches by prefix and the first sibling wins: "KDJ" finds an entry that goes on after the name,
// but "MA" would also take "MACD" if that came first.
HTREEITEM ItemStarting(CTreeCtrl& tree, HTREEITEM first, const std::string& text)
{
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item).rfind(text, 0) == 0)
            return item;
    return HTREEITEM();
}

// The click comes first so that the right-arrow key acts on this group; the children are read only
// after the expansion has been pumped through. Only direct children are returned.
std::vector<std::string> OpenGroup(CTreeCtrl& tree, HTREEITEM group)
{
    ClickItem(tree, group);
    kxtest::PressKey(tree.m_hWnd, VK_RIGHT);
    KxPumpMessagesFor(50);
    return ItemTexts(tree, tree.GetChildItem(group));
}

void PickFormula(CWnd& dialog, const char* group, const char* name)
{
    CTreeCtrl* tree = TreeIn(&dialog);
    ASSERT_NE(tree, nullptr) << "no formula tree";
    const HTREEITEM groupItem = ItemStarting(*tree, tree->GetRootItem(), group);
    ASSERT_TRUE(groupItem) << "no " << group;
    OpenGroup(*tree, groupItem);
    const HTREEITEM item = ItemStarting(*tree, tree->GetChildItem(groupItem), name);
    ASSERT_TRUE(item) << "no " << name;
    ClickItem(*tree, item);
}

// Looks at direct children only and skips hidden ones, so that among a sheet's pages the one on
// show is found.
CWnd* PageHolding(CWnd* window, int control)
{
    for (CWnd* child = window ? window->GetWindow(GW_CHILD) : nullptr; child; child = child->GetNextWindow())
        if (child->IsWindowVisible() && child->GetDlgItem(control))
            return child;
    return nullptr;
}

// Returns the sheet, not the page, and null while another window is active, which lets it serve as
// the condition a modal driver waits on.
CWnd* SheetWithPage(int control)
{
    CWnd* active = Active();
    return PageHolding(active, control) ? active : nullptr;
}

bool InstallDayPackage(const kxtest::SyntheticMarket& market, const std::function<void(CWnd&)>& seeSheet)
{
    const std::string folder = kx::GetProgramFolder() + "fixture";
    const std::string package = folder + "\\" + kxtest::DayPackageName(market);
    const std::vector<StockCode> shares = Shares(market);
    // An empty share list must stop here, since the check below uses the first and last share.
    if (shares.empty() || !kx::CreateFolderChain(folder) || !kxtest::WriteDayPackage(market.Options(), package))
        return false;
    // The first and last share stand in for the whole package.
    const auto installed = [&shares] { return HasDayBars(shares.front()) && HasDayBars(shares.back()); };
    // Set up before the menu is chosen, because the sheet's modal loop would otherwise hold up the
    // code meant to operate it.
    kxtest::ModalLoopDriver install([] { return SheetWithPage(IDC_SETUP_START) != nullptr; }, [&] {
        CWnd& sheet = *SheetWithPage(IDC_SETUP_START);
        if (seeSheet)
            seeSheet(sheet);
        CWnd& page = *PageHolding(&sheet, IDC_SETUP_START);
        // The path typed as the keyboard delivers it: to the window in front,
        // which hands it to the edit the click gave the keyboard.
        ClickAt(page, IDC_SETUP_PATH);
        kxtest::CommitText(sheet.m_hWnd, kx::ToNativePath(package).c_str());
        ClickAt(page, IDC_SETUP_START);
        KxPumpMessagesUntil(installed, 60000);
        ClickAt(sheet, IDOK);
    }, 90000);
    // The bars are checked once more here, since the result of the wait inside the sheet is
    // dropped and the sheet is closed even after a timeout.
    return kxshelltest::ChooseFromMenuBar({"系统", "数据维护"}) && install.Acted() && installed();
}

}  // namespace formulajourney
