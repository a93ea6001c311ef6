/*
 * Builds the panes of a K-line chart cut and rebuilds them whenever the period, the chart type or
 * the indicator layout changes. A layout arrives as pane descriptions, as saved text or from an
 * archive; each route creates one figure per indicator name and moves companions into the pane of
 * the first. Constructors prepare the main stock before any figure, because figures are bound to
 * it, and finish with SetPeriod, which reloads the stock. The main figure and the axis figure are
 * shared pointers into the pane list, so they are reset each time a layout replaces the panes. A
 * layout change ends by attaching the cut to its view again and laying it out.
 */
#include "CutTechAnalysis.h"
#include "TechAnalysisCutFactory.h"
#include "KLinePageMenus.h"
#include "MainChartTypes.h"
#include "TechAnalysisIndicator.h"

#include <DrawSplitter.h>
#include <FigurePainter.h>
#include <BottomIndicators.h>
#include <ExpressionMap.h>
#include <FormulaLine.h>
#include <FormulaLookups.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <SettingsFiles.h>

#include <ApplicationProfile.h>
#include <KxDiskWriteData.h>
#include <LocalDataFiles.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TradingSessions.h>

#include <kxplat/Archive.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CCutTechAnalysis, CCutBase, 0)

namespace kxkcut {
// Serves as both section and key when SaveLayoutText writes the layout, and MakeTechAnalysisCut
// reads with the same text. Changing it cuts users off from the layouts they have stored.
constexpr const char* kLayoutSection = "日线初始指标组合";
constexpr const char* kLayoutFile = "AdvanceFile.cfg";
// The option whose text holds the number of days of the multi-day period; PeriodTitle reads it.
constexpr int kMultiDayOption = 26170;
constexpr uint8_t kGlobalDecimalsDefault = 2;

bool IsFund(const StockCodeInfo* stock)
{
    // A null stock counts as no fund. The subtypes 4 and 8 mean a fund only within the securities
    // class, so the class is tested together with the subtype.
    if (!stock)
        return false;
    const uint16_t type = stock->code.marketType;
    const uint16_t sub = type & MarketType::SubTypeMask;
    return (type & MarketType::ClassMask) == MarketType::Securities && (sub == 4 || sub == 8);
}

bool IsKLineName(const std::string& name)
{
    return strcasecmp(name.c_str(), "KLINE") == 0;
}

// A layout name the chart can draw: a main chart type, one of the chart's
// own indicators, or a formula the installation has. Before any formula is
// read nothing can be judged, and every name is kept.
bool IsKnownIndicator(const std::string& name)
{
    // These names are accepted without asking the formula map, so they stay in a layout even when
    // the installation has no formula of that name.
    static const char* const kOwnNames[] = {"VOL", "MA", "MACD", "净值", "OPI", "KDJ"};
    if (FindMainChartCode(name.c_str()))
        return true;
    for (const char* own : kOwnNames)
        if (strcasecmp(name.c_str(), own) == 0)
            return true;
    const CExpressionMap* formulas = GetPublicData() ? GetPublicData()->m_pFormulaMap.get() : nullptr;
    return !formulas || formulas->GetCount() == 0 || FindExpression(name, kFormulaIndicator) != nullptr;
}

// Names the chart cannot draw leave the layout; a pane without a first name,
// or left without any, goes too, so no empty pane is made.
void DropUnknownIndicators(PaneDescriptions& descriptions)
{
    PaneDescriptions known;
    for (const PaneDescription& pane : descriptions) {
        if (pane.name.empty())
            continue;
        // The surviving names are gathered in order and the first one leads the pane. If X is
        // unknown, a pane X with companions MA and VOL becomes the pane MA with the companion VOL.
        std::vector<std::string> names;
        if (IsKnownIndicator(pane.name))
            names.push_back(pane.name);
        for (const std::string& companion : pane.companions)
            if (IsKnownIndicator(companion))
                names.push_back(companion);
        if (names.empty())
            continue;
        PaneDescription kept;
        kept.name = names.front();
        kept.companions.assign(names.begin() + 1, names.end());
        known.push_back(std::move(kept));
    }
    descriptions = std::move(known);
}

// The panes are built for the codes 1 to 9; the 180-minute code comes with
// the page's first period setting, as with every later change.
int PanePeriod(int period) { return period >= 1 && period <= 9 ? period : 6; }
// Differs from PanePeriod only in letting the 180-minute code through to SetPeriod. Any other code
// outside 1 to 9, such as the 0 of a page without a parameter, becomes 6, the day line.
int PageStartPeriod(int period) { return period == kPeriod180Min ? period : PanePeriod(period); }

std::string PeriodTitle(int period)
{
    // Indexed by the period code, so the order must follow the codes: 1 is one minute, 6 the day
    // line, 10 the 180 minutes.
    static const char* const kTitles[] = {"",     "1分钟", "5分钟", "15分钟", "30分钟", "60分钟",
                                          "日线", "周线",  "月线",  "多日线", "180分"};
    if (period == 9) {
        // The multi-day title is made from the option's text: "5" gives "5日线", while text that is
        // no number reads as 0 and falls back to "10日线". Without the option the general title is
        // used.
        const OptionItem* option = GetPublicData() ? GetPublicData()->FindOptionItem(kMultiDayOption) : nullptr;
        if (!option)
            return kTitles[9];
        int days = std::atoi(option->m_text.c_str());
        if (days < 1)
            days = 10;
        char text[32];
        std::snprintf(text, sizeof text, "%d日线", days);
        return text;
    }
    return period >= 1 && period <= 10 ? kTitles[period] : "日线";
}
}  // namespace kxkcut

