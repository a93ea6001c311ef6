// Batch selection against a fake host answering "Compile Data" from a small
// stock table: the batch job, the rows per group and the hits per formula.
#include <DlgIntelligentSelStock.h>
#include <SelectionResources.h>

#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/TabCtrl.h>

#include <GuiTestSupport.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Stands in for the program: it answers "Compile Data" synchronously and records the codes in
// order of arrival. The sender's lambda captures this, so the object has to stay in place until
// its destructor removes the sender.
class FakeBatchHost {
public:
    FakeBatchHost()
    {
        for (const auto& [code, name] : {std::pair{"600000", "蒲帆银行"}, {"000001", "屏岸银行"}, {"600036", "昭山银行"}}) {
            // Kept by unique_ptr because the raw address is handed out as the answer to
            // kCodeFindStock and must stay valid as long as the host.
            auto stock = std::make_unique<StockCodeInfo>();
            std::memcpy(stock->code.code, code, 6);
            std::strcpy(stock->name, name);
            stocks[code] = std::move(stock);
        }
        SetCompileDataSender([this](WPARAM code, LPARAM argument) { return Answer(code, argument); });
    }
    ~FakeBatchHost() { SetCompileDataSender(nullptr); }

    LRESULT Answer(WPARAM code, LPARAM argument)
    {
        codes.push_back(code);
        switch (code) {
        case CDlgIntelligentSelStock::kCodeRunBatch:
            // Copied so that a test can look at it after the call. Pointers inside still lead to
            // the dialog's own data, which is why Conditions() can be compared with the address of
            // Batch().
            request = *reinterpret_cast<const CalcRequest*>(argument);
            if (!startBatch)
                return 0;
            // The end is reported before this call returns, so the dialog handles it while still
            // inside its own request to run. A refused run returns 0 and sends no end.
            dialog->SendMessage(g_msgCompileData, CDlgIntelligentSelStock::kCodeBatchEnd, 0);
            return 1;
        case CDlgIntelligentSelStock::kCodeFindStock: {
            // A code missing from the table, such as 999999, is answered with 0 instead of an
            // address.
            const auto found = stocks.find(reinterpret_cast<const StockCode*>(argument)->GetCodeString());
            return found == stocks.end() ? 0 : reinterpret_cast<LRESULT>(found->second.get());
        }
        case CDlgIntelligentSelStock::kCodeCreateGrid:
            CreateGrid(HWND(uint32_t(argument)));
            return 1;
        case CDlgIntelligentSelStock::kCodeShowStocks:
            // Every list replaces the one before, so an empty list leaves shown empty. The names
            // are recorded even while there is no grid window.
            shown.clear();
            if (grid.m_hWnd)
                grid.DeleteAllItems();
            for (const StockCodeInfo* stock : *reinterpret_cast<const std::vector<StockCodeInfo*>*>(argument)) {
                shown.push_back(stock->GetName());
                if (grid.m_hWnd) {
                    const int row = grid.InsertItem(grid.GetItemCount(), stock->code.GetCodeString().c_str());
                    grid.SetItemText(row, 1, stock->GetName().c_str());
                }
            }
            return 1;
        default:
            return 0;
        }
    }

    // The host's result grid inside the dialog's result area.
    void CreateGrid(HWND area)
    {
        CWnd* parent = CWnd::FromHandle(area);
        CRect client;
        parent->GetClientRect(&client);
        grid.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, client, parent, 1);
        grid.InsertColumn(0, "代码", LVCFMT_LEFT, 80);
        grid.InsertColumn(1, "名称", LVCFMT_LEFT, 120);
    }

    CListCtrl grid;
    std::map<std::string, std::unique_ptr<StockCodeInfo>> stocks;
    std::vector<WPARAM> codes;
    std::vector<std::string> shown;
    CalcRequest request;
    // Set by the fixture before the window is created, because the batch runs during Create and
    // the answer to it sends a message through this pointer.
    CWnd* dialog = nullptr;
    bool startBatch = true;
};

class BatchDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSelectionResources();
        // The folder is emptied before and after each test, so ini files left by one run can't
        // change what the next dialog reads.
        kx::RemoveFolderTree(folder);
        kx::CreateFolderChain(folder);
    }
    void TearDown() override
    {
        // The grid is a child of the dialog's result area, so it is destroyed first, while its
        // parent still exists.
        if (host.grid.m_hWnd)
            host.grid.DestroyWindow();
        if (dialog && ::IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
        kx::RemoveFolderTree(folder);
    }
    // Create does the whole work: it reads the ini files, asks for the grid and runs the batch.
    // Files and startBatch must therefore be prepared before Open.
    void Open()
    {
        dialog = std::make_unique<CDlgIntelligentSelStock>(nullptr, folder);
        host.dialog = dialog.get();
        ASSERT_TRUE(dialog->Create(CDlgIntelligentSelStock::IDD, nullptr));
    }
    CListCtrl& List() { return *static_cast<CListCtrl*>(dialog->GetDlgItem(CDlgIntelligentSelStock::kList)); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < List().GetItemCount(); ++i)
            rows.push_back(List().GetItemText(i, 0));
        return rows;
    }
    std::string Count()
    {
        std::string text;
        dialog->GetDlgItemText(CDlgIntelligentSelStock::kCount, text);
        return text;
    }
    // SetCurSel does not send TCN_SELCHANGE, so the notification is built and sent here.
    void SelectTab(int tab)
    {
        auto* tabs = static_cast<CTabCtrl*>(dialog->GetDlgItem(CDlgIntelligentSelStock::kTabs));
        tabs->SetCurSel(tab);
        NMHDR change{tabs->m_hWnd, UINT_PTR(CDlgIntelligentSelStock::kTabs), TCN_SELCHANGE};
        dialog->SendMessage(WM_NOTIFY, CDlgIntelligentSelStock::kTabs, reinterpret_cast<LPARAM>(&change));
    }

    const std::string folder = "batch/";
    // Declared before dialog, so it is destroyed after it and can still answer while the dialog
    // object goes away.
    FakeBatchHost host;
    std::unique_ptr<CDlgIntelligentSelStock> dialog;
};

}  // namespace

TEST_F(BatchDialog, RunsEveryGroupsFormulasAndShowsTheHitsPerFormula)
{
    // The first name has blanks around it, which must not reach the item or the list. MACD买入 also
    // stands in both groups, to show how a repeated name is treated.
    ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "IntelligentGroup.ini",
                                          "[常用]\r\n MACD买入 =\r\nKDJ买入=\r\n[趋势]\r\nMACD买入=\r\n", false));
    // Sections are formula names and keys are stock codes. KDJ买入 has no section, so it has no
    // hits.
    ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "IntelligentSelect.ini",
                                          "[MACD买入]\r\n600000=\r\n999999=\r\n000001=\r\n600036=\r\n", false));
    Open();

    // One batch group, any item holding, one item per name in every group.
    ASSERT_EQ(dialog->Batch().groups.size(), 1u);
    const UnionGroup& batch = *dialog->Batch().groups[0];
    EXPECT_EQ(batch.description, "批量选股");
    EXPECT_EQ(batch.anyOf, 0);
    // Two names from 常用 and one from 趋势 make three items: the repeated MACD买入 is not merged.
    ASSERT_EQ(batch.items.size(), 3u);
    EXPECT_EQ(batch.items[0]->formulaName, "MACD买入");
    EXPECT_EQ(batch.items[2]->formulaName, "MACD买入");
    EXPECT_EQ(batch.items[1]->kind, 2);
    EXPECT_EQ(batch.items[1]->compare.op, 8);
    EXPECT_EQ(host.request.flags, kCalcBatchSelection);
    EXPECT_EQ(host.request.Conditions(), &dialog->Batch());
    EXPECT_EQ(host.request.blockList, nullptr);
    // The result grid is requested ahead of the batch, so it exists when the first hits arrive.
    EXPECT_EQ(host.codes.front(), CDlgIntelligentSelStock::kCodeCreateGrid);

    // The end of the batch shows the first group with its first formula's hits;
    // the code the host does not hold is skipped.
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"MACD买入", "KDJ买入"}));
    // The hits keep the order of the ini file: 600000, 000001, 600036. Sorted by code, 000001
    // would come first.
    EXPECT_EQ(host.shown, (std::vector<std::string>{"蒲帆银行", "屏岸银行", "昭山银行"}));
    EXPECT_EQ(Count(), "共选中3支股票！");
    // The picture goes to the program folder under its own name, outside the folder TearDown
    // removes, so it can be looked at after the run.
    const auto picture = kxtest::CaptureWindow(dialog->m_hWnd);
    EXPECT_TRUE(KxSavePictureFile(picture->bitmap, (kx::GetProgramFolder() + "batch-selection.png").c_str(),
                                  KxPictureFormat::Png));

    // Unlike the tab control, a list control reports a state change by itself, so no message is
    // sent by hand. Row 1 is KDJ买入, the formula without hits.
    List().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Count(), "共选中0支股票！");

    // Changing the tab chooses the first formula of the new group again, so the count returns from
    // 0 to 3.
    SelectTab(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"MACD买入"});
    EXPECT_EQ(Count(), "共选中3支股票！");
}

TEST_F(BatchDialog, MissingFilesAreCreatedAndARefusedRunShowsTheDialogAgain)
{
    // Must come before Open, since the run is attempted while the window is created.
    host.startBatch = false;
    Open();
    EXPECT_TRUE(kx::FileExists(folder + "IntelligentGroup.ini"));
    EXPECT_TRUE(kx::FileExists(folder + "IntelligentSelect.ini"));
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(Rows().empty());
    // Without any formula the batch still has its one group, just with no items in it.
    ASSERT_EQ(dialog->Batch().groups.size(), 1u);
    EXPECT_TRUE(dialog->Batch().groups[0]->items.empty());
}
