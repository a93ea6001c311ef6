// The small modal dialogs of the server session: the feedback dialog with
// the program's version, the disclaimer and the icon dialog. Their templates
// join the shell's resources.
#pragma once

#include <QuorBaseDialog.h>

#include <string>

struct KxDialogResource;

enum : UINT {
    IDD_MIANFEN = 10300,
    IDD_ADVANCE = 30892,
    IDD_CHANGE_ICON = 30893,
    IDC_ADVANCE_VERSION = 1001,
    IDC_ADVANCE_TEXT = 1002,
    IDC_MIANFEN_TEXT = 1001,
};

// "发送反馈意见": the version the feedback is about and the user's text.
class CAdvance : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CAdvance)
public:
    explicit CAdvance(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    // There is no service to send the text to: it is kept in the feedback
    // file, and the user is told where. An empty text keeps the dialog open.
    void OnOK() override;

    std::string m_version;  // set before the dialog runs
};

// Where 发送反馈意见 keeps what the user wrote, each one after the last.
std::string FeedbackFilePath();
// Adds one feedback to the file: a line with the time and the version, the
// text, and an empty line. False when the file could not be written.
bool SaveFeedback(const std::string& version, const std::string& text);

// "免责声明".
class Cdlgmianfen : public CQuorBaseDialog {
    DECLARE_DYNAMIC(Cdlgmianfen)
public:
    explicit Cdlgmianfen(CWnd* parent = nullptr);
};

// "更换图标".
class CDlgChangeIcon : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgChangeIcon)
public:
    explicit CDlgChangeIcon(CWnd* parent = nullptr);
};

// The version text the feedback dialog shows, from the first format-1 line
// of the program's module versions ("name(file)\tversion"): the name part,
// then the version from its fourth character. Empty without a line.
std::string FeedbackVersionText(const std::string& firstVersionLine);

// The feedback dialog about the running program's version, modal.
void RunFeedbackDialog();

KxDialogResource AdvanceTemplate();
KxDialogResource MianfenTemplate();
KxDialogResource ChangeIconTemplate();
