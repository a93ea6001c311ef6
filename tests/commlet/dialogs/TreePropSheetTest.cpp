// The tree-navigated sheet: page titles as tree paths, Ctrl+Tab through the
// tree, and items without a page.
#include "DialogTestSupport.h"

#include "TreePropSheet.h"

#include <kxplat/Input.h>
#include <kxplat/PropertyPage.h>

#include <memory>

namespace {

using commlet::CTreePropSheet;
using commlet::SplitTreePath;

TEST(TreePathTest, LevelsSplitAtUnescapedSeparators)
{
    const struct {
        const char* path;
        const char* level;
        const char* rest;
    } cases[] = {
        {"行情地址", "行情地址", ""},
        {"a::b", "a", "b"},
        {"a::b::c", "a", "b::c"},
        {"x\\::y", "x::y", ""},         // an escaped separator is text
        {"d\\\\::e", "d\\", "e"},       // an escaped backslash leaves the separator
        {"d\\\\\\::e", "d\\::e", ""},   // three backslashes: backslash, then "::"
        {"\xB1\\::c", "\xB1\\", "c"},  // a trail byte 0x5C escapes nothing
    };
    for (const auto& c : cases) {
        const auto [level, rest] = SplitTreePath(c.path);
        EXPECT_EQ(level, c.level) << c.path;
        EXPECT_EQ(rest, c.rest) << c.path;
    }
}

enum : UINT { kFirstTestPage = 9301 };

class TreeSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* titles[] = {"a::b", "a::c", "x\\::y", "d\\\\::e"};
        table.module = "TreeSheetTest";
        for (UINT i = 0; i < std::size(titles); ++i) {
            KxDialogResource page;
            page.id = kFirstTestPage + i;
            page.caption = titles[i];
            page.style = WS_CHILD | WS_CAPTION;
            page.fontFace = "宋体";
            page.cx = 160;
            page.cy = 80;
            table.dialogs.push_back(page);
        }
        KxRegisterResources(&table);
        for (UINT i = 0; i < std::size(titles); ++i) {
            pages.push_back(std::make_unique<CPropertyPage>(kFirstTestPage + i));
            sheet.AddPage(pages.back().get());
        }
        sheet.SetEmptyPageText("请选择%s下的页面");
        ASSERT_TRUE(sheet.Create());
        KxPumpPendingMessages();
        tree = sheet.TreeControl();
    }
    void TearDown() override
    {
        sheet.DestroyWindow();
        KxUnregisterResources(&table);
    }
    HTREEITEM Child(HTREEITEM parent, const std::string& text)
    {
        for (HTREEITEM item = parent ? tree->GetChildItem(parent) : tree->GetRootItem(); item;
             item = tree->GetNextSiblingItem(item))
            if (tree->GetItemText(item) == text)
                return item;
        return HTREEITEM();
    }
    void CtrlTab(bool shift)
    {
        kxtest::KeyDown(tree->m_hWnd, VK_CONTROL);
        if (shift)
            kxtest::KeyDown(tree->m_hWnd, VK_SHIFT);
        kxtest::PressKey(tree->m_hWnd, VK_TAB);
        if (shift)
            kxtest::KeyUp(tree->m_hWnd, VK_SHIFT);
        kxtest::KeyUp(tree->m_hWnd, VK_CONTROL);
        KxPumpPendingMessages();
    }

    KxResourceTable table;
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    CTreePropSheet sheet{"树"};
    CTreeCtrl* tree = nullptr;
};

TEST_F(TreeSheetTest, TitlesBecomeTreePaths)
{
    const HTREEITEM a = Child(HTREEITEM(), "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(int(tree->GetItemData(a)), -1) << "an intermediate level has no page";
    EXPECT_EQ(int(tree->GetItemData(Child(a, "b"))), 0);
    EXPECT_EQ(int(tree->GetItemData(Child(a, "c"))), 1) << "a::b and a::c share a";
    EXPECT_EQ(int(tree->GetItemData(Child(HTREEITEM(), "x::y"))), 2);
    const HTREEITEM d = Child(HTREEITEM(), "d\\");
    ASSERT_TRUE(d);
    EXPECT_EQ(int(tree->GetItemData(Child(d, "e"))), 3);
    EXPECT_EQ(tree->GetSelectedItem(), Child(a, "b")) << "the first page's item starts selected";
}

TEST_F(TreeSheetTest, CtrlTabWalksTheTreeAndWraps)
{
    const HTREEITEM a = Child(HTREEITEM(), "a");
    const HTREEITEM last = Child(Child(HTREEITEM(), "d\\"), "e");
    tree->SelectItem(last);
    EXPECT_EQ(sheet.GetActiveIndex(), 3);
    CtrlTab(false);
    EXPECT_EQ(tree->GetSelectedItem(), a) << "past the last item comes the root";

    CtrlTab(true);
    EXPECT_EQ(tree->GetSelectedItem(), last) << "before the first item comes the deepest last one";
    EXPECT_EQ(sheet.GetActiveIndex(), 3);

    tree->SelectItem(Child(a, "c"));
    CtrlTab(false);
    EXPECT_EQ(tree->GetSelectedItem(), Child(HTREEITEM(), "x::y")) << "the next sibling of the parent";
    CtrlTab(true);
    EXPECT_EQ(tree->GetSelectedItem(), Child(a, "c")) << "the previous sibling's deepest last item";
}

TEST_F(TreeSheetTest, AnItemWithoutPageHidesThePageAndShowsTheNote)
{
    ASSERT_TRUE(pages[0]->IsWindowVisible());
    tree->SelectItem(Child(HTREEITEM(), "a"));
    EXPECT_FALSE(pages[0]->IsWindowVisible());
    EXPECT_EQ(sheet.PageFrame()->NoteText(), "请选择a下的页面");
    EXPECT_EQ(sheet.PageFrame()->Title(), "a");

    tree->SelectItem(Child(HTREEITEM(), "x::y"));
    EXPECT_TRUE(pages[2]->IsWindowVisible());
    EXPECT_EQ(sheet.PageFrame()->Title(), "x::y");
}

} // namespace
