// The small big-number page of technical-analysis page frames: one panel
// chart object that shows the quote of one security in large figures.
#pragma once

#include "ViewCutPage.h"

#include <functional>

class CKxDrawObj;

class CViewXKxSmall : public CViewCutPage {
    DECLARE_DYNCREATE(CViewXKxSmall)
public:
    void OnInitialUpdate() override;
    LRESULT HandlePageData(WPARAM wParam, const CommNotify* notify) override;
    BOOL ShowStock(const StockCodeInfo* stock, int mode, PageItem* record,
                   const std::vector<StockCodeInfo*>* codeList) override;
    int ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                      bool forceTrend) override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void FillBackground(CDC* dc, const RECT* rect) override;
    void RedrawObject(CKxBase*) override { Invalidate(FALSE); }
    CKxDrawObj* GetPanel() const { return m_pPanel; }

    // Makes the big-number panel; installed by the right-side panels' code.
    // Without it the page shows no panel.
    using PanelFactory = std::function<CKxDrawObj*()>;
    static PanelFactory& BigNumberPanelFactory();

private:
    CKxDrawObj* EnsurePanel();

    CKxDrawObj* m_pPanel = nullptr;  // registered: the view's object list deletes it
};
