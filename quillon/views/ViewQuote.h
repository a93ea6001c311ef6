// The technical-analysis page and the two-security compare page: a cut
// page that keeps one indicator tab strip per page kind, refilled only when
// the market class of the security changes.
#pragma once

#include "ViewCutPage.h"

#include <map>
#include <memory>

class CQuorCoolTab;

class CViewQuote : public CViewCutPage {
    DECLARE_DYNCREATE(CViewQuote)
public:
    CViewQuote();
    ~CViewQuote() override;

    // The strip of the current page kind; every other strip is hidden.
    CViewBar* GetCoolTab() override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // The view takes the table keys itself.
    LRESULT SendToTableGrid(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPageShown(const PageItem* item) override;
    // The strip kept for a page kind, or null.
    CQuorCoolTab* FindTabStrip(int16_t pageKind) const;

protected:
    void OnDestroy() override;

private:
    // Makes, refills or keeps the strip of the page kind and shows it when
    // it has items; other kinds hide every strip.
    void PrepareTabStrip(int32_t pageKind);
    CQuorCoolTab* CreateTabStrip(int32_t pageKind);
    void FillTabStrip(int32_t pageKind, CQuorCoolTab& strip);
    void HideAllTabStrips();

    std::map<int16_t, std::unique_ptr<CQuorCoolTab>> m_tabStrips;
    int32_t m_nStripMarketClass = 0;
    CQuorCoolTab* m_pStripOfLastFill = nullptr;
};

class CViewCompare : public CViewQuote {
    DECLARE_DYNCREATE(CViewCompare)
public:
    // The item on a K-line page: kind 36 for an index, else 105; the code
    // list stays as it was.
    int ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                      bool forceTrend) override;
    // The K-line region of this page compares its security with another.
    int GetCutOfKind(CutKind kind, const StockCodeInfo* stock) override;

private:
    // The first K-line region is made as a comparison with the market
    // index of the security; later pages reuse it.
    int GetTechAnalysisCut(const StockCodeInfo* stock);
};
