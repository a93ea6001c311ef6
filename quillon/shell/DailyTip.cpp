/*
 * Shows one line of a tips file in a modal dialog and remembers the place between runs.
 * ShowDailyTip reads the file and the stored profile values, runs the dialog, and writes back what
 * the dialog holds after closing. The index moves on as soon as a tip is displayed, so the stored
 * value already names the following one.
 */
#include "DailyTip.h"

#include <DefaultSettings.h>
#include <SysPath.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Resources.h>
#include <kxplat/WinApp.h>

#include <sstream>

KxDialogResource DailyTipTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_DAILY_TIP;
    dialog.caption = "每日提示";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = 240;
    dialog.cy = 120;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    dialog.items = {
        {"Static", 0xFFFF, "您知道吗...", 10, 8, 120, 10, child | SS_LEFT, 0},
        {"Static", IDC_DAILY_TIP_TEXT, "", 10, 24, 220, 60, child | WS_BORDER | SS_LEFT, 0},
        {"Button", IDC_DAILY_TIP_AT_START, "启动时显示提示", 10, 96, 90, 12, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", IDC_DAILY_TIP_NEXT, "下一条(&N)", 124, 95, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Button", IDOK, "关闭", 180, 95, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    };
    return dialog;
}

std::vector<std::string> ReadDailyTips(const std::string& path)
{
    std::string bytes;
    std::vector<std::string> tips;
    if (!kx::ReadWholeFile(path, bytes))
        return tips;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        // getline splits at the line feed only, so a file with Windows line ends leaves a carriage
        // return that would make blank lines look non-empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            tips.push_back(line);
    }
    return tips;
}

CDailyTipDlg::CDailyTipDlg(std::vector<std::string> tips, int next, bool atStart, CWnd* parent)
    : CQuorBaseDialog(IDD_DAILY_TIP, parent), m_tips(std::move(tips)), m_next(next), m_atStart(atStart)
{
}

BOOL CDailyTipDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    CheckDlgButton(IDC_DAILY_TIP_AT_START, m_atStart ? BST_CHECKED : BST_UNCHECKED);
    // With one tip or none there is nothing to move on to.
    if (CWnd* next = GetDlgItem(IDC_DAILY_TIP_NEXT))
        next->EnableWindow(m_tips.size() > 1);
    ShowTip();
    return TRUE;
}

// Shows tip m_next (from the first when out of range) and moves m_next on.
void CDailyTipDlg::ShowTip()
{
    if (m_tips.empty()) {
        SetDlgItemText(IDC_DAILY_TIP_TEXT, "");
        m_next = 0;
        return;
    }
    // The stored index may no longer fit if the file has become shorter.
    if (m_next < 0 || m_next >= int(m_tips.size()))
        m_next = 0;
    SetDlgItemText(IDC_DAILY_TIP_TEXT, m_tips[size_t(m_next)].c_str());
    // With three tips, showing index 2 sets m_next to 0, so the list starts over.
    m_next = (m_next + 1) % int(m_tips.size());
}

BOOL CDailyTipDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_DAILY_TIP_NEXT && HIWORD(wParam) == BN_CLICKED) {
        ShowTip();
        return TRUE;
    }
    return CQuorBaseDialog::OnCommand(wParam, lParam);
}

void CDailyTipDlg::ReadChoice() { m_atStart = IsDlgButtonChecked(IDC_DAILY_TIP_AT_START) == BST_CHECKED; }

void CDailyTipDlg::OnOK()
{
    // Read before the base class ends the dialog, while the check box still exists.
    ReadChoice();
    CQuorBaseDialog::OnOK();
}

void CDailyTipDlg::OnCancel()
{
    // Cancelling keeps the start-up choice as well, since ShowDailyTip stores it however the
    // dialog was closed.
    ReadChoice();
    CQuorBaseDialog::OnCancel();
}

void ShowDailyTip(CWinApp* app)
{
    if (!app)
        return;
    CDailyTipDlg dialog(ReadDailyTips(GetSysPath(SysPathSetting) + kDailyTipsFile),
                        int(app->GetProfileInt(kDailyTipSection, kDailyTipNextKey, 0)),
                        app->GetProfileInt(kDailyTipSection, kDailyTipAtStartKey, 1) != 0);
    dialog.DoModal();
    app->WriteProfileInt(kDailyTipSection, kDailyTipNextKey, dialog.NextTip());
    app->WriteProfileInt(kDailyTipSection, kDailyTipAtStartKey, dialog.ShowAtStart() ? 1 : 0);
}
