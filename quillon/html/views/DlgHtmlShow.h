// The HTML pop-up of the HTML views: one HTML control over the template's
// placeholder. The information service's dialog adds its own behaviour.
#pragma once

#include <QuorBaseDialog.h>

#include "HtmlCtrl.h"

class CDlgHtmlShow : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgHtmlShow)
public:
    static constexpr UINT IDD = 10302;
    static constexpr UINT kPlaceholderId = 10430;

    explicit CDlgHtmlShow(CWnd* pParent = nullptr) : CQuorBaseDialog(IDD, pParent) {}
    ~CDlgHtmlShow() override;
    BOOL OnInitDialog() override;
    void Navigate(const std::string& address);
    CHtmlCtrl* GetHtmlCtrl() const { return m_html; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    CHtmlCtrl* m_html = nullptr;
};
