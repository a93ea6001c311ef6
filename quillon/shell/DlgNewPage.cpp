#include "DlgNewPage.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <TextTools.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

IMPLEMENT_DYNAMIC(CQuorDlgNewPage, CDialog)

BEGIN_MESSAGE_MAP(CQuorDlgNewPage, CDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_NEW_PAGE_LIST, &CQuorDlgNewPage::OnPageChosen)
    ON_CONTROL(LBN_DBLCLK, IDC_NEW_PAGE_LIST, &CQuorDlgNewPage::OnPageDoubleClicked)
END_MESSAGE_MAP()

KxDialogResource NewPageTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_NEW_PAGE;
    dialog.caption = "新建页面";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = 200;
    dialog.cy = 170;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    dialog.items = {
        {"ListBox", IDC_NEW_PAGE_LIST, "", 8, 8, 184, 112, child | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY, 0},
        {"Static", IDC_NEW_PAGE_LABEL, "页面名称:", 8, 130, 40, 10, child | SS_LEFT, 0},
        {"Edit", IDC_NEW_PAGE_NAME, "", 50, 128, 142, 13, child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
        {"Button", IDOK, "确定", 86, 150, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 142, 150, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

CQuorDlgNewPage::CQuorDlgNewPage(CWnd* parent) : CDialog(IDD_NEW_PAGE, parent) {}

void CQuorDlgNewPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NEW_PAGE_LIST, m_list);
}

BOOL CQuorDlgNewPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_title.empty())
        SetWindowText(m_title.c_str());
    for (const std::string& name : GetPageSettingFile().GetPageNames())
        m_list.AddString(name.c_str());
    if (m_mode != kPageDialogOpen)
        SetDlgItemText(IDC_NEW_PAGE_NAME, m_page.name.c_str());
    return TRUE;
}

void CQuorDlgNewPage::OnPageChosen()
{
    if (m_list.GetCurSel() < 0)
        return;
    std::string name;
    m_list.GetText(m_list.GetCurSel(), name);
    SetDlgItemText(IDC_NEW_PAGE_NAME, name.c_str());
}

void CQuorDlgNewPage::OnPageDoubleClicked()
{
    OnPageChosen();
    OnOK();
}

void CQuorDlgNewPage::OnOK()
{
    std::string name;
    GetDlgItemText(IDC_NEW_PAGE_NAME, name);
    name = TrimBlanks(name);
    if (name.empty())
        return;  // nothing chosen yet: the dialog stays
    if (m_mode == kPageDialogOpen) {
        PageInfo chosen;
        if (!GetPageSettingFile().GetPageInfo(name, &chosen))
            chosen.name = name;
        m_page = chosen;
    } else {
        m_page.name = name;
    }
    CDialog::OnOK();
}
