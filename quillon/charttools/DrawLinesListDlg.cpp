#include "DrawLinesListDlg.h"

#include <DrawLineTool.h>
#include <KxMinuteFigure.h>
#include <KxView.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>

namespace {

enum : UINT {
    IDD_DRAW_LINES_LIST = 241,
    IDC_DRAW_LINES = 1201,
    IDC_DRAW_LINES_PROPERTIES = 1200,
    IDC_DRAW_LINES_DELETE = 106,
    IDC_DRAW_LINES_DELETE_ALL = 3,
};
constexpr int kEditTool = 0;
constexpr int kDeleteTool = 2;
constexpr int kDeleteAllTools = 3;

const KxResourceTable& DrawLinesTable()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        constexpr DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
        KxDialogResource dialog;
        dialog.id = IDD_DRAW_LINES_LIST;
        dialog.caption = "画线列表";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 200;
        dialog.cy = 130;
        dialog.items = {
            {"ListBox", IDC_DRAW_LINES, "", 7, 7, 130, 116,
             child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 0},
            {"Button", IDC_DRAW_LINES_PROPERTIES, "属性...", 143, 7, 50, 14, button, 0},
            {"Button", IDC_DRAW_LINES_DELETE, "删除", 143, 26, 50, 14, button, 0},
            {"Button", IDC_DRAW_LINES_DELETE_ALL, "删除所有", 143, 45, 50, 14, button, 0},
            {"Button", IDCANCEL, "关闭", 143, 109, 50, 14, button, 0},
        };
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        return t;
    }();
    return table;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDrawLinesListDlg, CQuorBaseDialog)
ON_COMMAND(IDC_DRAW_LINES_PROPERTIES, &CDrawLinesListDlg::OnProperties)
ON_CONTROL(LBN_DBLCLK, IDC_DRAW_LINES, &CDrawLinesListDlg::OnProperties)
ON_COMMAND(IDC_DRAW_LINES_DELETE, &CDrawLinesListDlg::OnDelete)
ON_COMMAND(IDC_DRAW_LINES_DELETE_ALL, &CDrawLinesListDlg::OnDeleteAll)
END_MESSAGE_MAP()

CDrawLinesListDlg::CDrawLinesListDlg(CKxMinuteFigure* figure, CKxView* page, CWnd* pParent)
    : CQuorBaseDialog(IDD_DRAW_LINES_LIST, pParent), m_pFigure(figure), m_pPage(page)
{
    static const bool registered = (KxRegisterResources(&DrawLinesTable()), true);
    (void)registered;
}

BOOL CDrawLinesListDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_DRAW_LINES, this);
    if (m_pFigure)
        for (const CDrawLineTool* tool : m_pFigure->Tools()) {
            SettingsItem item;
            item.nKind = 0;
            item.nValue = int32_t(tool->Pen().colour);
            item.strText = tool->GetToolName();
            m_list.InsertItem(m_list.GetCount(), &item);
        }
    m_list.SetCurSel(0);
    CenterWindow();
    return TRUE;
}

void CDrawLinesListDlg::OnProperties()
{
    const int row = m_list.GetCurSel();
    if (!m_pFigure || !m_pPage || row < 0 || row >= int(m_pFigure->Tools().size()))
        return;
    m_pFigure->SelectTool(m_pFigure->Tools()[size_t(row)], m_pPage, kEditTool, FALSE);
}

void CDrawLinesListDlg::OnDelete()
{
    const int row = m_list.GetCurSel();
    if (row < 0)
        return;
    m_list.DeleteItem(row);
    if (m_pFigure && m_pPage && row < int(m_pFigure->Tools().size()))
        m_pFigure->SelectTool(m_pFigure->Tools()[size_t(row)], m_pPage, kDeleteTool, FALSE);
}

void CDrawLinesListDlg::OnDeleteAll()
{
    m_list.RemoveAll();
    if (m_pFigure && m_pPage)
        m_pFigure->DoToolCommand(m_pPage, kDeleteAllTools, TRUE);
}
