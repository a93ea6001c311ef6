#include "FolderBrowseDlg.h"

#include "kxplat/CommCtrl.h"
#include "kxplat/Resources.h"
#include "kxplat/TreeCtrl.h"

BEGIN_MESSAGE_MAP(CFolderBrowseDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, kFolderBrowseTree, &CFolderBrowseDlg::OnSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDING, kFolderBrowseTree, &CFolderBrowseDlg::OnItemExpanding)
    ON_NOTIFY(NM_RCLICK, kFolderBrowseTree, &CFolderBrowseDlg::OnRClick)
    ON_COMMAND(kFolderBrowseNewFolder, &CFolderBrowseDlg::OnNewFolder)
END_MESSAGE_MAP()

namespace folderbrowse {

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        const DWORD child = WS_CHILD | WS_VISIBLE;
        KxDialogResource d;
        d.id = kFolderBrowseTemplate;
        d.caption = "浏览文件夹";
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        d.fontFace = "宋体";
        d.pointSize = 9;
        d.cx = 220;
        d.cy = 200;
        d.items = {
            {"SysTreeView32", kFolderBrowseTree, "", 7, 7, 206, 140,
             child | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT},
            {"Static", 0xFFFF, "文件夹:", 7, 154, 30, 8, child | SS_LEFT},
            {"Edit", kFolderBrowsePath, "", 40, 152, 173, 12, child | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL},
            {"Button", kFolderBrowseNewFolder, "新建文件夹(&N)", 7, 176, 70, 16, WS_CHILD | WS_DISABLED | BS_PUSHBUTTON},
            {"Button", IDOK, "确定", 106, 176, 50, 16, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
            {"Button", IDCANCEL, "取消", 163, 176, 50, 16, child | WS_TABSTOP | BS_PUSHBUTTON},
        };
        KxResourceTable t;
        t.module = "FolderBrowse";
        t.dialogs = {d};
        return t;
    }();
    return table;
}

}  // namespace folderbrowse

CFolderBrowseDlg::CFolderBrowseDlg(CWnd* pParent, std::string* pResult)
    : CDialog(kFolderBrowseTemplate, pParent), m_pResult(pResult)
{
    static const bool registered = (KxRegisterResources(&folderbrowse::Table()), true);
    (void)registered;
}

CFolderBrowseDlg::~CFolderBrowseDlg() = default;

BOOL CFolderBrowseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_tree.SubclassDlgItem(kFolderBrowseTree, this)) {
        m_tree.SetSystemImageList();
        m_tree.FillRoot();
    }
    return TRUE;
}

void CFolderBrowseDlg::OnSelChanged(NMHDR* pNotify, LRESULT* pResult)
{
    if (std::string path; m_tree.OnSelChanged(pNotify, pResult, &path)) {
        m_strPath = path;
        SetDlgItemText(kFolderBrowsePath, m_strPath.c_str());
    }
}

void CFolderBrowseDlg::OnItemExpanding(NMHDR* pNotify, LRESULT* pResult) { m_tree.OnItemExpanding(pNotify, pResult); }

void CFolderBrowseDlg::OnRClick(NMHDR*, LRESULT* pResult) { m_tree.OnRClick(pResult); }

void CFolderBrowseDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pResult)
        GetDlgItemText(kFolderBrowsePath, *m_pResult);
    CDialog::OnOK();
}