PaneDescriptions ParsePaneLayout(const std::string& text)
{
    // Panes are separated by semicolons and names within a pane by commas. "KLINE,MA;VOL;" gives
    // two panes: KLINE with the companion MA, and VOL. The last semicolon adds no pane, and empty
    // panes between semicolons are skipped.
    PaneDescriptions panes;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pane = text.substr(start, end - start);
        start = end + 1;
        if (pane.empty())
            continue;
        PaneDescription description;
        size_t from = 0;
        bool first = true;
        // The test includes the end position, so a pane ending in a comma gets one more round with
        // an empty name, which is dropped as a companion. After the last name, from is size + 1
        // and the loop ends.
        while (from <= pane.size()) {
            size_t comma = pane.find(',', from);
            if (comma == std::string::npos)
                comma = pane.size();
            std::string name = pane.substr(from, comma - from);
            from = comma + 1;
            // An empty first name is kept, so ",MA" yields a pane without a name and MA as
            // companion; DropUnknownIndicators later removes such a pane.
            if (first)
                description.name = std::move(name);
            else if (!name.empty())
                description.companions.push_back(std::move(name));
            first = false;
        }
        panes.push_back(std::move(description));
    }
    return panes;
}

// ---------------------------------------------------------------- construction
CCutTechAnalysis::CCutTechAnalysis()
{
    ApplyMemberDefaults();
}

// Takes one of two routes. With descriptions, the panes follow them, and paneCount and simpleMode
// are not used, as BuildFromRecord sets the simple mode to 0. Without them, the default panes are
// built for the stock's market.
CCutTechAnalysis::CCutTechAnalysis(const RECT& rect, CKxView* view, const StockCodeInfo* stock, int paneCount,
                                   int period, uint8_t pageOption, uint8_t simpleMode,
                                   PaneDescriptions* descriptions)
    : CCutBase(rect)
{
    m_pView = view;
    ApplyMemberDefaults();
    if (descriptions) {
        KLinePageRecord record;
        record.period = period;
        record.pageOption = pageOption;
        record.periodTitle = "日线";
        BuildFromRecord(record, *descriptions, stock);
        // The caller's list is used up: SetIndicatorLayout may have changed it in place, and it is
        // handed back empty.
        descriptions->clear();
        // The empty name makes SetMainChartType look up the chart type kept in the application
        // profile; the main figure has to exist by now to receive it.
        SetMainChartType({});
        LinkCostTable();
        return;
    }
    // The simple mode must be set before BuildDefaultPanes, which stops after the main pane when
    // it is on. CreateMainStock must come earlier too, since the market class of the copied stock
    // decides which panes are made.
    m_simpleMode = simpleMode;
    m_pageOption = pageOption;
    AddFlags(1);
    m_period = kxkcut::PanePeriod(period);
    CreateMainStock(stock);
    LinkCostTable();
    // A pane count outside 1 to 3 becomes 3.
    BuildDefaultPanes(paneCount >= 1 && paneCount <= 3 ? paneCount : 3);
    SetPeriod(kxkcut::PageStartPeriod(period), stock, view, 0);
}

CCutTechAnalysis::CCutTechAnalysis(const RECT& rect, CKxView* view, const StockCodeInfo* stock,
                                   const KLinePageRecord& record, PaneDescriptions& descriptions)
    : CCutBase(rect)
{
    m_pView = view;
    ApplyMemberDefaults();
    BuildFromRecord(record, descriptions, stock);
}

