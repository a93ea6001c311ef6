// Block analysis on a test host: groups and tabs, a calculation and its
// statistics, sorting, column changes, the result file, and the chart.
#include "AlarmTestSupport.h"

#include <DlgBlockAnalyse.h>
#include <DlgBlockAnalyseChart.h>
#include <GuiTestSupport.h>
#include <RegisteredMessages.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

using namespace alarm_test;

namespace {

// A host with a group of all blocks and a category, answering the dialog's
// requests as the program's page frame does.
class BlockHost {
public:
    // The answer lambda captures this, and groups points at the two members, so a copied or moved
    // BlockHost would still refer to the old object. The fixture therefore holds it as a plain
    // member. Positions in groups are the tab numbers: 0 for all blocks, 1 for the category.
    BlockHost()
    {
        host.answer = [this](WPARAM code, LPARAM argument) { return Answer(code, argument); };
        all.name = "所有板块";
        category.name = "行业";
        groups = {&all, &category};
    }
    const StockCodeInfo* Stock(const std::string& code, const std::string& name)
    {
        return host.AddStock(code, code[0] == '6' ? 0x1201 : 0x1101, name);
    }
    // The host's calculation: every stock of the group gets `value(i)` and weight 1.
    void Calculate(BlockAnalyseGroup& group, const std::function<std::vector<double>(size_t)>& value)
    {
        // The three arrays run in parallel, one entry per stock in host order. They are cleared
        // first so that a second calculation replaces the first instead of adding to it.
        group.stocks.clear();
        group.results.clear();
        group.weights.clear();
        for (size_t i = 0; i < host.stocks.size(); ++i) {
            group.stocks.push_back(host.stocks[i].get());
            group.results.push_back(value(i));
            group.weights.push_back(1);
        }
    }
    // Plays the page frame. kRegister has to arrive first, since the group branches use the stored
    // dialog without a check. A kGroups request with argument 0 gets the group list; any other
    // argument is echoed with kAnswerBlocks. These answers are sent from inside the request, so
    // the dialog must accept them before its own SendMessage returns. kCalculate fills the arrays
    // but sends no answer; the fixture's Calculate does that.
    LRESULT Answer(WPARAM code, LPARAM argument)
    {
        if (code == CDlgBlockAnalyse::kRegister)
            dialog = reinterpret_cast<CWnd*>(argument);
        else if (code == CDlgBlockAnalyse::kGroups && argument == 0)
            dialog->SendMessage(g_msgCompileData, CDlgBlockAnalyse::kAnswerGroups, reinterpret_cast<LPARAM>(&groups));
        else if (code == CDlgBlockAnalyse::kGroups)
            dialog->SendMessage(g_msgCompileData, CDlgBlockAnalyse::kAnswerBlocks, argument);
        else if (code == CDlgBlockAnalyse::kCalculate && values)
            Calculate(*groups[size_t(argument)], values);  // the job's answer comes later
        return 0;
    }
    // Filters the recorded requests, so the result covers everything since the last time requests
    // was cleared, in the order sent.
    std::vector<LPARAM> Progress() const
    {
        std::vector<LPARAM> progress;
        for (const auto& request : host.requests)
            if (request.code == CDlgBlockAnalyse::kProgress)
                progress.push_back(request.argument);
        return progress;
    }

