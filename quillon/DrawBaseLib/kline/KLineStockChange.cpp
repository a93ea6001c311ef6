// A K-line page changing its stock (which also ends every period change),
// the pending linked stock, the newest bar kept live, and the detail table
// of the bar under the cross cursor.
#include "CutTechAnalysis.h"
#include "MoveCostOptions.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <MoveCost.h>
#include <PublicData.h>
#include <RightPanelManager.h>
#include <ValueText.h>

#include <CharClass.h>
#include <FinanceData.h>
#include <KindNames.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <kxplat/Input.h>

#include <cstdio>
#include <cstring>

namespace kxkstock {

constexpr int kDeleteAllTools = 3;
constexpr uint16_t kFundSubTypeA = 4;
constexpr uint16_t kFundSubTypeB = 8;
constexpr uint16_t kKind3SubType = 3;
constexpr unsigned kNoSign = kValueNoPlusSign | kValueNoMinusSign;
using kxmovecost::kOptionMoveCost;

std::function<void()>& HistoryWindowHider()
{
    static std::function<void()> hide;
    return hide;
}

bool SameRecord(const StockCodeInfo& a, const StockCodeInfo& b)
{
    StockRecordImage left{};
    StockRecordImage right{};
    a.ToImage(left);
    b.ToImage(right);
    return std::memcmp(&left, &right, sizeof left) == 0;
}

int DetailKind(uint16_t type)
{
    const uint16_t cls = MarketType::ClassOf(type);
    const uint16_t sub = type & MarketType::SubTypeMask;
    if (cls == MarketType::Securities && (sub == kFundSubTypeA || sub == kFundSubTypeB))
        return kDetailFund;
    if (cls == MarketType::Securities && sub == kKind3SubType)
        return kDetailKind3;
    const int base = cls == MarketType::HongKong ? kDetailHongKong : kDetailStock;
    if (cls == MarketType::Forex)
        return base | kDetailForex;
    if (cls == MarketType::Futures || cls == MarketType::Foreign)
        return base | kDetailFutures;
    return base;
}

// A scale step of the detail table: values from the bound on are divided
// by the divisor and followed by the suffix.
struct DetailScale {
    double bound;
    int divisor;
    bool decimals;
    const char* suffix;
};

template <size_t N>
std::string ScaledText(double value, const DetailScale (&steps)[N], int16_t decimals,
                       std::string (*format)(double, int, int16_t))
{
    for (const DetailScale& step : steps)
        if (value >= step.bound)
            return format(value, step.divisor, step.decimals ? decimals : 0) + step.suffix;
    return format(value, 1, 0);
}

// Volumes and amounts have nothing to compare with: no sign.
std::string VolumeText(double value, int divisor, int16_t decimals)
{
    return FormatUIntValueText(unsigned(value), 0, divisor, decimals, kNoSign);
}

std::string AmountText(double value, int divisor, int16_t decimals)
{
    return FormatIntValueText(int(value), 0, divisor, decimals, kNoSign);
}

// Volumes: 10^9 and above in 亿, below 10^6 as they are, else in 万.
constexpr DetailScale kVolumeSteps[] = {{1e9, 100000000, false, "亿"}, {1e6, 10000, false, "万"}};
// Amounts (in thousands): 10^8 and above in 千亿, 10^5 in 亿, 10 in 万.
constexpr DetailScale kAmountSteps[] = {
    {1e8, 100000000, true, "千亿"}, {1e5, 100000, true, "亿"}, {10, 10, false, "万"}};

std::string PercentOf(int32_t value, int32_t reference)
{
    return FormatIntValueText(value, 0, reference, 2, kValuePercent);
}

}  // namespace kxkstock

