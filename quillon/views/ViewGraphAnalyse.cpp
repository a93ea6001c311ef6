/*
 * Shows a security on the graph-analysis page by rewriting the page item's kind and period word
 * before handing it to the base class's ShowStockPage. Afterwards it renames the main object and
 * puts back the code list. The indicator formulas are the page's own plus one read from the
 * profile, appended on first request.
 */
#include "ViewGraphAnalyse.h"

#include <ChartServices.h>
#include <PageFrame.h>

#include <kxplat/Messages.h>
#include <kxplat/WinApp.h>

namespace {

constexpr int kGraphPageIndex = 36;
constexpr int kGraphPageStock = 105;
constexpr const char* kGraphTitle = "[图形分析]";
const UINT g_msgGraphInfoModuleOperate = RegisterWindowMessage("Info Module Operate Message");

// The formula the user last chose for finance graphics, read once a run.
const std::string& LastFinanceFormula()
{
    // A non-empty value is kept for the rest of the run; while it is empty, each call asks the
    // profile again.
    static std::string formula;
    if (formula.empty())
        if (CWinApp* app = AfxGetApp())
            formula = app->GetProfileString("UserData", "LastFinFormula", "");
    return formula;
}

}  // namespace

int GraphAnalysePageKind(uint16_t marketType)
{
    const bool shanghaiShenzhenIndex = (marketType & 0xF000) == 0x1000 && IsMarketKind0OrE(marketType);
    return shanghaiShenzhenIndex ? kGraphPageIndex : kGraphPageStock;
}

// Keeps bytes 1 and 3, sets byte 2 to 1 and ORs the day period into the cleared low byte:
// 0x12345678 becomes 0x12015600 | kPeriodDay.
int32_t GraphAnalysePeriodWord(int32_t word)
{
    const auto bits = static_cast<uint32_t>(word);
    return static_cast<int32_t>((bits & 0xFF00FF00u) | 0x00010000u | kPeriodDay);
}

IMPLEMENT_DYNCREATE(CViewGraphAnalyse, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewGraphAnalyse, CViewCutPage)
    ON_REGISTERED_MESSAGE(g_msgGraphInfoModuleOperate, &CViewGraphAnalyse::OnInfoModuleOperate)
END_MESSAGE_MAP()

int CViewGraphAnalyse::ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1,
                                     LPARAM extra2, bool forceTrend)
{
    if (item)
        m_pageItem.code = item->code;
    PageItem page = m_pageItem;
    page.value0 = GraphAnalysePageKind(page.code.marketType);
    page.value1 = GraphAnalysePeriodWord(page.value1);
    m_pageItem = page;
    // The list is copied before the base call and set again after it, so it survives whatever that
    // call does to it.
    const std::vector<StockCodeInfo*> savedCodes = GetCodeList();
    const int shown = CViewCutPage::ShowStockPage(&page, withSecurity, request, extra1, extra2, forceTrend);
    if (CKxBase* main = GetMainObject()) {
        main->SetName(kGraphTitle);
        MoveMainObject(CRect(), 0);
    }
    if (!savedCodes.empty())
        SetCodeList(GetCurrentStock(), &savedCodes, -1);
    if (CPageFrame* frame = GetParentChildFrame())
        frame->ActivateView(this, FALSE);
    return shown;
}

const std::vector<std::string>& CViewGraphAnalyse::GetIndicatorFormulas()
{
    // Appended once: a second call must not grow the list again.
    if (!m_financeFormulaAdded) {
        if (const std::string& formula = LastFinanceFormula(); !formula.empty())
            m_Formulas.push_back(formula);
        m_financeFormulaAdded = true;
    }
    return m_Formulas;
}
