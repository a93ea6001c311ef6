#include "HtmlInfoWindow.h"

#include "HtmlInfoDlg.h"

#include <QuorBaseDialog.h>

#include <kxplat/Resources.h>

namespace {

constexpr UINT kHostTemplate = 30889;
// The page the main window's left information bar shows.
constexpr char kBarPage[] = "left.htm";

void RegisterHostTemplate()
{
    static const KxResourceTable table = [] {
        KxDialogResource dialog;
        dialog.id = kHostTemplate;
        dialog.caption = "信息窗口";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        dialog.fontFace = "宋体";
        dialog.cx = 180;
        dialog.cy = 260;
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {dialog};
        return resources;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

class CHtmlInfoWindow final : public CQuorBaseDialog {
public:
    CHtmlInfoWindow(CWnd* owner, CQuorBaseDialog** instance) : CQuorBaseDialog(kHostTemplate, owner)
    {
        m_ppOwnerRef = instance;
    }

    BOOL CreateModeless() override { return Create(kHostTemplate, m_pParentWnd); }

    BOOL OnInitDialog() override
    {
        CQuorBaseDialog::OnInitDialog();
        new CHtmlInfoDlg(this, &m_panel, kBarPage);  // deletes itself with its window
        FitPanel();
        return TRUE;
    }

protected:
    void OnSize(UINT type, int cx, int cy) override
    {
        CQuorBaseDialog::OnSize(type, cx, cy);
        FitPanel();
    }

private:
    void FitPanel()
    {
        if (!m_panel || !m_panel->GetSafeHwnd())
            return;
        CRect client;
        GetClientRect(&client);
        m_panel->MoveWindow(&client);
    }

    CHtmlInfoDlg* m_panel = nullptr;
};

}  // namespace

void ShowHtmlInfoWindow(CWnd* owner)
{
    static CQuorBaseDialog* instance = nullptr;
    if (!instance) {
        RegisterHostTemplate();
        // It deletes itself once it holds the slot, so only a made window takes it.
        auto* window = new CHtmlInfoWindow(owner, &instance);
        if (!window->CreateModeless() || !window->GetSafeHwnd()) {
            delete window;
            return;
        }
        window->CenterWindow();
        instance = window;
    }
    instance->AnimateShowWindow(SW_SHOW);
}
