// The system test of one stock.
#include "CalcTestSupport.h"

#include <ExpressionMap.h>
#include <Value.h>

#include <array>
#include <functional>

namespace {
// Calls JupExchCalc directly with one stock of ten bars, closing at 1 to 10, and a signal that is
// 1 when the close is above 5. SetUp builds a valid request whose results go into buffers owned by
// the fixture. Each test changes that request and checks the return code, the first slot and the
// bar pointer.
class JupExchCalcTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        m_context.maps = {m_formulas.get(), m_namedValues.get(), m_functions.get()};
        AddStock("600001", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, 20240101);
        m_formula = AddSharedFormula("SYS", 4, "ENTERLONG:CLOSE>5;")->GetFormula();
        m_lines.capacity = 20;
        for (auto& line : m_lines.lines) {
            // The line's position in the array selects its storage row. Each row holds 20 values,
            // which matches the capacity.
            line.values = m_storage[&line - m_lines.lines].data();
            // A count of 77 cannot come from ten bars, so a slot that still shows it was not
            // written.
            line.count = 77;
        }
        m_request.stock = &m_stocks[0]->code;
        m_request.formula = m_formula;
        m_request.lines = &m_lines;
        m_request.period = 6;
        m_request.beginDate = 20240103;
        m_request.endDate = 20240107;
    }

    std::vector<double> Slot0() const
    {
        std::vector<double> values;
        for (int32_t i = 0; i < m_lines.lines[0].count; ++i)
            values.push_back(m_lines.lines[0].values[i].value);
        return values;
    }

    CExpression* m_formula = nullptr;
    std::array<std::array<SeriesValue, 20>, 3> m_storage;
    ExchOutputLines m_lines;
    ExchCalcRequest m_request;
    // A well-formed code for which no day file is written.
    StockCode m_missing{0x1101, {'6', '9', '9', '9', '9', '9'}};
};

TEST_F(JupExchCalcTest, CopiesTheIntervalIntoSlotZeroOnly)
{
    ASSERT_EQ(JupExchCalc(&m_request), 0);
    // Bars 2 to 6 close at 3, 4, 5, 6 and 7, and only the last two are above 5.
    EXPECT_EQ(Slot0(), (std::vector<double>{0, 0, 0, 1, 1}));  // bars 2 .. 6
    EXPECT_EQ(m_request.bars->date, 20240103);
    EXPECT_EQ(m_lines.lines[1].count, 77);
    EXPECT_EQ(m_lines.lines[2].count, 77);
}

TEST_F(JupExchCalcTest, StartAfterEndTestsFromTheFirstBar)
{
    m_request.beginDate = 20240109;
    ASSERT_EQ(JupExchCalc(&m_request), 0);
    // The start, the 9th, lies after the end, the 7th, so the test runs from bar 0 to bar 6, which
    // makes seven values.
    EXPECT_EQ(m_lines.lines[0].count, 7);
    EXPECT_EQ(m_request.bars->date, 20240101);
}

TEST_F(JupExchCalcTest, ResultCodes)
{
    struct Case {
        const char* what;
        std::function<void(ExchCalcRequest&, ExchOutputLines&)> change;
        int result;
    };
    // The default interval has five bars, so a capacity of 2 is too small. A missing stock pointer
    // gives 101, while a stock that is named but has no data gives 100.
    const Case cases[] = {
        {"end before the first bar", [](ExchCalcRequest& r, ExchOutputLines&) { r.endDate = 20231231; }, 100},
        {"a period outside the table", [](ExchCalcRequest& r, ExchOutputLines&) { r.period = 11; }, 101},
        {"no stock", [](ExchCalcRequest& r, ExchOutputLines&) { r.stock = nullptr; }, 101},
        {"a stock without data", [this](ExchCalcRequest& r, ExchOutputLines&) { r.stock = &m_missing; }, 100},
        {"no output line", [this](ExchCalcRequest& r, ExchOutputLines&) { r.lineName = "NOTHERE"; }, 103},
        {"a buffer too small", [](ExchCalcRequest&, ExchOutputLines& lines) { lines.capacity = 2; }, 1},
        {"no buffer", [](ExchCalcRequest&, ExchOutputLines& lines) { lines.lines[0].values = nullptr; }, 1},
    };
    for (const Case& c : cases) {
        ExchCalcRequest request = m_request;
        ExchOutputLines lines = m_lines;
        // The request must point at the copied lines, or a case's change to them would have no
        // effect. The copies share the fixture's value buffers, but changed pointers and
        // capacities do not reach the next case.
        request.lines = &lines;
        c.change(request, lines);
        EXPECT_EQ(JupExchCalc(&request), c.result) << c.what;
    }
    EXPECT_EQ(JupExchCalc(nullptr), 101);
}
}  // namespace
