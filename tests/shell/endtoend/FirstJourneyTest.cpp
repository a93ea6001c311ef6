// A new user's first minutes through the real program against the synthetic
// market: the start page after the login shows the server's first market
// with its prices, Enter on a row opens that security's minute chart, F5
// switches to its K-line chart with every pane drawn, Page Down and Page Up
// step through the table's securities, F5 goes back to the minute chart and
// Esc steps back to the table. Keys go to the windows as the user's keys do;
// what the user sees is read from the pages and saved as pictures.
#include "JourneyInput.h"
#include "JourneySite.h"
#include "ShellTestSupport.h"
#include "StartPageRun.h"

#include <KxChildFrame.h>
#include <MainFrame.h>
#include <PageInfo.h>

#include <CutBase.h>
#include <CutTechAnalysis.h>
#include <DrawTechKLine.h>
#include <FormulaLine.h>
#include <FormulaTypes.h>
#include <TechAnalysisIndicator.h>
#include <TechAnalysisObj.h>
#include <KxGridTable.h>
#include <KxView.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kxshelltest::ActiveCutPage;
using kxshelltest::Click;
using kxshelltest::Press;
using kxshelltest::TypeAndConfirm;
using kxshelltest::TableOf;
using kxshelltest::TypeAndConfirm;

// The active page's table once it lists securities, else null.
CKxGridTable* TableWithRows()
{
    CKxGridTable* grid = TableOf(ActiveCutPage());
    const bool rows = grid && grid->GetRowCount() > grid->GetFixedRowCount() + 1 &&
                      grid->GetRowStock(grid->GetFixedRowCount()) != nullptr;
    return rows ? grid : nullptr;
}

std::string StockText(const StockCodeInfo* stock) { return stock ? stock->code.GetCodeString() : std::string(); }

// A security whose pinyin initials no other security's initials begin with,
// so that the wizard lists it first for them.
const kxtest::SyntheticSecurity* UniqueInitials(const kxtest::SyntheticMarket& market)
{
    const auto& all = market.Securities();
    for (const kxtest::SyntheticSecurity& candidate : all) {
        if (candidate.kind != kxtest::SecurityKind::AShare || candidate.initials.size() < 3 ||
            candidate.initials.size() > 4)
            continue;
        const auto sharesPrefix = [&](const kxtest::SyntheticSecurity& other) {
            return &other != &candidate && other.initials.compare(0, candidate.initials.size(), candidate.initials) == 0;
        };
        if (std::none_of(all.begin(), all.end(), sharesPrefix))
            return &candidate;
    }
    return nullptr;
}

int PageKind(CViewCutPage* page) { return page ? page->GetPageKind(nullptr) : -1; }

// The page's chart cuts among the objects it draws.
int ChartObjectsOf(CViewCutPage* page)
{
    int cuts = 0;
    for (CKxBase* object : page ? page->GetObjectList() : std::vector<CKxBase*>{})
        cuts += dynamic_cast<CCutBase*>(object) != nullptr;
    return cuts;
}

// The price column of a report table.
constexpr int kPriceField = 10049;

// Prices in thousandths show as yuan with two decimals, marked up or down
// against the previous close.
std::string Shown(const StockCodeInfo& stock, int32_t value)
{
    const char* mark = value > stock.prevClose ? "+" : value < stock.prevClose ? "-" : "";
    return mark + kx::Format("%d.%02d", value / 1000, value % 1000 / 10);
}

// The price the table shows for a row once the site's closing quote arrived.
std::string ClosingPriceText(const kxtest::SyntheticMarket& market, const StockCodeInfo& stock)
{
    const kxtest::SyntheticSecurity* security = market.Find(stock.code);
    return security ? Shown(stock, market.QuoteAt(*security, kxtest::kTradingMinutes).now) : std::string("?");
}

// The visible rows whose price is not the site's, as "row code shown/wanted".
std::string UnpricedVisibleRows(CKxGridTable& grid, const kxtest::SyntheticMarket& market)
{
    const int priceColumn = grid.FindColumnById(kPriceField);
    const int first = std::max(grid.GetRowAboveTop() + 1, grid.GetFixedRowCount());
    const int last = std::min(first + grid.GetVisibleRowCount(), grid.GetRowCount()) - 1;
    std::string wrong;
    for (int row = first; row <= last; ++row) {
        const StockCodeInfo* stock = grid.GetStockCell(row);  // the row's security as shown
        const std::string shown = grid.GetItemText(row, priceColumn);
        if (!stock || shown != ClosingPriceText(market, *stock))
            wrong += kx::Format("%d %s %s/%s; ", row, StockText(stock).c_str(), shown.c_str(),
                                stock ? ClosingPriceText(market, *stock).c_str() : "");
    }
    return wrong;
}

