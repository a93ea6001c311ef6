// The page "实时解盘设置": which categories of the servers' real-time
// commentary the floating commentary window shows, and whether it shows any.
#pragma once

#include <KxPropertyPageBase.h>
#include <QuorListCtrlBase.h>

class CDlgRealTimeInfoSetting : public CKxPropertyPageBase {
public:
    explicit CDlgRealTimeInfoSetting(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CQuorListCtrlBase m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnQuietClicked();
    DECLARE_MESSAGE_MAP()

private:
    void AddCategories(int callerId);
    bool IsQuietTicked() const;
};

// Whether the commentary shows the category: not when it is listed as hidden,
// nor (unless ignoreSwitch) while the commentary is switched off.
bool IsCommentaryCategoryShown(int categoryId, bool ignoreSwitch);
