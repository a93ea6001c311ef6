// Message boxes on QMessageBox, with the system's Chinese button texts.
#include "kxplat/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <vector>

#include "CommonDialogRun.h"
#include "kxplat/Resources.h"
#include "kxplat/WinApp.h"

namespace {

struct ButtonChoice {
    int id;
    const char8_t* text;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonChoice> ButtonsOf(UINT type)
{
    const ButtonChoice ok{IDOK, u8"确定", QMessageBox::AcceptRole};
    const ButtonChoice cancel{IDCANCEL, u8"取消", QMessageBox::RejectRole};
    const ButtonChoice yes{IDYES, u8"是(&Y)", QMessageBox::YesRole};
    const ButtonChoice no{IDNO, u8"否(&N)", QMessageBox::NoRole};
    const ButtonChoice abort{IDABORT, u8"中止(&A)", QMessageBox::RejectRole};
    const ButtonChoice retry{IDRETRY, u8"重试(&R)", QMessageBox::AcceptRole};
    const ButtonChoice ignore{IDIGNORE, u8"忽略(&I)", QMessageBox::AcceptRole};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// What closing the box without a button gives: Cancel where there is one,
// OK for a box with only OK; boxes without either cannot be closed so.
int EscapeAnswer(const std::vector<ButtonChoice>& buttons)
{
    for (const ButtonChoice& b : buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    return buttons.size() == 1 ? buttons.front().id : 0;
}

int ShowBox(const KxCommonDialogRequest& request)
{
    const std::vector<ButtonChoice> choices = ButtonsOf(request.style);
    QMessageBox box(IconOf(request.style), kx::dialogs::ToQt(request.title), kx::dialogs::ToQt(request.text));
    std::vector<QPushButton*> buttons;
    for (const ButtonChoice& choice : choices)
        buttons.push_back(box.addButton(QString::fromUtf8(choice.text), choice.role));
    const size_t defaultIndex = std::min<size_t>((request.style & MB_DEFMASK) >> 8, buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex]);
    const int escape = EscapeAnswer(choices);
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].id == escape)
            box.setEscapeButton(buttons[i]);
    if (request.style & (MB_TOPMOST | MB_SYSTEMMODAL))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    do {
        kx::dialogs::RunModal(box, request.owner);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i])
                return choices[i].id;
    } while (escape == 0);  // a Yes/No box keeps asking until a button is chosen
    return escape;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    KxCommonDialogRequest request;
    request.kind = KxCommonDialogKind::MessageBox;
    request.owner = owner;
    request.text = text ? text : "";
    request.title = caption ? caption : "错误";
    request.style = type;
    int answer = 0;
    if (kx::dialogs::AskHook(request, &answer))
        return answer;
    return ShowBox(request);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT)
{
    CWnd* main = AfxGetMainWnd();
    const char* name = AfxGetAppName();
    return MessageBox(KxSafeHwnd(main), lpszText, name ? name : "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    std::string text;
    KxLoadString(nIDPrompt, text);
    return AfxMessageBox(text.c_str(), nType, nIDHelp);
}

namespace {
std::atomic<int> g_beeps{0};
}  // namespace

BOOL MessageBeep(UINT)
{
    ++g_beeps;
    QApplication::beep();
    return TRUE;
}

int kx::BeepCount() { return g_beeps.load(); }
