#include "TaxDlg.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Resources.h>
#include <kxplat/WidgetWindow.h>

IMPLEMENT_DYNAMIC(CTaxDlg, CQuorBaseDialog)

namespace taxdlg {

enum : UINT { kTemplate = 129, kRate = 1008 };

KxDialogResource TaxTemplate()
{
    KxDialogResource d;
    d.id = kTemplate;
    d.caption = "税率(买入卖出税率和)修改";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    d.fontFace = "宋体";
    d.cx = 170;
    d.cy = 50;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    d.items = {
        {"Static", 0xFFFF, "千分之", 10, 11, 30, 10, child | SS_RIGHT, 0},
        {"Edit", kRate, "", 44, 9, 116, 13, child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"Button", IDOK, "确定", 54, 30, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 110, 30, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return d;
}

}  // namespace taxdlg

void RegisterTaxDlgResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {taxdlg::TaxTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

CTaxDlg::CTaxDlg(CWnd* pParent) : CQuorBaseDialog(taxdlg::kTemplate, pParent)
{
    RegisterTaxDlgResources();
}

void CTaxDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, int(taxdlg::kRate), m_fRate);
}
