// The step-by-step sheet: button states by position, jumps named by a page,
// pages that refuse to be left or to cancel, and lazily made pages.
#include <SheetBaseDialog.h>

#include <FormixResources.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/WidgetWindow.h>

#include <gtest/gtest.h>

namespace {

constexpr UINT kSheetId = 61001;
constexpr UINT kFirstPageId = 61002;
constexpr UINT kPlaceholder = 100;

const KxResourceTable& SheetTestResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "SheetTest";
        KxDialogResource sheet;
        sheet.id = kSheetId;
        sheet.caption = "步骤";
        sheet.style = WS_POPUP | WS_CAPTION;
        sheet.fontFace = "宋体";
        sheet.cx = 200;
        sheet.cy = 120;
        constexpr DWORD push = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        sheet.items = {
            {"Static", kPlaceholder, "", 5, 5, 190, 85, WS_CHILD},
            {"Button", CSheetBaseDialog::kBack, "<上一步(&B)", 5, 100, 45, 14, push},
            {"Button", CSheetBaseDialog::kNext, "下一步(&N)>", 55, 100, 45, 14, push},
            {"Button", CSheetBaseDialog::kRun, "执行", 105, 100, 40, 14, push},
            {"Button", IDCANCEL, "取消", 150, 100, 40, 14, push},
        };
        t.dialogs.push_back(sheet);
        for (UINT id = kFirstPageId; id < kFirstPageId + 3; ++id) {
            KxDialogResource page;
            page.id = id;
            page.style = WS_CHILD | DS_CONTROL;
            page.fontFace = "宋体";
            page.cx = 190;
            page.cy = 85;
            page.items = {{"Static", 0xFFFF, "页", 5, 5, 40, 10, WS_CHILD | WS_VISIBLE}};
            t.dialogs.push_back(page);
        }
        return t;
    }();
    return table;
}

// A page whose answers a test sets, counting what it was asked.
class TestPage : public CPageBaseDialog {
public:
    explicit TestPage(UINT id) : CPageBaseDialog(id, nullptr) {}
    int OnKillActive(int) override { return leave; }
    int OnQueryCancel() override { return ++cancelAsked, allowCancel; }
    int OnWizardNext() override { return next; }
    int OnWizardFinish() override { return ++finishAsked, 1; }

    int leave = 1;
    int allowCancel = 1;
    int next = 0;
    int cancelAsked = 0;
    int finishAsked = 0;
};

class SheetBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            KxRegisterResources(&SheetTestResources());
            return true;
        }();
        (void)registered;
    }
    void TearDown() override
    {
        if (sheet.m_hWnd)
            sheet.DestroyWindow();
    }
    void Open(int pageCount)
    {
        for (int i = 0; i < pageCount; ++i) {
            pages.push_back(new TestPage(kFirstPageId + UINT(i)));
            sheet.AddPage(pages.back(), kFirstPageId + UINT(i));
        }
        sheet.SetPlaceholderId(kPlaceholder);
        ASSERT_TRUE(sheet.Create(kSheetId, nullptr));
    }
    bool Enabled(UINT id) const { return sheet.GetDlgItem(int(id))->IsWindowEnabled() != FALSE; }
    void Press(UINT id) { sheet.SendMessage(WM_COMMAND, id, 0); }

    CSheetBaseDialog sheet{kSheetId, nullptr};
    std::vector<TestPage*> pages;  // owned by the sheet
};

TEST_F(SheetBaseTest, OnePageStartsReadyToRun)
{
    Open(1);
    EXPECT_EQ(sheet.GetActivePage(), pages[0]);
    EXPECT_TRUE(Enabled(CSheetBaseDialog::kRun));
    EXPECT_FALSE(Enabled(CSheetBaseDialog::kBack));
    EXPECT_FALSE(Enabled(CSheetBaseDialog::kNext));
}

TEST_F(SheetBaseTest, NextWalksOnAndAPageCanNameAnEarlierOne)
{
    Open(3);
    EXPECT_FALSE(Enabled(CSheetBaseDialog::kRun));
    EXPECT_TRUE(Enabled(CSheetBaseDialog::kNext));
    EXPECT_FALSE(pages[1]->m_hWnd) << "pages are made when first shown";
    Press(CSheetBaseDialog::kNext);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(Enabled(CSheetBaseDialog::kBack));
    EXPECT_FALSE(pages[0]->IsWindowVisible());

    pages[1]->next = int(kFirstPageId);
    Press(CSheetBaseDialog::kNext);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(Enabled(CSheetBaseDialog::kBack)) << "a jump by id still enables back";

    pages[0]->next = -1;
    Press(CSheetBaseDialog::kNext);
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "-1 stays";
    sheet.GoLast();
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(Enabled(CSheetBaseDialog::kRun));
    EXPECT_FALSE(Enabled(CSheetBaseDialog::kNext));
}

TEST_F(SheetBaseTest, APageThatWillNotBeLeftHoldsTheSheet)
{
    Open(3);
    pages[0]->leave = 0;
    Press(CSheetBaseDialog::kNext);
    Press(CSheetBaseDialog::kBack);
    sheet.GoToPage(kFirstPageId + 2);
    sheet.GoLast();
    Press(CSheetBaseDialog::kRun);
    EXPECT_EQ(sheet.GetActivePage(), pages[0]);
    EXPECT_EQ(pages[0]->finishAsked, 0) << "the run stopped at the page that stays";
}

TEST_F(SheetBaseTest, OnlyCreatedPagesAreAskedAboutCancel)
{
    Open(3);
    Press(CSheetBaseDialog::kNext);
    pages[1]->allowCancel = 0;
    Press(IDCANCEL);
    EXPECT_TRUE(sheet.m_hWnd) << "a page refused the cancel";
    EXPECT_EQ(pages[0]->cancelAsked, 1);
    EXPECT_EQ(pages[1]->cancelAsked, 1);
    EXPECT_EQ(pages[2]->cancelAsked, 0) << "never made, never asked";
}

}  // namespace
