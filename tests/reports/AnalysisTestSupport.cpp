/*
 * Surrounds an analysis report with what it talks to and then feeds it results as a calculation
 * would. RegisterMarkets fills the global stock manager, ReportHost puts the frame, tool bar and
 * recorder in place and creates the report with its columns, and CalcFixture numbers those
 * columns, so the three are needed in that order. CalcFixture::Run then sends the column table,
 * one row per security and the end from a worker thread while the calling thread pumps messages.
 * The last functions read the outcome back from the report's grid and row list.
 */
#include "AnalysisTestSupport.h"

#include "DetailTestSupport.h"

#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace analysistest {

const std::vector<Security>& TwentySecurities()
{
    static const std::vector<Security> securities = {
        {kShanghaiA, "600000", "蒲帆银行", 10250}, {kShanghaiA, "600004", "碧源机场", 13480},
        {kShanghaiA, "600009", "松禾机场", 48600}, {kShanghaiA, "600010", "碧港股份", 1780},
        {kShanghaiA, "600011", "恒宁国际", 7120},  {kShanghaiA, "600015", "恒祥银行", 6350},
        {kShanghaiA, "600016", "茂森银行", 3910},  {kShanghaiA, "600018", "松冈集团", 5420},
        {kShanghaiA, "600019", "博冈股份", 6560},  {kShanghaiA, "600028", "中冠石化", 5890},
        {kShenzhenA, "000001", "屏岸银行", 11230}, {kShenzhenA, "000002", "旺康Ａ", 9870},
        {kShenzhenA, "000063", "众星通讯", 27650}, {kShenzhenA, "000069", "华侨城Ａ", 4320},
        {kShenzhenA, "000100", "ＴＣＬ科技", 4180}, {kShenzhenA, "000333", "铭迪集团", 61200},
        {kShenzhenA, "000538", "越宁白药", 52300}, {kShenzhenA, "000651", "高立电器", 38900},
        {kShenzhenA, "000725", "晶德方Ａ", 3950},  {kShenzhenA, "000858", "伍林饮", 143500},
    };
    return securities;
}

void RegisterMarkets(const std::vector<Security>& securities)
{
    for (const auto& [type, name] : {std::pair<uint16_t, const char*>{kShanghaiA, "上海A股"}, {kShenzhenA, "深圳A股"}}) {
        std::vector<DetailStock> stocks;
        for (const Security& security : securities)
            if (security.type == type)
                stocks.push_back({security.type, security.code, security.name, security.prevClose});
        // A market without any security in the list still gets one filler, so both exchanges exist
        // whatever list is passed.
        if (stocks.empty())
            stocks.push_back({type, type == kShanghaiA ? "600999" : "000999", "备用", 1000});
        RegisterDetailMarket(stocks);
        // The upper bits name the market and the low four the sub-market: 0x1101 splits into
        // market 0x1100 and display name 1.
        MarketRecord* market = GetMarketInfoOfType(uint16_t(type & 0xFFF0));
        ASSERT_NE(market, nullptr);
        market->date = kMonday;
        kx::CopyTruncated(market->displayNames[type & 0xF], sizeof market->displayNames[0], name);
    }
}

StockCodeInfo* FindSecurity(const std::string& code)
{
    for (const Security& security : TwentySecurities())
        if (security.code == code) {
            // Looks the security up in the stock manager, so the markets must be registered. Codes
            // outside the twenty give null even when they are registered.
            const StockCode key = CodeOf(security.type, code);
            return GetStock(&key, false);
        }
    return nullptr;
}

// ---------------------------------------------------------------- frame and bar

BEGIN_MESSAGE_MAP(FakeFrame, CWnd)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &FakeFrame::OnCompileData)
END_MESSAGE_MAP()

FakeFrame::FakeFrame() { EXPECT_TRUE(CreateEx(0, nullptr, "page frame", WS_POPUP, 0, 0, 10, 10, HWND(), 0)); }

FakeFrame::~FakeFrame()
{
    if (m_hWnd)
        DestroyWindow();
}

LRESULT FakeFrame::OnCompileData(WPARAM code, LPARAM argument)
{
    // Records before the handler runs, so codes that a handler answers appear in the list as well.
    received.emplace_back(code, argument);
    if (handler)
        return handler(code, argument);
    return code == kCodeAskStopForClose ? stopAnswer : 0;
}

CaptionBar::CaptionBar(CWnd* parent, int width)
{
    EXPECT_TRUE(CreateEx(0, nullptr, "bar", WS_CHILD | WS_VISIBLE, 0, 0, width, 24, parent->GetSafeHwnd(), 0));
    const UINT ids[3] = {kBarRangeCaption, kBarPeriodCaption, kBarIndicatorCaption};
    // Each caption ends 8 pixels before the next edge: in a width of 1000 the edges are 4, 250,
    // 600 and 1000, and the captions cover 4 to 242, 250 to 592 and 600 to 992.
    const int edges[4] = {4, width / 4, width * 3 / 5, width};
    for (int i = 0; i < 3; ++i)
        captions[i].Create("", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, CRect(edges[i], 4, edges[i + 1] - 8, 22), this,
                           ids[i]);
}