// Builds the comparison chart: the main stock in one K-line pane and the compared security in
// another. It uses neither a stored layout nor the default indicator panes.
CCutTechAnalysis::CCutTechAnalysis(const RECT& rect, CKxView* view, const StockCodeInfo* stock, int period,
                                   const StockCodeInfo* compared)
    : CCutBase(rect)
{
    m_pView = view;
    ApplyMemberDefaults();
    m_comparison = 1;
    AddFlags(1);
    m_period = kxkcut::PanePeriod(period);
    CreateMainStock(stock);
    m_mainFigure = CreateOverlayFigure("KLINE", m_mainStock, kPaneIdMain, true, true, true);
    m_mainStock->figure = m_mainFigure;
    m_axisFigure = m_mainFigure;
    if (m_mainFigure)
        m_mainFigure->SetIndicatorShowMode(1);
    // Without a security to compare, an index stands in, chosen by the stock's market. The mask
    // drops the low four bits of the market type, so every Shanghai subtype matches. Without a
    // stock there is nothing to choose by, and the main pane stands alone.
    if (!compared && stock) {
        const bool shanghai = (stock->code.marketType & 0xFFF0) == MarketType::Shanghai;
        compared = GetIndexStock(shanghai ? 17 : 26);
    }
    CDrawTechKLine* comparedFigure = nullptr;
    // The axis goes to the compared pane only when the overlay was added and gave a figure;
    // otherwise it stays with the main one.
    if (compared && AddOverlay(compared, kPaneIdCompared, "KLINE", 1, &comparedFigure) == 0 && comparedFigure)
        m_axisFigure = comparedFigure;
    SetPeriod(kxkcut::PageStartPeriod(period), stock, view, 0);
}

// Runs in each constructor before a pane is made, because the indicator objects have to be
// installed by the time figures are created. The decimals set here last until CreateMainStock gets
// a stock.
void CCutTechAnalysis::ApplyMemberDefaults()
{
    SetName("[技术分析]");
    RegisterKLinePageResources();
    // Panes compute their indicators with the technical-analysis objects.
    InstallTechAnalysisIndicators();
    // A right-panel kind makes Attach create the magnifier panel.
    SetTableKind(4);
    SetTipsOption(true);
    m_decimals = int16_t(int8_t(kxkcut::kGlobalDecimalsDefault));
}

void CCutTechAnalysis::CreateMainStock(const StockCodeInfo* stock)
{
    if (stock) {
        // A loaded cut makes its main stock from its own record.
        if (stock != m_stock.get()) {
            // The cut keeps a copy of its own, so the caller's record need not outlive the call.
            auto copy = std::make_unique<StockCodeInfo>();
            copy->CopyFrom(stock);
            m_stock = std::move(copy);
        }
        m_priceUnit = GetStockPriceUnit(&stock->code);
        m_decimals = int16_t(GetCodeDecimals(&stock->code));
    }
    // Also runs for a null stock, so a main stock entry exists in every case; the pane code
    // dereferences m_mainStock without testing it.
    const StockCode code = StockCode::FromStock(stock);
    m_stocks.push_back(std::make_unique<OverlayStock>(this, 0, &code));
    // The main stock is the first entry of the list, so this must run while the list is empty. The
    // entries are held by pointer, so the address stays valid when overlays are added later.
    m_mainStock = m_stocks.front().get();
}

void CCutTechAnalysis::BuildDefaultPanes(int paneCount)
{
    m_mainFigure = CreateOverlayFigure("KLINE", m_mainStock, kPaneIdMain, true, true, true);
    m_mainStock->figure = m_mainFigure;
    m_axisFigure = m_mainFigure;
    // In simple mode the K-line pane is the whole chart.
    if (m_simpleMode)
        return;
    // Three panes for a futures contract are KLINE, VOL and OPI; for a security, KLINE, VOL and
    // MACD. Forex gets no volume pane, so a count of 2 leaves it with KLINE alone, and a count of
    // 3 gives KLINE, MACD and KDJ.
    const uint16_t marketClass = m_stock ? (m_stock->code.marketType & MarketType::ClassMask) : 0;
    const bool forex = marketClass == MarketType::Forex;
    if (!forex && paneCount >= 2)
        m_axisFigure = CreateOverlayFigure("VOL", m_mainStock, kPaneIdVolume, true, true, true);
    if (paneCount == 3) {
        CDrawTechKLine* third = marketClass == MarketType::Futures
                                    ? CreateOverlayFigure("OPI", m_mainStock, 0, true, true, true)
                                    : CreateOverlayFigure("MACD", m_mainStock, kPaneIdMacd, false, true, true);
        if (third) {
            m_axisFigure = third;
            third->SetIndicatorShowMode(1);
        }
        if (forex)
            CreateOverlayFigure("KDJ", m_mainStock, 0, true, true, true);
    }
    // The average is created as a figure of its own and then moved into the main pane, the same
    // two steps that companions take in SetIndicatorLayout.
    if (CDrawTechKLine* average = CreateOverlayFigure("MA", m_mainStock, 0, true, true, true)) {
        average->SetFreeScale(true);
        MovePane(average->GetId(), kPaneIdMain, false);
    }
    if (CDrawTechKLine* netValue = CreateOverlayFigure("净值", m_mainStock, kPaneIdNetValue, true, true, true)) {
        // The net value figure starts in state 0; ShowNetValuePane gives it state 1 for a fund.
        netValue->SetState(0, nullptr);
        MovePane(netValue->GetId(), kPaneIdMain, false);
    }
}

