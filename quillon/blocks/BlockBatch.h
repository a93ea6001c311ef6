// The batch dialog: the current page's securities with a check box each;
// the ticked ones go into a block chosen in the block manager.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

class CBlockBatch : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CBlockBatch)
public:
    explicit CBlockBatch(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CQuorListCtrlBase m_stockList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnTicksChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnAddToBlock();
    afx_msg void OnTickNone();
    afx_msg void OnTickAll();
    DECLARE_MESSAGE_MAP()

private:
    void SetAllTicks(int image);
    void RefreshAddButton();
};
