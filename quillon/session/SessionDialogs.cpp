/*
 * Builds the templates of three small dialogs in code and runs the feedback dialog.
 * RunFeedbackDialog shortens the program's version line and stores it in the dialog before
 * DoModal, because OnInitDialog copies it into the label. OnOK then refuses blank text, appends
 * the rest to a local file through SaveFeedback, and passes on to the base class only once the
 * file is written. The disclaimer and icon dialogs add no behaviour of their own here.
 */
#include "SessionDialogs.h"

#include <ModuleVersions.h>
#include <SysPath.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>

#include <ctime>

IMPLEMENT_DYNAMIC(CAdvance, CQuorBaseDialog)
IMPLEMENT_DYNAMIC(Cdlgmianfen, CQuorBaseDialog)
IMPLEMENT_DYNAMIC(CDlgChangeIcon, CQuorBaseDialog)

namespace sessiondlg {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

// Fills what the templates share: style, font, caption and size. The items are left for the caller
// to add.
KxDialogResource ModalTemplate(UINT id, const char* caption, short cx, short cy)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = kModal;
    dialog.fontFace = "宋体";
    dialog.cx = cx;
    dialog.cy = cy;
    return dialog;
}

KxDialogItem OkButton(short x, short y)
{
    return {"Button", IDOK, "确定", x, y, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
}

}  // namespace sessiondlg

KxDialogResource AdvanceTemplate()
{
    using namespace sessiondlg;
    KxDialogResource dialog = ModalTemplate(IDD_ADVANCE, "发送反馈意见", 260, 150);
    // ES_WANTRETURN lets Enter start a new line in the edit field instead of pressing the default
    // button. The label above it has the id 0xFFFF, as nothing looks it up.
    dialog.items = {
        {"Static", IDC_ADVANCE_VERSION, "", 8, 8, 244, 10, kChild | SS_LEFT, 0},
        {"Static", 0xFFFF, "您的意见和建议：", 8, 24, 120, 10, kChild | SS_LEFT, 0},
        {"Edit", IDC_ADVANCE_TEXT, "", 8, 36, 244, 86,
         kChild | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0},
        OkButton(146, 129),
        {"Button", IDCANCEL, "取消", 202, 129, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

KxDialogResource MianfenTemplate()
{
    using namespace sessiondlg;
    KxDialogResource dialog = ModalTemplate(IDD_MIANFEN, "免责声明", 240, 110);
    dialog.items = {
        {"Static", IDC_MIANFEN_TEXT,
         "本系统所提供的行情、资讯及分析结果仅供参考，不构成任何投资建议。"
         "投资者据此操作，风险自担。",
         10, 10, 220, 66, kChild | SS_LEFT, 0},
        OkButton(95, 88),
    };
    return dialog;
}

KxDialogResource ChangeIconTemplate()
{
    using namespace sessiondlg;
    KxDialogResource dialog = ModalTemplate(IDD_CHANGE_ICON, "更换图标", 160, 44);
    dialog.items = {OkButton(55, 20)};
    return dialog;
}

std::string FeedbackVersionText(const std::string& firstVersionLine)
{
    const size_t tab = firstVersionLine.find('\t');
    if (tab == std::string::npos)
        return firstVersionLine;
    // Skips the tab and the three characters after it: "name(file)\tabc5.10" has its tab at 10, so
    // the version starts at 14 and the result is "name(file)5.10".
    const size_t versionAt = tab + 4;
    // The length test matters because substr throws for a start beyond the end; a version that is
    // too short leaves the name part alone.
    return firstVersionLine.substr(0, tab) +
           (versionAt < firstVersionLine.size() ? firstVersionLine.substr(versionAt) : std::string());
}

CAdvance::CAdvance(CWnd* parent) : CQuorBaseDialog(IDD_ADVANCE, parent) {}

BOOL CAdvance::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetDlgItemText(IDC_ADVANCE_VERSION, m_version.c_str());
    return TRUE;
}

std::string FeedbackFilePath() { return GetSysPath(SysPathSetting) + "Feedback.txt"; }

// Reads the whole file and writes it back with the new entry at its end, so earlier feedback
// survives only through the text kept here.
bool SaveFeedback(const std::string& version, const std::string& text)
{
    std::string kept;
    const std::string path = FeedbackFilePath();
    // A file that exists but cannot be read stops the save; going on would replace the earlier
    // entries with the new one alone. A missing file simply starts empty.
    if (kx::FileExists(path) && !kx::ReadWholeFile(path, kept))
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    // The stamp takes 19 characters, as in "2024-03-05 09:07:00", and fits the buffer.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return kx::ReplaceFileAtomically(path, kept + "[" + stamp + "] " + version + "\r\n" + text + "\r\n\r\n");
}

void CAdvance::OnOK()
{
    std::string text;
    GetDlgItemText(IDC_ADVANCE_TEXT, text);
    // Text made up of blanks, tabs and line breaks counts as empty, and the focus returns to the
    // field.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        ::MessageBox(m_hWnd, "请先填写您的意见和建议。", "发送反馈意见", MB_OK | MB_ICONINFORMATION);
        if (CWnd* edit = GetDlgItem(IDC_ADVANCE_TEXT))
            edit->SetFocus();
        return;
    }
    // On failure the base OnOK is not reached, so the dialog stays open with the text still in it
    // for another try.
    if (!SaveFeedback(m_version, text)) {
        ::MessageBox(m_hWnd, ("反馈意见没有保存: 不能写入 " + FeedbackFilePath()).c_str(), "发送反馈意见",
                     MB_OK | MB_ICONWARNING);
        return;
    }
    ::MessageBox(m_hWnd, ("反馈意见已保存到 " + FeedbackFilePath() + "，谢谢!").c_str(), "发送反馈意见",
                 MB_OK | MB_ICONINFORMATION);
    CQuorBaseDialog::OnOK();
}

Cdlgmianfen::Cdlgmianfen(CWnd* parent) : CQuorBaseDialog(IDD_MIANFEN, parent) {}

CDlgChangeIcon::CDlgChangeIcon(CWnd* parent) : CQuorBaseDialog(IDD_CHANGE_ICON, parent) {}

void RunFeedbackDialog()
{
    std::vector<std::string> lines;
    // The list may come back empty; the dialog then runs with an empty version.
    ListModuleVersions(kx::GetProgramFilePath(), &lines, 1);
    CAdvance dialog;
    dialog.m_version = lines.empty() ? std::string() : FeedbackVersionText(lines.front());
    dialog.DoModal();
}