std::string CaptionBar::Text(UINT id)
{
    std::string text;
    if (CWnd* item = GetDlgItem(static_cast<int>(id)))
        item->GetWindowText(text);
    return text;
}

ReportHost::ReportHost(int w, int h) : host(w, h), bar(&host, w), width(w), height(h)
{
    recorder = std::make_unique<RequestRecorder>(&frame);
    // The hook keeps this object's address, so the host must stay where it was built. The hooks
    // are global: with two hosts alive the later one's bar is used, and the destructor of either
    // clears the hook.
    GetAnalysisReportHooks().toolBar = [this] { return &bar; };
}

ReportHost::~ReportHost()
{
    // Goes first, as the hook would otherwise hand out a bar that is being destroyed.
    GetAnalysisReportHooks() = AnalysisReportHooks{};
    recorder.reset();
}

void ReportHost::Create(CGridReportAnalysisBase& report)
{
    ASSERT_NE(report.Create(CRect(0, 24, width, height), &host, 0, WS_CHILD | WS_VISIBLE), 0);
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    report.ApplyTableState(state);
    report.SetRowHeights(20);
}

// ---------------------------------------------------------------- the calculation

CalcFixture::CalcFixture(CGridReportAnalysisBase& report, std::vector<std::string> extraTitles) : m_report(report)
{
    // Overwrites the ids of the report's own columns with consecutive ones, so a field means the
    // same in the column set and in the report. The report needs its columns by now; with ten of
    // them the first extra title gets 11374.
    int32_t id = kReportColumnId;
    for (auto& column : report.m_arColumnList) {
        column->id = id++;
        set.AddColumn(column->id, column->name);
    }
    for (const std::string& title : extraTitles)
        set.AddColumn(id++, title);
}

int32_t CalcFixture::FieldOf(const std::string& title) const
{
    for (const auto& column : set.Columns())
        if (column.name == title)
            return column.id;
    ADD_FAILURE() << "no column " << title;
    return -1;
}

void CalcFixture::Run(const std::vector<Outputs>& outputs, int total, const std::function<void(int)>& beforeRow)
{
    const HWND window = m_report.GetSafeHwnd();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // These locals can be passed by address because ::SendMessage to another thread's window
        // waits until that thread has handled the message.
        const ColumnTableRecord columns{&set, 0, -1, -1};
        ::SendMessage(window, g_msgCompileData, kCalcColumnTable, reinterpret_cast<LPARAM>(&columns));
        const ColumnSetList sets{&set};
        for (size_t i = 0; i < outputs.size(); ++i) {
            // Without the reset a title that this security lacks would keep the previous
            // security's value.
            set.ResetValues();
            for (const auto& [title, value] : outputs[i].values)
                set.SetValue(FieldOf(title), value);
            for (const auto& [title, text] : outputs[i].texts)
                set.SetText(FieldOf(title), text);
            const ReportResult result{kInvalidValue, &sets, FindSecurity(outputs[i].code)};
            ReportRow row;
            row.count = total < 0 ? static_cast<int32_t>(outputs.size()) : total;
            row.index = static_cast<int32_t>(i) + 1;
            row.result = &result;
            if (beforeRow)
                beforeRow(static_cast<int>(i));
            ::SendMessage(window, g_msgCompileData, kCalcRow, reinterpret_cast<LPARAM>(&row));
        }
        ::SendMessage(window, g_msgCompileData, kCalcEnd, 0);
        done = true;
    });
    // The pumping is needed for progress: each message of the worker waits for this thread to take
    // it.
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return done.load(); }, 20000));
    worker.join();
}

// ---------------------------------------------------------------- reading the table

int ColumnOfTitle(CGridReportAnalysisBase& report, const std::string& title)
{
    for (int col = 0; col < report.GetColumnCount(); ++col)
        if (const ReportColumn* column = report.GetColumnInfo(col); column && column->strText == title)
            return col;
    return -1;
}

std::vector<std::string> ColumnByTitle(CGridReportAnalysisBase& report, const std::string& title)
{
    std::vector<std::string> texts;
    const int col = ColumnOfTitle(report, title);
    EXPECT_GE(col, 0) << title;
    for (int row = report.GetFixedRowCount(); col >= 0 && row < report.GetRowCount(); ++row)
        texts.push_back(report.GetItemText(row, col));
    return texts;
}

std::vector<std::string> RowCodes(CGridReportAnalysisBase& report)
{
    std::vector<std::string> codes;
    // Entries without a security are passed over, so positions in the result are not grid rows.
    for (const StockCodeInfo* stock : report.m_arRowStocks)
        if (stock)
            codes.push_back(stock->code.GetCodeString());
    return codes;
}

void ClickHeading(CGridReportAnalysisBase& report, const std::string& title)
{
    report.OnFixedRowClick(GridCellId{0, ColumnOfTitle(report, title)}, -1);
}

}  // namespace analysistest
