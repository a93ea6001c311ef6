// The finance and value tabs of the right-hand panel: finance rows from the
// local finance file, price limits, statistics answers and pushes.
#include "DefRightBase.h"
#include "GridFinance.h"
#include "GridTableKeys.h"
#include "PanelTestSupport.h"
#include "GridTestFolder.h"
#include "RequestBatch.h"

#include <FinanceData.h>
#include <StockManager.h>

#include <cstring>

namespace {

TEST(FinanceRowTextTest, UnitsAndCutDecimals)
{
    struct Case {
        int field;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {11151, 123456.78f, "12.34亿"}, {11151, 9876.0f, "9876万"},   {11172, 250000.0f, "2.5亿"},
        {11172, 12345.0f, "1234.5万"},  {11199, 0.005f, "0.005％"},   {11199, -3.2f, " -3.2％"},
        {11195, 0.25f, "0.25元"},       {11195, 1.00001f, "1元"},      {11157, 0.0f, ""},
    };
    ResetReportFieldDictionary();
    for (const Case& c : cases)
        EXPECT_EQ(CDefFinance::FinanceValueText(c.field, c.value), c.text) << c.field << " " << c.value;
    EXPECT_EQ(CDefFinance::FinanceRowName(11151), "总股本");
    EXPECT_EQ(CDefFinance::FinanceRowName(11180), "每股公积金");
    EXPECT_EQ(CDefFinance::FinanceRowName(11199), "净资收益率%");
}

TEST(PriceLimitTest, ByTheSecuritysName)
{
    struct Case {
        const char* name;
        float upper;
        float lower;
    };
    const Case cases[] = {{"蒲帆银行", 13570, 11110}, {"*ST东海", 12960, 11720}, {"ST金花", 12960, 11720},
                          {"N新股", 100000000, 10}};
    for (const Case& c : cases) {
        const PriceLimits limits = ComputePriceLimits(12345, c.name);
        EXPECT_EQ(limits.upper, c.upper) << c.name;
        EXPECT_EQ(limits.lower, c.lower) << c.name;
    }
}

class PanelValuesTest : public PanelTest {
protected:
    template <class Header>
    CGridFinance* Open(Header& header, int id)
    {
        EXPECT_TRUE(header.CreateHeader(&host, static_cast<UINT>(id)));
        header.MoveWindow(0, 0, 260, 600, FALSE);
        return dynamic_cast<CGridFinance*>(header.m_pGrid.get());
    }

    static std::vector<std::pair<std::string, std::string>> Rows(CGridFinance& grid)
    {
        std::vector<std::pair<std::string, std::string>> rows;
        const int name = grid.FindColumnById(11080);
        const int value = grid.FindColumnById(11081);
        for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
            rows.emplace_back(grid.GetItemText(row, name), grid.GetItemText(row, value));
        return rows;
    }