    FakeAlarmHost host;
    CWnd* dialog = nullptr;
    std::function<std::vector<double>(size_t)> values;
    BlockAnalyseGroup all;
    BlockAnalyseGroup category;
    BlockAnalyseGroupList groups;
};

// Drives the dialog against BlockHost. A test prepares the blocks, and the definition file if it
// wants stored columns, before Open; after that come AddColumn and Calculate. SetUp deletes the
// definition file, so without such preparation the dialog starts with its two fixed columns, block
// name and stock count.
class BlockAnalyseDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = kx::GetProgramFolder() + "block-analyse-test/";
        ::CreateDirectory(folder.c_str());
        kx::DeleteFilePath(folder + "blockanalyse.def");
        for (int i = 0; i < 4; ++i)
            members.push_back(blocks.Stock(kx::Format("6000%02d", i), kx::Format("股票%d", i)));
        // With the stock's number as its value, the first block holds 0 and 1 and the second 2 and
        // 3. That gives means of 0.50 and 2.50 and totals of 1 and 5, which the tests below rely
        // on.
        blocks.all.blocks = {{"有色金属", {members[0], members[1]}}, {"银行", {members[2], members[3]}}};
        blocks.category.blocks = {{"券商", {members[1]}}};
    }
    void TearDown() override
    {
        // A test may have destroyed the window already. If not, it goes here, while the host that
        // receives the release request still exists.
        if (dialog && ::IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
    }
    // The column editor is replaced by a function that hands over nextColumn, so no modal dialog
    // opens. An empty name stands for Cancel: it returns false and leaves the item alone. The
    // caption is recorded in both cases.
    void Open()
    {
        dialog = std::make_unique<CDlgBlockAnalyse>(nullptr, folder);
        dialog->m_editColumn = [this](CWnd*, AnalyseItem& item, const std::string& caption) {
            captions.push_back(caption);
            if (nextColumn.name.empty())
                return false;
            item = nextColumn;
            return true;
        };
    }
    void AddColumn(const std::string& name, int32_t method, int32_t format = 1)
    {
        // nextColumn keeps its value afterwards, so a later edit command without a new assignment
        // gets the same item back.
        nextColumn = AnalyseItem{name, "MA", method, format};
        Command(CDlgBlockAnalyse::kAdd);
    }
    void Command(UINT id) { dialog->SendMessage(WM_COMMAND, id, 0); }
    CListCtrl& List() { return *static_cast<CListCtrl*>(dialog->GetDlgItem(CDlgBlockAnalyse::kList)); }
    // Reads the cells in the order of the list's rows, which makes the effect of sorting visible.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < List().GetItemCount(); ++row)
            cells.push_back(List().GetItemText(row, column));
        return cells;
    }
    // Starts tab 0 and answers it with value(i) for stock i.
    void Calculate(const std::function<std::vector<double>(size_t)>& value)
    {
        // The values must be in place before the start command, because the host fills the group
        // while that command is being handled. The message after it plays the end of the job for
        // tab 0.
        blocks.values = value;
        Command(CDlgBlockAnalyse::kStart);
        dialog->SendMessage(g_msgCompileData, CDlgBlockAnalyse::kAnswerCalculated, 0);
    }

    BlockHost blocks;
    std::vector<const StockCodeInfo*> members;
    std::string folder;
    std::unique_ptr<CDlgBlockAnalyse> dialog;
    AnalyseItem nextColumn;
    std::vector<std::string> captions;
    std::vector<std::string> boxes;
    int boxAnswer = IDYES;
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return boxAnswer;
    }};
};

}  // namespace

TEST_F(BlockAnalyseDialog, CalculatesATabAndShowsItsStatistics)
{
    // The last line of an entry is format, then method: 3-2 loads as format 3, and the column
    // shows sums in exponent form.
    ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "blockanalyse.def", "[X]\n;MA\n3-2\n"));
    Open();
    ASSERT_EQ(dialog->Items().size(), 3u);
    EXPECT_EQ(dialog->Items()[2].format, 3);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"有色金属", "银行"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"", ""}));
    // Both groups refer to one and the same formula list, not to equal copies.
    EXPECT_EQ(blocks.all.formulas, blocks.category.formulas);
    ASSERT_NE(blocks.all.formulas, nullptr);
    EXPECT_EQ(*blocks.all.formulas, std::vector<std::string>{"MA"});

    AddColumn("均值", AnalyseItem::kMean);
    // Each stock gets one result per added column, so result 0 belongs to column 2 and result 1 to
    // column 3. For the first block column 2 is 0 + 100 = 100 and column 3 is (0 + 1) / 2 = 0.50.
    Calculate([](size_t i) { return std::vector<double>{double(i) * 100, double(i)}; });
    EXPECT_FALSE(blocks.host.requests.empty());
    EXPECT_EQ(Column(2), (std::vector<std::string>{"1.000000e+02", "5.000000e+02"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"0.50", "2.50"}));
    EXPECT_EQ(blocks.Progress(), (std::vector<LPARAM>{100, 150}));
    EXPECT_EQ(blocks.host.Codes().back(), CDlgBlockAnalyse::kProgressEnd);
    EXPECT_TRUE(dialog->GetDlgItem(CDlgBlockAnalyse::kStart)->IsWindowEnabled());

    // The category tab loads its blocks on first selection.
    auto& tabs = *static_cast<CTabCtrl*>(dialog->GetDlgItem(CDlgBlockAnalyse::kTabs));
    // Setting the selection from code does not send TCN_SELCHANGE, so the notification a click
    // would cause is sent by hand.
    tabs.SetCurSel(1);
    NMHDR change{dialog->GetDlgItem(CDlgBlockAnalyse::kTabs)->m_hWnd, CDlgBlockAnalyse::kTabs, TCN_SELCHANGE};
    dialog->SendMessage(WM_NOTIFY, CDlgBlockAnalyse::kTabs, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(Column(0), std::vector<std::string>{"券商"});

    // Closing the window writes the definitions. The loaded column comes back unchanged, the added
    // one follows it, and the two fixed columns are not stored.
    dialog->DestroyWindow();
    std::string saved;
    ASSERT_TRUE(kx::ReadWholeFile(folder + "blockanalyse.def", saved));
    EXPECT_EQ(saved, "[X]\n;MA\n3-2\n[均值]\n;MA\n1-0\n");
    EXPECT_EQ(blocks.host.Codes().back(), CDlgBlockAnalyse::kRelease);
}

