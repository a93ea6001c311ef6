/*
 * Runs the modal two-list dialog in which a user edits a toolbar's buttons. A click passes from
 * WindowProc to RunButton and on to an edit method, which builds a new current list and hands it
 * to Change. Change lets the owner's notice answer with the lists to show, stores them and refills
 * both list boxes. List rows serve as indexes into m_available and m_current, so boxes and vectors
 * must hold the same entries in the same order.
 */
#include "kxplat/ToolBarCustomize.h"

#include "kxplat/CommCtrl.h"

#include <algorithm>

namespace {

KxDialogResource CustomizeTemplate()
{
    // LBS_SORT has to stay out, because a sorted box would break the match between row and vector
    // index. LBS_HASSTRINGS makes the owner-drawn box keep the text, so the entry's data goes in
    // separately as item data.
    constexpr DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                                LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    constexpr DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    KxDialogResource dialog;
    dialog.caption = "自定义工具栏";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 326;
    dialog.cy = 150;
    dialog.items = {
        {"Static", 0xFFFF, "可用工具栏按钮:", 4, 5, 110, 8, WS_CHILD | WS_VISIBLE},
        {"ListBox", IDC_CUSTOMIZE_AVAILABLE, "", 4, 15, 110, 130, listStyle},
        {"Button", IDC_CUSTOMIZE_ADD, "添加", 120, 50, 40, 14, buttonStyle},
        {"Button", IDC_CUSTOMIZE_REMOVE, "删除", 120, 68, 40, 14, buttonStyle},
        {"Static", 0xFFFF, "当前工具栏按钮:", 166, 5, 110, 8, WS_CHILD | WS_VISIBLE},
        {"ListBox", IDC_CUSTOMIZE_CURRENT, "", 166, 15, 110, 130, listStyle},
        {"Button", IDCANCEL, "关闭", 282, 15, 40, 14, buttonStyle | BS_DEFPUSHBUTTON},
        {"Button", IDC_CUSTOMIZE_RESET, "重置", 282, 33, 40, 14, buttonStyle},
        {"Button", IDC_CUSTOMIZE_MOVE_UP, "上移", 282, 68, 40, 14, buttonStyle},
        {"Button", IDC_CUSTOMIZE_MOVE_DOWN, "下移", 282, 86, 40, 14, buttonStyle},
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

// The first two members copy the parameters and m_opened then takes them by move, so m_opened must
// be declared after both in the class.
CToolBarCustomizeDlg::CToolBarCustomizeDlg(std::vector<KxCustomizeEntry> available,
                                           std::vector<KxCustomizeEntry> current, CWnd* pParentWnd)
    : m_available(available), m_current(current), m_opened{std::move(available), std::move(current)}
{
    InitModalIndirect(CustomizeTemplate(), pParentWnd);
}

LRESULT CToolBarCustomizeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The extension sees each message first and can end its handling, the dialog's own buttons
    // included.
    if (m_extension && m_extension->ExtendMessage(*this, message, wParam, lParam, &result))
        return result;
    // The close button is not one of RunButton's ids, so its click goes on to CDialog.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && RunButton(LOWORD(wParam)))
        return 0;
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CToolBarCustomizeDlg::RunButton(UINT id)
{
    switch (id) {
    case IDC_CUSTOMIZE_ADD: Add(); return true;
    case IDC_CUSTOMIZE_REMOVE: Remove(); return true;
    case IDC_CUSTOMIZE_MOVE_UP: Move(-1); return true;
    case IDC_CUSTOMIZE_MOVE_DOWN: Move(1); return true;
    case IDC_CUSTOMIZE_RESET: Reset(); return true;
    default: return false;
    }
}

// The chosen available button goes in before the chosen current one, or at
// the end when none is chosen.
void CToolBarCustomizeDlg::Add()
{
    const int from = Selected(IDC_CUSTOMIZE_AVAILABLE);
    if (from < 0)
        return;
    const int chosen = Selected(IDC_CUSTOMIZE_CURRENT);
    const int at = chosen < 0 ? int(m_current.size()) : chosen;
    std::vector<KxCustomizeEntry> current = m_current;
    // With rows A, B, C and B chosen, at is 1 and the new button lands between A and B, where
    // Change then selects it.
    current.insert(current.begin() + at, m_available[size_t(from)]);
    Change(std::move(current), at);
    // Change may have shortened m_available: if row 2 of three was added and two remain, row 1 is
    // chosen. An empty list gives -1, which Select ignores.
    Select(IDC_CUSTOMIZE_AVAILABLE, std::min(from, int(m_available.size()) - 1));
}

void CToolBarCustomizeDlg::Remove()
{
    const int line = Selected(IDC_CUSTOMIZE_CURRENT);
    if (line < 0)
        return;
    std::vector<KxCustomizeEntry> current = m_current;
    current.erase(current.begin() + line);
    // Keeps the selection in place, or on the new last row; removing the sole entry gives -1.
    const int next = std::min(line, int(current.size()) - 1);
    Change(std::move(current), next);
}

void CToolBarCustomizeDlg::Move(int step)
{
    const int line = Selected(IDC_CUSTOMIZE_CURRENT);
    const int to = line + step;
    if (line < 0 || to < 0 || to >= int(m_current.size()))
        return;
    std::vector<KxCustomizeEntry> current = m_current;
    std::swap(current[size_t(line)], current[size_t(to)]);
    Change(std::move(current), to);
}

void CToolBarCustomizeDlg::Reset()
{
    // Matters when no change notice is set; otherwise Change overwrites it with the notice's
    // answer.
    m_available = m_opened.available;
    Change(m_opened.current, -1);
    if (m_resetNotice)
        m_resetNotice();
}

void CToolBarCustomizeDlg::Change(std::vector<KxCustomizeEntry> current, int selected)
{
    if (m_changeNotice) {
        // The notice gets the proposed list while m_current still holds the old one, and its
        // answer may differ from the proposal.
        KxCustomizeLists shown = m_changeNotice(current);
        m_available = std::move(shown.available);
        m_current = std::move(shown.current);
    } else {
        m_current = std::move(current);
    }
    FillLists();
    Select(IDC_CUSTOMIZE_CURRENT, selected);
}

int CToolBarCustomizeDlg::Selected(UINT listId) const
{
    const auto line = int(SendDlgItemMessage(int(listId), LB_GETCURSEL));
    const size_t count = listId == IDC_CUSTOMIZE_AVAILABLE ? m_available.size() : m_current.size();
    // LB_GETCURSEL gives a negative value when nothing is chosen; the upper check keeps the result
    // usable as an index.
    return line >= 0 && size_t(line) < count ? line : -1;
}

void CToolBarCustomizeDlg::Select(UINT listId, int line) const
{
    if (line >= 0)
        SendDlgItemMessage(int(listId), LB_SETCURSEL, WPARAM(line));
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