CursorDetail BuildCursorDetail(const CursorDetailRecord& record, const StockCode& code, const std::string& valueTip)
{
    using namespace kxkstock;
    CursorDetail detail;
    detail.kind = DetailKind(code.marketType);
    const uint16_t cls = MarketType::ClassOf(code.marketType);
    const bool forex = cls == MarketType::Forex;
    const bool futures = cls == MarketType::Futures || cls == MarketType::Foreign;
    const int unit = GetStockPriceUnit(&code);
    const int16_t decimals = int16_t(GetCodeDecimals(&code));
    const int32_t reference = record.previousClose != 0 ? record.previousClose : record.close;
    auto& lines = detail.lines;

    lines.push_back(FormatIntValueText(record.date % 1000000, 0, 1, -6, kNoSign));
    for (const int32_t price : {record.open, record.high, record.low, record.close})
        lines.push_back(FormatIntValueText(price, reference != 0 ? reference : price, unit, decimals, 0));
    if (!forex) {
        lines.push_back(ScaledText(double(record.volume), kVolumeSteps, 0, &VolumeText));
        lines.push_back(futures ? AmountText(record.amount, 1, 0)
                                : ScaledText(double(record.amount), kAmountSteps, decimals, &AmountText));
    }
    const int32_t change = record.close != 0 ? (record.close - reference) * 100 : 0;
    lines.push_back(PercentOf(change, reference));
    if (cls == MarketType::Securities) {
        const double shares = GetStockInfoPercent(GetFinanceData(&code), &code);
        if (shares != kMissingFinanceValue && shares > 0.0001) {
            char text[64];
            std::snprintf(text, sizeof text, "-%.2f%%", record.volume / shares * 100.0);
            lines.push_back(TrimNumberText(text));
        } else {
            lines.push_back(PercentOf(0, reference));
        }
    }
    if (detail.kind == kDetailFund || detail.kind == kDetailKind3)
        lines.push_back(record.netValue > 0 ? FormatIntValueText(record.netValue, 0, 1000, decimals, kNoSign)
                                            : PercentOf(0, reference));
    if (record.previousClose != 0)
        lines.push_back(PercentOf((record.high - record.low) * 100, record.previousClose));
    lines.push_back(" " + valueTip);
    return detail;
}

// ---------------------------------------------------------------- stock change
void SetHistoryWindowHider(std::function<void()> hide)
{
    kxkstock::HistoryWindowHider() = std::move(hide);
}

void CCutTechAnalysis::AddPendingOverlay()
{
    if (!m_pendingLinked || !m_mainStock)
        return;
    const StockCodeInfo linked = *m_pendingLinked;
    const StockCode mainCode = m_mainStock->code;
    // The linked stock may be the one shown; blanked, the main stock does
    // not refuse it.
    m_mainStock->code = StockCode{};
    AddOverlay(&linked, kPaneIdMain, "KLINE", 0);
    m_pendingLinked.reset();
    m_mainStock->code = mainCode;
}

int CCutTechAnalysis::ChangeStock(const StockCodeInfo* stock)
{
    GetMoveCostState().valid = 0;
    if (!stock)
        return 0;
    if (m_keepOverlays == 0 && m_stock && kxkstock::SameRecord(*m_stock, *stock)) {
        if (m_pView)
            m_pView->OnStockChanged(stock);
        return 0;
    }
    SaveUserLines();
    if (kxkstock::HistoryWindowHider())
        kxkstock::HistoryWindowHider()();
    AddPendingOverlay();
    if (m_stocks.size() > 1)
        PrepareStockChange(stock);
    if (!m_stock)
        m_stock = std::make_unique<StockCodeInfo>();
    m_stock->CopyFrom(stock);
    if (m_stocks.empty() || !m_mainStock)
        return 0;
    if (m_keepOverlays) {
        for (const auto& each : m_stocks)
            each->Clear();
        m_keepOverlays = 0;
    }
    m_mainStock->Clear();
    m_mainStock->code = stock->code;
    m_requestSent = 0;
    GetPublicData()->m_dataSource.RemoveChannelData();
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (figure->IsPane(int16_t(m_mainStock->number)))
            figure->SetDataCount(0);
        if (CFigurePainter* painter = figure->GetPainter())
            painter->ClearHighlight();
    }
    if (CDrawTechKLine* main = FindFigure(kPaneIdMain))
        main->DoToolCommand(m_pView, kxkstock::kDeleteAllTools, TRUE);
    if (m_pView) {
        m_pView->OnStockChanged(stock);
        m_pView->NotifyStockShown(m_stock->code);
        if (auto* panel = dynamic_cast<IRightPanelManager*>(m_pView->GetRightPanelManager()))
            panel->SetPanelType(panel->GetPanelType());
    }
    if (!GetMainDataManager(m_pView))
        return 0;
    ResetPerStockState();
    RECT rect = m_rect;
    Layout(&rect, m_pView, 0);
    const int zoomed = ZoomStep(0, m_pView, 1);
    RequestData();
    return zoomed;
}

