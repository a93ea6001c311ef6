// The favourites and history window with its folder tree, and the vendor and
// association settings dialogs.
#include <gtest/gtest.h>

#include <BrowserResources.h>
#include <FavoritesFolder.h>
#include <InfoPath.h>
#include <KxDialogFavHis.h>
#include <KxDlgZiXunSetting.h>
#include <KxIERelationStrSetDlg.h>
#include <SysPath.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/UrlHistory.h>
#include <kxplat/WinApp.h>

#include "BrowserTestSupport.h"
#include "DialogTestSupport.h"

namespace {

using browsertest::BrowserProgram;
using browsertest::DragRecordFrame;

// Fixture with a small favorites tree of its own below the program folder. The tree covers nested
// folders, an empty one, one with only a dot file, one with only a text file, and a shortcut
// without an address.
class FavoritesWindow : public BrowserProgram {
protected:
    void SetUp() override
    {
        BrowserProgram::SetUp();
        kx::RemoveFolderTree(root);
        for (const char* folder : {"财经\\", "财经\\港股\\", "Hidden\\", "Plain\\", "Empty\\"})
            kx::CreateFolderChain(root + folder);
        Write("News.url", "[InternetShortcut]\r\nURL=http://news.example/\r\n");
        Write("财经\\今日要闻.url", "[InternetShortcut]\r\nURL=http://cj.example/\r\n");
        Write("财经\\港股\\华盛指数.url", "[InternetShortcut]\r\nURL=http://hk.example/\r\n");
        // This file has no [InternetShortcut] section, so there is no address to open.
        Write("Broken.url", "[Other]\r\n");
        Write("Hidden\\.secret", "x");
        Write("Plain\\readme.txt", "x");
        // Removes a window position kept by an earlier run, so that the dialog opens at its
        // default place.
        AfxGetApp()->WriteProfileString(CKxDialogFavHis::kProfileSection, nullptr, nullptr);
    }
    void TearDown() override
    {
        // A test may never have opened the dialog or may have closed it already. If it is still
        // open it has to go before the base class destroys the host, which is its parent.
        if (dialog && dialog->GetSafeHwnd())
            dialog->DestroyWindow();
        kx::RemoveFolderTree(root);
        KxClearUrlHistory();
        BrowserProgram::TearDown();
    }
    void Write(const std::string& path, const std::string& bytes) { ASSERT_TRUE(kx::ReplaceFileAtomically(root + path, bytes)); }
    void OpenDialog()
    {
        // The result of new is not stored here. The constructor receives the address of the dialog
        // member and sets it, and the next line already relies on that. The root path must be set
        // before Create.
        new CKxDialogFavHis(&host, &dialog);
        dialog->m_strRootPath = root;
        ASSERT_TRUE(dialog->Create(IDD_FAVORITES_HISTORY, &host));
    }
    // Finds the first entry with this text on one level only: below the parent, or at the top when
    // there is none. Deeper entries need nested calls. Returns a null handle when nothing matches.
    HTREEITEM Item(const std::string& text, HTREEITEM parent = HTREEITEM()) const
    {
        CKxDirTreeCtrl& tree = dialog->Tree();
        for (HTREEITEM at = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); at; at = tree.GetNextSiblingItem(at))
            if (tree.GetItemText(at) == text)
                return at;
        return HTREEITEM();
    }
    std::vector<std::string> Texts(HTREEITEM parent = HTREEITEM()) const
    {
        CKxDirTreeCtrl& tree = dialog->Tree();
        std::vector<std::string> texts;
        for (HTREEITEM at = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); at; at = tree.GetNextSiblingItem(at))
            texts.push_back(tree.GetItemText(at));
        return texts;
    }

    const std::string root = kx::GetProgramFolder() + "favtree\\";
    CKxDialogFavHis* dialog = nullptr;
};