void CCutTechAnalysis::BuildFromRecord(const KLinePageRecord& record, PaneDescriptions& descriptions,
                                       const StockCodeInfo* stock)
{
    m_simpleMode = 0;
    m_inverseRate = 0;
    AddFlags(1);
    m_pageOption = record.pageOption;
    // Limited to 32 bytes. The title holds only while the panes are built, because SetPeriod below
    // replaces it with the one for the period code.
    m_periodTitle = record.periodTitle.substr(0, 32);
    m_period = kxkcut::PanePeriod(record.period);
    CreateMainStock(stock);
    SetIndicatorLayout(0, &descriptions);
    // Comes last, since it passes the period title to the figures that exist and then reloads the
    // stock. It uses m_pView, which the constructors therefore set first.
    SetPeriod(kxkcut::PageStartPeriod(record.period), stock, m_pView, 0);
}

CCutTechAnalysis::~CCutTechAnalysis()
{
    // The bars are backed up only while both the data manager and the disk store exist, and before
    // the stocks are cleared.
    if (GetMainDataManager() && GetDiskDataSingleton())
        for (const auto& stock : m_stocks)
            SaveBackupToStore(*stock);
    ReleaseCostTables();
    m_stocks.clear();
    for (CObjectGroup* group : m_paneGroups)
        delete group;
    m_paneGroups.clear();
    // The magnifier is in the view's object list beside the cut; it must
    // leave the list before it goes with the cut.
    if (m_magnifier && m_pView)
        m_pView->UnregisterObject(m_magnifier.get());
    // The qualified name says what a destructor does anyway: an override in a derived class is not
    // reached from here.
    CCutTechAnalysis::DeleteContents();
}

void CCutTechAnalysis::DeleteContents()
{
    // The user's lines are saved before the base class deletes the contents.
    SaveUserLines();
    CCutBase::DeleteContents();
}

BOOL CCutTechAnalysis::IsKindOfOwnClass() const
{
    return IsKindOf(RUNTIME_CLASS(CCutTechAnalysis));
}

// ---------------------------------------------------------------- period and chart type
int CCutTechAnalysis::SetPeriod(int period, const StockCodeInfo* stock, CKxView* view, int keepOverlays)
{
    // The first nonzero request stays in force: a later call with 0 does not cancel it.
    if (m_keepOverlays == 0)
        m_keepOverlays = keepOverlays;
    m_historyDate = -1;
    // With -1 the period, its title and the volume divisor stay as they are, but the figures are
    // still updated and the stock is reloaded.
    if (period != -1) {
        m_period = period;
        if (view)
            view->SetPeriod(period);
        m_periodTitle = kxkcut::PeriodTitle(period);
        m_volumeDivisor = 1;
    }
    for (CKxBase* child : m_dataChildren) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(child);
        if (!figure)
            continue;
        figure->SetIndicatorPeriod(m_periodTitle);
        if (figure->TitleContains("VOL"))
            figure->SetDisplayParams(m_volumeDivisor, 0, 0);
    }
    // A null stock means the cut's own stock is loaded again.
    return ReloadStock(stock ? stock : m_stock.get());
}

void CCutTechAnalysis::SetMainChartType(std::string name)
{
    // An empty name stands for the user's stored chart type. If none is stored either, the figures
    // keep the indicators they have.
    if (name.empty())
        name = GetApplicationProfile()
                   ? GetApplicationProfile()->GetProfileString(kxkcut::kLayoutSection, "主图类型", "")
                   : std::string();
    if (name.empty())
        return;
    // Each figure needs an indicator of its own, because SetFigureIndicator takes ownership of the
    // one it is given. The line number only goes into the error report.
    auto install = [&](CDrawTechKLine* figure, int line) {
        std::unique_ptr<IKLineIndicator> indicator = CreateKLineIndicator(name.c_str(), nullptr);
        if (!indicator) {
            ReportError("DrawBaseLib", "CutTechAnalysisData", line, "内存分配错误");
            return false;
        }
        SetFigureIndicator(std::move(indicator), m_pView, figure);
        return true;
    };
    // When the main figure's indicator cannot be made, the overlays are left alone, so they do not
    // change type without it.
    if (m_mainFigure && !install(m_mainFigure, 3401))
        return;
    for (CKxBase* child : m_dataChildren)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(child); figure && figure != m_mainFigure)
            if (figure->TestFlags(kFigureOverlay))
                install(figure, 3418);
}

// ---------------------------------------------------------------- IKLineCut
void CCutTechAnalysis::ShowAgain(int32_t pageParameter, const StockCodeInfo* stock)
{
    // The period is in the low byte of the parameter, as in MakeTechAnalysisCut. A code out of
    // range or equal to the current one changes only the stock.
    const int period = int(pageParameter & 0xFF);
    if (period < kPeriod1Min || period > kPeriod180Min || period == m_period) {
        ChangeStock(stock);
        return;
    }
    // Another period reloads the same stock as well.
    SetPeriod(period, stock, m_pView, 1);
}

BarPeriod CCutTechAnalysis::GetPeriod() const
{
    BarPeriod period;
    period.code = m_period;
    period.multiKind = m_multiPeriodKind;
    return period;
}

