#include "ChartToolTestSupport.h"

#include <ApplicationProfile.h>
#include <ModalLoopDriver.h>
#include <SettingsFiles.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstring>

#include <vector>

namespace charttest {

namespace {

struct TestStock {
    uint16_t type;
    const char* code;
    const char* name;
    const char* pinyin = "";
};

void AddTestMarket(uint16_t group, const char* name, int16_t priceUnit, const std::vector<TestStock>& stocks)
{
    auto market = std::make_unique<MarketRecord>(group);
    kx::CopyTruncated(market->name, sizeof market->name, name);
    market->marketType = group;
    market->ResizeStockList(int(stocks.size()));
    int16_t places = 0;
    for (size_t i = 0; i < stocks.size(); ++i) {
        const TestStock& stock = stocks[i];
        const size_t place = stock.type & 0xF;
        SubMarketInfo& sub = market->subMarkets[place];
        if (sub.stockCount == 0) {
            sub.marketType = stock.type;
            sub.firstStock = int16_t(i);
            sub.priceUnit = priceUnit;
            sub.totalMinutes = 240;
            sub.sessions[0][0] = 570;
            sub.sessions[0][1] = 690;
            sub.sessions[1][0] = 780;
            sub.sessions[1][1] = 900;
            sub.sessions[2][0] = -1;
            kx::CopyTruncated(sub.name, sizeof sub.name, name);
        }
        ++sub.stockCount;
        places = std::max<int16_t>(places, int16_t(place + 1));
        StockCodeInfo& record = *market->stocks[i];
        record.code = Code(stock.type, stock.code);
        kx::CopyTruncated(record.name, sizeof record.name, stock.name);
        kx::CopyTruncated(record.pinyin, sizeof record.pinyin, stock.pinyin);
        market->AddStockToIndexes(stock.code, record.GetName(), stock.pinyin, int(i));
    }
    market->subMarketCount = places;
    AddMarketInfo(std::move(market));
}

}  // namespace

StockCode Code(uint16_t type, const std::string& text)
{
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text.data(), std::min(text.size(), sizeof code.code));
    return code;
}

StockCodeInfo* Stock(uint16_t type, const std::string& code)
{
    const StockCode key = Code(type, code);
    return GetStock(&key, false);
}

void MakeStockTables()
{
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    AddTestMarket(0x1100, "上海", 1000,
                  {{kShanghaiIndex, "1A0001", "上证指数", "SZZS"},
                   {kShanghaiA, "600000", "浦发银行", "PFYH"},
                   {kShanghaiA, "600036", "招商银行", "ZSYH"}});
    AddTestMarket(0x1200, "深圳", 1000, {{0x1201, "000001", "平安银行"}});
    AddTestMarket(0x4100, "期货", 1000, {{kFuturesType, "X1", "A 1"}, {kFuturesType, "Y2", "B2"}});
}

void UseEmptyProfile()
{
    InitMainSettingsFile();
    kx::DeleteFilePath(GetMainSettingsFile());
    SetApplicationProfile(&GetMainSettingsProfile());
}

INT_PTR RunModal(CDialog& dialog, const std::function<void()>& act)
{
    kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); }, act);
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(driver.Acted());
    return result;
}

void ClickControl(CWnd& dialog, UINT id)
{
    CWnd* control = dialog.GetDlgItem(id);
    dialog.SendMessage(WM_COMMAND, WPARAM(id), control ? LPARAM(control->GetSafeHwnd().id) : 0);
}

std::string Text(CDialog& dialog, UINT id)
{
    std::string text;
    dialog.GetDlgItemText(id, text);
    return text;
}

}  // namespace charttest