TEST_F(FavoritesWindow, FoldersGetPlaceholdersOnlyWhenTheyHoldSomething)
{
    OpenDialog();
    CKxDirTreeCtrl& tree = dialog->Tree();
    // Folders come before shortcuts, and the shortcuts are shown without ".url".
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Empty", "Hidden", "Plain", "财经", "Broken", "News"}));
    EXPECT_FALSE(tree.ItemHasChildren(Item("Empty")));
    EXPECT_FALSE(tree.ItemHasChildren(Item("Hidden")));
    ASSERT_TRUE(tree.ItemHasChildren(Item("Plain")));
    // A folder that holds something first gets a single child with an empty text, which makes it
    // expandable. Expanding replaces the placeholder with the real content; Plain has only a text
    // file, so nothing is left.
    EXPECT_EQ(Texts(Item("Plain")), (std::vector<std::string>{""}));
    tree.Expand(Item("Plain"), TVE_EXPAND);
    EXPECT_TRUE(Texts(Item("Plain")).empty());
    tree.Expand(Item("财经"), TVE_EXPAND);
    EXPECT_EQ(Texts(Item("财经")), (std::vector<std::string>{"港股", "今日要闻"}));
    // The full path gives a shortcut its extension back, while a folder gets no trailing
    // separator.
    EXPECT_EQ(tree.GetFullPath(Item("今日要闻", Item("财经"))), root + "财经\\今日要闻.url");
    EXPECT_EQ(tree.GetFullPath(Item("港股", Item("财经"))), root + "财经\\港股");
}

TEST_F(FavoritesWindow, ChoosingAShortcutOpensItsAddressInThePage)
{
    OpenDialog();
    CKxDirTreeCtrl& tree = dialog->Tree();
    DragRecordFrame::records.clear();
    // Selecting the entry is enough to open it; no click or key is needed.
    tree.SelectItem(Item("News"));
    ASSERT_EQ(DragRecordFrame::records.size(), 1u);
    EXPECT_EQ(DragRecordFrame::records[0].first, 4105u);
    EXPECT_EQ(DragRecordFrame::records[0].second.command, -1);
    EXPECT_STREQ(DragRecordFrame::records[0].second.text, "http://news.example/");

    // The recorder must exist before the selection so that it catches the message box. The record
    // count stays at 1, which shows that nothing was sent to the page.
    dialogtest::MessageBoxRecorder boxes;
    tree.SelectItem(Item("Broken"));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"不能打开！"}));
    EXPECT_EQ(DragRecordFrame::records.size(), 1u);
}

TEST_F(FavoritesWindow, HistoryListsNewestFirstAndFavoritesRebuilds)
{
    KxClearUrlHistory();
    KxAddUrlHistory("http://a.example/", "甲");
    KxAddUrlHistory("http://b.example/x.htm", "");
    KxAddUrlHistory("about:blank", "not kept");
    KxAddUrlHistory("http://login.example/default.aspx?username=u&password=secret", "登录");
    OpenDialog();
    DragRecordFrame::records.clear();
    dialog->OnHistory();
    // Four addresses were added, but about:blank is not kept. The rest appear in reverse order of
    // adding, and the entry without a title shows its address instead.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"登录", "http://b.example/x.htm", "甲"}));
    // Passwords never reach the history.
    EXPECT_EQ(dialog->Tree().GetHistoryEntry(Item("登录"))->address,
              "http://login.example/default.aspx?username=u&password=***");
    EXPECT_GT(dialog->Tree().GetHistoryEntry(Item("甲"))->lastUpdated, 20000000000000);
    dialog->Tree().SelectItem(Item("甲"));
    ASSERT_EQ(DragRecordFrame::records.size(), 1u);
    EXPECT_STREQ(DragRecordFrame::records[0].second.text, "http://a.example/");

    // Rebuilding selects nothing on the way.
    dialog->OnFavorites();
    // Still the one record from choosing the history entry, so filling the tree again opened no
    // page.
    EXPECT_EQ(DragRecordFrame::records.size(), 1u);
    EXPECT_EQ(Texts().back(), "News");
}