int CCutTechAnalysis::NextPeriodBoundary(int index)
{
    // Without a main stock there is no boundary, and -1 is returned. NextTimeLabel also fills in a
    // label, which is not needed here.
    if (!m_mainStock)
        return -1;
    std::string label;
    return NextTimeLabel(m_mainStock->records.get(), m_mainStock->count, index, m_period, label);
}

void CCutTechAnalysis::LoadOverlayRecords(OverlayStock& stock, const DayRecord* records, int count)
{
    for (int i = 0; i < count; ++i)
        stock.AppendOrReplaceLast(records[i]);
}

// ---------------------------------------------------------------- pane layouts
void CCutTechAnalysis::ClearPanes()
{
    RemoveOverlayFigures();
    // The ids are copied first, so that no pane is deleted while the groups' member lists are
    // being walked.
    std::vector<int32_t> ids;
    for (CObjectGroup* group : m_paneGroups)
        ids.insert(ids.end(), group->Members().begin(), group->Members().end());
    for (int32_t id : ids)
        DeletePane(id, 2);
}

void CCutTechAnalysis::LoadMainRecords(CDrawTechKLine* figure)
{
    // A null figure is accepted, so callers can pass the result of CreateOverlayFigure directly.
    if (!figure || !m_mainStock)
        return;
    KLineReply reply;
    reply.count = m_mainStock->count;
    // The reply points at the main stock's own array; nothing is copied here.
    reply.records = m_mainStock->records.get();
    figure->LoadReplyData(reply, m_pView, false);
    // The cursor goes to the newest record; with no records the index is -1.
    m_cursorIndex = m_mainStock->count - 1;
    figure->SetCursorIndex(m_cursorIndex, m_pView, nullptr);
}

void CCutTechAnalysis::ShowNetValuePane(CDrawTechKLine* figure)
{
    if (figure)
        figure->SetState(kxkcut::IsFund(m_stock.get()) ? 1 : 0, nullptr);
}

void CCutTechAnalysis::FinishLayoutChange()
{
    m_cursorMode = kCursorModeNone;
    ShowHoverTip(0, CRect());
    if (m_pView) {
        // The view's object lists are emptied before Attach fills them again, so that figures of
        // the old layout do not remain in them.
        m_pView->ClearObjectLists();
        Attach(m_pView, TRUE);
    }
    RECT rect = m_rect;
    Layout(&rect, m_pView, 0);
}

// A new layout shows the whole chart at the cut's bar width: a rectangle
// zoom of the old panes no longer applies.
void CCutTechAnalysis::ReapplyZoomLevel()
{
    m_zoomStack.clear();
    ZoomStep(0, m_pView, 1);
}

int CCutTechAnalysis::SetIndicatorLayout(int mode, PaneDescriptions* descriptions)
{
    if (!descriptions)
        return 0;
    // Mode 1 keeps the remembered indicators; any other mode forgets them.
    if (mode != 1)
        m_rememberedIndicators.clear();
    ClearPanes();
    // The first pane has to be the K-line pane. A list holding only VOL becomes KLINE with MA and
    // 净值, followed by VOL. The insertion changes the caller's list.
    if (descriptions->empty() || !kxkcut::IsKLineName(descriptions->front().name))
        descriptions->insert(descriptions->begin(), PaneDescription{"KLINE", {"MA", "净值"}});
    kxkcut::DropUnknownIndicators(*descriptions);

    // ClearPanes has removed the figures these pointed to, and the loop below relies on a null
    // main figure to recognise the first one it creates.
    m_mainFigure = nullptr;
    m_axisFigure = nullptr;
    CDrawTechKLine* last = nullptr;
    const size_t count = descriptions->size();
    for (size_t j = 0; j < count; ++j) {
        const PaneDescription& pane = (*descriptions)[j];
        if (pane.name.empty())
            continue;
        std::vector<std::string> names{pane.name};
        names.insert(names.end(), pane.companions.begin(), pane.companions.end());
        int32_t firstId = -1;
        for (const std::string& name : names) {
            // The first figure gets the main pane's id and the net value figure its own fixed id,
            // by which FindFigure looks it up below; the others pass 0.
            const int32_t fixedId = name == "净值" ? kPaneIdNetValue : (m_mainFigure ? 0 : kPaneIdMain);
            // Every pane but the last asks for a splitter; a single pane asks for one too.
            const bool splitter = count == 1 || j + 1 != count;
            CDrawTechKLine* figure = CreateOverlayFigure(name.c_str(), m_mainStock, fixedId, splitter, true, false);
            if (!figure)
                continue;
            last = figure;
            if (!m_mainFigure) {
                m_mainFigure = figure;
                // A figure in the last pane takes the axis. With KLINE and MA, then VOL, then
                // MACD, the main figure is KLINE and the axis ends on MACD.
                m_mainStock->figure = figure;
            } else if (j + 1 == count) {
                m_axisFigure = figure;
                figure->SetIndicatorShowMode(1);
            }
            LoadMainRecords(figure);
            // The first figure actually created owns the pane and later ones move into it, so a
            // name that fails to give a figure does not cost its companions their pane.
            if (firstId == -1) {
                firstId = figure->GetId();
            } else {
                figure->SetFreeScale(true);
                MovePane(figure->GetId(), firstId, false);
            }
        }
    }
    // Reached when, for example, KLINE is the only figure: it became the main one, so no axis was
    // chosen, and the last figure made takes the axis as well.
    if (!m_mainFigure || !m_axisFigure) {
        m_mainFigure = m_mainFigure ? m_mainFigure : last;
        m_axisFigure = last;
    }
    ShowNetValuePane(FindFigure(kPaneIdNetValue));
    FinishLayoutChange();
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        // Volume panes are scaled by the volume divisor, all others by the stock's price unit and
        // decimals.
        if (figure->TitleContains("VOL"))
            figure->SetDisplayParams(m_volumeDivisor, 0, 0);
        else
            figure->SetDisplayParams(m_priceUnit, m_decimals, 0);
        figure->SetIndicatorName("");
    }
    ReapplyZoomLevel();
    return 1;
}

