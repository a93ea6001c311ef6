// The combination dialog: the members of two blocks combined by union,
// difference or intersection, trimmed by hand and saved into a block.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <MarketRecords.h>
#include <kxplat/ComboBox.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <string>
#include <vector>

enum BlockCombination : uint8_t { kBlockUnion = 0, kBlockDifference = 1, kBlockIntersection = 2 };

// The known members of the combination of two blocks, in the order the
// dialog lists them; membership is tested on the member files, so members
// the stock tables do not know still count.
std::vector<StockCodeInfo*> CombineBlocks(BlockCombination operation, const std::string& first,
                                          const std::string& second);

class CBlockCalDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CBlockCalDlg)
public:
    explicit CBlockCalDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    uint8_t m_nOperation = kBlockUnion;
    int32_t m_nPending = 0;
    int32_t m_bFirstChosen = 0;
    int32_t m_bSecondChosen = 0;
    CQuorStatic m_firstName;
    CQuorStatic m_secondName;
    CListCtrl m_resultList;
    CImageList m_images;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnOperationChanged();
    afx_msg void OnChooseFirst();
    afx_msg void OnChooseSecond();
    afx_msg void OnCalculate();
    afx_msg void OnDeleteResult();
    afx_msg void OnSaveResult();
    DECLARE_MESSAGE_MAP()

private:
    enum Pending { kPendingFirst = 1, kPendingSecond = 2, kPendingSave = 3 };
    void ChooseBlock(int32_t pending, int32_t mode);
    void Enable(UINT id, bool on);
    void EnableResultButtons();
    void SetResultLine(const char* format, int count);
    std::string NameOf(const CQuorStatic& label) const;
};