TEST_F(FavoritesWindow, TheWindowRectangleIsKeptInTheProfile)
{
    OpenDialog();
    CRect rect;
    dialog->GetWindowRect(&rect);
    // With no stored position the window is 250 wide and 300 high.
    EXPECT_EQ(rect, CRect(400, 200, 650, 500));
    dialog->MoveWindow(CRect(10, 20, 310, 420));
    CRect client, tree;
    dialog->GetClientRect(&client);
    dialog->Tree().GetWindowRect(&tree);
    // GetWindowRect gives screen coordinates, so the rectangle is converted before it is compared
    // with the client area.
    dialog->ScreenToClient(&tree);
    EXPECT_EQ(tree.Width(), client.Width() - 1);
    EXPECT_EQ(tree.bottom, client.bottom);
    // Closing writes the position. The profile keeps edges and not sizes: the bottom is 420,
    // although the window is 400 high.
    dialog->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(CKxDialogFavHis::kProfileSection, "NormalLeft", 0), 10u);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(CKxDialogFavHis::kProfileSection, "NormalBottom", 0), 420u);
}

TEST_F(FavoritesWindow, TheManagerKeepsOneWindow)
{
    CKxHtmlManView* manager = MakeManager();
    manager->SendMessage(WM_COMMAND, CKxHtmlManView::kFavoritesDialogCommand, 0);
    CKxDialogFavHis* shown = CKxHtmlManView::GetFavoritesDialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_strRootPath, ReadFavoritesFolder());
    // A second command must return the window that is already open.
    manager->SendMessage(WM_COMMAND, CKxHtmlManView::kFavoritesDialogCommand, 0);
    EXPECT_EQ(CKxHtmlManView::GetFavoritesDialog(), shown);
    // This window is not the fixture's dialog member, so TearDown would not close it. Destroying
    // it also resets the manager's static pointer.
    shown->DestroyWindow();
    EXPECT_EQ(CKxHtmlManView::GetFavoritesDialog(), nullptr);
}

TEST_F(FavoritesWindow, PictureOfTheTree)
{
    OpenDialog();
    dialog->ShowWindow(SW_SHOW);
    dialog->Tree().Expand(Item("财经"), TVE_EXPAND);
    // The outer folder has to be expanded first. Until then it holds only its placeholder, and the
    // inner folder would not be found.
    dialog->Tree().Expand(Item("港股", Item("财经")), TVE_EXPAND);
    KxPumpPendingMessages();
    dialogtest::SaveWindowPicture(dialog->GetSafeHwnd(), "favourites.png");
}

// Fixture for the two settings dialogs. Both store their values in the application profile, so
// their sections are removed after each test.
class InfoSettings : public BrowserProgram {
protected:
    void TearDown() override
    {
        AfxGetApp()->WriteProfileString(CKxDlgZiXunSetting::kSection, nullptr, nullptr);
        AfxGetApp()->WriteProfileString(CKxIERelationStrSetDlg::kSection, nullptr, nullptr);
        BrowserProgram::TearDown();
    }
};