int CCutTechAnalysis::SetPaneCount(int n)
{
    if (n == int(m_paneGroups.size()))
        return 1;
    const CExpressionMap* formulas = GetExpressionMap();
    if (n < 1 || !formulas || formulas->GetCount() < n)
        return 0;
    RemoveOverlayFigures();
    // Goes from the back, so removing a group does not shift those still to be visited. The group
    // holding the main pane is passed over wherever it stands.
    for (size_t g = m_paneGroups.size(); g > size_t(n); --g) {
        CObjectGroup* group = m_paneGroups[g - 1];
        if (group->Contains(kPaneIdMain))
            continue;
        const std::vector<int32_t> members = group->Members();
        for (int32_t id : members)
            DeletePane(id, 0);
    }
    if (int(m_paneGroups.size()) == n)
        return 0;
    for (int b = int(m_paneGroups.size()); b < n; ++b) {
        // Group 0 is the main pane, so group b shows bottom indicator b - 1. Growing from one pane
        // to three adds the indicators 0 and 1.
        const std::string name = GetBottomIndicatorName(b - 1);
        if (!name.empty())
            LoadMainRecords(CreateOverlayFigure(name.c_str(), m_mainStock, 0, true, true, false));
    }
    if (m_pView) {
        m_pView->ClearObjectLists();
        Attach(m_pView, TRUE);
        m_pView->MoveMainObject(CRect(), -1);
    }
    return 1;
}

int CCutTechAnalysis::AddFormulaPanes(const std::vector<std::string>& names)
{
    // Formulas are added only while the first pane holds fewer than two figures; a pane that
    // already has a companion is left as it is.
    if (m_paneGroups.empty() || m_paneGroups.front()->Members().size() >= 2)
        return 0;
    for (const std::string& name : names) {
        if (!m_mainFigure)
            break;
        // Looked up anew for each name, because the figures added in earlier rounds can change the
        // answer.
        const CDrawTechKLine* shown = FirstIndicatorFigure();
        if (name.empty() || (shown && shown->TitleContains(name.c_str())))
            continue;
        if (CDrawTechKLine* figure = CreateOverlayFigure(name.c_str(), m_mainStock, 0, true, true, false))
            MovePane(figure->GetId(), m_mainFigure->GetId(), false);
    }
    if (!m_pView)
        return 0;
    m_pView->ClearObjectLists();
    return Attach(m_pView, TRUE);
}

int CCutTechAnalysis::SetFigureIndicator(std::unique_ptr<IKLineIndicator> indicator, CKxView* view,
                                         CDrawTechKLine* figure)
{
    if (!indicator)
        return 0;
    // The target is the figure given, else m_indicatorTarget, else the first indicator figure,
    // else a new pane.
    if (!figure)
        figure = m_indicatorTarget;
    indicator->SetPeriodText(m_periodTitle);
    if (!figure)
        figure = FirstIndicatorFigure();
    if (!figure) {
        // Without an indicator pane the indicator opens a pane of its own.
        figure = CreateOverlayFigure(indicator->GetName().c_str(), m_mainStock, 0, true, true, true);
        LoadMainRecords(figure);
        RECT rect = m_rect;
        Layout(&rect, view, 0);
    }
    if (!figure->SetIndicator(std::move(indicator), view))
        return 0;
    if (figure->TitleContains("VOL"))
        figure->SetDisplayParams(m_volumeDivisor, 0, 0);
    else
        figure->SetDisplayParams(m_priceUnit, m_decimals, 1);
    // All panes are scrolled to the main figure's first visible bar, so the same bar stands at the
    // same place in each. The show mode is cleared everywhere and then set on the changed figure
    // alone.
    const int first = m_mainFigure ? m_mainFigure->GetFirstVisible() : 0;
    for (CKxBase* child : m_dataChildren) {
        auto* pane = static_cast<CDrawTechKLine*>(child);
        pane->ScrollTo(view, first);
        pane->SetIndicatorShowMode(0);
    }
    figure->SetIndicatorShowMode(1);
    if (m_simpleMode == 1)
        LoadFormulaDates();
    return 1;
}

