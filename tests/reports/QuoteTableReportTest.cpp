// The quote analysis table: which TableColMap.cfg section titles a market
// or block, which securities an entry lists, the ranking keys and commands,
// and the column order a drag saves.
#include "DetailTestSupport.h"
#include "GridSettings.h"
#include "GridTestFolder.h"

#include <GridTableReport.h>
#include <IniProfile.h>
#include <MainDataManager.h>
#include <RankMenuItem.h>
#include <SettingsFiles.h>
#include <SettingsTemplates.h>
#include <SharedObjectArray.h>
#include <PublicData.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/ScrollBar.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A state that builds the named column set (the tab's when empty).
TableStateInfo ColumnSetState(const std::string& set = {}, int32_t moreFlags = 0, int32_t rows = 1)
{
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet | moreFlags;
    state.rows = rows;
    state.setName = set;
    return state;
}

TEST(ColumnMapSection, MarketDigitsThenBlockPatterns)
{
    const std::vector<std::string> markets = {"1***", "110*", "1101"};
    const struct {
        const char* market;
        const char* chosen;
    } marketCases[] = {
        {"1101", "1101"},  // the exact type wins wherever it stands
        {"1105", "110*"},  // one open digit replaces three that came first
        {"1201", "1***"},
        {"2101", ""},
        {"45a1", ""},
    };
    for (const auto& c : marketCases)
        EXPECT_EQ(ChooseColumnMapSection(markets, c.market, ""), c.chosen) << c.market;
    EXPECT_EQ(ChooseColumnMapSection({"11A*"}, "11a3", ""), "11A*") << "upper-cased";
    EXPECT_EQ(ChooseColumnMapSection({"1101,1201"}, "1201", ""), "1101,1201") << "several types in one name";

    const struct {
        const char* section;
        const char* block;
        bool matches;
    } blockCases[] = {
        {"*银行", "银行板块", false},  // only at the start
        {"*银行", "城商银行", true},
        {"银行*", "城商银行", false},  // only at the end
        {"银行*", "银行板块", true},
        {"银行", "城商银行板块", true},
        {"ST,*银行", "城商银行", true},
        {"ST", "st股", true},  // the block name is upper-cased
    };
    for (const auto& c : blockCases)
        EXPECT_EQ(ChooseColumnMapSection({c.section}, "0", c.block) == c.section, c.matches)
            << c.section << " / " << c.block;
}

class QuoteTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        ReleaseAllMarkets();
        RegisterDetailMarket({{0x1100, "000300", "沪深300"},
                              {0x1101, "600000", "蒲帆银行"},
                              {0x1101, "600004", "碧源机场"},
                              {0x1101, "600009", "松禾机场"}});
        RegisterDetailMarket({{0x1201, "000001", "屏岸银行"},
                              {0x1201, "000002", "旺康Ａ"},
                              {0x1206, "300001", "特锐德"}});
        RegisterDetailMarket({{0x4501, "IF2401", "沪深当月"}, {0x4501, "IF2402", "沪深下月"}});
        kx::DeleteFilePath(GetSysPath(SysPathSetting) + "TableColMap.cfg");
        WritePrivateProfileString(kRankMenuSection, nullptr, nullptr, GetMainSettingsFile().c_str());
        WritePrivateProfileString("我的", nullptr, nullptr, GetTemplateFilePath(kTemplateColumnGroups).c_str());
        CreateGridIn(table, host, 900, 400);
    }
    void TearDown() override
    {
        table.DestroyWindow();
        ReleaseAllMarkets();
    }

    static PageItem MarketEntry(uint16_t type, int32_t kind = 0x101)
    {
        PageItem item{};
        item.value0 = kind;
        item.value1 = 0x8100;
        item.code.marketType = type;
        return item;
    }

    std::vector<std::string> RowCodes()
    {
        std::vector<std::string> codes;
        for (const StockCodeInfo* stock : table.m_arRowStocks)
            if (stock)
                codes.push_back(stock->code.GetCodeString());
        return codes;
    }

    std::vector<int> ColumnFields()
    {
        std::vector<int> fields;
        for (int col = 0; col < table.GetColumnCount(); ++col)
            fields.push_back(table.GetColumnFieldId(col));
        return fields;
    }

    static void WriteRankItem(int field, int descending, int ascending)
    {
        RankMenuItem item{};
        item.fieldId = field;
        item.descendingCommand = descending;
        item.ascendingCommand = ascending;
        WriteProfileStruct(kRankMenuSection, kx::Format("%i", field).c_str(), &item, sizeof item,
                           GetMainSettingsFile().c_str());
    }

    CMainDataManager dataManager;
    GridHostWnd host{1000, 500};
    CGridTableReport table;
    RequestRecorder recorder{&host};
};