TEST_F(InfoSettings, VendorsListSortedAndStartChecked)
{
    const std::string infoPath = GetSysPath(SysPathSetting) + kDefaultInfoSettingsFile;
    // Each section name in this file is one vendor; the keys inside do not matter here.
    ASSERT_TRUE(kx::ReplaceFileAtomically(infoPath, "[Zeta]\r\nk=v\r\n[alpha]\r\nk=v\r\n[Mid]\r\nk=v\r\n"));
    // A stored 0 clears the check mark. Vendors without an entry start checked, as alpha and Zeta
    // do.
    AfxGetApp()->WriteProfileInt(CKxDlgZiXunSetting::kSection, "Mid", 0);
    SetInfoVendor("Zeta", true);
    CKxDlgZiXunSetting dialog(&host);
    ASSERT_TRUE(dialog.Create(IDD_INFO_VENDORS, &host));
    std::vector<std::string> names;
    std::vector<bool> checks;
    for (int i = 0; i < dialog.m_vendors.GetItemCount(); ++i) {
        names.push_back(dialog.m_vendors.GetItemText(i, 0));
        checks.push_back(dialog.m_vendors.GetCheck(i) != FALSE);
    }
    // The order ignores case. Byte order would put alpha last.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Mid", "Zeta"}));
    EXPECT_EQ(checks, (std::vector<bool>{true, false, true}));
    std::string chosen;
    dialog.m_defaultVendor.GetLBText(dialog.m_defaultVendor.GetCurSel(), chosen);
    EXPECT_EQ(chosen, "Zeta");
    std::vector<std::string> listed(3);
    for (int i = 0; i < 3; ++i)
        dialog.m_defaultVendor.GetLBText(i, listed[size_t(i)]);
    EXPECT_EQ(listed, names);

    // Index 0 is alpha in the list and index 1 is Mid in the combo box. Mid becomes the default
    // vendor although it is not checked.
    dialog.m_vendors.SetCheck(0, FALSE);
    dialog.m_defaultVendor.SetCurSel(1);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    // The defaults are the opposite of the expected values, so both entries must really have been
    // written by OK.
    EXPECT_EQ(AfxGetApp()->GetProfileInt(CKxDlgZiXunSetting::kSection, "alpha", 1), 0u);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(CKxDlgZiXunSetting::kSection, "Zeta", 0), 1u);
    EXPECT_EQ(GetInfoVendor(), "Mid");
    kx::DeleteFilePath(infoPath);
}

TEST_F(InfoSettings, AssociationsAreAddedOverwrittenAndDeleted)
{
    const auto stored = [](const char* name) {
        return AfxGetApp()->GetProfileString(CKxIERelationStrSetDlg::kSection, name, "");
    };
    // An entry that already exists, so that adding the same name later has something to overwrite.
    AfxGetApp()->WriteProfileString(CKxIERelationStrSetDlg::kSection, "F10", "old.htm?%s");
    AssociationPair pair{"行情", "q.htm?code=%s"};
    CKxIERelationStrSetDlg dialog(&host);
    // The dialog works on the caller's pair, so the pointer is set before Create. The pair is
    // declared before the dialog and therefore outlives it.
    dialog.m_pAssociation = &pair;
    ASSERT_TRUE(dialog.Create(IDD_ASSOCIATION, &host));
    // A given pair is written as the dialog opens.
    EXPECT_EQ(stored("行情"), "q.htm?code=%s");
    dialogtest::MessageBoxRecorder boxes;
    dialog.SetDlgItemText(IDC_ASSOC_NAME, "F10");
    dialog.SetDlgItemText(IDC_ASSOC_TEXT, "new.htm?%s");
    // Acts as a click on the add button.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ASSOC_ADD, BN_CLICKED), 0);
    EXPECT_EQ(stored("F10"), "new.htm?%s");
    dialog.SetDlgItemText(IDC_ASSOC_TEXT, "");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ASSOC_ADD, BN_CLICKED), 0);
    // The first click reports success, the second refuses the empty text. The stored value stays
    // as the first click left it.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"加入成功!", "\"关联字串\"不能为空!"}));
    EXPECT_EQ(stored("F10"), "new.htm?%s");

    dialog.SetDlgItemText(IDC_ASSOC_NAME, "关联");
    dialog.SetDlgItemText(IDC_ASSOC_TEXT, "r.htm?%s");
    // OK stores the pair in the profile and also writes it back through the pointer.
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(pair.name, "关联");
    EXPECT_EQ(pair.text, "r.htm?%s");
    EXPECT_EQ(stored("关联"), "r.htm?%s");
}

}  // namespace