void CCutTechAnalysis::LoadFormulaDates()
{
    // In simple mode the chart's bars come from a formula: the first output line with values
    // supplies the dates, and these replace the main stock's records.
    m_zoomLevel = 2;
    CKxDataSource& source = GetPublicData()->m_dataSource;
    if (m_stock) {
        // The data source has to be on this stock and period before the indicator calculates
        // below.
        StockRequestRecord record;
        record.stock = m_stock->code;
        source.SetStock(&record, m_period);
    }
    if (!m_mainStock)
        return;
    const int16_t pane = int16_t(m_mainStock->number);
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        IKLineIndicator* indicator = figure->GetIndicator();
        if (!figure->IsPane(pane) || !indicator)
            continue;
        indicator->Calculate(0, figure->GetTotalCount(), nullptr);
        const FormulaLine* dates = nullptr;
        for (int i = 0; i < indicator->GetOutputLineCount() && !dates; ++i)
            if (const FormulaLine* line = indicator->GetOutputLine(i); line && line->values && line->count > 0)
                dates = line;
        if (!dates)
            continue;
        DayRecordArray block = AllocateDayRecords(dates->count);
        if (!block)
            break;
        for (int32_t i = 0; i < dates->count; ++i) {
            block[i].date = int32_t(dates->values[i].value);
            // Each record carries only a date; the close holds the kGapDate mark instead of a
            // price.
            block[i].close = kGapDate;
        }
        // The old array is released here, so the figures of this stock are given the new one
        // below. The first figure with a usable line ends the search.
        m_mainStock->records = std::move(block);
        m_mainStock->count = dates->count;
        figure->SetFreeScale(false);
        break;
    }
    KLineReply reply;
    reply.count = m_mainStock->count;
    reply.records = m_mainStock->records.get();
    for (CKxBase* child : m_dataChildren)
        if (child->IsPane(pane))
            static_cast<CDrawTechKLine*>(child)->LoadReplyData(reply, m_pView, false);
    if (m_mainFigure)
        m_mainFigure->SetFreeScale(true);
    m_previousRect = m_rect;
    if (m_pView)
        m_pView->RedrawObject(this);
    RECT rect = m_rect;
    Layout(&rect, m_pView, 0);
}

std::string CCutTechAnalysis::LayoutText() const
{
    // Writes the form ParsePaneLayout reads, such as "KLINE,MA;VOL;". A group without indicators
    // leaves a lone semicolon, which the parser skips.
    std::string text;
    for (const CObjectGroup* group : m_paneGroups) {
        std::string pane;
        for (int32_t id : group->Members()) {
            const CDrawTechKLine* figure = FindFigure(id);
            const IKLineIndicator* indicator = figure ? figure->GetIndicator() : nullptr;
            if (!indicator)
                continue;
            if (!pane.empty())
                pane += ',';
            pane += indicator->GetName();
        }
        text += pane + ';';
    }
    return text;
}

// ---------------------------------------------------------------- archive
bool CCutTechAnalysis::ViewIsLinked() const
{
    return m_pView && (m_pView->TestLinkOption(2) || m_pView->TestViewFlags(0x1000000) || m_pView->IsLinked());
}

void CCutTechAnalysis::SaveLayoutText() const
{
    const std::string text = LayoutText();
    // Without panes the text is empty, and the layout stored earlier is kept.
    if (text.empty())
        return;
    const std::string path = GetSysPath(4) + kxkcut::kLayoutFile;
    WriteIniString(kxkcut::kLayoutSection, kxkcut::kLayoutSection, text.c_str(), path);
}

void CCutTechAnalysis::WriteSavedLayout(CArchive& ar)
{
    // The format is the number of groups, then for each group its member count, then for each
    // member a flag and, if the flag is 1, the name, kind and id. ReadSavedLayout must follow the
    // same order.
    ar << int32_t(m_paneGroups.size());
    for (const CObjectGroup* group : m_paneGroups) {
        ar << int32_t(group->Members().size());
        for (int32_t id : group->Members()) {
            const CDrawTechKLine* figure = FindFigure(id);
            const IKLineIndicator* indicator = figure ? figure->GetIndicator() : nullptr;
            // A member without an indicator still writes its flag, so the member count written
            // before it holds for the reader.
            if (!indicator) {
                ar << int32_t(0);
                continue;
            }
            ar << int32_t(1) << indicator->GetName() << int32_t(int8_t(indicator->GetKind())) << id;
        }
    }
}

