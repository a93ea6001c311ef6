// The formula search: a background search over the shared map listing the
// hits by kind, keeping protected texts out, handing a chosen formula to the
// owner, and stopping or closing cleanly while it runs.
#include "FormixTestSupport.h"

#include <DlgFormulaFind.h>
#include <FormulaLibExports.h>

#include <Expression.h>
#include <GuiTestSupport.h>
#include <RegisteredMessages.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>

namespace {

// Keeps the formulas handed over with "Compile Drag Data".
class ChoiceOwner : public CWnd {
public:
    // The wParam and lParam of each hand-over, in order of arrival.
    std::vector<std::pair<WPARAM, LPARAM>> choices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileDragData)
            choices.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FormulaFindTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        host->AddFormula("MACD", 1, "平滑异同平均");
        host->AddFormula("MACDXG", 2, "MACD选股");
        // KDJ contains the word MACD only in its source, so it is listed for that keyword just
        // when sources are searched.
        host->AddFormula("KDJ", 1, "随机指标")->GetExp()->SetSource("K:MACD.DIF;");
        CExpression* secret = host->AddFormula("SECRET", 1, "保密")->GetExp();
        secret->SetSource("X:MACD.DIF;");
        // SECRET has the same kind of source as KDJ; the password is the difference that must keep
        // it out of the hits.
        secret->SetPassword("pw");
        TakeSharedObjects();
        // The owner's right edge is at 310, the position the dialog is later expected to move to.
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(10, 10, 310, 210), nullptr, 0));
    }
    void TearDown() override
    {
        // Cancelling makes the dialog free itself, so a test that closes it earlier has to set the
        // pointer to null.
        if (dialog)
            dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        FormixCoreTest::TearDown();
    }
    CDlgFormulaFind& Open(int kindMask)
    {
        dialog = CreateFormulaFind(kindMask, &owner);
        EXPECT_TRUE(dialog);
        return *dialog;
    }
    // Returns after the background search has ended, so the list and the count can be read at
    // once. It must also come back when the input is refused and no search runs.
    void Search(const char* keyword)
    {
        dialog->GetKeywordBox().SetWindowText(keyword);
        dialog->SendMessage(WM_COMMAND, CDlgFormulaFind::kSearch, 0);
        dialog->WaitForSearch();
    }
    // Skips column 0 and takes name, description and kind. The rows are sorted, so the order of
    // the hits is not part of what is tested.
    std::vector<std::vector<std::string>> Rows()
    {
        std::vector<std::vector<std::string>> rows;
        CListCtrl& list = dialog->GetResults();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            rows.emplace_back();
            for (int column = 1; column < 4; ++column)
                rows.back().push_back(list.GetItemText(row, column));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::string CountText() const
    {
        std::string text;
        dialog->GetDlgItem(CDlgFormulaFind::kCount)->GetWindowText(text);
        return text;
    }
    using Rows_ = std::vector<std::vector<std::string>>;

    ChoiceOwner owner;
    CDlgFormulaFind* dialog = nullptr;
};

TEST_F(FormulaFindTest, AKeywordFindsEveryKindButNotInAProtectedSource)
{
    Open(0xFFFF);
    EXPECT_EQ(CountText(), "０个对象");
    // The keyword is in lower case while the names are in capitals, so the match must ignore case.
    Search("macd");
    EXPECT_EQ(Rows(), (Rows_{{"KDJ", "随机指标", "技术指标"},
                             {"MACD", "平滑异同平均", "技术指标"},
                             {"MACDXG", "MACD选股", "条件选股"}}));
    EXPECT_EQ(CountText(), "找到 3 个对象");
    EXPECT_TRUE(dialog->GetDlgItem(CDlgFormulaFind::kSearch)->IsWindowEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(CDlgFormulaFind::kStop)->IsWindowEnabled());

    KxPumpMessagesFor(50);
    const auto canvas = kxtest::CaptureWindow(dialog->m_hWnd);
    ASSERT_TRUE(canvas);
    const std::string path = kx::GetProgramFolder() + "formula-search.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));

    Search("SECRET");
    EXPECT_EQ(Rows().size(), 1u) << "a protected formula is still found by its name";
}

// The 描述 column is the description the editor shows, not the full name.
TEST_F(FormulaFindTest, TheDescriptionColumnShowsTheDescription)
{
    // For the other formulas this column shows the text given to AddFormula. Only a formula with a
    // separate description tells the two apart.
    CExpression* own = host->AddFormula("OWNMA", 1, "全名不显示")->GetExp();
    own->SetDescription("我的均线");
    Open(1);
    Search("OWNMA");
    EXPECT_EQ(Rows(), (Rows_{{"OWNMA", "我的均线", "技术指标"}}));
}