TEST_F(QuoteTableTest, ColumnTitlesFromTheMatchingSection)
{
    WriteGridTestFile(GetSysPath(SysPathSetting) + "TableColMap.cfg",
                      "[1***]\r\n10049=最新\r\n10050=涨跌额\r\n[110*]\r\n10049=成交价\r\n[1101]\r\n10049=现价A\r\n"
                      "10051=\r\n[*银行]\r\n10047=银行名称\r\n");
    const struct {
        uint16_t type;
        const char* price;
    } cases[] = {{0x1101, "现价A"}, {0x1105, "成交价"}, {0x1201, "最新"}};
    for (const auto& c : cases) {
        const PageItem item = MarketEntry(c.type);
        table.LoadColumnTitles(&item);
        EXPECT_EQ(table.m_mapTitleOverride[10049], c.price) << std::hex << c.type;
    }
    EXPECT_EQ(table.m_mapTitleOverride.count(10051), 0u) << "an empty title is no override";

    PageItem block = MarketEntry(0, 0x101);
    block.value1 = 0x8200;
    block.SetName("城商银行");
    table.LoadColumnTitles(&block);
    EXPECT_EQ(table.m_mapTitleOverride[10047], "银行名称");
    table.LoadColumnTitles(nullptr);
    EXPECT_TRUE(table.m_mapTitleOverride.empty());
}

TEST_F(QuoteTableTest, EntriesListTheirSecuritiesOnce)
{
    const PageItem shanghai = MarketEntry(0x1101);
    ASSERT_EQ(table.ShowPageItem(shanghai, 0), 1);
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"600000", "600004", "600009"}));
    table.ApplyTableState(ColumnSetState({}, TableStateInfo::kRowsFromList));
    ASSERT_GT(table.GetRowCount(), table.GetFixedRowCount());
    const size_t sends = recorder.sends.size();
    EXPECT_EQ(table.ShowPageItem(shanghai, 0), 3) << "the same entry with rows: unchanged";
    EXPECT_EQ(recorder.sends.size(), sends);

    // Shenzhen A lists market 0x1206 too, but only while ranked by a field
    // that is not the table's own order.
    table.ShowPageItem(MarketEntry(0x1201), 0);
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"000001", "000002"}));
    table.m_nSortColumn = int16_t(table.FindColumnById(10057));
    ASSERT_GE(table.m_nSortColumn, 0);
    table.ShowPageItem(MarketEntry(0x1201, 0x102), 0);
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"000001", "000002", "300001"}));

    table.ShowPageItem(MarketEntry(0x4501), 0);
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"IF2401", "IF2402", "000300"}));
}

TEST_F(QuoteTableTest, RankingEntryKeysAndCommands)
{
    PageItem ranking = MarketEntry(0x1101, CGridTableReport::kRankingEntry);
    table.ShowPageItem(ranking, 0);
    table.ApplyTableState(ColumnSetState());
    EXPECT_EQ(table.GetSortField(), 10057) << "a ranking entry starts ranked by 涨幅%";
    EXPECT_EQ(table.m_bSortAscending, 0);
    EXPECT_EQ(table.GetColumnFieldId(table.GetFixedColumnCount()), 10057);

    const struct {
        int from;
        UINT key;
        bool shift;
        int to;
    } steps[] = {
        {10071, VK_DIVIDE, false, 10057},  // wraps from the last to the first
        {10071, VK_MULTIPLY, false, 10067},
        {10057, VK_OEM_2, false, 10070},
        {10057, '8', true, 10071},  // Shift+8 is "*"
    };
    for (const auto& step : steps) {
        table.m_nServerSortField = step.from;
        table.m_nSortColumn = int16_t(table.GetFixedColumnCount());
        {
            ScopedKeyState shift(VK_SHIFT, step.shift);
            table.SendMessage(WM_KEYDOWN, step.key, 0);
        }
        EXPECT_EQ(table.GetSortField(), step.to) << step.from << " key " << step.key;
        EXPECT_EQ(table.GetColumnFieldId(table.GetFixedColumnCount()), step.to);
    }

    // Commands of the ranking items: a descending command, an ascending one.
    WriteRankItem(10122, 27221, 27222);
    WriteRankItem(10124, 27223, 0);
    table.OnColumnCommand(27222);
    EXPECT_EQ(table.GetSortField(), 10122);
    EXPECT_EQ(table.m_bSortAscending, 1);
    table.OnColumnCommand(27223);
    EXPECT_EQ(table.GetSortField(), 10124);
    EXPECT_EQ(table.m_bSortAscending, 0);
    table.OnColumnCommand(27230);  // no item: unchanged
    EXPECT_EQ(table.GetSortField(), 10124);

    // A plain table steps over the ranking items in key order.
    table.ShowPageItem(MarketEntry(0x1201), 0);
    table.m_nServerSortField = 10124;
    table.SendMessage(WM_KEYDOWN, VK_DIVIDE, 0);
    EXPECT_EQ(table.GetSortField(), 10122);
}

