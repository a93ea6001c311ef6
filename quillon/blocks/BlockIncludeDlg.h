// The window that lists every block holding a security, with each block's
// member count; one per process, modeless, refilled for the next security.
#pragma once

#include <QuorBaseDialog.h>

#include <MarketRecords.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

class CBlockIncludeDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CBlockIncludeDlg)
public:
    CBlockIncludeDlg(StockCodeInfo* stock, CWnd* frame);

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Stores a security that is not null; whether it was stored.
    bool SetStock(StockCodeInfo* stock);
    void Fill();

    CListCtrl m_blockList;
    CImageList m_images;
    StockCodeInfo* m_pStock = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRefresh();
    afx_msg void OnBlockActivated(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pFrame;
};

// Command 30255 of the page frame: the process-wide window, made on first
// use, takes the security, is filled and shown.
CBlockIncludeDlg* ShowBlockIncludeWindow(StockCodeInfo* stock, CWnd* frame);
// The main frame's teardown of the window.
void ReleaseBlockIncludeWindow();