    static std::vector<uint8_t> ValueAnswer(CGridFinance& grid, const RightValueData& values)
    {
        std::vector<uint8_t> packet = AnswerHeader(CGridFinance::kValueAnswer, GetRequestSerial(), grid.GetRequesterKey());
        RightValueData record = values;
        std::memcpy(&record.header, packet.data(), sizeof(PacketHeader));
        Put<RightValueData>(packet, 0, record);
        return packet;
    }
};

TEST_F(PanelValuesTest, FinanceRowsFromTheFinanceFile)
{
    FinanceBlock block{};
    block.values[2] = 123456.78f;  // 11151
    block.values[11] = 250000.0f;  // 11172
    block.values[38] = -3.2f;      // 11199
    ReplaceFinanceTable({{"600000", block}});
    CDefFinance header;
    CGridFinance* grid = Open(header, kHeaderFinance);
    ASSERT_NE(grid, nullptr);
    header.GetGrid(PanelStock(kPanelShanghai, "600000"));
    auto rows = Rows(*grid);
    ASSERT_EQ(rows.size(), 37u);
    EXPECT_EQ(rows[0], std::make_pair(std::string("总股本"), std::string("12.34亿")));
    EXPECT_EQ(rows[2], std::make_pair(std::string("净资收益率%"), std::string(" -3.2％")));
    EXPECT_EQ(rows[14], std::make_pair(std::string("总资产"), std::string("2.5亿")));
    EXPECT_EQ(rows[36].first, "股东权益比");

    // A security without finance data: the names and empty values.
    header.GetGrid(PanelStock(kPanelShanghai, "600004"));
    rows = Rows(*grid);
    ASSERT_EQ(rows.size(), 37u);
    for (const auto& [name, value] : rows) {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(value, "") << name;
    }
    ReplaceFinanceTable({});
    header.DestroyWindow();
}

TEST_F(PanelValuesTest, RequestsLimitsAndStatistics)
{
    CDefRightChartValue header;
    CGridFinance* grid = Open(header, kHeaderValues);
    ASSERT_NE(grid, nullptr);
    currentStock = PanelStock(kPanelShanghai, "600000");
    int serial = AdvanceRequestSerial(1);
    int length = 0;
    PacketArray packets;
    LengthArray lengths;
    ValueRequestInfo info;
    info.serial = &serial;
    info.length = &length;
    info.packets = &packets;
    info.lengths = &lengths;
    std::unique_ptr<uint8_t[]> main(reinterpret_cast<uint8_t*>(
        header.SendMessage(g_msgQuorParentMsg, kHeaderValues, reinterpret_cast<LPARAM>(&info))));
    ASSERT_TRUE(main);
    EXPECT_EQ(length, 28);
    EXPECT_EQ(kx::ReadAt<uint16_t>(main.get(), 0), 1542);
    EXPECT_EQ(kx::ReadAt<StockCode>(main.get(), 20), currentStock->code);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(packets[0].get(), 0), 519);
    header.DestroyWindow();
}

TEST_F(PanelValuesTest, ValueRowsFromAnswersAndPushes)
{
    CDefRightChartValue header;
    CGridFinance* grid = Open(header, kHeaderValues);
    ASSERT_NE(grid, nullptr);
    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    currentStock = stock;
    header.GetGrid(stock);
    RightValueData values{};
    values.minutes = 99;
    values.totalVolume = 2000000;
    values.totalAmount = 20000000.0f;
    values.price = 1010;
    values.average10 = 1020;
    values.yearLow = 900;
    Broadcast(*grid, ValueAnswer(*grid, values));
    auto rows = Rows(*grid);
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0].first, "");  // the limits wait for their answer
    EXPECT_EQ(rows[3], std::make_pair(std::string("换手率"), std::string(" －")));
    EXPECT_EQ(rows[5], std::make_pair(std::string("总金额"), std::string("2000.00万")));
    EXPECT_EQ(rows[7], std::make_pair(std::string("每笔均量"), std::string("0手")));
    EXPECT_EQ(rows[8], std::make_pair(std::string("每笔均额"), std::string("0万")));
    EXPECT_EQ(rows[9], std::make_pair(std::string("分钟均量"), std::string("200手")));
    for (size_t row = 11; row <= 17; ++row)
        EXPECT_EQ(rows[row].second, "0") << rows[row].first;

    std::vector<uint8_t> limits = AnswerHeader(519, GetRequestSerial(), grid->GetRequesterKey());
    limits.resize(40);
    Broadcast(*grid, limits);
    rows = Rows(*grid);
    EXPECT_EQ(rows[0], std::make_pair(std::string("涨停价"), std::string("+11.00")));
    EXPECT_EQ(rows[1], std::make_pair(std::string("跌停价"), std::string("-9.00")));

    // A push counts one trade; a lower total changes nothing.
    Broadcast(*grid, RealtimePush(stock->code, {{44, 1030}, {48, 2100000}}));
    rows = Rows(*grid);
    EXPECT_EQ(rows[6].second, "1笔");
    EXPECT_EQ(rows[11].second, "-10.20");
    EXPECT_EQ(rows[17].second, "-9.00");
    Broadcast(*grid, RealtimePush(stock->code, {{44, 1040}, {48, 1900000}}));
    EXPECT_EQ(Rows(*grid), rows);

    // A statistics answer shorter than its record is ignored.
    std::vector<uint8_t> shorter = ValueAnswer(*grid, values);
    shorter.resize(60);
    Broadcast(*grid, shorter);
    EXPECT_EQ(Rows(*grid), rows);
    header.DestroyWindow();
}

}  // namespace