TEST_F(QuoteTableTest, ADragIsSavedOnlyInASavedSet)
{
    table.SetColumnSetOverride("缺省");
    table.ShowPageItem(MarketEntry(0x1101), 0);
    table.ApplyTableState(ColumnSetState());
    const std::vector<int> defaults = ColumnFields();
    ASSERT_EQ(defaults.size(), 19u);
    table.MoveColumn(5, 8);
    EXPECT_TRUE(CKxGridTable::ReadColumnSetFields("缺省").empty()) << "nothing saved for 缺省";

    const std::string groups = GetTemplateFilePath(kTemplateColumnGroups);
    WritePrivateProfileString("我的", "0", "10058", groups.c_str());
    WritePrivateProfileString("我的", "1", "10047", groups.c_str());
    WritePrivateProfileString("我的", "2", "10049", groups.c_str());
    WritePrivateProfileString("我的", "3", "10057", groups.c_str());
    WritePrivateProfileString("我的", "4", "10051", groups.c_str());
    table.SetColumnSetOverride("我的");
    table.ApplyTableState(ColumnSetState("我的"));
    EXPECT_EQ(ColumnFields(), (std::vector<int>{10058, 10047, 10049, 10057, 10051}));
    table.MoveColumn(4, 2);
    const std::vector<int> moved = ColumnFields();
    EXPECT_EQ(CKxGridTable::ReadColumnSetFields("我的"), moved);

    CGridTableReport reopened;
    CreateGridIn(reopened, host, 900, 400);
    reopened.SetColumnSetOverride("我的");
    reopened.ApplyTableState(ColumnSetState("我的"));
    std::vector<int> fields;
    for (int col = 0; col < reopened.GetColumnCount(); ++col)
        fields.push_back(reopened.GetColumnFieldId(col));
    EXPECT_EQ(fields, moved);
    reopened.DestroyWindow();
}

// The table pages its rows: the window's own bars, spanning every position,
// stay hidden; a header click a subclass takes does not sort.
TEST_F(QuoteTableTest, WindowBarsHiddenAndTakenHeaderClicksLeftAlone)
{
    EXPECT_EQ(table.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.fMask = SIF_ALL;
        ASSERT_TRUE(::GetScrollInfo(table.m_hWnd, bar, &info)) << bar;
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, 0x7FFFFFFF);
        EXPECT_EQ(info.nPage, 0u);
        EXPECT_EQ(info.nPos, 0);
    }

    struct HeaderTakingTable : CGridTableReport {
        BOOL HandleHeaderClick(const GridCellId&) override { return TRUE; }
    } taking;
    CreateGridIn(taking, host, 900, 400);
    // A click on a new column sorts it ascending.
    for (CGridTableReport* grid : {static_cast<CGridTableReport*>(&taking), &table}) {
        grid->ShowPageItem(MarketEntry(0x1101), 0);
        grid->ApplyTableState(ColumnSetState());
        grid->m_bSortAscending = 0;
        grid->OnFixedRowClick(GridCellId{0, grid->FindColumnById(10049)}, -1);
    }
    EXPECT_EQ(taking.m_bSortAscending, 0);
    EXPECT_EQ(table.m_bSortAscending, 1);
    taking.DestroyWindow();
}

TEST_F(QuoteTableTest, CopiesAnotherTablesRowSecurities)
{
    CGridTableReport other;
    CreateGridIn(other, host, 900, 400);
    other.ShowPageItem(MarketEntry(0x1201), 0);
    table.ShowPageItem(MarketEntry(0x1101), 0);
    table.CopyRowStocks(&table);
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"600000", "600004", "600009"}));
    table.CopyRowStocks(&other);
    EXPECT_EQ(table.m_arRowStocks, other.m_arRowStocks);
    other.DestroyWindow();
}

TEST_F(QuoteTableTest, NamesAndStyle)
{
    table.SetLinkRecord(MarketEntry(0x1201));
    EXPECT_EQ(table.GetTableName(), "深圳Ａ股报价表");
    table.SetLinkRecord(MarketEntry(0x2001));
    EXPECT_EQ(table.GetTableName(), CKxGridTable().GetTableName());
    EXPECT_EQ(table.GetStyleId(), 26188);
    EXPECT_EQ(table.CObjectName::GetName(), "[报价分析报表]");
    EXPECT_NE(CRuntimeClass::FromName("CGridTableReport"), nullptr);
}

