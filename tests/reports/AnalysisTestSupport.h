// Fixtures of the analysis-report tests: Shanghai and Shenzhen securities
// under a trading date, a page frame that records the "Compile Data" codes
// it gets, a tool bar with the three captions, a report created in a host
// window, and a calculation that reports to it from its own thread as the
// calculation procedures do.
#pragma once

#include "GridTestSupport.h"
#include "ReportMarketTypes.h"
#include "ReportTableSupport.h"

#include <CalcEntry.h>
#include <GridReportAnalysisBase.h>

#include <kxplat/Static.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace analysistest {

constexpr uint16_t kShenzhenA = 0x1201;
constexpr int32_t kMonday = 20240108;
constexpr int32_t kFridayBefore = 20240105;

struct Security {
    uint16_t type;
    std::string code;
    std::string name;
    int32_t prevClose;  // thousandths
};
// The twenty securities of the pictures; the first is 蒲帆银行.
const std::vector<Security>& TwentySecurities();
// Registers markets 0x1100 (trading date kMonday, sub-market 1 "上海A股")
// and 0x1200 (sub-market 1 "深圳A股") holding the securities.
void RegisterMarkets(const std::vector<Security>& securities);
StockCodeInfo* FindSecurity(const std::string& code);

// The page frame: records what it receives and answers code 72.
class FakeFrame : public CWnd {
public:
    FakeFrame();
    ~FakeFrame() override;
    LRESULT OnCompileData(WPARAM code, LPARAM argument);
    // Codes received, sent or posted, in order.
    std::vector<std::pair<WPARAM, LPARAM>> received;
    LRESULT stopAnswer = 0;
    std::function<LRESULT(WPARAM, LPARAM)> handler;
    DECLARE_MESSAGE_MAP()
};

// The report's tool bar: captions 10221, 10223 and 10225 in a strip.
class CaptionBar : public CWnd {
public:
    CaptionBar(CWnd* parent, int width);
    std::string Text(UINT id);
    CStatic captions[3];
};

// Installs the frame, the tool bar and the table's request recorder while
// it lives.
class ReportHost {
public:
    explicit ReportHost(int width = 1000, int height = 560);
    ~ReportHost();
    // Creates the report below the tool bar with its key columns.
    void Create(CGridReportAnalysisBase& report);

    GridHostWnd host;
    CaptionBar bar;
    FakeFrame frame;
    std::unique_ptr<RequestRecorder> recorder;
    int width;
    int height;
};

// One security's outputs as the calculation reports them.
struct Outputs {
    std::string code;
    std::vector<std::pair<std::string, double>> values;       // by column title
    std::vector<std::pair<std::string, std::string>> texts;   // by column title
};

// A calculation over the report's columns: code 30 with the columns, code 4
// per security, then code 5, all sent from a thread of its own while the
// test thread runs its message loop.
class CalcFixture {
public:
    // Column ids are handed out from 11364 to the report's own columns
    // followed by the extra output titles.
    CalcFixture(CGridReportAnalysisBase& report, std::vector<std::string> extraTitles = {});
    // Sends everything; before each code 4 `beforeRow` runs on the worker.
    void Run(const std::vector<Outputs>& outputs, int total = -1,
             const std::function<void(int index)>& beforeRow = nullptr);
    int32_t FieldOf(const std::string& title) const;

    ColumnFormulaSet set;

private:
    CGridReportAnalysisBase& m_report;
};

// The data rows' texts of a column, by its title.
std::vector<std::string> ColumnByTitle(CGridReportAnalysisBase& report, const std::string& title);
// The codes of the row securities in order.
std::vector<std::string> RowCodes(CGridReportAnalysisBase& report);
// Clicks the heading of the column of that title.
void ClickHeading(CGridReportAnalysisBase& report, const std::string& title);
int ColumnOfTitle(CGridReportAnalysisBase& report, const std::string& title);

}  // namespace analysistest
