// What the chart tool dialogs need of the page frames, the server session and
// the formula library. The shell fills these at start-up; a test fills what
// it drives. An empty service is a step that is skipped.
#pragma once

#include <CutTechAnalysis.h>

#include <kxplat/Types.h>

#include <functional>
#include <string>
#include <vector>

class CExpression;
class CWnd;

struct ChartToolServices {
    // The active page frame and its current chart page (null: none).
    std::function<CWnd*()> activePageFrame;
    std::function<CWnd*()> currentChartPage;
    // The page frame's request sender; 1 when a server took the request.
    std::function<int(const void* packet, int length, int connectionClass)> sendRequest;
    // Windows that receive every "QUOR Comm Data" answer.
    std::function<void(HWND window)> registerCommDataWindow;
    std::function<void(HWND window)> unregisterCommDataWindow;
    // The input prompt: the text, or empty when cancelled.
    std::function<std::string(const std::string& title, const std::string& prompt)> promptInputText;
    // The formula library recompiles the formula from the text; false
    // without a bound library or on a compile error.
    std::function<bool(const std::string& text, CExpression* formula)> compileFormulaText;
    // The formula library's formula selection (request 0x801): the chosen
    // formula or null.
    std::function<CExpression*(CWnd* parent)> chooseFormula;
    // Opens the saved page by name; its current chart page or null
    // (pageMissing tells a missing page from one without a chart page).
    std::function<CWnd*(const std::string& name, bool& pageMissing)> openSavedPage;
    // The favourite groups under the key, one pane each (its first item the
    // pane's indicator); empty when there are none.
    std::function<PaneDescriptions(const std::string& key)> loadFavoriteGroups;
    // Lays the page's chart panes out from the groups.
    std::function<void(CWnd* page, const PaneDescriptions& groups)> layoutFromGroups;
    // The page shows the security, then its frame renews its requests.
    std::function<void(CWnd* page, const void* stock)> showStockOnPage;

    static ChartToolServices& Get();
};
