// A pane of a split or home page that shows one chart or table of a block;
// its page frame lists it so one security change requests every pane.
#pragma once

#include "ViewCutPage.h"

class CViewBlockPage : public CViewCutPage {
    DECLARE_DYNCREATE(CViewBlockPage)
public:
    void OnInitialUpdate() override;
    // Forwarded keys belong to the technical-analysis page.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Enter and a changed code re-request the frame's listed panes, a changed
    // code and key 41 this pane too, sent as one batch when asked; the
    // number of codes the batch subscribes.
    int ChangeStockAll(int key, const StockCodeInfo* stock, int send) override;
};
