// The HTML pop-up: one HTML control over the template's static 10430, which
// fills the window. Enter, Esc and right clicks stay in the page: they
// neither close the dialog nor open a menu.
#pragma once

#include <QuorBaseDialog.h>

#include "HtmlCtrl.h"

class CDlgHtmlShow : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgHtmlShow)
public:
    // The pop-up window the HTML views create, and the class's own strip.
    static constexpr UINT IDD = 10302;
    static constexpr UINT kStripTemplate = 10303;
    static constexpr UINT kPlaceholderId = 10430;

    explicit CDlgHtmlShow(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void Navigate(const std::string& address);
    CHtmlCtrl* GetHtmlCtrl() { return m_html.GetSafeHwnd() ? &m_html : nullptr; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    // The window goes; its owner deletes the object.
    void OnClose() override;
    DECLARE_MESSAGE_MAP()

private:
    CHtmlCtrl m_html;
};
