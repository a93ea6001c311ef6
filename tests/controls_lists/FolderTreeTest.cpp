#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "ShellFolderTree.h"
#include "kxplat/FileSystem.h"

namespace {

// The tree's parent passes its expanding notices on, as the dialog does.
class TreeParent : public kxtest::LoggingWnd {
public:
    CShellFolderTree* tree = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (message == WM_NOTIFY && tree && header->code == UINT(TVN_ITEMEXPANDING)) {
            LRESULT result = 0;
            tree->OnItemExpanding(header, &result);
            return result;
        }
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

std::vector<std::string> Children(const CShellFolderTree& tree, HTREEITEM item)
{
    std::vector<std::string> names;
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
        names.push_back(tree.GetItemText(child));
    return names;
}

TEST(ShellFolderTree, BranchesFillWhenOpenedAndAnUnreadableFolderStaysEmpty)
{
    const std::string root = kx::GetProgramFolder() + "tree-root";
    kx::RemoveFolderTree(root);
    for (const char* folder : {"\\乙\\深", "\\甲\\内\\更深", "\\丙"})
        ASSERT_TRUE(kx::CreateFolderChain(root + folder));
    ASSERT_TRUE(kx::ReplaceFileAtomically(root + "\\文件.txt", "not a folder", false));

    TreeParent parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 300)));
    CShellFolderTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 300), &parent, 1));
    parent.tree = &tree;
    tree.SetSystemImageList();
    tree.FillRoot(root);

    const HTREEITEM top = tree.GetRootItem();
    EXPECT_EQ(tree.PathOf(top), root);
    EXPECT_EQ(tree.GetSelectedItem(), top);
    const std::vector<std::string> names = Children(tree, top);
    ASSERT_EQ(names.size(), 3u) << "folders only";
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    HTREEITEM first = tree.GetChildItem(top);
    while (first && tree.GetItemText(first) != "甲")
        first = tree.GetNextSiblingItem(first);
    ASSERT_TRUE(first);
    EXPECT_TRUE(tree.IsFilled(first)) << "one level ahead, so that it shows it opens";
    const HTREEITEM inner = tree.GetChildItem(first);
    ASSERT_TRUE(inner);
    EXPECT_FALSE(tree.IsFilled(inner));

    // The inner folder goes away before its parent is opened: it cannot be read.
    ASSERT_TRUE(kx::RemoveFolderTree(root + "\\甲\\内"));
    tree.Expand(first, TVE_EXPAND);
    EXPECT_TRUE(tree.IsFilled(inner)) << "marked as opened";
    EXPECT_EQ(tree.GetChildItem(inner), HTREEITEM());
    EXPECT_EQ(tree.PathOf(inner), root + "\\甲\\内");
}

}  // namespace
