#include "kxplat/ToolBarCustomize.h"

#include "kxplat/CommCtrl.h"

namespace {

KxDialogResource CustomizeTemplate()
{
    constexpr DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                                LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    constexpr DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    KxDialogResource dialog;
    dialog.caption = "自定义工具栏";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 280;
    dialog.cy = 150;
    dialog.items = {
        {"Static", 0xFFFF, "可用工具栏按钮:", 4, 5, 110, 8, WS_CHILD | WS_VISIBLE},
        {"ListBox", IDC_CUSTOMIZE_AVAILABLE, "", 4, 15, 110, 130, listStyle},
        {"Static", 0xFFFF, "当前工具栏按钮:", 120, 5, 110, 8, WS_CHILD | WS_VISIBLE},
        {"ListBox", IDC_CUSTOMIZE_CURRENT, "", 120, 15, 110, 130, listStyle},
        {"Button", IDCANCEL, "关闭", 236, 15, 40, 14, buttonStyle | BS_DEFPUSHBUTTON},
        {"Button", IDC_CUSTOMIZE_RESET, "重置", 236, 33, 40, 14, buttonStyle},
    };
    return dialog;
}

void FillCustomizeList(const CDialog& dialog, int listId, const std::vector<KxCustomizeEntry>& entries)
{
    dialog.SendDlgItemMessage(listId, LB_RESETCONTENT);
    for (const KxCustomizeEntry& entry : entries) {
        const LRESULT row =
            dialog.SendDlgItemMessage(listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
        dialog.SendDlgItemMessage(listId, LB_SETITEMDATA, WPARAM(row), LPARAM(entry.data));
    }
}

}  // namespace

CToolBarCustomizeDlg::CToolBarCustomizeDlg(std::vector<KxCustomizeEntry> available,
                                           std::vector<KxCustomizeEntry> current, CWnd* pParentWnd)
    : m_available(std::move(available)), m_current(std::move(current))
{
    InitModalIndirect(CustomizeTemplate(), pParentWnd);
}

LRESULT CToolBarCustomizeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (m_extension && m_extension->ExtendMessage(*this, message, wParam, lParam, &result))
        return result;
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_CUSTOMIZE_RESET && HIWORD(wParam) == BN_CLICKED) {
        FillLists();
        if (m_resetNotice)
            m_resetNotice();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CToolBarCustomizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillLists();
    return TRUE;
}

void CToolBarCustomizeDlg::FillLists()
{
    FillCustomizeList(*this, IDC_CUSTOMIZE_AVAILABLE, m_available);
    FillCustomizeList(*this, IDC_CUSTOMIZE_CURRENT, m_current);
}