CCutTechAnalysis::SavedLayout CCutTechAnalysis::ReadSavedLayout(CArchive& ar)
{
    // Every count is checked against the bytes left, so a damaged file
    // throws before the panes are touched.
    int32_t groups = 0;
    ar >> groups;
    if (groups < 0)
        throw CArchiveException(CArchiveException::badIndex);
    // Each group takes at least the four bytes of its member count, so 1000 groups need 4000 bytes
    // left. The test comes before the vector is sized by the number read.
    ar.CheckAvailable(ULONGLONG(groups), 4);
    SavedLayout saved(static_cast<size_t>(groups));
    for (auto& group : saved) {
        int32_t members = 0;
        ar >> members;
        if (members < 0)
            throw CArchiveException(CArchiveException::badIndex);
        // Each member takes at least its four-byte flag. Members flagged 0 are skipped, so a group
        // can end up with fewer entries than its count.
        ar.CheckAvailable(ULONGLONG(members), 4);
        for (int32_t m = 0; m < members; ++m) {
            int32_t present = 0;
            ar >> present;
            if (!present)
                continue;
            SavedEntry entry;
            ar >> entry.name >> entry.kind >> entry.id;
            group.push_back(std::move(entry));
        }
    }
    return saved;
}

void CCutTechAnalysis::RebuildFromSaved(const SavedLayout& saved)
{
    ClearPanes();
    m_mainFigure = nullptr;
    m_axisFigure = nullptr;
    CDrawTechKLine* last = nullptr;
    for (size_t i = 0; i < saved.size(); ++i) {
        int32_t firstId = -1;
        for (const SavedEntry& entry : saved[i]) {
            const bool splitter = i + 1 != saved.size();
            CDrawTechKLine* figure =
                CreateOverlayFigure(entry.name.c_str(), m_mainStock, entry.id, splitter, true, false);
            if (!figure)
                continue;
            last = figure;
            if (figure->GetId() == kPaneIdMain) {
                m_mainFigure = figure;
                m_mainStock->figure = figure;
            } else if (i + 1 == saved.size()) {
                m_axisFigure = figure;
                figure->SetIndicatorShowMode(1);
            }
            if (firstId == -1) {
                firstId = figure->GetId();
            } else {
                figure->SetFreeScale(true);
                MovePane(figure->GetId(), firstId, false);
            }
            if (entry.name == "净值")
                ShowNetValuePane(figure);
        }
    }
    // If no saved entry carried the main id, or the last group gave no axis figure, the last
    // figure created fills the role.
    if (!m_mainFigure)
        m_mainFigure = last;
    if (!m_axisFigure)
        m_axisFigure = last;
    FinishLayoutChange();
    ReapplyZoomLevel();
}

void CCutTechAnalysis::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        // The order must match the reading below. The layout text is stored besides the archive,
        // so that new charts open with it, but not from a linked view.
        ar << m_pageOption << m_period << m_periodTitle << m_zoomLevel;
        WriteSavedLayout(ar);
        if (!ViewIsLinked())
            SaveLayoutText();
        return;
    }
    // Everything is read into locals first, so if the archive throws, the period, title, zoom and
    // panes of this class are still unchanged.
    uint8_t pageOption = 0;
    int32_t period = 0;
    std::string title;
    int32_t zoom = 0;
    ar >> pageOption >> period >> title >> zoom;
    const SavedLayout saved = ReadSavedLayout(ar);
    m_pageOption = pageOption;
    m_period = period;
    m_periodTitle = title;
    m_zoomLevel = zoom;
    // A cut made by the default constructor has no main stock yet, and RebuildFromSaved needs one
    // to bind its figures to.
    if (m_stocks.empty())
        CreateMainStock(m_stock.get());
    RebuildFromSaved(saved);
}

namespace kxkcut {

// The page item's parameter word carries the period in its low byte and the
// chart flags in bits 16-23. The panes are the last layout the user kept;
// without one, the page's default three.
CCutBase* MakeTechAnalysisCut(const StockCodeInfo* stock, CKxView* view)
{
    // A parameter of 0x00020005 gives period 5, the 60 minutes, and chart flags 2. Without a view
    // or page item the parameter is 0, which the constructor turns into the day line, and no
    // stored layout is read.
    const PageItem* item = view ? view->GetPageItem() : nullptr;
    const uint32_t parameter = item ? uint32_t(item->value1) : 0;
    const int period = int(parameter & 0xFF);
    const auto chartFlags = uint8_t((parameter >> 16) & 0xFF);
    PaneDescriptions saved;
    if (item)
        CKxView::ReadIndicatorLists(kLayoutSection, saved, kLayoutSection, "");
    // The address of the local list can be passed because the constructor has finished with it on
    // return. An empty list goes in as null and so selects the default panes.
    return new CCutTechAnalysis(CRect(), view, stock, 3, period, chartFlags, 0, saved.empty() ? nullptr : &saved);
}

}  // namespace kxkcut

void RegisterTechAnalysisCut()
{
    SetCutFactory(kCutTechAnalysis, &kxkcut::MakeTechAnalysisCut);
}
