// The category choice of the block ranking report: "全部板块股" or one
// section of the two block definition files.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <string>

class CBlockSubTypeSelect : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CBlockSubTypeSelect)
public:
    explicit CBlockSubTypeSelect(CWnd* pParent = nullptr, const char* caption = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    std::string m_strChosen;
    std::string m_strCaption;
    CQuorListCtrlBase m_categoryList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