TEST_F(FormulaFindTest, TheKindMaskAndTheRangeDecideWhatIsListed)
{
    // Mask 1 leaves out MACDXG, which matches the keyword but is of kind 2.
    Open(1);
    Search("MACD");
    EXPECT_EQ(Rows(), (Rows_{{"KDJ", "随机指标", "技术指标"}, {"MACD", "平滑异同平均", "技术指标"}}));

    // With only the name range left, KDJ drops out because its match was in the source.
    dialog->CheckDlgButton(CDlgFormulaFind::kAllCheck, BST_UNCHECKED);
    dialog->CheckDlgButton(CDlgFormulaFind::kNameCheck, BST_CHECKED);
    Search("MACD");
    EXPECT_EQ(Rows(), (Rows_{{"MACD", "平滑异同平均", "技术指标"}}));
}

TEST_F(FormulaFindTest, KeywordsAreKeptOnceAndMissingInputIsRefused)
{
    MessageBoxSpy boxes(IDOK);
    Open(0xFFFF);
    Search("MACD");
    Search("MACD");
    Search("MAC");  // a prefix of a kept keyword
    EXPECT_EQ(dialog->GetKeywordBox().GetCount(), 1);
    Search("KDJ");
    EXPECT_EQ(dialog->GetKeywordBox().GetCount(), 2);

    Search("");
    // No range is checked now, and the keyword is valid, so the second notice can only be about
    // the range.
    dialog->CheckDlgButton(CDlgFormulaFind::kAllCheck, BST_UNCHECKED);
    Search("MACD");
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"请输入要查找的关键字，谢谢！", "请选择搜索范围，谢谢！"}));
}

TEST_F(FormulaFindTest, AnActivatedHitGoesToTheOwnerAndTheDialogMovesBesideIt)
{
    Open(0xFFFF);
    Search("KDJ");
    CListCtrl& list = dialog->GetResults();
    ASSERT_EQ(list.GetItemCount(), 1);
    // The notification sent below carries no row, so the hit has to be selected beforehand.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    NMHDR activate{list.m_hWnd, CDlgFormulaFind::kResults, UINT(NM_DBLCLK)};
    dialog->SendMessage(WM_NOTIFY, CDlgFormulaFind::kResults, reinterpret_cast<LPARAM>(&activate));
    ASSERT_EQ(owner.choices.size(), 1u);
    EXPECT_EQ(owner.choices[0].first, WPARAM(0x1002));
    EXPECT_EQ(reinterpret_cast<CExpression*>(owner.choices[0].second)->GetName(), "KDJ");
    CRect ownerRect, own;
    owner.GetWindowRect(&ownerRect);
    dialog->GetWindowRect(&own);
    const int desktopRight = GetSystemMetrics(SM_CXSCREEN);
    // Takes the smaller of two positions: with the owner ending at 310, a desktop 1024 wide and a
    // dialog 800 wide, that is min(310, 224) = 224.
    EXPECT_EQ(own.left, std::min(int(ownerRect.right), desktopRight - own.Width()))
        << "beside the owner, or against the desktop's right edge";

    owner.ShowWindow(SW_MAXIMIZE);
    // SWP_NOSIZE makes the zero width and height count for nothing; only the position changes.
    dialog->SetWindowPos(nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog->SendMessage(WM_NOTIFY, CDlgFormulaFind::kResults, reinterpret_cast<LPARAM>(&activate));
    EXPECT_EQ(owner.choices.size(), 2u);
    dialog->GetWindowRect(&own);
    EXPECT_EQ(own.TopLeft(), CPoint(5, 5)) << "a maximised owner leaves the dialog where it is";
}

TEST_F(FormulaFindTest, StoppingKeepsTheHitsAndClosingMidSearchIsClean)
{
    // So many formulas make it likely that the search is still running when the stop arrives.
    for (int i = 0; i < 3000; ++i)
        host->AddFormula("F" + std::to_string(i), 1, "批量");
    TakeSharedObjects();
    Open(0xFFFF);
    dialog->GetKeywordBox().SetWindowText("批量");
    // The Search helper is not used because it would wait for the end before the stop could be
    // sent.
    dialog->SendMessage(WM_COMMAND, CDlgFormulaFind::kSearch, 0);
    dialog->SendMessage(WM_COMMAND, CDlgFormulaFind::kStop, 0);
    dialog->WaitForSearch();
    const int rows = dialog->GetResults().GetItemCount();
    // How many hits are in when the stop takes effect depends on timing, so the text is compared
    // with the list and not with a fixed number.
    EXPECT_EQ(CountText(), "找到 " + std::to_string(rows) + " 个对象");

    dialog->SendMessage(WM_COMMAND, CDlgFormulaFind::kSearch, 0);
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);  // joins the search, then frees itself
    // Keeps TearDown from sending a message to the freed dialog.
    dialog = nullptr;
    // Messages still queued from the search are delivered now, with the dialog already gone.
    KxPumpPendingMessages();
}

TEST_F(FormulaFindTest, TheManagersFindButtonOpensTheSearch)
{
    CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
    ASSERT_TRUE(Formix().manager);
    Formix().manager->SendMessage(WM_COMMAND, CDlgFormulaMan::kFind, 0);
    // This dialog was not opened through the fixture, so it is found as the active window and the
    // test has to close it itself.
    CWnd* found = CWnd::GetActiveWindow();
    ASSERT_TRUE(found);
    std::string caption;
    found->GetWindowText(caption);
    EXPECT_EQ(caption, "公式查找");
    found->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

}  // namespace
