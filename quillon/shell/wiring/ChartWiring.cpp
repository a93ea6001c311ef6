// What the chart pages ask of the windows above them: the information-mine
// browser of a bar or a minute, the history window a stock change hides, the
// favourite groups a chart tool lays a page out from, the formulas a saved
// minute page names, and the host answers of the program's own formula
// engine.
#include "Wiring.h"

#include <ChartToolServices.h>
#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <DlgKxInfoDataBrowse.h>
#include <FavoriteStore.h>
#include <FormulaLookups.h>
#include <HistoryWindow.h>
#include <KxView.h>
#include <PageOpening.h>
#include <PageServices.h>
#include <SharedObjects.h>
#include <SystemTestAnswers.h>
#include <TechAnalysisIndicator.h>

#include <kxplat/WinApp.h>

namespace {

// The browser orders the day groups it is given, while the page's bars point
// at the groups of its own index: it gets a copy, which it may keep pointing
// into until the next item is opened.
InfoIndexList& ShownGroups()
{
    static InfoIndexList groups;
    return groups;
}

// The copy's record at the place the item has in the page's index.
const InfoRecord* CopiedItem(const InfoIndexList& source, const InfoIndexList& copy, const InfoRecord* item)
{
    for (size_t g = 0; g < source.size(); ++g)
        for (size_t r = 0; r < source[g].records.size(); ++r)
            if (&source[g].records[r] == item)
                return &copy[g].records[r];
    return nullptr;
}

bool OpenInfoMine(const char* pathKey, const StockCodeInfo* stock, const InfoIndexList* list, const InfoRecord* item)
{
    if (!list || !item)
        return false;
    InfoIndexList& shown = ShownGroups();
    shown = *list;
    InfoListRequest request;
    request.pathKey = pathKey ? pathKey : "";
    request.stock = stock;
    request.dayGroups = &shown;
    request.itemToSelect = CopiedItem(*list, shown, item);
    return ShowInfoMineBrowser(AfxGetMainWnd(), request) != nullptr;
}

PaneDescriptions FavoritePanes(const std::string& key)
{
    std::vector<FavoriteGroup> groups;
    LoadFavoriteGroups(key, groups);
    PaneDescriptions panes;
    for (FavoriteGroup& group : groups)
        panes.push_back(PaneDescription{std::move(group.name), std::move(group.items)});
    return panes;
}

// The page's chart lays its panes out from the groups, as a dropped
// layout does.
void LayOutPage(CWnd* page, const PaneDescriptions& groups)
{
    constexpr int kLayoutDrop = 4096;
    auto* view = dynamic_cast<CKxView*>(page);
    CKxBase* chart = view ? view->GetMainObject() : nullptr;
    if (!chart)
        return;
    PaneDescriptions panes = groups;
    chart->OnDragData(kLayoutDrop, &panes);
}

}  // namespace

void ConnectChartSeams()
{
    SetInfoMineBrowser(
        [](const InfoMineOpen& open) { return OpenInfoMine(open.pathKey, open.stock, open.list, open.item); });
    SetTrendInfoBrowser(
        [](const TrendInfoOpen& open) { return OpenInfoMine(open.pathKey, open.stock, open.list, open.item); });
    SetHistoryWindowHider(&HideHistoryWindow);
    // A saved minute page names its figures' formulas; loading finds them
    // in the program's formula map. The figures make their indicators with
    // the K-line's factory, also when no K-line was shown before.
    SetTrendFormulaLookup([](const char* name, int kind) { return FindExpression(name ? name : "", kind); });
    InstallTechAnalysisIndicators();
    // The program's own formula engine, on the charts and in the
    // calculation workers, asks the program's tables directly.
    SetCompileDataSender(&AnswerDataSourceRequest);
    ChartToolServices& tools = ChartToolServices::Get();
    tools.loadFavoriteGroups = &FavoritePanes;
    tools.layoutFromGroups = &LayOutPage;
    CurrentPageViewSeams().openFavoriteGroups = [](CWnd* page, const std::string& key) {
        const PaneDescriptions panes = FavoritePanes(key);
        if (!panes.empty())
            LayOutPage(page, panes);
    };
}