TEST(QuoteTablePicture, ShanghaiRankedByChange)
{
    ResetReportFieldDictionary();
    ReleaseAllMarkets();
    if (!GetPublicData()->m_pImageList)
        InitSharedObjectArray(*GetPublicData());
    const std::vector<std::pair<const char*, const char*>> names = {
        {"600000", "蒲帆银行"}, {"600004", "碧源机场"}, {"600009", "松禾机场"}, {"600010", "碧港股份"},
        {"600011", "恒宁国际"}, {"600015", "恒祥银行"}, {"600016", "茂森银行"}, {"600018", "松冈集团"},
        {"600019", "博冈股份"}, {"600028", "中冠石化"}, {"600030", "众信证券"}, {"600048", "北立发展"}};
    std::vector<DetailStock> stocks;
    for (const auto& [code, name] : names)
        stocks.push_back({0x1101, code, name, 1000});
    RegisterDetailMarket(stocks);
    // What the picture writes in the settings is taken away after it: the
    // field dialogs' tests start from no column sets.
    struct SettingsWritten {
        std::string columnMap = GetSysPath(SysPathSetting) + "TableColMap.cfg";
        std::string groups = GetTemplateFilePath(kTemplateColumnGroups);
        ~SettingsWritten()
        {
            kx::DeleteFilePath(columnMap);
            WritePrivateProfileString("行情", nullptr, nullptr, groups.c_str());
        }
    } const written;
    WriteGridTestFile(written.columnMap, "[110*]\r\n10049=最新价\r\n");
    CMainDataManager dataManager;
    GridHostWnd host(1000, 400);
    RequestRecorder recorder(&host);
    CGridTableReport table;
    CreateGridIn(table, host, 960, 300);
    PageItem item{};
    item.value0 = CGridTableReport::kRankingEntry;
    item.value1 = 0x8100;
    item.code.marketType = 0x1101;
    const std::string& groups = written.groups;
    WritePrivateProfileString("行情", nullptr, nullptr, groups.c_str());
    int key = 0;
    for (const int field : {10073, 10058, 10047, 10049, 10050, 10053, 10054, 10051, 10067, 10122})
        WritePrivateProfileString("行情", kx::Format("%i", key++).c_str(), kx::Format("%i", field).c_str(),
                                  groups.c_str());
    table.SetColumnSetOverride("行情");
    table.ShowPageItem(item, 0);
    table.ApplyTableState(ColumnSetState({}, TableStateInfo::kRowsFromList, int(names.size()) + 1));
    table.SetRowHeights(20);
    EXPECT_EQ(table.GetTableName(), "上海Ａ股报价表");
    ASSERT_EQ(table.GetColumnFieldId(table.GetFixedColumnCount()), 10057);

    // Rows as the server's ranked page would fill them: the largest rise first.
    for (size_t i = 0; i < names.size(); ++i) {
        const int row = table.GetFixedRowCount() + int(i);
        const StockCode code = CodeOf(0x1101, names[i].first);
        table.FillRow(row, GetStock(&code, false), FALSE);
        StockRealtime body{};
        const int change = 95 - int(i) * 17;  // thousandths of the close of 10.00
        body.open = 1000 + change / 3;
        body.now = 1000 + change;
        body.high = std::max(body.now, body.open) + 4;
        body.low = std::min(body.now, body.open) - 3;
        body.volume = 52300 + 4100 * uint32_t(i);
        body.amount = float(body.volume) * float(body.now);  // lots of 100 at hundredths
        body.bid[0] = {body.now - 1, 120};
        body.ask[0] = {body.now + 1, 85};
        RealtimeCommon common{};
        std::vector<uint8_t> bytes(sizeof body);
        std::memcpy(bytes.data(), &body, sizeof body);
        table.UpdateRowByMarket(
            FillerArgs{row, table.GetStockCell(row), 100, 2, 1000, bytes.data(), &common, nullptr, kWriteAnswer});
    }
    table.RenumberRows();
    table.AutoSizeTableColumns();
    EXPECT_EQ(table.m_mapTitleOverride[10049], "最新价") << "the title of TableColMap.cfg";

    ASSERT_EQ(table.GetColumnFieldId(0), 10073);
    GridCanvas canvas(960, 20 * 13 + 8);
    table.OnDraw(&canvas.dc);
    canvas.SavePng("quote-table.png");
    table.DestroyWindow();
    ReleaseAllMarkets();
}

}  // namespace
