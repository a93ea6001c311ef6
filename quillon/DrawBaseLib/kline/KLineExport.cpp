// The K-line page's text export: the visible bars with every indicator
// pane's values, then the same bars of each overlaid stock.
#include "CutTechAnalysis.h"

#include <ChartServices.h>
#include <FormulaLine.h>
#include <MainDataManager.h>
#include <StockLookups.h>
#include <TradingSessions.h>

#include <kxplat/FileSystem.h>

#include <algorithm>
#include <cstdio>

namespace klineexport {

constexpr int kPictureExport = 2;
constexpr const char* kSaveFailed = "保存失败";
// Seven headings in the order in which BarFields writes its seven fields; a column added to one
// must be added to the other.
constexpr const char* kBarColumns = "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";

// The trailing tab closes the column. The format must suit the type of value, which reaches
// snprintf through its variable arguments, and text beyond 63 characters is cut.
std::string Field(const char* format, auto value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::string(buffer) + "\t";
}

std::string TitleLine(const std::string& name, const StockCode& code)
{
    return "股票名:" + name + "\t股票代码:" + code.GetCodeString() + "\r\n";
}

std::string BarFields(const DayRecord& bar, double priceUnit)
{
    // A price of 12345 with a unit of 1000 prints as 12.345. The amount is written in
    // ten-thousands, so 1234500 becomes 123.450.
    std::string text = Field("%d", bar.date);
    for (const int32_t price : {bar.open, bar.high, bar.low, bar.close})
        text += Field("%-.3f", price / priceUnit);
    text += Field("%-d", int(bar.volume));
    return text + Field("%-.3f", bar.amount * 0.0001);
}

double PriceUnitOf(const StockCode& code)
{
    // The floor of 1 keeps BarFields from dividing by zero; with a unit of 0 the stored integers
    // are printed as they are.
    return std::max(GetStockPriceUnit(&code), 1);
}

// The panes' indicators whose lines become columns, in pane order.
std::vector<const IKLineIndicator*> ExportedIndicators(const std::vector<CKxBase*>& figures)
{
    std::vector<const IKLineIndicator*> indicators;
    for (CKxBase* child : figures) {
        const auto* figure = dynamic_cast<const CDrawTechKLine*>(child);
        if (figure && figure->GetIndicator())
            indicators.push_back(figure->GetIndicator());
    }
    return indicators;
}

std::string IndicatorColumns(const IKLineIndicator& indicator)
{
    std::string text;
    const std::string name = indicator.GetName();
    // A null line still gets a heading, because IndicatorFields writes a field for it too. An
    // unnamed line carries the indicator's name alone.
    for (int32_t i = 0; i < indicator.GetOutputLineCount(); ++i) {
        const FormulaLine* line = indicator.GetOutputLine(i);
        text += (line && !line->name.empty() ? name + "." + line->name : name) + "\t";
    }
    return text;
}

std::string IndicatorFields(const IKLineIndicator& indicator, int32_t index)
{
    std::string text;
    for (int32_t i = 0; i < indicator.GetOutputLineCount(); ++i) {
        const FormulaLine* line = indicator.GetOutputLine(i);
        // A line can be null, shorter than the records or without a value at this bar. It then
        // leaves an empty field, so the columns after it stay under their headings.
        const bool valid = line && line->values && index >= 0 && index < line->count && line->values[index].IsValid();
        text += valid ? Field("%-.3f", line->values[index].value) : std::string("\t");
    }
    return text;
}

}  // namespace klineexport

using namespace klineexport;

// An empty result means there is nothing to export, and ExportToFile treats it as a failed save.
std::string CCutTechAnalysis::ExportText() const
{
    const CDrawTechKLine* first = nullptr;
    for (CKxBase* child : m_dataChildren)
        if ((first = dynamic_cast<const CDrawTechKLine*>(child)))
            break;
    if (!m_stock || !m_mainStock || !first)
        return {};
    // The range is half open and clipped to the records: a first visible bar of -3 with 100
    // visible bars gives 0 to 97, and a count of 80 would end it at 80.
    const int32_t from = std::max(first->GetFirstVisible(), 0);
    const int32_t to = std::min(first->GetFirstVisible() + first->GetVisibleCount(), m_mainStock->count);
    const auto indicators = ExportedIndicators(m_dataChildren);

    std::string text = TitleLine(m_stock->GetName(), m_stock->code) + kBarColumns;
    for (const IKLineIndicator* indicator : indicators)
        text += IndicatorColumns(*indicator);
    text += "\r\n";
    const double mainUnit = PriceUnitOf(m_stock->code);
    for (int32_t i = from; i < to; ++i) {
        text += BarFields(m_mainStock->records[i], mainUnit);
        for (const IKLineIndicator* indicator : indicators)
            text += IndicatorFields(*indicator, i);
        text += "\r\n";
    }

    if (m_stocks.size() > 1)
        text += "\r\n以下为叠加股票行情数据";
    for (const auto& overlay : m_stocks) {
        // The main stock's bars are already in the text, and a code that the stock lookup does not
        // find is left out.
        if (overlay.get() == m_mainStock || !GetStockInfoByCode(&overlay->code, false))
            continue;
        text += "\r\n" + TitleLine(overlay->GetName(), overlay->code) + kBarColumns + "\r\n";
        const double unit = PriceUnitOf(overlay->code);
        // The overlay is read at the main stock's bar indexes and stops at its own count, so a
        // shorter one writes fewer rows.
        for (int32_t i = from; i < std::min(to, overlay->count); ++i)
            text += BarFields(overlay->records[i], unit) + "\r\n";
    }
    return text;
}

int CCutTechAnalysis::ExportToFile(const std::string& path, int mode, CWnd* window)
{
    if (mode == kPictureExport)
        return CCutBase::ExportToFile(path, mode, window);
    const std::string text = m_stock && GetMainDataManager(m_pView) ? ExportText() : std::string();
    // Written beside the target and renamed over it: a failure leaves nothing.
    if (text.empty() || !kx::ReplaceFileAtomically(path, text)) {
        ShowChartMessage(kSaveFailed);
        return -1;
    }
    return 1;
}