// The chart page's technical cut when the page shows one.
CCutTechAnalysis* KLineCutOf(CViewCutPage* page)
{
    return page ? dynamic_cast<CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
}

// A pane holds what it draws: its indicator has values for the bars and a
// range to scale them into.
bool PaneHoldsValues(CCutTechAnalysis* cut, int32_t paneId)
{
    CDrawTechKLine* pane = cut ? cut->FindFigure(paneId) : nullptr;
    IKLineIndicator* indicator = pane ? pane->GetIndicator() : nullptr;
    return indicator && indicator->HasData() && indicator->GetDataCount() > 0 &&
           indicator->GetHigh().value > indicator->GetLow().value;
}

// The technical object of the cut's figure that evaluates the formula.
CTechAnalysisObj* FormulaObjectOf(CCutTechAnalysis* cut, const std::string& formula)
{
    for (CKxBase* figure : cut ? cut->Figures() : std::vector<CKxBase*>{}) {
        auto* pane = dynamic_cast<CDrawTechKLine*>(figure);
        IKLineIndicator* indicator = pane ? pane->GetIndicator() : nullptr;
        if (indicator && indicator->GetName() == formula)
            return FindTechAnalysisObject(figure);
    }
    return nullptr;
}

// MA's 5-, 10- and 20-bar averages; its 60-bar one needs more history than
// the site sends.
constexpr int kShortAverages = 3;

// The latest bars, long enough after the first for the slowest average.
constexpr int kCheckedBars = 5;

// The formula's first output lines have a value for each of the security's
// last bars (the first bars of a moving average have none yet).
bool FormulaLinesHoldValues(CCutTechAnalysis* cut, const std::string& formula, int lines)
{
    CTechAnalysisObj* object = FormulaObjectOf(cut, formula);
    CDrawTechKLine* prices = cut ? cut->FindFigure(kPaneIdMain) : nullptr;
    const int bars = prices && prices->GetIndicator() ? prices->GetIndicator()->GetDataCount() : 0;
    if (!object || bars < kCheckedBars || object->GetLineCount() < lines)
        return false;
    for (int i = 0; i < lines; ++i) {
        const FormulaLine* line = object->GetLine(i);
        if (!line || line->count < bars)
            return false;
        for (int bar = bars - kCheckedBars; bar < bars; ++bar)
            if (IsInvalidValue(line->values[bar].value))
                return false;
    }
    return true;
}

// What the formula's object holds, for a failure's message.
std::string FormulaState(CCutTechAnalysis* cut, const std::string& formula)
{
    CTechAnalysisObj* object = FormulaObjectOf(cut, formula);
    if (!object)
        return formula + ": no pane";
    const FormulaLine* last = object->GetLineCount() ? object->GetLine(object->GetLineCount() - 1) : nullptr;
    return kx::Format("%s: %d lines of %d values, last %g; ", formula.c_str(), object->GetLineCount(),
                      last ? last->count : 0, last && last->count ? last->values[last->count - 1].value : 0.0);
}