void CCutTechAnalysis::ResetPerStockState()
{
    m_decimals = int16_t(GetCodeDecimals(&m_stock->code));
    m_priceUnit = GetStockPriceUnit(&m_stock->code);
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (figure->TitleContains("VOL"))
            figure->SetDisplayParams(m_volumeDivisor, 0, 0);
        else
            figure->SetDisplayParams(m_priceUnit, m_decimals, 0);
        figure->SetIndicatorName("");
    }
    m_cursorMode = kCursorModeNone;
    ShowHoverTip(0, CRect());
    m_cursorIndex = -1;
    HideAxisTips();
    m_multiPeriodKind = 0;
    m_historyDate = -1;
    // Shift held keeps the zoom of the previous stock.
    if (GetKeyState(VK_SHIFT) >= 0) {
        m_zoomLevel = -1;
        m_horizontalScale = 1.0f;
        m_verticalScale = 1.0f;
    }
    m_infoIndexReceived = 0;
    m_infoShown = 0;
    m_infoIndex.reset();
    m_markHolders.reset();
    m_request.carried = 0;
    m_request.start = 0;
    m_firstRequestDone = 0;
    ShowNetValuePane(FindFigure(kPaneIdNetValue));
}

void CCutTechAnalysis::LoadUserLines()
{
    CDrawTechKLine* main = FindFigure(kPaneIdMain);
    if (!main || !m_stock || main->LineFile().read)
        return;
    main->ExchangeToolFile(m_stock->code.GetCodeString(), 0);
    main->LineFile() = {.read = true, .holdsLines = !main->Tools().empty()};
}

void CCutTechAnalysis::SaveUserLines()
{
    CDrawTechKLine* main = FindFigure(kPaneIdMain);
    if (!main || !m_stock || !main->LineFile().read)
        return;
    // A stock without lines gets no file; one whose lines were all deleted
    // gets its file emptied.
    const bool hasLines = !main->Tools().empty();
    if (hasLines || main->LineFile().holdsLines)
        main->ExchangeToolFile(m_stock->code.GetCodeString(), 1);
    // The tools may outlive the stock here; they are not written again under
    // another stock's name.
    main->LineFile() = {};
}

// ---------------------------------------------------------------- the newest bar
LiveBarPage CCutTechAnalysis::LivePage() const
{
    LiveBarPage page;
    page.period = GetPeriod();
    int16_t units = m_request.unitsPerBar;
    if (units <= 0) {
        int16_t kind = 0;
        GetPeriodInfo(m_period, &units, &kind, nullptr, nullptr);
    }
    page.unitsPerBar = units > 0 ? units : 1;
    page.code = m_stock ? m_stock->code : StockCode{};
    page.priceUnit = m_priceUnit;
    return page;
}

LiveBarResult CCutTechAnalysis::MergeQuoteIntoBar(DayRecord& bar, const BarQuote& quote, int minuteIndex,
                                                  const MinuteSecond* pair, OverlayStock* stock)
{
    if (!GetMainDataManager(m_pView) || !m_stock)
        return LiveBarResult::Updated;
    OverlayStock* target = stock ? stock : m_mainStock;
    if (!target)
        return LiveBarResult::Updated;
    return ::MergeQuoteIntoBar(bar, quote, minuteIndex, pair, *target, LivePage(), m_latches);
}

// ---------------------------------------------------------------- cursor detail
void CCutTechAnalysis::UpdateCursorDetail(CKxView* view, CDC* dc)
{
    (void)view;
    (void)dc;
    if (m_simpleMode == 1 || m_simpleMode == 2 || m_cursorIndex < 0 || !m_mainStock)
        return;
    const OverlayStock& main = *m_mainStock;
    if (m_cursorIndex >= main.count || !main.records)
        return;
    const DayRecord& bar = main.records[m_cursorIndex];
    CursorDetailRecord record;
    record.date = bar.date;
    record.open = bar.open;
    record.high = bar.high;
    record.low = bar.low;
    record.close = bar.close;
    record.amount = bar.amount;
    record.volume = bar.volume / uint32_t(std::max(m_volumeDivisor, 1));
    record.netValue = bar.extraPrice;
    record.previousClose = m_cursorIndex > 0 ? main.records[m_cursorIndex - 1].close : 0;
    ShowCursorDetail(record);
    PaintMagnifier();
    if (GetPublicData() && (GetPublicData()->m_dwOptions & kxkstock::kOptionMoveCost))
        UpdateMoveCost(m_mainStock, m_cursorIndex);
}

void CCutTechAnalysis::ShowCursorDetail(const CursorDetailRecord& record)
{
    if (!GetMainDataManager(m_pView) || !m_stock)
        return;
    m_cursorDetail = BuildCursorDetail(record, m_stock->code, m_tipRecord.valueTip);
    ShowDetailTable(&m_cursorDetail.lines, 0, m_cursorDetail.kind, m_pView != nullptr, 0);
}