TEST_F(BlockAnalyseDialog, StartWithoutColumnsAsksForOne)
{
    Open();
    Command(CDlgBlockAnalyse::kStart);
    EXPECT_EQ(boxes, std::vector<std::string>{"请增加项目(列)再开始计算!"});
    // Cleared so that the empty list checked below proves that a cancelled column sends the host
    // nothing.
    blocks.host.requests.clear();
    nextColumn = {};
    Command(CDlgBlockAnalyse::kAdd);  // cancelled: nothing changes
    EXPECT_EQ(dialog->Items().size(), 2u);
    EXPECT_TRUE(blocks.host.requests.empty());
}

TEST_F(BlockAnalyseDialog, SortingOnlyOnComputedColumnsAndColumnChangesDropStatistics)
{
    Open();
    AddColumn("A", AnalyseItem::kTotal);
    // Uncomputed: the header does not sort.
    dialog->SortByColumn(2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"有色金属", "银行"}));

    Calculate([](size_t i) { return std::vector<double>{double(i)}; });
    // The totals are 1 and 5, and the larger comes first. A second sort on the same column must
    // leave that order, not reverse it.
    for (int twice = 0; twice < 2; ++twice) {
        dialog->SortByColumn(2);
        EXPECT_EQ(Column(0), (std::vector<std::string>{"银行", "有色金属"}));
    }
    dialog->SortByColumn(0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"银行", "有色金属"}));  // byte order of GBK: D2F8 before D3D0
    // This message sets the column that the menu commands act on.
    dialog->SendMessage(g_msgCompileData, CDlgBlockAnalyse::kAnswerColumn, 2);
    Command(CDlgBlockAnalyse::kMenuEditColumn);
    EXPECT_EQ(captions.back(), "修改A项目");
    // computed counts the two fixed columns as well, so 2 means that no statistics are left. The
    // edit returned the same item, and its values are dropped all the same.
    EXPECT_EQ(dialog->Table(0).computed, 2);

    Calculate([](size_t i) { return std::vector<double>{double(i)}; });
    AddColumn("B", AnalyseItem::kMean);
    Calculate([](size_t i) { return std::vector<double>{double(i), 1}; });
    dialog->SendMessage(g_msgCompileData, CDlgBlockAnalyse::kAnswerColumn, 2);
    Command(CDlgBlockAnalyse::kMenuDeleteColumn);
    EXPECT_EQ(boxes.back(), "确实要删除第2列:\"A\"吗？");
    ASSERT_EQ(dialog->Items().size(), 3u);
    EXPECT_EQ(dialog->Items()[2].name, "B");
    // Deleting column 2 drops the statistics of B too, although B itself had been calculated and
    // moves into the freed place.
    EXPECT_EQ(dialog->Table(0).computed, 2);
    EXPECT_EQ(dialog->Table(1).computed, 2);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"", ""}));
}

TEST_F(BlockAnalyseDialog, ResultFileAndItsFailure)
{
    Open();
    AddColumn("均值", AnalyseItem::kMean);
    Calculate([](size_t i) { return std::vector<double>{double(i)}; });
    const std::string path = folder + "BlockAnalyseResult.Bak";
    ASSERT_TRUE(dialog->SaveResult(path));
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    // Columns are 16 bytes wide, filled with tabs at stops of 8. The first block name takes 8
    // bytes in GBK and needs one tab; the second takes 4 and needs two. Lines end in CR LF.
    EXPECT_EQ(bytes, "板块名\t\t股票数\t\t均值\t\t\r\n有色金属\t2\t\t0.50\t\t\r\n银行\t\t2\t\t2.50\t\t\r\n");

    EXPECT_FALSE(dialog->SaveResult(folder + "no-such-folder/x.Bak"));
    EXPECT_EQ(boxes.back(), "无法创建文件,文件是否打开?");
}