TEST(FirstJourney, StartPageEnterF5PagingAndEscape)
{
    kxshelltest::StartPageRun run;
    ASSERT_TRUE(run.Ready());

    // The start page, logged in, shows the first market the server announced
    // with the site's prices.
    CKxGridTable* grid = kxshelltest::StartPageRun::StartTable();
    CKxChildFrame* start = &run.Start();
    EXPECT_EQ(start->GetPageType(), kPageTypeReport);
    const int firstRow = grid->GetFixedRowCount();
    const StockCodeInfo* first = grid->GetRowStock(firstRow);
    const StockCodeInfo* second = grid->GetRowStock(firstRow + 1);
    ASSERT_NE(second, nullptr);
    const kxtest::SyntheticSecurity* security = run.Market().Find(first->code);
    ASSERT_NE(security, nullptr);
    const int priceColumn = grid->FindColumnById(kPriceField);
    ASSERT_GE(priceColumn, 0);
    const std::string closing = Shown(*first, run.Market().QuoteAt(*security, kxtest::kTradingMinutes).now);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return grid->GetItemText(firstRow, priceColumn) == closing; }, 10000))
        << grid->GetItemText(firstRow, priceColumn) << " for " << closing;
    kxshelltest::SaveWindowPicture(run.Program().Main()->m_hWnd, "journey-1-start-page.png");

    // Enter on the first row: the minute chart of that security.
    RECT firstRect{};
    ASSERT_TRUE(grid->GetCellRect(firstRow, 1, &firstRect));
    Click(grid, firstRect);
    Press(grid, VK_RETURN);
    const auto chartOf = [&](const StockCodeInfo* stock) {
        return [&, stock] {
            CViewCutPage* page = ActiveCutPage();
            return GetActiveChildFrame(nullptr) != start && page && StockText(page->GetCurrentStock()) == StockText(stock);
        };
    };
    ASSERT_TRUE(KxPumpMessagesUntil(chartOf(first), 10000));
    CViewCutPage* chart = ActiveCutPage();
    const int minuteKind = PageKind(chart);
    EXPECT_TRUE(minuteKind == 3 || minuteKind == 6) << "a minute chart, not " << minuteKind;
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(run.Program().Main()->m_hWnd, "journey-2-minute.png");

    // F5: the K-line chart of the same security in a fresh installation's
    // layout, its bars drawn from the site's day bars with the MA lines over
    // them, above the VOL bars and the MACD lines, each evaluated by the
    // formula library from the default tree.
    Press(chart, VK_F5);
    const auto kLineDrawn = [&] {
        CCutTechAnalysis* cut = KLineCutOf(ActiveCutPage());
        return PaneHoldsValues(cut, kPaneIdMain) && FormulaLinesHoldValues(cut, "MA", kShortAverages) &&
               FormulaLinesHoldValues(cut, "VOL", 3) && FormulaLinesHoldValues(cut, "MACD", 3);
    };
    EXPECT_TRUE(KxPumpMessagesUntil(kLineDrawn, 10000))
        << "page kind " << PageKind(ActiveCutPage()) << "; " << FormulaState(KLineCutOf(ActiveCutPage()), "MA")
        << FormulaState(KLineCutOf(ActiveCutPage()), "VOL") << FormulaState(KLineCutOf(ActiveCutPage()), "MACD");
    const int kLineKind = PageKind(ActiveCutPage());
    EXPECT_TRUE(kLineKind == 4 || kLineKind == 5) << kLineKind;
    EXPECT_EQ(StockText(ActiveCutPage()->GetCurrentStock()), StockText(first));
    EXPECT_EQ(ChartObjectsOf(ActiveCutPage()), 1) << "only the K-line cut is drawn";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(run.Program().Main()->m_hWnd, "journey-3-kline.png");

    // Page Down: the table's next security on the same K-line page.
    Press(ActiveCutPage(), VK_NEXT);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return StockText(ActiveCutPage()->GetCurrentStock()) == StockText(second); },
                                    5000))
        << StockText(ActiveCutPage()->GetCurrentStock());
    EXPECT_TRUE(KxPumpMessagesUntil(kLineDrawn, 10000));
    Press(ActiveCutPage(), VK_PRIOR);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return StockText(ActiveCutPage()->GetCurrentStock()) == StockText(first); },
                                    5000));

    // F5 again: back to the minute chart.
    Press(ActiveCutPage(), VK_F5);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return PageKind(ActiveCutPage()) == minuteKind; }, 5000));
    EXPECT_EQ(ChartObjectsOf(ActiveCutPage()), 1) << "only the minute cut is drawn";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(run.Program().Main()->m_hWnd, "journey-4-minute-again.png");

    // Esc steps back until the table is in front again.
    for (int presses = 0; presses < 5 && GetActiveChildFrame(nullptr) != start; ++presses) {
        Press(ActiveCutPage(), VK_ESCAPE);
        KxPumpMessagesFor(100);
    }
    EXPECT_EQ(GetActiveChildFrame(nullptr), start);

}

