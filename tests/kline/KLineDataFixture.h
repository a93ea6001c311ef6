// What the data-path tests of the K-line page share: a Shanghai market
// trading 9:30-11:30 and 13:00-15:00 with 600000 "蒲帆银行", a page that
// records the stock changes it is told of, a data manager, the page's
// batches as the server would receive them, and answer packets built the
// way the servers and the local data session send them.
#pragma once

#include "KLineTestSupport.h"

#include <ChartTestPage.h>
#include <CutTechAnalysis.h>
#include <MainDataManager.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>

#include <commlet/Commlet.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kxklinetest {

// 600000 蒲帆银行, 600001 (0x110A), 510050 a fund, and the index 1A0001.
void InstallShanghaiMarket(int32_t marketDate);
StockCodeInfo* ListedStock(uint16_t marketType, const char* code);
int MinuteIndexAt(int hour, int minute);  // 1-based minute of the trading day
// The local store's day file of the stock and its bytes ("" when none).
std::string DayFilePath(const StockCode& code);
std::string DayFileBytes(const StockCode& code);

std::unique_ptr<IKLineIndicator> MakePaneIndicator(const char* name, const void* formula);

// The page's formulas (MA 5/10/20/60, VOL, MACD, KDJ, BOLL) compiled by the engine
// into the program's formula map with the built-in functions, over the
// program's data source, for as long as it lives.
class PageFormulas {
public:
    PageFormulas();
    ~PageFormulas();
    PageFormulas(const PageFormulas&) = delete;
    PageFormulas& operator=(const PageFormulas&) = delete;

private:
    std::unique_ptr<CExpressionMap> m_saved;
    std::unique_ptr<CExpressionMap> m_namedValues;
    std::unique_ptr<CExpressionMap> m_functions;
};

class RecordingPage : public kxtest::ChartTestPage {
public:
    RecordingPage(int width, int height) : ChartTestPage(width, height) {}
    void OnStockChanged(const StockCodeInfo* stock) override { changed.push_back(stock ? stock->code : StockCode{}); }
    void NotifyStockShown(const StockCode& code) override { shown.push_back(code); }
    int ExecuteCommand(UINT command, CKxBase*, void* data) override
    {
        commands.push_back(command);
        if (command == g_msgOpenDetailReport && data)
            detailReport = *static_cast<const DetailReportRequest*>(data);
        return 1;
    }
    std::vector<UINT> commands;
    DetailReportRequest detailReport;
    std::vector<StockCode> changed;
    std::vector<StockCode> shown;
};

// A batch as it left for the server: its flags and sub-packets.
struct SentBatch {
    uint32_t flags = 0;
    std::vector<std::vector<uint8_t>> packets;
    bool Has(uint16_t type) const;
    const std::vector<uint8_t>* Find(uint16_t type) const;
};

// The answer records of a day-data answer: the first 32 bytes of each bar.
std::vector<uint8_t> DayAnswer(uint16_t type, uint8_t serial, uint32_t requester, const StockCode& code,
                               const std::vector<DayRecord>& bars, int32_t statedCount, int32_t requested = 0);
// A common push (0x0A01) of one securities quote at a minute of the day.
std::vector<uint8_t> QuotePush(const StockCode& code, int minuteIndex, int32_t open, int32_t high, int32_t low,
                               int32_t last, uint32_t volume, float amount);

class KLineDataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CCutTechAnalysis& MakeCut(const char* layout = "KLINE,MA;VOL;MACD;", int period = 6,
                              const StockCodeInfo* stock = nullptr);
    // Exactly the bytes given, so a read past them fails the sanitizer.
    void Deliver(const std::vector<uint8_t>& packet, uint32_t handle = 0x00010001, int statedLength = -1);
    void DeliverTo(CCutTechAnalysis& target, const std::vector<uint8_t>& packet, uint32_t handle = 0x00010001);
    // The page asks for its data; the batch that reaches the sender.
    SentBatch Request();
    uint8_t Serial() const { return uint8_t(GetRequestSerial()); }
    uint32_t Requester() const { return cut->GetRequesterKey(); }
    // Day bars answered by the server to the current request.
    void AnswerBars(const std::vector<DayRecord>& bars, uint16_t type = 0x0402, uint32_t handle = 0x00010001);

    std::unique_ptr<RecordingPage> page;
    std::unique_ptr<CMainDataManager> manager;
    std::unique_ptr<CCutTechAnalysis> cut;
    std::vector<SentBatch> sent;
    ServerRequestSender previousSender;
};

}  // namespace kxklinetest
