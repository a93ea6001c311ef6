/*
 * Shows the page manager dialog and turns the user's choice into m_page. The list is filled once
 * from the page setting file, and choosing a line only copies its text into the name field. OK and
 * delete both read that field through CheckedName, never the list selection, so a typed name and a
 * chosen one take the same path. The caller sets m_mode, m_title and m_page before the dialog
 * runs, because OnInitDialog reads them.
 */
#include "DlgNewPage.h"
#include "PageOpening.h"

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
    ON_COMMAND(IDC_NEW_PAGE_DELETE, &CQuorDlgNewPage::OnDeletePage)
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
    // The delete button is the one item built without WS_VISIBLE, since OnInitDialog decides by
    // the mode whether it shows. The list needs LBS_NOTIFY, or its selection and double-click
    // notifications would not reach the message map.
    dialog.items = {
        {"ListBox", IDC_NEW_PAGE_LIST, "", 8, 8, 184, 112, child | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY, 0},
        {"Static", IDC_NEW_PAGE_LABEL, "页面名称:", 8, 130, 40, 10, child | SS_LEFT, 0},
        {"Edit", IDC_NEW_PAGE_NAME, "", 50, 128, 142, 13, child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
        {"Button", IDC_NEW_PAGE_DELETE, "删除", 8, 150, 50, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0},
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
    // The base call runs DoDataExchange, which attaches m_list to its control; the AddString calls
    // below need that done first.
    CDialog::OnInitDialog();
    if (!m_title.empty())
        SetWindowText(m_title.c_str());
    for (const std::string& name : GetPageSettingFile().GetPageNames())
        m_list.AddString(name.c_str());
    // The open mode starts with an empty field, while the other two modes offer the name the
    // caller put into m_page.
    if (m_mode != kPageDialogOpen)
        SetDlgItemText(IDC_NEW_PAGE_NAME, m_page.name.c_str());
    if (CWnd* remove = GetDlgItem(IDC_NEW_PAGE_DELETE))
        remove->ShowWindow(m_mode == kPageDialogOpen ? SW_SHOW : SW_HIDE);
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
    // The name has to be in the field before OnOK runs, because OnOK reads the field and not the
    // list.
    OnPageChosen();
    OnOK();
}

std::string CQuorDlgNewPage::CheckedName()
{
    std::string name;
    GetDlgItemText(IDC_NEW_PAGE_NAME, name);
    // Trimming comes before the tests, so a name of blanks alone counts as empty.
    name = TrimBlanks(name);
    // The name is the page file's name: it must not lead out of the page folder.
    const char* refusal = name.empty()              ? "页面名称不能为空！"
                          : !IsSafeFileName(name) ? "页面名称不能含有路径或控制字符。"
                                                  : nullptr;
    if (!refusal)
        return name;
    ::MessageBox(m_hWnd, refusal, "提示", MB_OK | MB_ICONWARNING);
    if (CWnd* edit = GetDlgItem(IDC_NEW_PAGE_NAME))
        edit->SetFocus();
    // An empty string can stand for refusal because no accepted name is empty.
    return {};
}

void CQuorDlgNewPage::OnOK()
{
    const std::string name = CheckedName();
    // Returning without the base OnOK keeps the dialog open for another try.
    if (name.empty())
        return;
    if (m_mode == kPageDialogOpen) {
        // Opening replaces the whole record. A name the setting file does not know yields a
        // default PageInfo that carries the name alone. The other modes change just the name and
        // keep the caller's remaining fields.
        PageInfo chosen;
        if (!GetPageSettingFile().GetPageInfo(name, &chosen))
            chosen.name = name;
        m_page = chosen;
    } else {
        m_page.name = name;
    }
    CDialog::OnOK();
}

void CQuorDlgNewPage::OnDeletePage()
{
    const std::string name = CheckedName();
    if (name.empty())
        return;
    const std::string question = kx::Format("确定要删除页面\"%s\"吗？", name.c_str());
    // MB_DEFBUTTON2 puts the default on No, so a stray Enter deletes nothing.
    if (::MessageBox(m_hWnd, question.c_str(), "提示", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    if (!shellpages::DeleteSavedPage(name)) {
        ::MessageBox(m_hWnd, kx::Format("页面\"%s\"不能删除。", name.c_str()).c_str(), "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // The list changes only after the deletion succeeded. The line is looked up by text because
    // the name may have been typed; a negative index means the list holds no such line.
    if (const int line = m_list.FindStringExact(-1, name.c_str()); line >= 0)
        m_list.DeleteString(line);
    SetDlgItemText(IDC_NEW_PAGE_NAME, "");
    // Closing the deleted page activated another window: the dialog goes on.
    SetForegroundWindow();
}
