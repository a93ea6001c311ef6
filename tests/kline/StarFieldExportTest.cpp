/*
 * Checks the star field's text export in two steps: FormatStarFieldExport turns a header and an
 * array of star records into one string, and WriteStarFieldExport puts that string into a file
 * unchanged. The records hold plain pointers to the stocks, so the stocks must live until
 * formatting is done.
 */
#include "StarFieldExport.h"

#include <MarketRecords.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

StockCodeInfo MakeStock(const char* code, const char* name)
{
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    std::memcpy(stock.code.code, code, 6);
    std::strncpy(stock.name, name, sizeof(stock.name) - 1);
    return stock;
}

TEST(StarFieldExportTest, HeaderAndOneLinePerStockedStar)
{
    StockCodeInfo first = MakeStock("600001", "示例股份");
    StockCodeInfo second = MakeStock("600002", "测试科技");
    const StarRecord stars[] = {
        {1234.5, 10.126, 0, 0, &first},
        {0, 0, 0, 0, nullptr},  // no stock: left out
        {88000, -3.5, 1, 1, &second},
    };
    StarExportHeader header;
    // tm_year counts from 1900 and tm_mon from 0, so month 11 prints as 12.
    header.time.tm_year = 2026 - 1900;
    header.time.tm_mon = 11;
    header.time.tm_mday = 15;
    header.time.tm_wday = 2;
    header.time.tm_hour = 9;
    header.time.tm_min = 5;
    header.title = "上证A股";
    header.xName = "流通A股";
    header.yName = "现价";

    // The total in the header counts the three records passed in, although the one without a stock
    // gets no line. Values are rounded to two decimals: 10.126 becomes 10.13.
    EXPECT_EQ(FormatStarFieldExport(header, stars, 3),
              "标    题:星空图数据文本导出文件\r\n导出时间:2026-12-15 Tuesday 09:05\r\n分类名称:上证A股; 总:3个\r\n"
              "横轴(X) :流通A股\r\n纵轴(Y) :现价\r\n\r\n代码   \t名称   \t\t横轴数值\t纵轴数值\r\n"
              "600001\t示例股份\t1234.50\t10.13\r\n"
              "600002\t测试科技\t88000.00\t-3.50\r\n");

    const std::string path = ::testing::TempDir() + "star-export.txt";
    {
        std::ofstream old(path);
        old << std::string(4000, 'x');  // a longer old file is cut to the new text
    }
    const std::string text = FormatStarFieldExport(header, stars, 3);
    ASSERT_EQ(WriteStarFieldExport(path, text), 1);
    std::ifstream written(path, std::ios::binary);
    // Reading in binary mode leaves every \r\n as it is, so the comparison is byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), text);
    std::remove(path.c_str());

    EXPECT_EQ(WriteStarFieldExport(::testing::TempDir() + "no-such-dir/x.txt", text), -1);
}

} // namespace