// The start page fills the main window: every row on the screen shows the
// site's price, not only the rows the table asked for before it was laid out;
// rows scrolled into view get theirs too.
TEST(FirstJourney, EveryVisibleRowOfTheFullScreenStartPageIsPriced)
{
    kxshelltest::StartPageRun run;
    ASSERT_TRUE(run.Ready());
    CKxGridTable* grid = kxshelltest::StartPageRun::StartTable();
    GetActiveChildFrame(nullptr)->MDIMaximize();
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return grid->GetVisibleRowCount() > kFirstFillRows; }, 5000))
        << grid->GetVisibleRowCount() << " rows on the screen";
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return UnpricedVisibleRows(*grid, run.Market()).empty(); }, 10000))
        << UnpricedVisibleRows(*grid, run.Market());
    kxshelltest::SaveWindowPicture(run.Program().Main()->m_hWnd, "journey-full-screen-start-page.png");

    // Down past the last row on the screen shows the report's next page.
    RECT firstRect{};
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 1, &firstRect));
    Click(grid, firstRect);
    const StockCodeInfo* top = grid->GetStockCell(grid->GetFixedRowCount());
    const int onScreen = grid->GetVisibleRowCount();
    for (int row = 0; row < onScreen + 5; ++row)
        Press(grid, VK_DOWN);
    ASSERT_NE(grid->GetStockCell(grid->GetFixedRowCount()), top) << "the table did not page on";
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return UnpricedVisibleRows(*grid, run.Market()).empty(); }, 10000))
        << UnpricedVisibleRows(*grid, run.Market());
}

// What the user types on a page goes to the keyboard wizard, and Enter right
// after the last character opens what the whole text names; the page then
// holds the keyboard again for the next text.
TEST(FirstJourney, TypedCodesInitialsAndQuickNumbers)
{
    kxshelltest::StartPageRun run;
    ASSERT_TRUE(run.Ready());
    CKxGridTable* grid = kxshelltest::StartPageRun::StartTable();
    const int firstRow = grid->GetFixedRowCount();
    RECT firstRect{};
    ASSERT_TRUE(grid->GetCellRect(firstRow, 1, &firstRect));
    Click(grid, firstRect);
    const auto showing = [](const std::string& code) {
        return [code] {
            CViewCutPage* page = ActiveCutPage();
            return page && StockText(page->GetCurrentStock()) == code;
        };
    };

    // A code typed on the table opens the keyboard wizard, and Enter opens
    // that security.
    const std::string typedCode = StockText(grid->GetRowStock(firstRow + 1));
    TypeAndConfirm(typedCode);
    EXPECT_TRUE(KxPumpMessagesUntil(showing(typedCode), 10000))
        << StockText(ActiveCutPage() ? ActiveCutPage()->GetCurrentStock() : nullptr);
    kxshelltest::SaveWindowPicture(run.Program().Main()->m_hWnd, "journey-wizard-code.png");
    const int chartKind = PageKind(ActiveCutPage());

    // Pinyin initials open their security.
    const kxtest::SyntheticSecurity* named = UniqueInitials(run.Market());
    ASSERT_NE(named, nullptr);
    TypeAndConfirm(named->initials);
    EXPECT_TRUE(KxPumpMessagesUntil(showing(named->code.GetCodeString()), 10000))
        << named->initials << " showed " << StockText(ActiveCutPage()->GetCurrentStock());

    // "05" switches the chart between minute and K-line.
    TypeAndConfirm("05");
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return PageKind(ActiveCutPage()) != chartKind; }, 5000));
    EXPECT_EQ(StockText(ActiveCutPage()->GetCurrentStock()), named->code.GetCodeString());

    // A code typed on the K-line shows that security there.
    TypeAndConfirm(typedCode);
    EXPECT_TRUE(KxPumpMessagesUntil(showing(typedCode), 10000))
        << StockText(ActiveCutPage() ? ActiveCutPage()->GetCurrentStock() : nullptr);
    EXPECT_NE(PageKind(ActiveCutPage()), chartKind) << "the K-line stays in front";

    // "61": the report table of the Shanghai A shares.
    TypeAndConfirm("61");
    const auto shanghaiAShares = [] {
        CKxGridTable* table = TableWithRows();
        const StockCodeInfo* first = table ? table->GetRowStock(table->GetFixedRowCount()) : nullptr;
        return first && first->code.marketType == 0x1101;
    };
    ASSERT_TRUE(KxPumpMessagesUntil(shanghaiAShares, 10000)) << "page kind " << PageKind(ActiveCutPage());
    CKxGridTable* shanghai = TableWithRows();
    ASSERT_NE(shanghai, nullptr);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return UnpricedVisibleRows(*shanghai, run.Market()).empty(); }, 10000))
        << UnpricedVisibleRows(*shanghai, run.Market());
    kxshelltest::SaveWindowPicture(run.Program().Main()->m_hWnd, "journey-wizard-61.png");
}

}  // namespace
