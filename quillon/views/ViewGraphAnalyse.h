// The graph-analysis page: a cut page whose chart is always the
// technical-analysis chart in day periods, with the page's indicator
// formulas and the finance formula the user last chose.
#pragma once

#include "ViewCutPage.h"

#include <string>
#include <vector>

// The page kind of a security on the graph-analysis page and its period
// word: 36 for a Shanghai/Shenzhen index, 105 otherwise; day periods.
int GraphAnalysePageKind(uint16_t marketType);
int32_t GraphAnalysePeriodWord(int32_t word);

class CViewGraphAnalyse : public CViewCutPage {
    DECLARE_DYNCREATE(CViewGraphAnalyse)
public:
    int ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                      bool forceTrend) override;
    // The indicator formulas of the page's technical-analysis chart: the
    // page's own and, once, the last finance formula of the user.
    const std::vector<std::string>& GetIndicatorFormulas();
    void SetIndicatorFormulas(std::vector<std::string> formulas)
    {
        m_Formulas = std::move(formulas);
        m_financeFormulaAdded = false;
    }

protected:
    LRESULT OnInfoModuleOperate(WPARAM, LPARAM) { return -1; }
    DECLARE_MESSAGE_MAP()

    std::vector<std::string> m_Formulas;
    bool m_financeFormulaAdded = false;
};