TEST(BlockChartScale, DigitsUnitsAndCountLabels)
{
    EXPECT_EQ(ChartDigitCount(12345 * 1.01), 3);
    EXPECT_EQ(ChartUnitLabel(1000), "X1千");
    const struct {
        int64_t divisor;
        // The Chinese units step by ten thousand: 100000 is ten times 10^4, and 1000000000 is ten
        // times 10^8.
        const char* label;
    } units[] = {{1, "X1"}, {10, "X10"}, {100, "X1百"}, {100000, "X10万"}, {1000000, "X1百万"}, {1000000000, "X10亿"}};
    for (const auto& unit : units)
        EXPECT_EQ(ChartUnitLabel(unit.divisor), unit.label);
    // The second argument counts quarters of the scale: 11 * 2 / 4 is 5.5 and 10 * 4 / 4 is 10.
    // Whole numbers are shown without decimals.
    EXPECT_EQ(ChartCountLabel(11, 2), "5.5");
    EXPECT_EQ(ChartCountLabel(10, 2), "5");
    EXPECT_EQ(ChartCountLabel(10, 4), "10");
    EXPECT_EQ(ChartCountLabel(10, 0), "0");
}

TEST_F(BlockAnalyseDialog, ChartBucketsAndItsOwnCopyOfTheData)
{
    Open();
    AddColumn("值", AnalyseItem::kMean);
    // The values are 0, 6172.5 and 12345. Stock 3 has no result at all and must not be counted in
    // a bucket.
    Calculate([](size_t i) { return i == 3 ? std::vector<double>{} : std::vector<double>{double(i) * 12345 / 2}; });
    CDlgBlockAnalyseChart* chart = dialog->OpenCell(0, 2);
    ASSERT_NE(chart, nullptr);
    const BlockChartData& data = chart->Data();
    EXPECT_EQ(data.minimum, 0);
    // The top is stretched by one percent, to 12468.45, so that the largest value stays inside the
    // last of 100 buckets. One bucket is 124.6845 wide: 6172.5 falls into 49, and 12345 into 99
    // instead of 100.
    EXPECT_DOUBLE_EQ(data.maximum, 12345 * 1.01);
    EXPECT_EQ(data.entries, (std::vector<std::string>{"股票0 (0.000)", "股票1 (6172.500)"}));
    EXPECT_EQ(data.allCounts[0], 1);
    EXPECT_EQ(data.allCounts[49], 1);
    EXPECT_EQ(data.allCounts[99], 1);
    EXPECT_EQ(data.blockMaximum, 2);  // 1 / 10 + 1 + 1

    // Recalculating the tab replaces the group's arrays under the open chart.
    Calculate([](size_t) { return std::vector<double>{1, 2, 3}; });
    blocks.all.results.clear();
    blocks.all.stocks.clear();
    chart->RedrawWindow();
    chart->LocateEntry(1);
    EXPECT_EQ(chart->SelectedBucket(), 49);
    chart->DestroyWindow();  // deletes itself
}

TEST(BlockChartData, EqualValuesFallIntoTheFirstBucket)
{
    StockCodeInfo a, b;
    a.code = MakeCode("600000", 0x1201);
    b.code = MakeCode("600001", 0x1201);
    // The two values are equal, and stretching by 1.01 gives 0, 5.05 or -5.05, so the sign decides
    // whether a range is left to divide into buckets. In each case both stocks must land in bucket
    // 0.
    for (double value : {0.0, 5.0, -5.0}) {
        BlockAnalyseGroup group;
        group.stocks = {&a, &b};
        group.results = {{value}, {value}};
        group.blocks = {{"x", {&a, &b}}};
        const BlockChartData data(group, BuildStockKeyIndex(group.stocks), 0, 0);
        EXPECT_EQ(data.allCounts[0], 2) << value;
        EXPECT_EQ(data.blockCounts[0], 2) << value;
    }
}

TEST_F(BlockAnalyseDialog, ChartPicture)
{
    blocks.host.stocks.clear();
    members.clear();
    for (int i = 0; i < 500; ++i)
        members.push_back(blocks.Stock(kx::Format("%06d", 600000 + i), kx::Format("样本%03d", i)));
    std::vector<const StockCodeInfo*> block(members.begin(), members.begin() + 30);
    blocks.all.blocks = {{"半导体", block}};
    Open();
    AddColumn("市盈率", AnalyseItem::kMean);
    // 7919 shares no factor with 500, so the 500 stocks get 500 different values from 0 to 49.9.
    // The block's 30 stocks are raised by 20 to stand apart from the rest: stock 1 gets 41.9 + 20
    // = 61.9.
    Calculate([](size_t i) { return std::vector<double>{double((i * 7919) % 500) / 10 + (i < 30 ? 20 : 0)}; });
    CDlgBlockAnalyseChart* chart = dialog->OpenCell(0, 2);
    ASSERT_NE(chart, nullptr);
    chart->LocateEntry(5);
    const auto picture = kxtest::CaptureWindow(chart->m_hWnd);
    // The picture is for looking at; the test checks that it could be saved, not what it shows.
    EXPECT_TRUE(KxSavePictureFile(picture->bitmap, (kx::GetProgramFolder() + "block-analysis-chart.png").c_str(),
                                  KxPictureFormat::Png));
}
